/*
 * Thin appliers that hand turn, end-of-turn, clear, reset, table-line and dealer messages to the
 * table core or the dealer.
 */
#include "session/apply/ApplyCall.h"
#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"

namespace tavik::session::apply {

ApplyResult applyTurn(ApplyCall& call)
{
    // Without a readable NB the turn number stays as it is.
    if (const auto nb = call.f.number16(u"NB"))
        call.core.table.SetTurnNumber(*nb);
    return {};
}

ApplyResult applyEndOfTurn(ApplyCall& call)
{
    // The amount travels under the lower-case key.
    if (const auto eot = call.f.number16(u"eot"))
        call.core.table.AddEndOfTurn(*eot);
    return {};
}

ApplyResult applyPlayClear(ApplyCall& call)
{
    call.core.PlayClear(call.f.I);
    return {};
}

ApplyResult applyPlayReset(ApplyCall& call)
{
    call.core.ExecutePlayReset(call.f.I);
    return {};
}

ApplyResult applyTableLine(ApplyCall& call)
{
    call.core.logText(call.f.value(QStringLiteral("T")), call.received(), call.origin);
    return {};
}

ApplyResult applyDealer(ApplyCall& call)
{
    // A local message has no origin, so the dealer is given FromHost in its place.
    call.dealer.DealerExecute(&call.f, call.origin ? call.origin : proto::Origin(foundation::Origin::FromHost));
    return {};
}

} // namespace tavik::session::apply
