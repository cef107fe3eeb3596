#include "platform/SettingsStore.h"

#include "platform/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <sys/stat.h>

namespace tavik::platform {

namespace {

// Identity of the file on disk; a replaced or rewritten file gets a different one.
struct FileStamp {
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = static_cast<quint64>(st.st_ino);
    s.size = static_cast<qint64>(st.st_size);
    s.mtimeSec = static_cast<qint64>(st.st_mtim.tv_sec);
    s.mtimeNsec = static_cast<qint64>(st.st_mtim.tv_nsec);
    return s;
}

// Caps what the store is willing to load; a registry file is a few kilobytes.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

QString xdgDir(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return fallback;
}

// QLockFile's own wait doubles its pauses up to seconds, so a writer that keeps writing starves
// the other; short random pauses give both their turn.
bool acquire(QLockFile& lock)
{
    QDeadlineTimer deadline(10000);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(1 + QRandomGenerator::global()->bounded(10u));
    }
}

} // namespace

struct SettingsStore::Cache {
    FileStamp stamp;
    bool loaded = false;
    IniText::Document doc;
    bool keepUnreadable = false; // the user file: kept as ".bad" before it is written again
    QString keptBad;

    // Loads the file when it changed on disk since the last look (or always when forced).
    // Returns false when an existing file cannot be read.
    bool refresh(const QString& path, bool force)
    {
        const FileStamp now = stampOf(path);
        if (loaded && !force && now == stamp)
            return true;
        if (!now.exists) {
            doc = {};
            stamp = now;
            loaded = true;
            return true;
        }
        QFile file(path);
        if (now.size > kMaxFileSize || !file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (bytes.size() > kMaxFileSize)
            return false;
        doc = IniText::parse(bytes);
        if (keepUnreadable && doc.isEmpty() && !bytes.trimmed().isEmpty()) {
            // Nothing of it can be read: the next write replaces it, so the last such file is kept.
            const QString bad = path + QStringLiteral(".bad");
            QFile::remove(bad);
            if (QFile::copy(path, bad))
                keptBad = bad;
        }
        stamp = stampOf(path);
        // The file may have been replaced between the two looks; then the next read loads again.
        if (stamp != now)
            stamp = {};
        loaded = true;
        return true;
    }
};

SettingsStore::SettingsStore(QString userFile, QString machineFile)
    : m_userFile(std::move(userFile))
    , m_machineFile(std::move(machineFile))
    , m_user(std::make_shared<Cache>())
    , m_machine(std::make_shared<Cache>())
{
    m_user->keepUnreadable = true;
}

QString SettingsStore::keptBadFile() const
{
    return m_user->keptBad;
}

QString SettingsStore::defaultUserFile()
{
    const QString config = xdgDir("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    return config + QStringLiteral("/Velmar/registry.ini");
}

QString SettingsStore::defaultMachineFile()
{
    QString first = qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0);
    if (first.isEmpty() || !QDir::isAbsolutePath(first))
        first = QStringLiteral("/etc/xdg");
    return first + QStringLiteral("/Velmar/registry.ini");
}

std::optional<QString> SettingsStore::read(Hive hive, const QString& keyPath, const QString& name) const
{
    const bool user = hive == Hive::CurrentUser;
    const QString& path = user ? m_userFile : m_machineFile;
    Cache& cache = user ? *m_user : *m_machine;
    if (path.isEmpty() || !cache.refresh(path, false))
        return std::nullopt;
    return cache.doc.value(keyPath, name);
}

bool SettingsStore::write(Hive hive, const QString& keyPath, const QString& name, const QString& value)
{
    if (hive != Hive::CurrentUser || m_userFile.isEmpty())
        return false;
    if (IniText::normaliseKeyPath(keyPath).isEmpty() || name.isEmpty())
        return false;
    return update([&](IniText::Document& doc) {
        doc.setValue(keyPath, name, value);
        return true;
    });
}

bool SettingsStore::remove(Hive hive, const QString& keyPath, const QString& name)
{
    if (hive != Hive::CurrentUser || m_userFile.isEmpty())
        return false;
    return update([&](IniText::Document& doc) { return doc.removeValue(keyPath, name); });
}

bool SettingsStore::update(const std::function<bool(IniText::Document&)>& change)
{
    const QFileInfo info(m_userFile);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QLockFile lock(m_userFile + QStringLiteral(".lock"));
    if (!acquire(lock))
        return false;
    Cache& cache = *m_user;
    if (!cache.refresh(m_userFile, true))
        return false;
    if (!change(cache.doc))
        return true;
    QSaveFile out(m_userFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = cache.doc.serialise();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        cache.loaded = false;
        return false;
    }
    cache.stamp = stampOf(m_userFile);
    return true;
}

} // namespace tavik::platform
