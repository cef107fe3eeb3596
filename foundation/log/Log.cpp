/*
 * Writes masked, dated lines to a locked log file and, in advanced mode, moves a full file into
 * numbered older copies. OpenLog must succeed before WriteLog stores anything; WriteLog counts
 * bytes and calls OpenLog again when the limit is reached, which is where the rotation happens.
 */
#include "foundation/log/Log.h"

#include "foundation/log/GeneralDate.h"
#include "foundation/text/Escape.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tavik::foundation {

Log::Log(QString logsFolder, QString baseName)
    : m_folder(std::move(logsFolder))
    , m_base(std::move(baseName))
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_wait([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
}

Log::~Log() = default;

QString Log::generationPath(int k) const
{
    const QString name = k == 0 ? m_base + QStringLiteral(".log")
                                : m_base + QString::number(k) + QStringLiteral(".log");
    return QDir(m_folder).filePath(name);
}

QString Log::currentPath() const
{
    return m_file ? m_file->path() : QString();
}

bool Log::OpenLog()
{
    // The old file is closed first, since its own lock would make a second open of the same path
    // fail.
    m_file.reset();
    QDir().mkpath(m_folder);
    const QString path = generationPath(0);
    return m_settings.useAdvancedLog ? openAdvanced(path) : openPlain(path);
}

bool Log::openPlain(const QString& path)
{
    // Emptied only once the lock is held, so a second copy never wipes the first one's log.
    m_file = LockedFile::open(path, LockedFile::Mode::Truncate);
    return isOpen();
}

bool Log::openAdvanced(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_file = LockedFile::open(path, LockedFile::Mode::Append);
        return isOpen();
    }
    m_logBytes = QFileInfo(path).size();
    if (m_logBytes < kRotateAt) {
        m_file = LockedFile::open(path, LockedFile::Mode::Append);
    } else if (auto held = LockedFile::open(path, LockedFile::Mode::Append)) {
        // Rotate while holding the old file, so no other copy is writing into it meanwhile.
        RotateLogs();
        held.reset();
        // RotateLogs removes the current file only after copying it. If it is still there the copy
        // failed, and m_file stays null so that the fallback below is used.
        if (!QFileInfo::exists(path))
            m_file = LockedFile::open(path, LockedFile::Mode::Truncate);
    }
    // Reached without a file when another holder has the log or the rotation failed; a file with a
    // dated name is used instead.
    if (!m_file) {
        m_wait(1000);
        m_file = LockedFile::open(fallbackPath(), LockedFile::Mode::Append);
    }
    return isOpen();
}

QString Log::fallbackPath() const
{
    QString name = EscapeField(m_base + GeneralDate(m_now()) + QStringLiteral(".log"));
    // The date holds slashes, blanks and colons, and a slash would be taken as a folder separator:
    // "12/15/2005 10:30:00 PM" becomes "12_15_2005_10_30_00_PM".
    for (QChar c : {QLatin1Char('/'), QLatin1Char(' '), QLatin1Char(':')})
        name.replace(c, QLatin1Char('_'));
    return QDir(m_folder).filePath(name);
}

void Log::RotateLogs()
{
    const QString oldest = generationPath(kGenerations);
    if (QFileInfo::exists(oldest)) {
        QFile::setPermissions(oldest, QFile::permissions(oldest) | QFile::WriteOwner);
        QFile::remove(oldest);
    }
    // Runs from the oldest down, so 2 is copied to 3 before 1 overwrites 2. The target is removed
    // first because QFile::copy does not overwrite.
    for (int k = kGenerations - 1; k >= 1; --k) {
        const QString from = generationPath(k);
        if (!QFileInfo::exists(from))
            continue;
        const QString to = generationPath(k + 1);
        QFile::remove(to);
        QFile::copy(from, to);
    }
    const QString current = generationPath(0);
    if (QFileInfo::exists(current)) {
        const QString first = generationPath(1);
        QFile::remove(first);
        if (QFile::copy(current, first))
            QFile::remove(current);
    }
}

void Log::WriteLog(const QString& text, bool fromChat)
{
    if (!m_file || m_settings.makeLog == 0)
        return;
    const QString masked = m_mask.apply(text);
    const QByteArray bytes = platform::Cp1252::encode(masked);
    m_file->write(platform::Cp1252::encode(GeneralDate(m_now()) + QStringLiteral(": ")) + bytes + "\r\n");

    m_logBytes += bytes.size() + 2;
    // The same limit as in openAdvanced. The file is released first and OpenLog then decides on
    // the rotation by its real size.
    if (m_settings.useAdvancedLog && m_logBytes > kRotateAt - 1) {
        m_file.reset();
        OpenLog();
    }
    // The echo gets the masked text without the date, and nothing when no log is open or makeLog
    // is 0.
    if (m_settings.messageLevel == 4 && !fromChat && m_echo)
        m_echo(masked);
}

} // namespace tavik::foundation
