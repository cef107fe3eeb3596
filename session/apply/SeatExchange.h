#pragma once

#include "session/apply/ApplyCall.h"
#include "session/apply/SeatLoading.h"

namespace tavik::session::apply {

// The connection code's side of the handshake and the seat requests, reached by the appliers
// through the dispatcher's links (the connection code implements it above the dispatcher).
class SeatExchange {
public:
    virtual ~SeatExchange() = default;
    virtual SeatSpace& seatSpace() = 0;
    // AUTHENTICATE on either side.
    virtual ApplyResult authenticate(ApplyCall& call) = 0;
    // GETPLAYERINDEX / GETSPECTATORINDEX on the host.
    virtual ApplyResult seatRequest(ApplyCall& call, bool spectator) = 0;
    // GOTPLAYERINDEX / GOTSPECTATORINDEX on the client.
    virtual ApplyResult seatReply(ApplyCall& call, bool spectator) = 0;
    // GETPLAYERINDEXSWITCH / GETSPECTATORINDEXSWITCH on the host (or locally with origin -5).
    virtual ApplyResult switchRequest(ApplyCall& call, bool spectator) = 0;
    // GOTPLAYERINDEXSWITCH / GOTSPECTATORINDEXSWITCH on the requester.
    virtual ApplyResult switchReply(ApplyCall& call, bool spectator) = 0;
    // AdminConnectPending: the connection being made is a command-only administration link.
    virtual bool adminConnectPending() const = 0;

    // What the parse of a host's VER needs of the seat code: AlertedServer (this client told its
    // host that the host's version is banned), giving up the own seat once alerted, and the
    // version list's own verdict on a version (besides the feature table's).
    virtual bool hostAlerted() const = 0;
    virtual void giveUpSeatForBannedServer() = 0;
    virtual bool versionListBans(const QString& version) const = 0;
};

// The appliers of those words; without a seat exchange they change nothing.
ApplyResult applyAuthenticate(ApplyCall& call);
ApplyResult applyGetPlayerIndex(ApplyCall& call);
ApplyResult applyGetSpectatorIndex(ApplyCall& call);
ApplyResult applyGotPlayerIndex(ApplyCall& call);
ApplyResult applyGotSpectatorIndex(ApplyCall& call);
ApplyResult applyGetPlayerIndexSwitch(ApplyCall& call);
ApplyResult applyGetSpectatorIndexSwitch(ApplyCall& call);
ApplyResult applyGotPlayerIndexSwitch(ApplyCall& call);
ApplyResult applyGotSpectatorIndexSwitch(ApplyCall& call);

} // namespace tavik::session::apply
