#pragma once

// What a seat area shows, decided from the model: the name caption, the name bar's colour and
// which picture a pile shows.

#include <QString>

#include <functional>

namespace tavik::session::model {
class TableState;
class Zone;
}

namespace tavik::table::core {

// The seat's name, followed by " (disconnected)" when the seat is not the local seat and its
// connection is lost; on the host also when its peer socket is closed (a local seat -5 never
// counts). A seat without a name shows "Player " and its index.
QString seatNameCaption(const session::model::TableState& table, qint16 seat, bool hosting,
                        const std::function<bool(int connection)>& liveConnection);

// The name bar's colour as 0x00BBGGRR: red for the active seat, RGB(64, 64, 64) for the others.
int nameBarColor(const session::model::TableState& table, qint16 seat);

// What a pile picture shows. A zone visible to the local seat with cards shows its top card; any
// other the small upright back. A library hidden from the local seat shows the avatar of its top
// card's owner (the seat itself when empty) when avatars are on and that seat has one.
enum class PileShows { Back, TopCard, Avatar };
struct PilePicture {
    PileShows shows = PileShows::Back;
    qint32 cardNumber = 0;  // TopCard: the card
    qint16 avatarSeat = -1; // Avatar: whose
};
PilePicture pilePicture(const session::model::TableState& table, qint16 seat, const session::model::Zone& zone,
                        bool isLibrary, bool avatarsEnabled);

// A count label: the zone's name, a blank and its count.
QString countCaption(const session::model::Zone& zone);

} // namespace tavik::table::core
