/*
 * Fills a seat load from the local user's record; the size comes from the caller, picw from the
 * space, and connection and address are not set here.
 */
#include "session/net/OwnSeat.h"

namespace tavik::session::net {

apply::SeatLoad OwnSeatLoad(const OwnRecord& own, const apply::SeatSpace& space, qint64 seat, qint32 width,
                            qint32 height)
{
    apply::SeatLoad load;
    load.seat = seat;
    load.name = own.name;
    load.id = own.id;
    load.color = own.color;
    load.width = width;
    load.height = height;
    load.picw = space.seatWidth;
    load.male = own.male;
    return load;
}

} // namespace tavik::session::net
