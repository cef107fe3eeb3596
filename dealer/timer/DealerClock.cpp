/*
 * Converts clock readings to Unix seconds and formats a timer value for display. TimerCaption
 * treats text that parses as a whole number as seconds, and other text as a caption of its own.
 */
#include "dealer/timer/DealerClock.h"

#include "platform/Clock.h"

#include <cmath>

namespace tavik::dealer::timer {

qint64 GetUnixTime(const QDateTime& local) { return local.toSecsSinceEpoch(); }

qint64 GetUnixTime(const platform::Clock& clock) { return GetUnixTime(clock.now()); }

int TimeZoneOffset(const platform::Clock& clock) { return clock.now().toLocalTime().offsetFromUtc(); }

double NegativeFraction(double x) { return std::floor(x) - x; }

QString TimerCaption(const QString& r, qint32* seconds)
{
    bool ok = false;
    const qint64 total = r.trimmed().toLongLong(&ok);
    if (!ok) {
        QString shown = r;
        shown.remove(QStringLiteral("LIFE"), Qt::CaseInsensitive);
        return shown;
    }
    const double hours = double(total) / 3600;
    // Rounding down keeps rest from going negative: for -5, h is -1 and rest is 3595, giving 59
    // minutes and 55 seconds.
    const qint64 h = qint64(hours + NegativeFraction(hours));
    const qint64 rest = total - h * 3600;
    const qint64 m = rest / 60; // rest is 0 to 3599
    const qint64 s = rest - m * 60;
    if (seconds)
        *seconds = static_cast<qint32>(s);
    // The sign is added separately because padding -1 to two places would give "-1", not "-01".
    const QString hoursText = h < 0 ? QStringLiteral("-%1").arg(-h, 2, 10, QLatin1Char('0'))
                                    : QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(hoursText).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace tavik::dealer::timer
