#include "foundation/cardsets/PictureFolder.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::foundation::cardsets {
namespace {

// Whether path lies inside the canonical folder root (or is it).
bool Inside(const QString& canonicalRoot, const QString& path)
{
    return path == canonicalRoot || path.startsWith(canonicalRoot + u'/');
}

} // namespace

PictureFolder::PictureFolder(QString root)
    : m_root(QDir::cleanPath(std::move(root)))
{
}

QString PictureFolder::confine(const QString& stored) const
{
    QString path = stored;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || m_root.isEmpty() || path.startsWith(u'/'))
        return {};
    for (const QString& part : path.split(u'/')) {
        if (part == QLatin1String(".."))
            return {};
    }
    if (m_canonicalRoot.isEmpty())
        m_canonicalRoot = QFileInfo(m_root).canonicalFilePath();
    const QString& canonicalRoot = m_canonicalRoot;
    if (canonicalRoot.isEmpty())
        return {};
    // Case-loose matching below the root; refuses drive letters and NUL as well.
    const QString local = platform::DataFolder(m_root).resolve(path);
    if (local.isEmpty() || local == m_root)
        return {};
    // The deepest part that exists decides where symbolic links lead.
    QString probe = local;
    while (!QFileInfo(probe).exists() && !QFileInfo(probe).isSymLink()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe || parent.size() < m_root.size())
            return {};
        probe = parent;
    }
    const QFileInfo existing(probe);
    const QString canonical = existing.canonicalFilePath();
    if (canonical.isEmpty() || !Inside(canonicalRoot, canonical))
        return {}; // a dangling link or a link leading out
    if (probe == local && canonical == canonicalRoot)
        return {}; // the folder itself
    return local;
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
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    return !move || QFile::remove(source);
}

bool PictureFolder::removeFile(const QString& stored)
{
    const QString local = confine(stored);
    if (local.isEmpty())
        return false;
    const QFileInfo info(local);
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
    if (!dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return false;
    return QDir().rmdir(local);
}

} // namespace tavik::foundation::cardsets
