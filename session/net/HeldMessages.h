#pragma once

#include "session/proto/Framer.h"

#include <QString>

#include <deque>

namespace tavik::session::net {

// Caps on the messages a bounded wait reads and holds back for later dispatch, in characters
// (each message counting one more for its NUL). A peer that sends more while a wait runs is
// cut off, as one that passes the frame cap.
inline constexpr qsizetype kHeldCapOnHost = 16 * proto::kFrameCapAfterAuth;
inline constexpr qsizetype kHeldCapOnClient = 2 * proto::kFrameCapFromHost;

// Bytes written to the client's link to its host that the host has not read yet; over it the
// link leaves its host.
inline constexpr qint64 kOutputCap = 16 * 1024 * 1024;

// The host's output back-pressure. While a peer holds more than the high-water mark of unsent
// output the host reads each connection for at most the budget (and not at all one that is over
// the mark itself); reading goes on freely once every peer is below the low-water mark. A slow
// reader so slows the senders, and the host holds at most the high mark and the budgets of the
// connections for any peer. A peer whose unsent output makes no progress for the stall time
// (it stopped reading) is cut off.
inline constexpr qint64 kOutputHighWater = 4 * 1024 * 1024;
inline constexpr qint64 kOutputLowWater = 1024 * 1024;
inline constexpr qint64 kReadBudgetUnderPressure = 1024 * 1024;
inline constexpr int kOutputStallMs = 30000;
// What a peer's socket takes from the system before the host has read it.
inline constexpr qint64 kPeerReadBuffer = 256 * 1024;

inline qsizetype heldSize(const std::deque<QString>& held)
{
    qsizetype size = 0;
    for (const QString& m : held)
        size += m.size() + 1;
    return size;
}

} // namespace tavik::session::net
