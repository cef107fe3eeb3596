#pragma once

#include "session/apply/ApplyCall.h"

#include <QString>

#include <functional>

namespace tavik::session::apply {

class TableCore;

// What seat loading keeps besides the seat records: the own play area, the shared play area
// (the smallest of all machines at the table) and the seat-area height. Virtual units.
struct SeatSpace {
    qint32 myWidth = 17280;    // MyPlayAreaWidth
    qint32 myHeight = 12960;   // MyPlayAreaHeight
    qint32 seatWidth = 7710;   // PicPlayerWidth: the own seat area's width
    qint32 seatHeight = 3300;  // height of every seat area
    qint32 sharedWidth = 17280;
    qint32 sharedHeight = 12960;
    // Screen-limited hosting: a host may cap its area at the virtual resolution.
    bool resLimit = false;
    bool hosting = false;
    qint32 virtualWidth = 17280;
    // The lowest client version at the table is negotiated again (no new version, not sent).
    std::function<void()> renegotiate;
    // The own version, the client version of a spectator seat loaded without one.
    QString ownVersion;
};

// One seat to load: the fields of LOADPLAYER / LOADSPECTATOR or of a seat request.
struct SeatLoad {
    qint64 seat = 0;
    QString name;
    QString id;
    qint32 color = 0;
    qint16 connection = 0;
    QString ipAddress;
    qint32 width = 0;   // the machine's play area
    qint32 height = 0;
    qint32 picw = 0;    // the seat area's width
    bool male = true;
};

// LoadPlayer: a new record placed by its index, or, for an occupied seat, a renewed name,
// colour and male flag; either way its cards are removed and text 9014 is logged. Returns
// false for an index outside the table.
bool LoadPlayer(TableCore& core, SeatSpace& space, const SeatLoad& load);
// LoadSpectator with its client version (the own version when empty); text 9017.
bool LoadSpectator(TableCore& core, SeatSpace& space, const SeatLoad& load, const QString& version);
void UnloadPlayer(TableCore& core, SeatSpace& space, qint64 seat);
void UnloadSpectator(TableCore& core, SeatSpace& space, qint64 seat);
// DISCONNECTED: the seat's connection becomes lost (-1), text 9043.
void MarkDisconnected(TableCore& core, SeatSpace& space, qint64 seat);
// The shared play area: the own area (or the virtual width when a limited host), lowered to
// every connected seat's area.
void UpdatePlayAreaSize(TableCore& core, SeatSpace& space);
// The top-left of a new seat area by its index.
void SeatPlace(const TableCore& core, const SeatSpace& space, qint64 seat, qint32 w, qint32& left, qint32& top);
// Places a seat's area again by its index at the width the area has now, inside the play area.
void PlaceSeatArea(TableCore& core, const SeatSpace& space, qint64 seat);

// Runs an applier body with the seat space of the connection code, or with a passing one of
// design sizes when there is none; the applier's result is the default one.
ApplyResult withSeatSpace(ApplyCall& call, const std::function<void(SeatSpace&)>& body);

// Appliers of LOADPLAYER, LOADSPECTATOR, UNLOADPLAYER, UNLOADSPECTATOR and DISCONNECTED. They find
// the seat space through the links' seat exchange (none: a space of design sizes of their own).
ApplyResult applyLoadPlayer(ApplyCall& call);
ApplyResult applyLoadSpectator(ApplyCall& call);
ApplyResult applyUnloadPlayer(ApplyCall& call);
ApplyResult applyUnloadSpectator(ApplyCall& call);
ApplyResult applyDisconnected(ApplyCall& call);

} // namespace tavik::session::apply
