#pragma once

#include "session/apply/SeatExchange.h"
#include "session/net/Handshake.h"
#include "session/net/JoinState.h"
#include "session/net/SeatContext.h"
#include "session/net/SeatReplies.h"
#include "session/net/SeatRequests.h"
#include "session/net/SeatSwitches.h"
#include "session/net/VersionGate.h"

namespace tavik::session::net {

// The seat exchange on real connections, as the appliers reach it: a facade over the duties
// that do the work, each with its own state over the one context of the session. The take-back
// of kept seats stands in front of it in an assembled session.
class NetSeatExchange final : public apply::SeatExchange {
public:
    explicit NetSeatExchange(SeatContext& context);

    // A new connection to a host: no handshake passed, no seat reply, no alert.
    void restartJoin();

    apply::SeatSpace& seatSpace() override;
    apply::ApplyResult authenticate(apply::ApplyCall& call) override;
    apply::ApplyResult seatRequest(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult seatReply(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult switchRequest(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult switchReply(apply::ApplyCall& call, bool spectator) override;
    bool adminConnectPending() const override;
    bool hostAlerted() const override;
    void giveUpSeatForBannedServer() override;
    bool versionListBans(const QString& version) const override;

    VersionGate gate;
    JoinState joinState;
    SeatReplies replies;
    Handshake handshake;
    SeatRequests requests;
    SeatSwitches switches;

private:
    SeatContext& ctx_;
};

} // namespace tavik::session::net
