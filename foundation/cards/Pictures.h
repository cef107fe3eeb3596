#pragma once

#include "foundation/cards/CardInfo.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation {

class CardInfoCache;
class MissingPictures;
class TableServices;

// The card id in decimal, padded with leading zeros to 5 digits when shorter.
QString PaddedId(qint64 cardId);
// The picture folder of a card: the padded id without its last three digits, then "XXX".
QString PictureFolderOf(qint64 cardId);
// The default picture path of a card, relative to the picture folder:
// "largejpg\" (or "smalljpg\") + PictureFolderOf + "\" + PaddedId + ".jpg".
QString DefaultPicturePath(qint64 cardId, bool large);

// The folders card pictures may be read from, written to or deleted in: the picture folder
// (ImageDir), the second picture folder (CDImageDir) and the "LargeJPG" and "SmallJPG" folders
// beside each "#NOSAVE" card-set file the program read. Paths are of this machine.
class PictureRoots {
public:
    void setImageDir(const QString& path);
    void setCDImageDir(const QString& path);
    // The folder of a "#NOSAVE" file: its LargeJPG and SmallJPG folders become roots.
    void registerSetFolder(const QString& folder);

    const QString& imageDir() const { return m_imageDir; }
    const QString& cdImageDir() const { return m_cdImageDir; }
    QStringList all() const;

    // The path below root of a relative stored path ("\" or "/" separators, components matched
    // without regard to case), or empty when it would leave root: an absolute path or a drive,
    // "..", a NUL, or a symbolic link on the way that leads out.
    static QString confine(const QString& root, const QString& stored);
    // An absolute stored path ("/..." with "\" or "/" separators) on this machine when it lies
    // inside one of the roots; empty otherwise (a drive path never does).
    QString confineAbsolute(const QString& stored) const;

private:
    QString m_imageDir;
    QString m_cdImageDir;
    QStringList m_setFolders;
};

// Card pictures: where a card's picture file is, and which file a window shows for a card.
// Every file this touches lies inside the picture roots.
class Pictures {
public:
    Pictures(const platform::DataFolder& programFolder, CardInfoCache& cache, TableServices& table,
             MissingPictures& missing);

    // The picture folders as the settings store them (ImageDir, CDImageDir; "\" separators,
    // relative to the program folder or absolute), matched without regard to case.
    void setFolders(const QString& imageDir, const QString& cdImageDir);

    PictureRoots& roots() { return m_roots; }
    const PictureRoots& roots() const { return m_roots; }
    // The large blank card, relative to the program folder (the theme's; by default
    // "Images\CardBacks\Default.jpg").
    void setBlankCard(const QString& stored) { m_blankCard = stored; }

    // The file of a record's large or small picture on this machine, inside the roots:
    // a relative stored path in the picture folder, else in the second picture folder when only
    // that holds the file; an absolute one when it lies inside a root. A path that would leave
    // the roots, and any path of a record received from another player, gives way to the card's
    // default path. Empty when not even that stays inside (no picture folder).
    QString GetPicturePath(const CardInfo& record, bool large) const;

    // The file to draw for a card and whether it is the card's own picture (ShowCardPicture up
    // to the drawing). The picture is always the large one. With tableImage a file that
    // canLoad refuses is deleted and counts as missing. A missing picture is registered for
    // fetching when fetching is enabled, and replaced by the card's colour frame, or the blank
    // card when the frame file is absent.
    struct Choice {
        QString path;
        bool own = false;
    };
    using CanLoad = std::function<bool(const QString& path)>;
    Choice ShowCardPicture(qint32 cardId, bool tableImage, const CanLoad& canLoad);

    // The colour frame for a colour letter (the blank card when the frame file is absent).
    QString FramePath(const QString& colourLetter) const;

private:
    QString resolveStored(const QString& stored) const;

    const platform::DataFolder& m_programFolder;
    CardInfoCache& m_cache;
    TableServices& m_table;
    MissingPictures& m_missing;
    PictureRoots m_roots;
    QString m_blankCard = QStringLiteral("Images\\CardBacks\\Default.jpg");
};

} // namespace tavik::foundation
