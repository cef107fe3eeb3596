#pragma once

#include "foundation/log/LockedFile.h"
#include "foundation/log/SecretMask.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace tavik::foundation {

// The settings the log obeys (read by start-up).
struct LogSettings {
    bool useAdvancedLog = false; // append and rotate by size instead of a fresh file per start
    int makeLog = 1;             // 0: the file is opened but no lines are written
    int messageLevel = 3;        // 4: lines are echoed through the echo hook
};

// The program's log: one file "<base>.log" in the logs folder, one line per event, each line
// "<general date>: <text>" CR LF in Windows-1252, written through at once. Every text passes the
// secret mask first. In advanced mode the file is appended to and rotated into <base>1.log ..
// <base>9.log once it reaches 5,000,000 bytes. Another running copy that holds the file keeps
// this copy out: plain mode then writes no log, advanced mode writes a dated file instead.
class Log {
public:
    static constexpr qint64 kRotateAt = 5000000;
    static constexpr int kGenerations = 9;

    explicit Log(QString logsFolder, QString baseName = QStringLiteral("Tavik"));
    ~Log();

    void setSettings(const LogSettings& settings) { m_settings = settings; }
    const LogSettings& settings() const { return m_settings; }

    // Hooks: the current time, the one-second wait before the dated fallback file, and the echo
    // of lines at message level 4 (set by the table window once it has started).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setWait(std::function<void(int ms)> wait) { m_wait = std::move(wait); }
    void setEcho(std::function<void(const QString&)> echo) { m_echo = std::move(echo); }

    SecretMask& mask() { return m_mask; }
    const SecretMask& mask() const { return m_mask; }

    // Opens the log as the settings say; true when there is a stream to write to.
    bool OpenLog();
    // Shifts <base>.log into <base>1.log, <base>1.log into <base>2.log ... ; <base>9.log is lost.
    void RotateLogs();
    // Writes one line; fromChat marks the table's own log lines, which are never echoed.
    void WriteLog(const QString& text, bool fromChat = false);
    void close() { m_file.reset(); }

    bool isOpen() const { return m_file != nullptr; }
    QString currentPath() const;
    qint64 LogBytes() const { return m_logBytes; }
    QString generationPath(int k) const; // 0: the current log

private:
    bool openPlain(const QString& path);
    bool openAdvanced(const QString& path);
    QString fallbackPath() const;

    QString m_folder;
    QString m_base;
    LogSettings m_settings;
    SecretMask m_mask;
    std::unique_ptr<LockedFile> m_file;
    qint64 m_logBytes = 0;
    std::function<QDateTime()> m_now;
    std::function<void(int)> m_wait;
    std::function<void(const QString&)> m_echo;
};

} // namespace tavik::foundation
