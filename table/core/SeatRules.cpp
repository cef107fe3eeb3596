/*
 * Turns the table model into what a seat area displays: the captions, the name bar's colour and
 * the picture on a pile. The functions keep no state of their own, so a caller has to ask again
 * after the model changes. Whether a peer's socket is still open comes in through a callback,
 * which keeps networking out of these rules.
 */
#include "table/core/SeatRules.h"

#include "session/model/TableState.h"
#include "session/proto/Origin.h"

namespace tavik::table::core {

QString seatNameCaption(const session::model::TableState& table, qint16 seat, bool hosting,
                        const std::function<bool(int connection)>& liveConnection)
{
    const session::model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return {};
    QString caption = p->Name.isEmpty() ? QStringLiteral("Player ") + QString::number(seat) : p->Name;
    if (seat == table.LocalSeat)
        return caption;
    bool lost = p->tcpClient < 0 && p->tcpClient != foundation::Origin::ThisMachine;
    // Connection 0 is neither lost nor looked up; with an empty callback only the sign test above
    // decides.
    if (hosting && p->tcpClient > 0 && liveConnection && !liveConnection(p->tcpClient))
        lost = true;
    if (lost)
        caption += QStringLiteral(" (disconnected)");
    return caption;
}

int nameBarColor(const session::model::TableState& table, qint16 seat)
{
    return seat == table.ActivePlayer ? 0x0000FF : 0x404040;
}

PilePicture pilePicture(const session::model::TableState& table, qint16 seat, const session::model::Zone& zone,
                        bool isLibrary, bool avatarsEnabled)
{
    PilePicture pic;
    const bool visible = zone.IsVisible(table.LocalSeat);
    // Positions count from 1 at the top; without a card there the zone shows the back or an
    // avatar.
    const auto top = zone.CardAt(1);
    if (visible && top) {
        pic.shows = PileShows::TopCard;
        pic.cardNumber = top->GetCardNumber();
        return pic;
    }
    if (isLibrary && avatarsEnabled) {
        // The top card may belong to another seat, whose avatar then shows.
        const qint16 owner = top ? top->GetPlayerIndex() : seat;
        const session::model::PlayerSeat* p = table.Player(owner);
        if (p && !p->Picture.isEmpty()) {
            pic.shows = PileShows::Avatar;
            pic.avatarSeat = owner;
        }
    }
    return pic;
}

QString countCaption(const session::model::Zone& zone)
{
    return zone.GetName() + QLatin1Char(' ') + QString::number(zone.GetCount());
}

} // namespace tavik::table::core
