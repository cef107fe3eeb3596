#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tavik::foundation {

class ErrorReporter;
class Texts;

namespace WinTools {

// Starts a program detached (no shell): program, arguments, working folder; false when it did
// not start.
using StartDetached = std::function<bool(const QString& program, const QStringList& args, const QString& folder)>;

// Opens a target the way the desktop does: an executable file is started with the parameters
// (split like a command line) in the folder; any other target (a document, a folder, a web
// address) is handed to xdg-open. On failure text 8094 with the target and the parameters is
// reported as a warning, unless report is false.
class ShellOpener {
public:
    // How a failure is reported: the composed text 8094.
    using Report = std::function<void(const QString& message)>;

    // Failures go to the error report as warnings.
    ShellOpener(StartDetached start, ErrorReporter& errors, const Texts& texts);
    ShellOpener(StartDetached start, Report report, const Texts& texts);

    bool ShellOpen(const QString& target, const QString& parameters, const QString& folder, bool report = true);

private:
    StartDetached m_start;
    Report m_report;
    const Texts& m_texts;
};

} // namespace WinTools
} // namespace tavik::foundation
