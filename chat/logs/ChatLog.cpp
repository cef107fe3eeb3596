/*
 * Collects the lines of one chat window in memory and writes them to its log file in batches.
 * queueLine() masks, dates and encodes a line into m_batch; flush() opens the file on first need,
 * writes the batch and checks whether the size calls for rotation. OpenChatLog() reads the
 * UseAdvancedLog setting each time it runs and picks the file accordingly, so a changed setting
 * takes effect on the file at the next opening.
 */
#include "chat/logs/ChatLog.h"
#include "chat/core/ChatMaskRules.h"

#include "chat/settings/ChatSettings.h"
#include "foundation/log/GeneralDate.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace tavik::chat {

using foundation::LockedFile;

ChatLog::ChatLog(const platform::DataFolder& data, const ChatSettings& settings, Kind kind, const QString& tag,
                 const QString& caption)
    : m_data(data)
    , m_settings(settings)
    , m_kind(kind)
    , m_base(nameBase(kind, tag, caption))
    , m_now([] { return QDateTime::currentDateTime(); })
{
    addChatMaskRules(m_mask);
}

ChatLog::~ChatLog()
{
    flush();
}

QString ChatLog::nameBase(Kind kind, const QString& tag, const QString& caption)
{
    // A channel window with the tag "#help" gets the base "CH_help" before the file name check.
    QString name = tag;
    name.remove(QLatin1Char('#'));
    if (tag.isEmpty())
        name = caption;
    switch (kind) {
    case Kind::Channel:
        name.prepend(QStringLiteral("CH_"));
        break;
    case Kind::Query:
        name.prepend(tag == QLatin1String("SERVERMESSAGES") ? QStringLiteral("SV_") : QStringLiteral("PM_"));
        break;
    case Kind::DccChat:
        name.prepend(QStringLiteral("DCC_"));
        break;
    case Kind::Other:
        break;
    }
    return foundation::SafeFileName(name);
}

QString ChatLog::currentFile() const
{
    return m_file ? m_file->path() : QString();
}

QString ChatLog::logPath(const QString& logs, const QString& suffix) const
{
    return QDir(logs).filePath(m_base + suffix + QStringLiteral(".log"));
}

QString ChatLog::datedPath(const QString& logs) const
{
    return QDir(logs).filePath(foundation::SafeFileName(m_base + foundation::GeneralDate(m_now())) +
                               QStringLiteral(".log"));
}

void ChatLog::WriteLogLine(const QString& text)
{
    queueLine(text);
    flush();
}

void ChatLog::queueLine(const QString& text)
{
    // Masked before the line enters the batch, so the unmasked text is not kept for writing.
    const QString masked = m_mask.apply(text);
    QString line = m_kind == Kind::DccChat ? masked : foundation::GeneralDate(m_now()) + QLatin1Char('\t') + masked;
    line += QStringLiteral("\r\n");
    m_batch += platform::Cp1252::encode(line);
    m_batchCount += masked.size() + 2; // the count leaves the date out
    if (m_batch.size() >= kBatchBytes)
        flush();
}

void ChatLog::flush()
{
    if (m_batch.isEmpty())
        return;
    // The batch is taken out before the file is opened, so lines that find no file are lost
    // instead of piling up in memory.
    const QByteArray batch = std::exchange(m_batch, QByteArray());
    const qint64 count = std::exchange(m_batchCount, 0);
    if (!m_file && !OpenChatLog())
        return;
    m_file->write(batch);
    m_byteCount += count;
    // Checked after the write, so a file can pass the limit by the last batch.
    if (m_settings.UseAdvancedLog && m_byteCount >= kRotateBytes) {
        m_file.reset();
        OpenChatLog();
    }
}

bool ChatLog::OpenChatLog()
{
    // Lets go of the file held so far, since the same path may be opened again or renamed below.
    m_file.reset();
    const QString logs = m_data.ensureFolder(platform::Folder::Logs);
    if (logs.isEmpty())
        return false;
    const QString current = logPath(logs, QString());

    if (!m_settings.UseAdvancedLog) {
        m_file = LockedFile::open(current, LockedFile::Mode::Truncate);
        return m_file != nullptr;
    }

    const QFileInfo info(current);
    if (info.exists()) {
        // Goes on from the real size on disk, dates included, although lines added later count
        // without their dates.
        m_byteCount = info.size();
        if (m_byteCount >= kRotateBytes) {
            RotateChatLogs();
            m_file = LockedFile::open(datedPath(logs), LockedFile::Mode::Truncate);
        } else {
            m_file = LockedFile::open(current, LockedFile::Mode::Append);
        }
        // Reached when the first choice could not be opened, for example because another window
        // holds its lock; the lines then go to a file with the date in its name.
        if (!m_file)
            m_file = LockedFile::open(datedPath(logs), LockedFile::Mode::Truncate);
    } else {
        m_file = LockedFile::open(current, LockedFile::Mode::Truncate);
    }
    return m_file != nullptr;
}

void ChatLog::RotateChatLogs()
{
    const QString logs = m_data.resolve(platform::Folder::Logs);
    if (logs.isEmpty())
        return;
    const auto generation = [&](int n) { return logPath(logs, n == 0 ? QString() : QString::number(n)); };
    QFile::remove(generation(kGenerations));
    // Runs from the oldest to the newest, so each target name is free before a file moves there:
    // BASE8 to BASE9 first, BASE to BASE1 last. The other direction would overwrite the older
    // generations one after another.
    for (int n = kGenerations - 1; n >= 0; --n) {
        const QString from = generation(n);
        if (!QFileInfo::exists(from))
            continue;
        const QString to = generation(n + 1);
        // QFile::rename() does not replace an existing file.
        QFile::remove(to);
        QFile::rename(from, to);
    }
}

} // namespace tavik::chat
