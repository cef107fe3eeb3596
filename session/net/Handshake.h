#pragma once

#include "session/apply/ApplyCall.h"
#include "session/net/SeatContext.h"

#include <QString>

namespace tavik::session::net {

class SeatReplies;

// The challenge and response exchange (AUTHENTICATE) on both sides: the host checks a
// connection's answer to its challenge and answers the client's; the client answers the host's
// challenge, checks the host's answer and then asks for its seat (or, as a command-only
// administrator, for no seat).
class Handshake {
public:
    Handshake(SeatContext& context, SeatReplies& replies);

    // The instance challenge (CR when joining).
    QString ownChallenge;
    // The host answered this client's challenge.
    bool serverAuthenticated = false;
    // The host's virtual resolution width as its handshake announced it (0 before).
    qint32 hostResWidth = 0;
    // AdminConnectPending: once the handshake succeeds this connection announces itself as a
    // command-only administrator ("=SRVCOMMAND;VER=") instead of asking for a seat.
    bool adminConnect = false;

    apply::ApplyResult authenticate(apply::ApplyCall& call);
    // The own seat request (GETPLAYERINDEX or GETSPECTATORINDEX with the own record).
    QString seatRequestText() const;

private:
    // The host's side: a connection's answer to the host challenge.
    apply::ApplyResult checkClient(const proto::MessageFields& f, int connection);
    // The client's side: the host's challenge, then the host's answer to the own challenge.
    apply::ApplyResult checkHost(const proto::MessageFields& f);

    SeatContext& ctx_;
    SeatReplies& replies_;
};

} // namespace tavik::session::net
