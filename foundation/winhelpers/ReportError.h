#pragma once

#include "foundation/ErrInfo.h"

#include <QString>
#include <functional>

namespace tavik::platform {
class Prompts;
}

namespace tavik::foundation {

class Log;

// The common error report: composes the caller's message with the error's details, writes it
// to the log and, unless silent, shows it as a warning.
class ErrorReporter {
public:
    ErrorReporter(Log& log, platform::Prompts& prompts, QString title = QStringLiteral("Tavik"));

    // Called first when set (start-up sets it while the splash window is up).
    void setCloseSplash(std::function<void()> closeSplash) { m_closeSplash = std::move(closeSplash); }

    // message is changed in place to the composed text.
    void ReportError(QString& message, bool silent, const ErrInfo& error = {});

    // The composed text alone.
    static QString Compose(const QString& message, const ErrInfo& error);

private:
    Log& m_log;
    platform::Prompts& m_prompts;
    QString m_title;
    std::function<void()> m_closeSplash;
};

} // namespace tavik::foundation
