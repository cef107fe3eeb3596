#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavik::platform {

namespace {

const QString kStampName = QStringLiteral("data.stamp");
constexpr qint64 kMaxStampSize = 4096;

QByteArray readStamp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMaxStampSize).trimmed();
}

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

DataFolder::DataFolder(QString root)
    : m_root(QDir::cleanPath(std::move(root)))
{
}

QString DataFolder::defaultRoot()
{
    const QString home = qEnvironmentVariable("TAVIK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Velmar/Tavik"));
}

QString DataFolder::installedDataDir()
{
    return QDir::cleanPath(executableDir() + QStringLiteral("/../share/tavik"));
}

bool DataFolder::seedFrom(const QString& installedDir) const
{
    if (m_root.isEmpty() || !QDir().mkpath(m_root))
        return false;
    const QByteArray installedStamp = readStamp(installedDir + QLatin1Char('/') + kStampName);
    const QString ownStampPath = m_root + QLatin1Char('/') + kStampName;
    if (!installedStamp.isEmpty() && readStamp(ownStampPath) == installedStamp)
        return true;

    const QDir source(installedDir);
    if (!source.exists())
        return false;
    bool ok = true;
    QDirIterator it(installedDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = source.relativeFilePath(from);
        if (rel == kStampName || rel.startsWith(QLatin1String("../")))
            continue;
        const QString to = m_root + QLatin1Char('/') + rel;
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
            ok = false;
            continue;
        }
        // Installed data may be read-only; the copy belongs to the user.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!ok)
        return false;
    QSaveFile stamp(ownStampPath);
    if (!stamp.open(QIODevice::WriteOnly))
        return false;
    stamp.write(installedStamp + '\n');
    return stamp.commit();
}

QString DataFolder::resolve(const QString& relative) const
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return {};
    // A drive letter ("C:/...") is an absolute path of the original platform.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return {};

    QString current = m_root;
    bool walking = true; // false once a component names nothing that exists
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return {};
        QString name = part;
        if (walking && !QFileInfo::exists(current + QLatin1Char('/') + part)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match != entries.end())
                name = *match;
            else
                walking = false;
        }
        current += QLatin1Char('/') + name;
    }
    return current;
}

QString DataFolder::ensureFolder(const QString& relative) const
{
    const QString path = resolve(relative);
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

} // namespace tavik::platform
