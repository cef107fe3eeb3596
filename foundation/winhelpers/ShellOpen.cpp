/*
 * Decides whether a target is a program to start directly or something for xdg-open, and reports a
 * failed start through a callback. The actual launch is left to the injected start function.
 */
#include "foundation/winhelpers/ShellOpen.h"

#include "foundation/Texts.h"
#include "foundation/winhelpers/ReportError.h"

#include <QFileInfo>
#include <QProcess>

namespace tavik::foundation::WinTools {

ShellOpener::ShellOpener(StartDetached start, ErrorReporter& errors, const Texts& texts)
    : ShellOpener(std::move(start), Report([&errors](const QString& message) {
                      // ReportError rewrites its argument, so it gets a copy. The captured
                      // reporter must outlive this object.
                      QString text = message;
                      errors.ReportError(text, false);
                  }),
                  texts)
{
}

ShellOpener::ShellOpener(StartDetached start, Report report, const Texts& texts)
    : m_start(std::move(start))
    , m_report(std::move(report))
    , m_texts(texts)
{
}

bool ShellOpener::ShellOpen(const QString& target, const QString& parameters, const QString& folder, bool report)
{
    bool started = false;
    if (!target.isEmpty()) {
        QFileInfo info(target);
        // A relative target is looked up in the given folder rather than in the current directory.
        if (info.isRelative() && !folder.isEmpty())
            info = QFileInfo(folder + QLatin1Char('/') + target);
        // Folders usually carry the execute permission too; isFile leaves them to xdg-open.
        if (info.isFile() && info.isExecutable())
            started = m_start(info.absoluteFilePath(), QProcess::splitCommand(parameters), folder);
        else
            started = m_start(QStringLiteral("xdg-open"), {target}, folder);
    }
    if (!started && report && m_report)
        m_report(m_texts.text(TextId(8094), {target, parameters}));
    return started;
}

} // namespace tavik::foundation::WinTools
