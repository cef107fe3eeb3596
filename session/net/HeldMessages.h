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

// Bytes written to one connection that the peer has not read yet, on the host per connection and
// on a client's link to its host. A peer over it is cut off.
inline constexpr qint64 kOutputCap = 16 * 1024 * 1024;

inline qsizetype heldSize(const std::deque<QString>& held)
{
    qsizetype size = 0;
    for (const QString& m : held)
        size += m.size() + 1;
    return size;
}

} // namespace tavik::session::net
