#pragma once

#include <QDateTime>
#include <QString>

namespace tavik::platform {
class Clock;
}

namespace tavik::dealer::timer {

// Unix seconds (64-bit: 32-bit seconds end in January 2038) of a local date and time, by the
// system's time-zone rules.
qint64 GetUnixTime(const QDateTime& local);
// The present time of the program's clock as Unix seconds.
qint64 GetUnixTime(const platform::Clock& clock);
// Seconds that local time is ahead of UTC at the clock's present time.
int TimeZoneOffset(const platform::Clock& clock);
// Minus the fractional part of x (x rounded down minus x): x + NegativeFraction(x) rounds x down.
double NegativeFraction(double x);

// The panel's caption of a TIMER value R: for a number, hours (at least two digits), minutes
// and seconds, each rounded down ("-01:59:55" for -5), with the seconds part in `seconds`; for
// any other text, R without every "LIFE" (any case).
QString TimerCaption(const QString& r, qint32* seconds = nullptr);

} // namespace tavik::dealer::timer
