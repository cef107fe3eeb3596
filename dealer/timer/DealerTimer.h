#pragma once

#include <QString>

namespace tavik::platform {
class Clock;
}

namespace tavik::dealer {
class DealerOutlet;
}

namespace tavik::dealer::timer {

// The timer fields of the dealer's state (Unix seconds are 64-bit).
struct TimerFields {
    qint64& start;
    qint32& interval;
    qint32& enabled;
};

// The dealer's count-down timer: started by scripts and the draft editor, stepped only when a
// script asks whether it expired. Each change is announced with a TIMER message handed to
// the outlet (the dispatcher, as a local action). The step's last second lives as long as the
// object, which the program context keeps for its run.
class DealerTimer {
public:
    DealerTimer(const platform::Clock& clock, DealerOutlet& outlet);

    // n = 0 stops the timer and announces 0; n > 0 sets the length to n; n < 0 shortens it by
    // |n|; either way the timer runs anew from now and the length is announced.
    void StartDealerTimer(qint32 seconds, TimerFields fields);
    // The seconds left (below 0 once expired); announced when the second changed since the
    // last step.
    qint64 DealerTimerTick(qint64 start, qint32 interval);
    // TIMEREXPIRED: False while disabled; True at 0 with the timer left running; True and the
    // timer stopped from -1 to -4; False otherwise (the timer stays enabled below -4).
    bool TimerExpired(TimerFields fields);

    // The message that announces R.
    static QString timerMessage(qint64 r);

private:
    const platform::Clock& clock_;
    DealerOutlet& outlet_;
    qint64 lastSecond_ = 0;
};

} // namespace tavik::dealer::timer
