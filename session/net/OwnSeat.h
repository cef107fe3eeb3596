#pragma once

#include "session/apply/SeatLoading.h"
#include "session/net/SeatContext.h"

namespace tavik::session::net {

// The local user's own record as a seat to load: its name, id, colour and male flag, the given
// play-area size and the own seat width.
apply::SeatLoad OwnSeatLoad(const OwnRecord& own, const apply::SeatSpace& space, qint64 seat, qint32 width,
                            qint32 height);

} // namespace tavik::session::net
