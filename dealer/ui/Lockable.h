#pragma once

// A window the dealer's LOCK and UNLOCK reach in part: it locks what it chooses instead of being
// disabled whole.

namespace tavik::dealer::ui {

class Lockable {
public:
    virtual ~Lockable() = default;
    virtual void FLock() = 0;
    virtual void FUnlock() = 0;
    virtual bool locked() const = 0;
};

} // namespace tavik::dealer::ui
