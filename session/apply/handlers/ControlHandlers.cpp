#include "session/apply/TableTexts.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"
#include "session/links/SessionLinks.h"
#include "session/model/SeatPossessives.h"
#include "session/proto/MessageBuilder.h"
#include "session/view/TablePrompts.h"

namespace tavik::session::apply {

using namespace util;

namespace {

bool fromConnection(const ApplyCall& call)
{
    return call.links.serving() && call.origin.has_value() && *call.origin >= 1;
}

// The host's own bindings of a seat to its connection travel with the user who holds it.
void exchangeBindings(model::PlayerSeat& a, model::PlayerSeat& b)
{
    std::swap(a.tcpClient, b.tcpClient);
    std::swap(a.ID, b.ID);
    std::swap(a.IpAddress, b.IpAddress);
    std::swap(a.CVersion, b.CVersion);
}

// Shows a seat's hand again for the local user, keeping who controls it: the rebuild alone would
// give the control back to the seat on this machine only.
void redrawHand(TableCore& core, qint64 seat)
{
    const auto hand = core.zone(seat, view::ZoneKind::Hand);
    if (!hand)
        return;
    const qint16 control = hand->ControlTo;
    core.HandSetContents(seat, hand->GetContents());
    hand->ControlTo = control;
}

} // namespace

ApplyResult applyRequestGiveControl(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint16 offered = static_cast<qint16>(call.f.I);
    const qint16 asked = static_cast<qint16>(call.f.C);
    core.handlers.pendingControlRequests.insert({offered, asked});
    if (core.table.LocalSeat != asked)
        return {};
    const auto name = playerName(core.table, offered);
    if (!name)
        return {};
    // The answer comes later; it holds only while the request stands and the user still sits at
    // the seat asked.
    auto answer = [&core, offered, asked](bool yes) {
        if (core.table.LocalSeat != asked || !core.handlers.pendingControlRequests.contains({offered, asked}))
            return;
        const QString message = yes ? proto::MessageBuilder(u"GIVECONTROLTO")
                                          .number(u"I", asked)
                                          .number(u"C", offered)
                                          .number(u"B", core.table.LocalSeat)
                                          .toString()
                                    : proto::MessageBuilder(u"DENYGIVECONTROLTO")
                                          .number(u"I", offered)
                                          .number(u"C", asked)
                                          .number(u"B", core.table.LocalSeat)
                                          .toString();
        postLocalAction(core, message);
    };
    if (core.handlers.prompts)
        core.handlers.prompts->askGiveControl(*name, answer);
    else
        answer(false);
    return {};
}

ApplyResult applyGiveControl(ApplyCall& call)
{
    TableCore& core = call.core;
    model::TableState& t = core.table;
    const qint16 i = static_cast<qint16>(call.f.I);
    const qint16 c = static_cast<qint16>(call.f.C);
    // Seat I goes to the user of seat C only when seat C asked for it and has no answer yet.
    const QPair<qint16, qint16> request{c, i};
    if (fromConnection(call) && !core.handlers.pendingControlRequests.contains(request)) {
        call.links.disconnectClient(*call.origin, QStringLiteral("Refused: GIVECONTROLTO of seat ") + QString::number(i)
                                                      + QStringLiteral(" was not asked for by seat ")
                                                      + QString::number(c));
        return {apply::After::E, true, std::nullopt};
    }
    core.handlers.pendingControlRequests.remove(request);
    model::PlayerSeat* seatI = t.Player(i);
    model::PlayerSeat* seatC = t.Player(c);
    if (!seatI || !seatC)
        return {};

    if (t.LocalSeat == c)
        t.LocalSeat = i;
    else if (t.LocalSeat == i)
        t.LocalSeat = c;
    if (call.links.serving() && i != c)
        exchangeBindings(*seatI, *seatC);
    if (t.LocalSeat == i || t.LocalSeat == c) {
        redrawHand(core, i);
        redrawHand(core, c);
    }
    core.log(foundation::TextId(9044), {seatC->Name, seatI->Name}, call.f.B != t.LocalSeat, call.origin);
    const QString formerNameOfI = seatI->Name;
    ExecuteSetPlayerName(core, i, seatC->Name, call.origin);
    ExecuteSetPlayerName(core, c, formerNameOfI, call.origin);
    return {};
}

ApplyResult applyDenyGiveControl(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint16 i = static_cast<qint16>(call.f.I);
    const qint16 c = static_cast<qint16>(call.f.C);
    core.handlers.pendingControlRequests.remove({i, c});
    const auto name = playerName(core.table, c);
    if (!name || !core.table.Player(i))
        return {};
    core.log(foundation::TextId(9045), {*name, model::NamePossessive(core.table, i)}, call.f.B != core.table.LocalSeat,
             call.origin);
    return {};
}

ApplyResult applyPlayerAllowControl(ApplyCall& call)
{
    TableCore& core = call.core;
    model::PlayerSeat* p = core.table.Player(call.f.I);
    if (!p)
        return {};
    p->Controller = static_cast<qint16>(call.f.C);
    core.observer.markAll();
    // C = -1 allows everyone: the line names them by text 1084 (a menu caption, without its
    // mnemonic mark).
    const auto allowed = call.f.C == -1 ? std::optional<QString>(core.texts.text(foundation::TextId(1084)).remove(QLatin1Char('&')))
                                        : playerName(core.table, call.f.C);
    if (!allowed)
        return {};
    const QString pronoun = core.texts.text(p->Male ? foundation::TextId(9156) : foundation::TextId(9157));
    core.log(foundation::TextId(9158), {p->Name, pronoun + QLatin1Char(' ') + core.texts.text(foundation::TextId(1042)),
                                        *allowed},
             call.received(), call.origin);
    return {};
}

} // namespace tavik::session::apply
