#pragma once

namespace tavik::session::net {

// The table timer's duties are held off while the count is above zero. Socket handlers hold it
// for the time they run (a counter, so nested handlers never switch the timer on early).
struct TimerSuspend {
    int count = 0;
    bool suspended() const { return count > 0; }
};

// Holds a suspend counter for one scope.
class SuspendGuard {
public:
    explicit SuspendGuard(TimerSuspend* s) : s_(s)
    {
        if (s_)
            ++s_->count;
    }
    ~SuspendGuard()
    {
        if (s_)
            --s_->count;
    }
    SuspendGuard(const SuspendGuard&) = delete;
    SuspendGuard& operator=(const SuspendGuard&) = delete;

private:
    TimerSuspend* s_;
};

} // namespace tavik::session::net
