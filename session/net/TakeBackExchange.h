#pragma once

#include "session/apply/SeatExchange.h"

namespace tavik::foundation {
class Features;
}

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::net {

class NetSeatExchange;
class SessionNet;

// The host's seat exchange with the taking back of kept seats: a player request that matches a
// disconnected seat gets that seat, its whole state (its own seat included) and RECONNECTED,
// which also announces it to the others. Everything else goes to the connection code's exchange.
class TakeBackExchange final : public apply::SeatExchange {
public:
    TakeBackExchange(SessionNet& net, apply::TableCore& core, foundation::Features* features);
    // Puts this exchange in front of the connection code's one.
    void install();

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

private:
    apply::ApplyResult takeBack(apply::ApplyCall& call, int connection, qint64 seat);
    // A message from here, run by the table core.
    void execute(const QString& message);

    SessionNet& net_;
    NetSeatExchange& seats_;
    apply::TableCore& core_;
    foundation::Features* features_;
};

} // namespace tavik::session::net
