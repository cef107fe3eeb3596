/*
 * Passes each seat operation to the duty object that carries it out and returns that object's
 * result unchanged. The duties share one context and refer to each other, so a switch can draw on
 * the request and reply handling.
 */
#include "session/net/NetSeatExchange.h"

namespace tavik::session::net {

// Members are built in the order the class declares them, and each duty receives only ones built
// before it; moving a declaration can hand over an unbuilt object.
NetSeatExchange::NetSeatExchange(SeatContext& context)
    : gate(context)
    , joinState(context, gate)
    , replies(context, gate)
    , handshake(context, replies)
    , requests(context, gate, joinState)
    , switches(context, gate, requests, replies)
    , ctx_(context)
{
}

// Both sides of the join state are reset together, so nothing from the previous host counts for
// the next.
void NetSeatExchange::restartJoin()
{
    handshake.serverAuthenticated = false;
    replies.restart();
}

apply::SeatSpace& NetSeatExchange::seatSpace()
{
    return ctx_.space;
}

apply::ApplyResult NetSeatExchange::authenticate(apply::ApplyCall& call)
{
    return handshake.authenticate(call);
}

apply::ApplyResult NetSeatExchange::seatRequest(apply::ApplyCall& call, bool spectator)
{
    return requests.request(call, spectator);
}

apply::ApplyResult NetSeatExchange::seatReply(apply::ApplyCall& call, bool spectator)
{
    return replies.reply(call, spectator);
}

apply::ApplyResult NetSeatExchange::switchRequest(apply::ApplyCall& call, bool spectator)
{
    return switches.request(call, spectator);
}

apply::ApplyResult NetSeatExchange::switchReply(apply::ApplyCall& call, bool spectator)
{
    return switches.reply(call, spectator);
}

bool NetSeatExchange::adminConnectPending() const
{
    return handshake.adminConnect;
}

bool NetSeatExchange::hostAlerted() const
{
    return replies.alertedServer;
}

void NetSeatExchange::giveUpSeatForBannedServer()
{
    replies.giveUpSeatForBannedServer();
}

bool NetSeatExchange::versionListBans(const QString& version) const
{
    return gate.listBans(version);
}

} // namespace tavik::session::net
