#pragma once

#include "session/apply/ApplyCall.h"
#include "session/apply/SeatLoading.h"

namespace tavik::session::net {

// The connection code's side of the handshake and the seat requests, reached by the appliers
// through the dispatcher's links.
class SeatExchange {
public:
    virtual ~SeatExchange() = default;
    virtual apply::SeatSpace& seatSpace() = 0;
    // AUTHENTICATE on either side.
    virtual apply::ApplyResult authenticate(apply::ApplyCall& call) = 0;
    // GETPLAYERINDEX / GETSPECTATORINDEX on the host.
    virtual apply::ApplyResult seatRequest(apply::ApplyCall& call, bool spectator) = 0;
    // GOTPLAYERINDEX / GOTSPECTATORINDEX on the client.
    virtual apply::ApplyResult seatReply(apply::ApplyCall& call, bool spectator) = 0;
    // GETPLAYERINDEXSWITCH / GETSPECTATORINDEXSWITCH on the host (or locally with origin -5).
    virtual apply::ApplyResult switchRequest(apply::ApplyCall& call, bool spectator) = 0;
    // GOTPLAYERINDEXSWITCH / GOTSPECTATORINDEXSWITCH on the requester.
    virtual apply::ApplyResult switchReply(apply::ApplyCall& call, bool spectator) = 0;
    // AdminConnectPending: the connection being made is a command-only administration link.
    virtual bool adminConnectPending() const { return false; }
};

// The appliers of those words; without a seat exchange they change nothing.
apply::ApplyResult applyAuthenticate(apply::ApplyCall& call);
apply::ApplyResult applyGetPlayerIndex(apply::ApplyCall& call);
apply::ApplyResult applyGetSpectatorIndex(apply::ApplyCall& call);
apply::ApplyResult applyGotPlayerIndex(apply::ApplyCall& call);
apply::ApplyResult applyGotSpectatorIndex(apply::ApplyCall& call);
apply::ApplyResult applyGetPlayerIndexSwitch(apply::ApplyCall& call);
apply::ApplyResult applyGetSpectatorIndexSwitch(apply::ApplyCall& call);
apply::ApplyResult applyGotPlayerIndexSwitch(apply::ApplyCall& call);
apply::ApplyResult applyGotSpectatorIndexSwitch(apply::ApplyCall& call);

} // namespace tavik::session::net
