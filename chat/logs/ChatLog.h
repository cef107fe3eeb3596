#pragma once

#include "foundation/log/LockedFile.h"
#include "foundation/log/SecretMask.h"
#include "platform/DataFolder.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace tavik::chat {

class ChatSettings;

// The log of one chat window in the folder "Logs" of the program folder. The file opens with the
// first line and is held with an exclusive lock until the window closes, so no second window
// (of this or another copy) writes into it. With UseAdvancedLog on, lines are appended and the
// file is rotated through BASE1.log .. BASE9.log once it reaches 5,000,000 bytes; with it off,
// each window empties its file when it first opens it.
class ChatLog {
public:
    enum class Kind { Channel, Query, DccChat, Other };

    static constexpr qint64 kRotateBytes = 5'000'000;
    static constexpr int kGenerations = 9;

    ChatLog(const platform::DataFolder& data, const ChatSettings& settings, Kind kind, const QString& tag,
            const QString& caption);
    ~ChatLog();
    ChatLog(const ChatLog&) = delete;
    ChatLog& operator=(const ChatLog&) = delete;

    // The name base of a window: its Tag without "#" (the caption when the Tag is empty), after
    // the kind's prefix ("CH_", "SV_" for the server messages, "PM_", "DCC_"), made safe as a
    // file name.
    static QString nameBase(Kind kind, const QString& tag, const QString& caption);

    // Appends one line, its passwords masked; never fails towards the caller (a line that cannot be written is lost).
    // Callers write only while the WriteLog setting is on.
    void WriteLogLine(const QString& text);
    // The same, held back and written with the others by flush() (one write for a batch of
    // lines; a batch larger than kBatchBytes is written at once).
    void queueLine(const QString& text);
    void flush();
    static constexpr qsizetype kBatchBytes = 64 * 1024;
    // Opens the window's file as the settings say; false when none could be opened.
    bool OpenChatLog();
    // Shifts BASE.log -> BASE1.log -> ... -> BASE9.log; the oldest generation is deleted.
    void RotateChatLogs();
    void close()
    {
        flush();
        m_file.reset();
    }

    const QString& base() const { return m_base; }
    qint64 FileByteCount() const { return m_byteCount; }
    // The file lines go to now; empty while none is open.
    QString currentFile() const;

    // The clock for line prefixes and dated names (tests set a fixed one).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    QString logPath(const QString& logs, const QString& suffix) const;
    QString datedPath(const QString& logs) const;

    const platform::DataFolder& m_data;
    const ChatSettings& m_settings;
    Kind m_kind;
    // Passwords a line may carry (a services command typed or echoed) never reach the file.
    foundation::SecretMask m_mask;
    QString m_base;
    std::unique_ptr<foundation::LockedFile> m_file;
    qint64 m_byteCount = 0;
    std::function<QDateTime()> m_now;
    QByteArray m_batch;
    qint64 m_batchCount = 0;
};

} // namespace tavik::chat
