#pragma once

#include "foundation/TableServices.h"
#include "foundation/cards/Missing.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation {
class Avatars;
class CardInfoCache;
class Pictures;
} // namespace tavik::foundation

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::view {
class TableObserver;
}

namespace tavik::session::exchange {

// Card pictures and avatars between the machines: answering a picture request, storing a
// received picture for a pending missing-picture entry, and storing received avatars. Every
// picture file read or written lies inside the picture folders (Pictures::GetPicturePath, which
// never uses the paths of a record received from another machine); avatar files lie inside
// the avatar folder. Picture bytes travel one character per byte (Windows-1252), never
// through UTF-8.
class ImageExchange {
public:
    // Pictures larger than this are answered with empty data.
    static constexpr qint64 kMaxPictureBytes = 60000;

    ImageExchange(model::TableState& table, links::SessionLinks& links, view::TableObserver& observer,
                  foundation::CardInfoCache& cache, foundation::Pictures& pictures,
                  foundation::MissingPictures& missing, const platform::DataFolder& programFolder,
                  foundation::LogLine log);

    // The picture download: try an entry's next source; go on with the remaining entries.
    std::function<void(const foundation::MissingPicturePtr& entry, bool large)> downloadPicture;
    std::function<void()> downloadMissingPictures;
    // A card picture was stored (the big card view redraws when it shows this id).
    std::function<void(qint32 cardId, bool large)> pictureStored;
    // Sends the avatar of a seat to one connection (feature 6); null: avatars are not passed on.
    foundation::Avatars* avatars = nullptr;
    // AvatarsEnabled: received avatars are drawn on the seats' library piles.
    bool avatarsEnabled = true;

    // SENDIMAGE: the picture of a card id in the size asked, sent to the asking seat.
    void ExecuteSendImage(int seat, const QString& cardId, bool large);
    // A picture answer of another machine: stores it and lets the download go on.
    void ExecuteImage(qint32 cardId, bool large, const QByteArray& data);
    // Stores a received or downloaded picture for its pending entry; empty data hands the entry
    // to its next source.
    void ExecuteImage2(qint32 cardId, bool large, const QByteArray& data);
    // Stores a seat's received avatar as Avatars/AV_<safe name>.jpg and makes it the seat's
    // picture. False when nothing was stored.
    bool SaveAvatar(int seat, const QByteArray& data);
    // The avatar path of a seat's name inside the avatar folder; empty when the name gives none.
    QString avatarPathFor(const QString& seatName) const;

    // Creates a folder and the folders above it; true when it exists afterwards.
    static bool CreateFolderPath(const QString& path);

    // IMAGE routing: an avatar of an existing seat from another machine is stored and, on the
    // host with feature 6, passed to every other player seat's connection; a card picture goes
    // to ExecuteImage.
    void routeImage(int seat, const QString& id, bool large, const QByteArray& data, bool received,
                    bool feature6);

    void log(const QString& line) const;

private:
    model::TableState& table_;
    links::SessionLinks& links_;
    view::TableObserver& observer_;
    foundation::CardInfoCache& cache_;
    foundation::Pictures& pictures_;
    foundation::MissingPictures& missing_;
    const platform::DataFolder& programFolder_;
    foundation::LogLine log_;
};

} // namespace tavik::session::exchange
