#pragma once

#include "session/apply/ApplyCall.h"

#include <QString>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::apply {

class TableCore;
struct SeatSpace;

// ReconnectPlayer: a kept seat is bound to a connection again (0 on a client, the peer on the
// host) and its area takes the given width (the host's area width; none when not above 0 or wider
// than the play area); its name is shown without the disconnected mark, the shared play area is
// counted again, text 9025 is logged and ClientReconnected is set.
void ReconnectPlayer(TableCore& core, SeatSpace& space, qint64 seat, qint16 connection, qint32 areaWidth);

// ToggleSpectatorSeat: a shown seat area is hidden (its cards back into its library, text 9017),
// a hidden one shown (text 9014).
void ToggleSpectatorSeat(TableCore& core, qint64 seat);

// The seat a player's request takes back: the first seat, in index order, that matches by id, or
// by name unless it is the host's own seat, and whose connection was lost; -1 when none. Matching
// seats that still have a connection are passed over.
qint64 SeatToTakeBack(const model::TableState& table, const QString& id, const QString& name);

ApplyResult applyReconnected(ApplyCall& call); // RECONNECTED
ApplyResult applySpectator(ApplyCall& call);   // SPECTATOR

} // namespace tavik::session::apply
