/*
 * Applies card moves within play, cards put into play and newly created cards. The first two pass
 * their fields on to the table core; creation builds the card here and only adds it to the table's
 * cards, without placing it in play or in a zone.
 */
#include "session/apply/ApplyCall.h"
#include "session/apply/TableCore.h"
#include "session/apply/handlers/HandlerUtil.h"

namespace tavik::session::apply {

using util::number;

ApplyResult applyMoveCard(ApplyCall& call)
{
    const proto::MessageFields& f = call.f;
    call.core.ExecuteMoveCard(number(f, "S"), number(f, "L"), number(f, "X"), number(f, "Y"));
    return {};
}

ApplyResult applyPlay(ApplyCall& call)
{
    const proto::MessageFields& f = call.f;
    const auto card = call.core.table.GetCardByNumber(f.I);
    const qint16 state = f.number16(u"S").value_or(0);
    call.core.PlayPush(card, number(f, "X"), number(f, "Y"), state);
    return {};
}

ApplyResult applyCreateCard(ApplyCall& call)
{
    const proto::MessageFields& f = call.f;
    model::TableState& table = call.core.table;
    // A number in use keeps its card.
    if (table.Cards.Contains(f.I))
        return {};
    // A missing P gives seat 0; the same value becomes both owner and first controller.
    const auto owner = f.number16(u"P").value_or(0);
    auto card = std::make_shared<model::Card>(number(f, "ID"), f.I, owner, &table.CardRecords());
    card->Tapped = number(f, "TAP") != 0;
    card->Counter = f.value(QStringLiteral("CNT"));
    card->Text = f.value(QStringLiteral("TXT"));
    card->IsToken = number(f, "TOK") != 0;
    card->State = 0;
    card->Controller = owner;
    // The pointer is moved into the list, so the fields must be set before this line.
    table.Cards.Add(std::move(card));
    return {};
}

} // namespace tavik::session::apply
