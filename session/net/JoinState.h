#pragma once

#include "session/net/SeatContext.h"
#include "session/proto/MessageFields.h"

#include <QString>
#include <QStringList>

namespace tavik::session::model {
class PlayerSeat;
}

namespace tavik::session::net {

class VersionGate;

// The host's table state as a newcomer receives it: one batch of the seats, the cards, the
// zones with who may see and act on them, and the turn, so that the newcomer's shared table
// equals the host's; the seated players' avatars after it, and the newcomer's announcement to
// the others.
class JoinState {
public:
    JoinState(const SeatContext& context, const VersionGate& gate) : ctx_(context), gate_(gate) {}

    // The batch for a newcomer in a seat (-1: none is left out): its messages, and joined by NULs.
    QStringList messages(qint64 seat, bool spectator) const;
    QString batch(qint64 seat, bool spectator) const;
    // Sends the newcomer the batch and the avatars, notes a version other than the own one, and
    // returns the announcement of the new seat.
    QString send(qint64 seat, int connection, bool spectator, const proto::MessageFields& request);

private:
    // The parts of the batch in their order: seats, cards, each seat's zones (own: the newcomer's
    // new seat, of which only the area goes).
    void seatLines(QStringList& batch, qint64 seat, bool spectator) const;
    void cardLines(QStringList& batch) const;
    void zoneLines(QStringList& batch, qint16 seat, bool own) const;
    void rightsLines(QStringList& batch, const model::PlayerSeat& p, qint16 seat) const;
    void sendAvatarsTo(int connection);

    const SeatContext& ctx_;
    const VersionGate& gate_;
};

} // namespace tavik::session::net
