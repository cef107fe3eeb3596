/*
 * Handles the messages of a sealed game: moving the dealer's window position, asking for a sealed
 * game, answering yes or no, and starting it. The handlers write log lines, call the dealer for
 * the real work and, on a serving host, pass the raw message on to the other seats. A request
 * leads to a question on each other seated machine, and the answer comes back as a new local
 * action, ACCEPTSEALED or DENYSEALED.
 */
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"
#include "session/links/Dealer.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"

namespace tavik::session::apply {

using namespace util;

namespace {

// Sends a message to the connection of every taken player seat but the local one.
void sendToSeated(ApplyCall& call, bool onlyConnected)
{
    const model::TableState& t = call.core.table;
    if (!call.links.serving())
        return;
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        const model::PlayerSeat* p = t.Player(s);
        // A tcpClient below 1 marks a seat without a connection number to send to.
        if (!p || s == t.LocalSeat || p->tcpClient < 1)
            continue;
        if (onlyConnected && !call.links.isConnected(p->tcpClient))
            continue;
        call.links.serverSend(p->tcpClient, call.f.Raw, false);
    }
}

void nameLine(ApplyCall& call, foundation::TextId id, qint64 seat)
{
    if (const auto name = playerName(call.core.table, seat))
        call.core.log(id, {*name}, true, call.origin);
}

} // namespace

ApplyResult applyMoveDealer(ApplyCall& call)
{
    call.dealer.ExecuteMoveDealer(number(call.f, "X"), number(call.f, "Y"));
    return {};
}

ApplyResult applyRequestSealed(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint16 requester = static_cast<qint16>(call.f.I);
    nameLine(call, foundation::TextId(9047), requester);
    const qint16 own = core.table.LocalSeat;
    if (requester != own && own >= 0) {
        // The answer may come after this handler has returned, so the lambda keeps the core and
        // copies of both seat numbers rather than the call.
        auto answer = [&core, requester, own](bool yes) {
            // If the user has changed seat while the question was open, the answer is dropped, as
            // it would speak for a seat that is no longer the local one.
            if (core.table.LocalSeat != own)
                return;
            postLocalAction(core, proto::MessageBuilder(yes ? u"ACCEPTSEALED" : u"DENYSEALED")
                                      .number(u"I", requester)
                                      .number(u"S", own)
                                      .toString());
        };
        call.dealer.AskAcceptSealed(requester, text(call.f, "STARTER"), text(call.f, "BOOSTER"), answer);
    }
    sendToSeated(call, false);
    return {After::E, false, std::nullopt};
}

ApplyResult applyAcceptSealed(ApplyCall& call)
{
    const qint64 seat = number(call.f, "S", -1);
    nameLine(call, foundation::TextId(9048), seat);
    if (call.f.I == call.core.table.LocalSeat)
        call.dealer.MarkSealedAccepted(static_cast<qint16>(seat));
    return {};
}

ApplyResult applyDenySealed(ApplyCall& call)
{
    nameLine(call, foundation::TextId(9049), number(call.f, "S", -1));
    nameLine(call, foundation::TextId(9050), call.f.I);
    return {};
}

ApplyResult applyStartSealed(ApplyCall& call)
{
    TableCore& core = call.core;
    core.log(foundation::TextId(9051), {}, true, call.origin);
    const QString starters = text(call.f, "STARTER");
    const QString boosters = text(call.f, "BOOSTER");
    const qint16 own = core.table.LocalSeat;
    if (call.f.I == own) {
        // A start that comes from the host is carried out here without being sent on again.
        if (call.origin == foundation::Origin::FromHost) {
            call.dealer.ExecuteStartSealed(starters, boosters);
            return {After::E, false, std::nullopt};
        }
        if (!call.origin && call.links.connected())
            call.links.clientSend(call.f.Raw);
        sendToSeated(call, true);
        call.dealer.ExecuteStartSealed(starters, boosters);
        return {After::E, false, std::nullopt};
    }
    // For another seat's start, a local player joins in, while a negative LocalSeat leaves the
    // dealer alone.
    if (own >= 0)
        call.dealer.ExecuteStartSealed(starters, boosters);
    return {};
}

} // namespace tavik::session::apply
