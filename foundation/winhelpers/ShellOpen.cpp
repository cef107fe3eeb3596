#include "foundation/winhelpers/ShellOpen.h"

#include "foundation/Texts.h"
#include "foundation/winhelpers/ReportError.h"

#include <QFileInfo>
#include <QProcess>

namespace tavik::foundation::WinTools {

ShellOpener::ShellOpener(StartDetached start, ErrorReporter& errors, const Texts& texts)
    : m_start(std::move(start))
    , m_errors(errors)
    , m_texts(texts)
{
}

bool ShellOpener::ShellOpen(const QString& target, const QString& parameters, const QString& folder, bool report)
{
    bool started = false;
    if (!target.isEmpty()) {
        QFileInfo info(target);
        if (info.isRelative() && !folder.isEmpty())
            info = QFileInfo(folder + QLatin1Char('/') + target);
        if (info.isFile() && info.isExecutable())
            started = m_start(info.absoluteFilePath(), QProcess::splitCommand(parameters), folder);
        else
            started = m_start(QStringLiteral("xdg-open"), {target}, folder);
    }
    if (!started && report) {
        QString message = m_texts.text(8094, {target, parameters});
        m_errors.ReportError(message, false);
    }
    return started;
}

} // namespace tavik::foundation::WinTools
