#pragma once

#include "session/apply/ApplyCall.h"
#include "session/net/SeatContext.h"

#include <QString>

namespace tavik::session::net {

class SeatReplies;
class SeatRequests;
class VersionGate;

// Switching between a player seat and a spectator seat: the host grants the free seat of the
// other kind (to a peer, or to its own user) and announces it to the others; the requester
// takes the seat the answer names.
class SeatSwitches {
public:
    SeatSwitches(SeatContext& context, const VersionGate& gate, SeatRequests& requests, SeatReplies& replies)
        : ctx_(context)
        , gate_(gate)
        , requests_(requests)
        , replies_(replies)
    {
    }

    // GETPLAYERINDEXSWITCH / GETSPECTATORINDEXSWITCH on the host (or locally with origin -5).
    apply::ApplyResult request(apply::ApplyCall& call, bool spectator);
    // GOTPLAYERINDEXSWITCH / GOTSPECTATORINDEXSWITCH on the requester.
    apply::ApplyResult reply(apply::ApplyCall& call, bool spectator);

private:
    // Sends every other authenticated peer a message.
    void sendToOthers(const QString& message, int excluded);

    SeatContext& ctx_;
    const VersionGate& gate_;
    SeatRequests& requests_;
    SeatReplies& replies_;
};

} // namespace tavik::session::net
