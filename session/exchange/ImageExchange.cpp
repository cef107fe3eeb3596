/*
 * Answers picture requests from the files on disk and stores the pictures that arrive. An incoming
 * one enters at routeImage, which sends avatars to SaveAvatar and card pictures to ExecuteImage;
 * that clears the pending request, lets ExecuteImage2 store the file and then calls
 * downloadMissingPictures. The list of missing pictures is the gate for card pictures: one not
 * listed there is dropped. An empty DATA field means that the other machine supplied no picture.
 */
#include "session/exchange/ImageExchange.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"
#include "session/view/TableObserver.h"

#include "foundation/cards/Avatars.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Pictures.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::session::exchange {

ImageExchange::ImageExchange(model::TableState& table, links::SessionLinks& links, view::TableObserver& observer,
                             foundation::CardInfoCache& cache, foundation::Pictures& pictures,
                             foundation::MissingPictures& missing, const platform::DataFolder& programFolder,
                             foundation::LogLine log)
    : table_(table)
    , links_(links)
    , observer_(observer)
    , cache_(cache)
    , pictures_(pictures)
    , missing_(missing)
    , programFolder_(programFolder)
    , log_(std::move(log))
{
}

void ImageExchange::log(const QString& line) const
{
    if (log_)
        log_(line);
}

bool ImageExchange::CreateFolderPath(const QString& path)
{
    // An existing folder counts as success, and missing parent folders are created too.
    return !path.isEmpty() && QDir().mkpath(path);
}

void ImageExchange::ExecuteSendImage(int seat, const QString& cardId, bool large)
{
    // A machine never answers its own request.
    if (seat == table_.LocalSeat)
        return;
    const auto id = proto::parseInt32(cardId);
    if (!id || *id == 0) {
        log(QStringLiteral("SENDIMAGE ignored, card id is not a number: ") + cardId.left(80));
        return;
    }
    // The cached record only: a request from another machine never starts a card-record wait
    // here. Without one the picture is looked for at the id's default path.
    foundation::CardInfo fallback;
    fallback.CardID = *id;
    fallback.origin = foundation::CardOrigin::Peer;
    const foundation::CardInfoPtr record = cache_.find(*id);
    QByteArray bytes;
    const QString path = pictures_.GetPicturePath(record ? *record : fallback, large);
    QFile file(path);
    if (!path.isEmpty() && QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        // Judged on what is read, so a file growing meanwhile cannot pass the cap.
        bytes = file.read(kMaxPictureBytes + 1);
        // One byte more than the cap was requested, so a file of exactly the cap is sent, while a
        // larger one shows up here and is answered as if there were no picture.
        if (bytes.size() > kMaxPictureBytes)
            bytes.clear();
    }
    // Sent even without a picture, because the asker's ExecuteImage needs the answer to clear its
    // pending request and try a download instead.
    const QString message = proto::MessageBuilder(u"IMAGE")
                                .number(u"I", table_.LocalSeat)
                                .number(u"ID", *id)
                                .flag(u"LARGE", large)
                                .text(u"DATA", platform::Cp1252::decode(bytes))
                                .toString();
    // A host replies on the asking seat's own connection and sends nothing if it has none. A
    // client has only the link to its host, whichever seat asked.
    if (links_.serving()) {
        const model::PlayerSeat* p = table_.Player(seat);
        if (p && p->tcpClient >= 1)
            links_.serverSend(p->tcpClient, message, false);
    } else if (links_.connected()) {
        links_.clientSend(message);
    }
}

void ImageExchange::ExecuteImage(qint32 cardId, bool large, const QByteArray& data)
{
    // Cleared before anything else, so downloadMissingPictures below finds no request pending,
    // whether or not this picture could be stored.
    missing_.PictureRequestPending = false;
    ExecuteImage2(cardId, large, data);
    if (downloadMissingPictures)
        downloadMissingPictures();
}

void ImageExchange::ExecuteImage2(qint32 cardId, bool large, const QByteArray& data)
{
    // A picture that is not listed as missing, such as a second copy of one already stored, is
    // ignored.
    const foundation::MissingPicturePtr entry = missing_.FindMissingPicture(cardId, large);
    if (!entry)
        return;
    // The entry stays in the list here, since the download still has to fill it.
    if (data.isEmpty()) {
        if (downloadPicture)
            downloadPicture(entry, large);
        return;
    }
    // The record's own path when it is of this machine, else the id's default path; both inside
    // the picture folders.
    foundation::CardInfo fallback;
    fallback.CardID = cardId;
    fallback.origin = foundation::CardOrigin::Peer;
    const foundation::CardInfoPtr record = cache_.find(cardId);
    const QString path = pictures_.GetPicturePath(record ? *record : fallback, large);
    // A file already there wins over the received bytes. The entry is dropped in both cases, so
    // the picture no longer counts as missing.
    if (path.isEmpty() || QFileInfo::exists(path)) {
        missing_.ForgetMissingPicture(cardId, large);
        return;
    }
    // The result is not needed: if the folder could not be made, opening the file below fails.
    CreateFolderPath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly: never over a file that appeared meanwhile.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        missing_.ForgetMissingPicture(cardId, large);
        return;
    }
    const bool written = file.write(data) == data.size();
    file.close();
    missing_.ForgetMissingPicture(cardId, large);
    // A partly written file is removed, as its mere existence would make later calls take the
    // picture as present.
    if (!written) {
        QFile::remove(path);
        return;
    }
    // Several cards can share one id, so each face-up copy in play is refreshed. Face-down cards
    // are passed over, as their picture is not on show.
    for (const auto& entryOfCard : table_.Cards.All()) {
        const auto& card = entryOfCard.second;
        if (card && card->InPlay && card->GetID() == cardId && !(card->State & apply::kStateFaceDown))
            observer_.cardRefreshed(card->GetCardNumber());
    }
    if (pictureStored)
        pictureStored(cardId, large);
}

// Gives an empty path when no usable file name can be made, which SaveAvatar reports as a failure.
QString ImageExchange::avatarPathFor(const QString& seatName) const
{
    const QString safe = foundation::SafeFileName(seatName);
    if (safe.contains(u'/') || safe.contains(u'\\') || safe.contains(QChar(0)))
        return {};
    const QString folder = programFolder_.resolve(platform::Folder::Avatars);
    if (folder.isEmpty())
        return {};
    // With the fixed prefix and ending, even a name of two dots would become the ordinary file
    // name "AV_...jpg" and not a parent folder.
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("AV_") + safe + QStringLiteral(".jpg"));
    // The file must be a direct child of the avatar folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return {};
    return path;
}

bool ImageExchange::SaveAvatar(int seat, const QByteArray& data)
{
    // Rejected before the file is opened with Truncate, so an empty message cannot wipe an avatar
    // saved earlier.
    if (data.isEmpty())
        return false;
    model::PlayerSeat* p = table_.Player(seat);
    if (!p)
        return false;
    const QString path = avatarPathFor(p->Name);
    if (path.isEmpty()) {
        log(QStringLiteral("Avatar not saved, no file name for the seat's name"));
        return false;
    }
    log(QStringLiteral("Saving Avatar: ") + path);
    CreateFolderPath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(data);
    file.close();
    // Reached only if the file could be opened; on every earlier return the seat keeps the picture
    // it had.
    p->Picture = data;
    if (avatarsEnabled)
        observer_.zoneChanged({qint16(seat), view::ZoneKind::Library});
    return true;
}

void ImageExchange::routeImage(int seat, const QString& id, bool large, const QByteArray& data, bool received,
                               bool feature6)
{
    if (id == u"AVATAR") {
        // An avatar message that was not received from another machine, or that names an unknown
        // seat, is ignored.
        if (!received || !table_.Player(seat))
            return;
        SaveAvatar(seat, data);
        // The result of saving is not consulted, so a host whose disk refuses the file still goes
        // on to the sending below.
        if (!links_.serving() || !feature6 || !avatars)
            return;
        // MaxPlayerIndex is itself a valid index, hence the inclusive bound. Seats without a
        // connection are skipped, so the host's own seat needs no special case unless it carries
        // one.
        for (int s = 0; s <= table_.MaxPlayerIndex(); ++s) {
            const model::PlayerSeat* p = table_.Player(s);
            if (p && p->tcpClient >= 1)
                avatars->SendAvatar(seat, int(p->tcpClient));
        }
        return;
    }
    const auto cardId = proto::parseInt32(id);
    if (!cardId || *cardId == 0) {
        log(QStringLiteral("IMAGE ignored, card id is not a number: ") + id.left(80));
        return;
    }
    ExecuteImage(*cardId, large, data);
}

} // namespace tavik::session::exchange
