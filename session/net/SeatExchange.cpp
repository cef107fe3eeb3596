/*
 * Routes handshake and seat words to the SeatExchange that the call's links supply. Each function
 * looks it up afresh, calls one method and returns its result unchanged; with no exchange it
 * returns a default ApplyResult. The player and spectator forms of a word reach the same method
 * and differ only in the flag.
 */
#include "session/net/SeatExchange.h"

#include "session/links/SessionLinks.h"

namespace tavik::session::net {

apply::ApplyResult applyAuthenticate(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->authenticate(call) : apply::ApplyResult{};
}

apply::ApplyResult applyGetPlayerIndex(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatRequest(call, false) : apply::ApplyResult{};
}

// The word itself decides the flag, not a field of the message: the same seatRequest with true
// asks for a spectator seat.
apply::ApplyResult applyGetSpectatorIndex(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatRequest(call, true) : apply::ApplyResult{};
}

apply::ApplyResult applyGotPlayerIndex(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatReply(call, false) : apply::ApplyResult{};
}

apply::ApplyResult applyGotSpectatorIndex(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatReply(call, true) : apply::ApplyResult{};
}

// The switch words have methods of their own, so seatRequest and seatReply are not reached from
// them here.
apply::ApplyResult applyGetPlayerIndexSwitch(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchRequest(call, false) : apply::ApplyResult{};
}

apply::ApplyResult applyGetSpectatorIndexSwitch(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchRequest(call, true) : apply::ApplyResult{};
}

apply::ApplyResult applyGotPlayerIndexSwitch(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchReply(call, false) : apply::ApplyResult{};
}

apply::ApplyResult applyGotSpectatorIndexSwitch(apply::ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchReply(call, true) : apply::ApplyResult{};
}

} // namespace tavik::session::net
