#include "platform/Process.h"

#include <QProcess>

namespace tavik::platform::Process {

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory, qint64* pid)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached(pid);
}

} // namespace tavik::platform::Process
