#pragma once

#include <QDateTime>
#include <QString>

namespace tavik::foundation {
class Log;
}

namespace tavik::foundation::Startup {

// The first lines of a run: "<program folder>/<executable> Ver:<version>" and
// "Program Starts: <general date>".
void WriteStartLines(Log& log, const QString& programFolder, const QString& exeName, const QDateTime& now);

} // namespace tavik::foundation::Startup
