/*
 * Runs a count-down without a thread or event of its own: the start time and length live in the
 * caller's state, and the time left is worked out from the clock on each call. TimerFields holds
 * references, so assignments to it change that state directly.
 */
#include "dealer/timer/DealerTimer.h"

#include "dealer/state/DealerSeams.h"
#include "dealer/timer/DealerClock.h"

#include "session/proto/MessageBuilder.h"

#include <algorithm>
#include <limits>

namespace tavik::dealer::timer {

DealerTimer::DealerTimer(const platform::Clock& clock, DealerOutlet& outlet)
    : clock_(clock)
    , outlet_(outlet)
{
}

QString DealerTimer::timerMessage(qint64 r)
{
    return session::proto::MessageBuilder(u"DEALER").number(u"SP", -1).word(u"DC", u"TIMER").number(u"R", r).toString();
}

void DealerTimer::StartDealerTimer(qint32 seconds, TimerFields fields)
{
    if (seconds == 0) {
        fields.enabled = 0;
        outlet_.execute(timerMessage(0));
        return;
    }
    // The sum is made in 64 bits and clamped, so it cannot overflow: a length of 60 with -10
    // becomes 50.
    if (seconds < 0)
        fields.interval = static_cast<qint32>(
            std::clamp<qint64>(qint64(fields.interval) + seconds, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    else
        fields.interval = seconds;
    fields.start = GetUnixTime(clock_);
    fields.enabled = -1;
    outlet_.execute(timerMessage(fields.interval));
}

qint64 DealerTimer::DealerTimerTick(qint64 start, qint32 interval)
{
    const qint64 now = GetUnixTime(clock_);
    const qint64 remaining = start + interval - now;
    // Further steps within the same second announce nothing, so the repeated calls in TimerExpired
    // do not normally repeat the message.
    if (now != lastSecond_)
        outlet_.execute(timerMessage(remaining));
    lastSecond_ = now;
    return remaining;
}

bool DealerTimer::TimerExpired(TimerFields fields)
{
    if (fields.enabled == 0)
        return false;
    if (DealerTimerTick(fields.start, fields.interval) == 0)
        return true;
    const qint64 a = DealerTimerTick(fields.start, fields.interval);
    const qint64 b = DealerTimerTick(fields.start, fields.interval);
    if (a < -4 || b >= 0)
        return false;
    fields.enabled = 0;
    return true;
}

} // namespace tavik::dealer::timer
