/*
 * Finds the user's data folder, fills it from the installed data and maps stored paths to real
 * files in it. seed() walks the installed tree, copies what is absent and writes the stamp last,
 * so the stamp stands for a pass without failures. resolve() works on text and directory listings
 * and creates nothing; ensureFolder() builds on it. The object holds just the root, so each call
 * looks at the disk afresh.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace tavik::platform {

namespace {

const QString kStampName = QStringLiteral("data.stamp");
constexpr qint64 kMaxStampSize = 4096;

// A missing or unreadable file gives an empty stamp, the same as an empty file; seed() relies on
// that.
QByteArray readStamp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMaxStampSize).trimmed();
}

QString executableDir()
{
    // applicationDirPath() needs an application object; before one exists, the link in /proc names
    // the running executable.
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
    // A relative XDG_DATA_HOME is ignored, as an empty one is, so the folder does not depend on
    // the current directory.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Velmar/Tavik"));
}

QString DataFolder::installedDataDir()
{
    return QDir::cleanPath(executableDir() + QStringLiteral("/../share/tavik"));
}

// An installation's default chat shortcuts are merged into the user's list once and deleted.
const QStringList DataFolder::kFirstSeedOnly{QStringLiteral("dfltsccmds.lst")};

bool DataFolder::IsSqliteSideFile(const QString& name)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

DataFolder::SeedResult DataFolder::seed(const QString& installedDir) const
{
    SeedResult result;
    // Keeps the first failure and ignores later ones. It reads errno at once, so the steps below
    // set errno to 0 beforehand, lest an older error be reported.
    const auto fail = [&result](const QString& path) {
        if (result.ok) {
            result.ok = false;
            result.failedPath = path;
            result.systemError = errno;
        }
    };
    errno = 0;
    if (m_root.isEmpty() || !QDir().mkpath(m_root)) {
        fail(m_root);
        return result;
    }
    const QByteArray installedStamp = readStamp(installedDir + QLatin1Char('/') + kStampName);
    const QString ownStampPath = m_root + QLatin1Char('/') + kStampName;
    // An absent or empty installed stamp never counts as the same, so the kFirstSeedOnly files are
    // then copied whenever they are missing.
    const bool sameStamp = !installedStamp.isEmpty() && readStamp(ownStampPath) == installedStamp;

    const QDir source(installedDir);
    if (!source.exists()) {
        result.ok = false;
        result.failedPath = installedDir;
        result.systemError = ENOENT;
        return result;
    }
    QDirIterator it(installedDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = source.relativeFilePath(from);
        if (rel == kStampName || rel.startsWith(QLatin1String("../")) || IsSqliteSideFile(rel))
            continue;
        if (sameStamp && kFirstSeedOnly.contains(rel, Qt::CaseInsensitive))
            continue;
        const QString to = m_root + QLatin1Char('/') + rel;
        // exists() follows links and is false for a dangling one; the second test leaves such a
        // link alone.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        errno = 0;
        if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
            fail(QFileInfo(to).absolutePath());
            continue;
        }
        errno = 0;
        if (!QFile::copy(from, to)) {
            // QFile::copy leaves errno of the failing write or open.
            fail(to);
            // A partial file would pass the exists test at the next start and never be completed.
            // Removal comes after fail(), since it may change errno.
            QFile::remove(to);
            continue;
        }
        // Installed data may be read-only; the copy belongs to the user.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // After a failure the old stamp stays, so the next start still treats the kFirstSeedOnly files
    // as due.
    if (!result.ok || sameStamp)
        return result;
    errno = 0;
    QSaveFile stamp(ownStampPath);
    if (!stamp.open(QIODevice::WriteOnly)) {
        fail(ownStampPath);
        return result;
    }
    stamp.write(installedStamp + '\n');
    if (!stamp.commit())
        fail(ownStampPath);
    return result;
}

// An existing DB folder holding language.dat turns "db\Language.dat" into DB/language.dat under
// the root. With no such folder the path comes back as spelled.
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
            // Sorted, so that among several spellings differing in case the choice does not depend
            // on directory order.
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
