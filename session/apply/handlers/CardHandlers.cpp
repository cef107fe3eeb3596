/*
 * Applies card and shuffle messages by reading their fields and changing the table through the
 * core, the card-state helpers or the card itself. The two hand-over appliers look the card up,
 * change it, notify the observer and then log. Both shuffle appliers meet in ExecuteDeckShuffled,
 * which draws no random order: it takes the resulting contents from the message.
 */
#include "session/apply/CardStates.h"
#include "session/apply/TableTexts.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"

namespace tavik::session::apply {

using namespace util;

namespace {

// The line of a card handed over: the acting seat, the card between the segment marks and the
// receiving seat; nothing when a seat or the card is missing.
void handOverLine(ApplyCall& call, foundation::TextId id, const model::Card& card)
{
    const model::TableState& t = call.core.table;
    const auto from = playerName(t, number(call.f, "F", -1));
    const auto to = playerName(t, number(call.f, "P", -1));
    if (!from || !to)
        return;
    call.core.log(id, {*from, QStringLiteral("\t#") + call.core.GetCardTitle(card) + QStringLiteral("\t."), *to},
                  call.received(), call.origin);
}

// The words of the shuffle kinds: one kind by number (0 to 3), or the bits 4 random passes,
// 8 land separation, 16 split passes and 32 cutting.
QString kindsText(const TableCore& core, qint16 kinds)
{
    using foundation::TextId;
    const auto t = [&core](TextId id) { return core.texts.text(id); };
    switch (kinds) {
    case 0:
        return t(TextId(9133));
    case 1:
        return t(TextId(9134));
    case 2:
        return t(TextId(9135));
    case 3:
        return t(TextId(9136));
    default:
        break;
    }
    QString out;
    // Only negative values stop here, as 0 to 3 have returned. Without this test their set high
    // bits would pass for shuffle kinds.
    if (kinds <= 3)
        return out;
    if (kinds & 4)
        out += t(TextId(9133));
    // Parts are joined in bit order, and the joining word waits for the last one. For 28 (4 + 8 +
    // 16) text 9137 is skipped here because 16 follows, giving "9133, 9134, and 9135" in text ids.
    if (kinds & 8) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        if (!(kinds & 16) && !(kinds & 32))
            out += t(TextId(9137));
        out += t(TextId(9134));
    }
    if (kinds & 16) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        if (!(kinds & 32) && !out.isEmpty())
            out += QStringLiteral("and ");
        out += t(TextId(9135));
    }
    // This part comes last, so it brings text 9137 itself: 48 (16 + 32) gives "9135, 9137 9136" in
    // text ids.
    if (kinds & 32)
        out += QStringLiteral(", ") + t(TextId(9137)) + QLatin1Char(' ') + t(TextId(9136));
    return out;
}

void ExecuteDeckShuffled(ApplyCall& call, const QString& word, qint64 seat, qint16 kinds)
{
    TableCore& core = call.core;
    core.observer.sound(view::Sound::Shuffle);
    const auto name = playerName(core.table, seat);
    // A kind of -1, which is also what a message without T yields, or a seat without a record
    // drops only the log line; the sound and the new contents still apply.
    if (kinds != -1 && name)
        core.log(foundation::TextId(9019), {*name, kindsText(core, kinds).simplified(), core.texts.localizeZoneName(word)},
                 call.received(), call.origin);
    // The hand's contents go through the hand list as well.
    if (const auto kind = TableCore::kindOfWord(word.toUpper()))
        core.DeckSetContents(seat, *kind, text(call.f, "CONTENTS"));
}

} // namespace

ApplyResult applyTap(ApplyCall& call)
{
    ExecuteTap(call.core, call.f.I, call.received());
    return {};
}

ApplyResult applyCardState(ApplyCall& call)
{
    SetCardState(call.core, call.f.I, call.f.B, true);
    return {};
}

ApplyResult applySetCounter(ApplyCall& call)
{
    ExecuteSetCounter(call.core, call.f.I, text(call.f, "TEXT"));
    return {};
}

ApplyResult applySetCardText(ApplyCall& call)
{
    ExecuteSetCardText(call.core, call.f.I, text(call.f, "TEXT"));
    return {};
}

ApplyResult applyGiveCardControlTo(ApplyCall& call)
{
    const auto card = call.core.table.GetCardByNumber(number(call.f, "S"));
    if (!card)
        return {};
    // Only the controller changes here; the card's player index stays, unlike in applyGiveCardTo.
    card->Controller = static_cast<qint16>(number(call.f, "P"));
    call.core.observer.markAll();
    handOverLine(call, foundation::TextId(9046), *card);
    return {};
}

ApplyResult applyGiveCardTo(ApplyCall& call)
{
    const auto card = call.core.table.GetCardByNumber(number(call.f, "S"));
    if (!card)
        return {};
    const qint16 seat = static_cast<qint16>(number(call.f, "P"));
    // Player index and controller move together, so the former seat keeps neither.
    card->SetPlayerIndex(seat);
    card->Controller = seat;
    call.core.observer.markAll();
    handOverLine(call, foundation::TextId(9158), *card);
    return {};
}

ApplyResult applyLibraryShuffled(ApplyCall& call)
{
    ExecuteDeckShuffled(call, QStringLiteral("LIBRARY"), call.f.I, number16(call.f, "T", -1));
    return {};
}

ApplyResult applyDeckShuffled(ApplyCall& call)
{
    ExecuteDeckShuffled(call, text(call.f, "D"), call.f.I, number16(call.f, "T", -1));
    return {};
}

} // namespace tavik::session::apply
