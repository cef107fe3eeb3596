#pragma once

#include <QDateTime>
#include <optional>

namespace tavik::platform {

// Time as the program sees it. Passed to whoever needs it; a test freezes it and moves it on.
class Clock {
public:
    // Milliseconds on a steady clock (only differences mean something).
    qint64 tick() const;
    // Seconds since local midnight, with fractions.
    double secondsSinceMidnight() const;
    // Local date and time.
    QDateTime now() const;
    // Seconds since 1970-01-01 UTC (now() as a Unix time, without a time-zone lookup).
    qint64 unixSeconds() const;

    // Stops the clock at the given time and tick; advance() then moves both on.
    void freeze(const QDateTime& now, qint64 tick = 0);
    void advance(qint64 ms);
    void unfreeze();
    bool frozen() const { return m_frozenNow.has_value(); }

private:
    std::optional<QDateTime> m_frozenNow;
    qint64 m_frozenTick = 0;
};

} // namespace tavik::platform
