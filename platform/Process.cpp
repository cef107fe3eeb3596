/*
 * Fills in a local QProcess and detaches the program from it, so the child outlives both that
 * object and this process.
 */
#include "platform/Process.h"

#include <QProcess>

namespace tavik::platform::Process {

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory, qint64* pid,
                   const std::optional<QProcessEnvironment>& environment)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (environment)
        process.setProcessEnvironment(*environment);
    // The child meets end of file at once instead of sharing this process's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached(pid);
}

} // namespace tavik::platform::Process
