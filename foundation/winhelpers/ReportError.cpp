/*
 * Builds one text from a message and its error details, then sends it to the log and, unless
 * silent, to a warning prompt. Compose does the wording without side effects, so it can be used
 * alone.
 */
#include "foundation/winhelpers/ReportError.h"

#include "foundation/log/Log.h"
#include "platform/Prompts.h"

#include <cstring>

namespace tavik::foundation {

// The log and the prompts are held by reference and must outlive the reporter.
ErrorReporter::ErrorReporter(Log& log, platform::Prompts& prompts, QString title)
    : m_log(log)
    , m_prompts(prompts)
    , m_title(std::move(title))
{
}

static QString systemErrorText(int number)
{
    char buffer[256] = {};
    // GNU strerror_r returns the text, which need not be in the buffer.
    const char* text = strerror_r(number, buffer, sizeof buffer);
    return text ? QString::fromLocal8Bit(text) : QString();
}

QString ErrorReporter::Compose(const QString& message, const ErrInfo& error)
{
    QString out = message;
    if (error.number != 0) {
        out += QStringLiteral("\r\rError ") + QString::number(error.number);
        // The source appears only along with a description: number 5, "Bad" and "Net" give "Error
        // 5: Bad (Net)".
        if (!error.description.isEmpty()) {
            out += QStringLiteral(": ") + error.description;
            if (!error.source.isEmpty())
                out += QStringLiteral(" (") + error.source + QLatin1Char(')');
        }
    }
    if (error.systemError != 0) {
        out += QStringLiteral("\r\rLast DLL Error: ") + QString::number(error.systemError);
        const QString text = systemErrorText(error.systemError);
        if (!text.isEmpty())
            out += QLatin1Char(' ') + text;
    }
    return out;
}

void ErrorReporter::ReportError(QString& message, bool silent, const ErrInfo& error)
{
    // The function stays set after the call, so it runs on every report, silent ones included.
    if (m_closeSplash)
        m_closeSplash();
    // The caller's text now holds the details; reporting it again with the same error would add
    // them twice.
    message = Compose(message, error);
    m_log.WriteLog(message);
    if (!silent)
        m_prompts.message(message, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Warning, m_title);
}

} // namespace tavik::foundation
