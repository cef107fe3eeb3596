/*
 * Reads time from the system until freeze() stores a date and tick; from then on every reader
 * answers from that pair, with m_frozenNow as the single switch.
 */
#include "platform/Clock.h"

#include <chrono>

namespace tavik::platform {

qint64 Clock::tick() const
{
    if (m_frozenNow)
        return m_frozenTick;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double Clock::secondsSinceMidnight() const
{
    const QTime t = now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

QDateTime Clock::now() const
{
    if (m_frozenNow)
        return *m_frozenNow;
    return QDateTime::currentDateTime();
}

qint64 Clock::unixSeconds() const
{
    if (m_frozenNow)
        return m_frozenNow->toSecsSinceEpoch();
    return QDateTime::currentSecsSinceEpoch();
}

void Clock::freeze(const QDateTime& now, qint64 tick)
{
    m_frozenNow = now;
    m_frozenTick = tick;
}

void Clock::advance(qint64 ms)
{
    // A running clock ignores the call. A frozen one moves by 1500 as 1.5 seconds of date and 1500
    // of tick.
    if (!m_frozenNow)
        return;
    m_frozenNow = m_frozenNow->addMSecs(ms);
    m_frozenTick += ms;
}

void Clock::unfreeze()
{
    m_frozenNow.reset();
}

} // namespace tavik::platform
