/*
 * Sums a monotonic millisecond count and the time of day, so neither clock alone decides the seed;
 * the fraction is rounded.
 */
#include "foundation/random/ClockSeed.h"

#include <QDeadlineTimer>
#include <QTime>

#include <cmath>

namespace tavik::foundation {

qint64 clockSeed()
{
    const double ticks = static_cast<double>(QDeadlineTimer::current().deadline());
    const double secondsSinceMidnight = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    return static_cast<qint64>(std::nearbyint(ticks + secondsSinceMidnight));
}

} // namespace tavik::foundation
