/*
 * Writes the two opening lines of a run to the log, the program with its version first, then the
 * start time the caller passes in.
 */
#include "foundation/startup/StartLines.h"

#include "foundation/log/GeneralDate.h"
#include "foundation/log/Log.h"
#include "foundation/startup/AppVersion.h"

namespace tavik::foundation::Startup {

void WriteStartLines(Log& log, const QString& programFolder, const QString& exeName, const QDateTime& now)
{
    log.WriteLog(programFolder + QLatin1Char('/') + exeName + QStringLiteral(" Ver:") + AppVersion());
    log.WriteLog(QStringLiteral("Program Starts: ") + GeneralDate(now));
}

} // namespace tavik::foundation::Startup
