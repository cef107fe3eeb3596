/*
 * Turns stored picture paths into files of this machine and chooses what to draw for a card.
 * ShowCardPicture takes the record from the cache and its file from GetPicturePath, and falls back
 * to FramePath when there is no usable file. GetPicturePath works through resolveStored, which
 * hands relative paths to confine and absolute ones to confineAbsolute; that one ends in confine
 * too, so a card's picture path has passed the same check whichever way it came. Until the picture
 * folder is set, relative paths resolve to nothing.
 */
#include "foundation/cards/Pictures.h"

#include "foundation/TableServices.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/db/ConnectionString.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::foundation {
namespace {

QString Clean(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

// Whether path is the canonical folder root or lies below it.
bool Inside(const QString& canonicalRoot, const QString& path)
{
    // The separator is part of the comparison so that "/pics2" does not count as inside "/pics".
    // The root "/" already ends in one; adding another would match nothing below it.
    return path == canonicalRoot || path.startsWith(canonicalRoot == QLatin1String("/") ? canonicalRoot
                                                                                          : canonicalRoot + u'/');
}

bool IsAbsoluteStored(const QString& stored)
{
    // Covers "C:\x", "\x" and "/x". A drive path counts as absolute here, so it goes to
    // confineAbsolute and comes back empty.
    return (stored.size() >= 2 && stored.at(1) == u':') || stored.startsWith(u'\\') || stored.startsWith(u'/');
}

// The subfolder of folder whose name matches without regard to case, or the name as given.
QString SubfolderLoose(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return folder + u'/' + name;
}

} // namespace

QString PaddedId(qint64 cardId)
{
    // 42 becomes "00042"; an id of five or more digits, such as 123456, stays whole.
    return QString::number(cardId).rightJustified(5, u'0');
}

QString PictureFolderOf(qint64 cardId)
{
    // Card 42 lands in "00XXX", 12345 in "12XXX" and 123456 in "123XXX". The padding guarantees at
    // least five characters, so cutting three is always possible.
    const QString padded = PaddedId(cardId);
    return padded.left(padded.size() - 3) + QStringLiteral("XXX");
}

QString DefaultPicturePath(qint64 cardId, bool large)
{
    return (large ? QStringLiteral("largejpg\\") : QStringLiteral("smalljpg\\")) + PictureFolderOf(cardId) + u'\\'
           + PaddedId(cardId) + QStringLiteral(".jpg");
}

void PictureRoots::setImageDir(const QString& path)
{
    m_imageDir = Clean(path);
}

void PictureRoots::setCDImageDir(const QString& path)
{
    m_cdImageDir = Clean(path);
}

void PictureRoots::registerSetFolder(const QString& folder)
{
    QString local = folder;
    local.replace(u'\\', u'/');
    if (!local.startsWith(u'/'))
        return; // only folders of this machine
    local = Clean(local);
    for (const QString& name : {QStringLiteral("LargeJPG"), QStringLiteral("SmallJPG")}) {
        const QString root = SubfolderLoose(local, name);
        // The same folder may be registered for several files; it is listed once.
        if (!m_setFolders.contains(root))
            m_setFolders.append(root);
    }
}

QStringList PictureRoots::all() const
{
    // The order matters: confineAbsolute returns the first root that accepts a path.
    QStringList roots;
    if (!m_imageDir.isEmpty())
        roots << m_imageDir;
    if (!m_cdImageDir.isEmpty())
        roots << m_cdImageDir;
    return roots + m_setFolders;
}

QString PictureRoots::confine(const QString& root, const QString& stored)
{
    if (root.isEmpty() || stored.isEmpty() || !root.startsWith(u'/'))
        return {};
    // Refuses absolute paths, drives, ".." and NUL; matches components loosely.
    const QString local = Clean(platform::DataFolder(root).resolve(stored));
    if (local.isEmpty() || local == root || !local.startsWith(root + u'/'))
        return {};
    // The deepest part that exists decides where symbolic links lead.
    QString probe = local;
    // Climbs from the full path towards the root. exists follows links and is false for a dangling
    // one, so the link test stops the climb there instead of stepping over it. With only
    // "/pics/largejpg" present, "/pics/largejpg/00XXX/00042.jpg" stops at "/pics/largejpg".
    while (!QFileInfo::exists(probe) && !QFileInfo(probe).isSymLink()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return {};
        probe = parent;
    }
    // Root and probe both lie on the way to local, so a shorter probe can only be a folder above
    // the root.
    if (probe.size() < root.size())
        return local; // the root itself is not there yet: nothing below it can lead out
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(probe).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonical.isEmpty() || !Inside(canonicalRoot, canonical))
        return {}; // a dangling link, or one that leads out
    if (probe == local && canonical == canonicalRoot)
        return {}; // a link to the root itself
    return local;
}

QString PictureRoots::confineAbsolute(const QString& stored) const
{
    QString path = stored;
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        return {};
    // Has to come before Clean, which would fold ".." away and hide it.
    for (const QString& part : path.split(u'/')) {
        if (part == QLatin1String(".."))
            return {};
    }
    path = Clean(path);
    for (const QString& root : all()) {
        // The root is matched without regard to case, but only the part below it is passed on, so
        // the result carries the root's own spelling. When one root refuses the path, the next is
        // tried.
        if (path.size() > root.size() + 1 && path.startsWith(root + u'/', Qt::CaseInsensitive)) {
            const QString inside = confine(root, path.mid(root.size() + 1));
            if (!inside.isEmpty())
                return inside;
        }
    }
    return {};
}

Pictures::Pictures(const platform::DataFolder& programFolder, CardInfoCache& cache, TableServices& table,
                   MissingPictures& missing)
    : m_programFolder(programFolder)
    , m_cache(cache)
    , m_table(table)
    , m_missing(missing)
{
}

void Pictures::setFolders(const QString& imageDir, const QString& cdImageDir)
{
    const auto local = [this](const QString& stored) {
        if (stored.trimmed().isEmpty())
            return QString();
        const QString found = db::LocalPath(m_programFolder, stored);
        if (!found.isEmpty())
            return found;
        // A folder that LocalPath does not find is kept if it is absolute; a relative one becomes
        // empty, which means no folder.
        QString path = stored;
        path.replace(u'\\', u'/');
        return path.startsWith(u'/') ? path : QString();
    };
    m_roots.setImageDir(local(imageDir));
    m_roots.setCDImageDir(local(cdImageDir));
}

QString Pictures::resolveStored(const QString& stored) const
{
    if (IsAbsoluteStored(stored))
        return m_roots.confineAbsolute(stored);
    const QString first = PictureRoots::confine(m_roots.imageDir(), stored);
    // Without a usable path in the picture folder the second folder is not consulted.
    if (first.isEmpty() || QFileInfo(first).isFile() || m_roots.cdImageDir().isEmpty())
        return first;
    const QString second = PictureRoots::confine(m_roots.cdImageDir(), stored);
    // When neither folder holds the file, the path in the picture folder is returned, so a result
    // does not mean that the file exists.
    return !second.isEmpty() && QFileInfo(second).isFile() ? second : first;
}

QString Pictures::GetPicturePath(const CardInfo& record, bool large) const
{
    const QString fallback = DefaultPicturePath(record.CardID, large);
    // The paths in a record from another player are ignored; only the card id decides the file.
    if (record.origin == CardOrigin::Peer)
        return resolveStored(fallback);
    const QString path = resolveStored(large ? record.LargeImagePath : record.SmallImagePath);
    return path.isEmpty() ? resolveStored(fallback) : path;
}

Pictures::Choice Pictures::ShowCardPicture(qint32 cardId, bool tableImage, const CanLoad& canLoad)
{
    const CardInfoPtr record = m_cache.GetCardInfo(cardId);
    if (record) {
        const QString path = GetPicturePath(*record, true);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            // The check runs only for table images and only if canLoad is given. A refused file is
            // removed and the code falls through to the registration below, so the picture can be
            // fetched anew.
            if (!tableImage || !canLoad || canLoad(path))
                return {path, true};
            QFile::remove(path); // inside the roots: GetPicturePath confines it
        }
        if (m_table.downloadMissingEnabled())
            m_missing.RegisterMissingPicture(cardId);
    }
    // An id without a record is not registered for fetching and gets the frame for an empty colour
    // letter, "afrm.jpg".
    return {FramePath(record ? record->GetColorCode() : QString()), false};
}

QString Pictures::FramePath(const QString& colourLetter) const
{
    static const struct {
        char letter;
        const char* file;
    } frames[] = {
        {'R', "rfrm.jpg"}, {'G', "gfrm.jpg"}, {'U', "ufrm.jpg"}, {'W', "wfrm.jpg"}, {'B', "bfrm.jpg"}, {'Z', "zfrm.jpg"},
    };
    QString file = QStringLiteral("afrm.jpg");
    for (const auto& frame : frames) {
        // Only an exact single upper-case letter matches; any other text, such as "RG", keeps
        // "afrm.jpg".
        if (colourLetter == QString(QLatin1Char(frame.letter)))
            file = QString::fromLatin1(frame.file);
    }
    const QString frame = m_programFolder.resolve(platform::Folder::Images + u'/' + file);
    if (!frame.isEmpty() && QFileInfo(frame).isFile())
        return frame;
    QString blank = m_blankCard;
    // Leading separators are dropped so that "\Images\x.jpg" is taken as relative to the program
    // folder.
    while (blank.startsWith(u'\\') || blank.startsWith(u'/'))
        blank.remove(0, 1);
    return m_programFolder.resolve(blank);
}

} // namespace tavik::foundation
