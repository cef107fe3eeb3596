/*
 * Routes the authentication and seat messages to the session's SeatExchange, which does the work
 * and whose result goes back to the dispatcher unchanged. The GET appliers call a request method
 * and the GOT appliers the matching reply method, with a separate pair for switching. The flag is
 * false for a player's seat and true for a spectator's.
 */
#include "session/apply/SeatExchange.h"

#include "session/links/SessionLinks.h"

namespace tavik::session::apply {

ApplyResult applyAuthenticate(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    // Without an exchange the message has no effect: the default result overrides no after rule
    // and answers false. The appliers below do the same.
    return x ? x->authenticate(call) : ApplyResult{};
}

ApplyResult applyGetPlayerIndex(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatRequest(call, false) : ApplyResult{};
}

ApplyResult applyGetSpectatorIndex(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatRequest(call, true) : ApplyResult{};
}

ApplyResult applyGotPlayerIndex(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatReply(call, false) : ApplyResult{};
}

ApplyResult applyGotSpectatorIndex(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->seatReply(call, true) : ApplyResult{};
}

ApplyResult applyGetPlayerIndexSwitch(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchRequest(call, false) : ApplyResult{};
}

ApplyResult applyGetSpectatorIndexSwitch(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchRequest(call, true) : ApplyResult{};
}

ApplyResult applyGotPlayerIndexSwitch(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchReply(call, false) : ApplyResult{};
}

ApplyResult applyGotSpectatorIndexSwitch(ApplyCall& call)
{
    SeatExchange* x = call.links.seatExchange();
    return x ? x->switchReply(call, true) : ApplyResult{};
}

} // namespace tavik::session::apply
