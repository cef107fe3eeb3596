/*
 * Every operation first turns a stored path into a local one with confine(), and an empty result
 * makes it return false before anything is changed. Writers then check the source, create the
 * parent folders, clear the target and only then copy or move.
 */
#include "foundation/cardsets/PictureFolder.h"

#include "foundation/cards/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::foundation::cardsets {

PictureFolder::PictureFolder(QString root)
    : m_root(QDir::cleanPath(std::move(root)))
{
}

QString PictureFolder::confine(const QString& stored) const
{
    // One confinement rule for every picture folder of the program.
    return PictureRoots::confine(QDir(m_root).absolutePath(), stored);
}

bool PictureFolder::fileExists(const QString& stored) const
{
    const QString local = confine(stored);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

bool PictureFolder::EnsureParentFolder(const QString& localPath) const
{
    return QDir().mkpath(QFileInfo(localPath).path());
}

bool PictureFolder::ReplaceFile(const QString& sourceFile, const QString& targetStored, bool move)
{
    const QString target = confine(targetStored);
    if (target.isEmpty() || !QFileInfo(sourceFile).isFile() || !EnsureParentFolder(target))
        return false;
    // QFile::copy and QFile::rename refuse to overwrite, so an existing target has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return move ? QFile::rename(sourceFile, target) : QFile::copy(sourceFile, target);
}

bool PictureFolder::CopyOrMovePicture(const QString& sourceStored, const QString& targetStored, bool move)
{
    const QString source = confine(sourceStored);
    const QString target = confine(targetStored);
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile() || !EnsureParentFolder(target))
        return false;
    // Two spellings can name one file, through letter case or a link. Without this test the
    // removal below would delete the source itself.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    // The source goes only after a complete copy; if its deletion fails, the result is false
    // although the target is in place.
    return !move || QFile::remove(source);
}

bool PictureFolder::removeFile(const QString& stored)
{
    const QString local = confine(stored);
    if (local.isEmpty())
        return false;
    const QFileInfo info(local);
    // exists() follows links, so a dangling link is tested separately and is not reported as gone.
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && QFile::remove(local);
}

bool PictureFolder::removeFolderIfEmpty(const QString& stored)
{
    const QString local = confine(stored);
    if (local.isEmpty() || !QFileInfo(local).isDir() || QFileInfo(local).isSymLink())
        return false;
    QDir dir(local);
    // Hidden and system entries count too, so a folder holding only those stays.
    if (!dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return false;
    return QDir().rmdir(local);
}

} // namespace tavik::foundation::cardsets
