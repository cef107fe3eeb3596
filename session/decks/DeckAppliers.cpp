/*
 * Turns an incoming deck message into cards on the table. The fields are first checked as a whole,
 * so a delivery with one bad id or number creates nothing; then the cards are made at once, or
 * after a wait for missing card records. In the waiting case two pending objects are chained, so
 * that the message travels on only when its cards exist here.
 */
#include "session/decks/DeckAppliers.h"

#include "session/apply/TableCore.h"
#include "session/decks/LegalityChecker.h"
#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"
#include "session/model/Card.h"
#include "session/model/TableState.h"
#include "session/proto/Numbers.h"

#include <optional>

namespace tavik::session::decks {

namespace {

using view::ZoneKind;

// A comma list of card ids; none when an item is anything but a whole number above 0.
std::optional<QList<qint32>> strictIds(const QString& list)
{
    QList<qint32> ids;
    // An empty list is a valid answer, distinct from the refusal below; splitting empty text would
    // yield one empty item instead.
    if (list.isEmpty())
        return ids;
    for (QStringView item : QStringView(list).split(u',')) {
        const auto id = proto::parseInt32(item);
        if (!id || *id <= 0)
            return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

void logLine(const apply::ApplyCall& call, const QString& line)
{
    if (call.links.cardExchange)
        call.links.cardExchange->log(line);
}

QString joined(const QList<qint32>& ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (qint32 id : ids)
        out << QString::number(id);
    return out.join(u',');
}

} // namespace

foundation::Expected<DeckDelivery> readDeckDelivery(const apply::ApplyCall& call)
{
    const auto seat = call.f.number16(u"P");
    if (!seat || !call.core.table.Player(*seat))
        return foundation::fail(QStringLiteral("P is no player seat"));
    DeckDelivery deck;
    deck.seat = *seat;
    deck.first = call.f.I;
    const auto library = strictIds(call.f.value(QStringLiteral("L")));
    const auto sideboard = strictIds(call.f.value(QStringLiteral("S")));
    if (!library || !sideboard)
        return foundation::fail(QStringLiteral("a card id is not a whole number above 0"));
    deck.library = *library;
    deck.sideboard = *sideboard;
    // Counted in 64 bits so the sum cannot overflow. First 101 with 60 library and 15 sideboard
    // ids ends at 101 + 75 - 1 = 175; an empty deck uses no number, so its first is not checked.
    const qint64 count = qint64(deck.library.size()) + deck.sideboard.size();
    if (count > 0 && (deck.first < 1 || deck.first + count - 1 > exchange::kMaxCardNumber))
        return foundation::fail(QStringLiteral("the card numbers run past ") + QString::number(exchange::kMaxCardNumber));
    return deck;
}

void ExecuteAddDeck(apply::TableCore& core, const DeckDelivery& deck, const std::function<void(qint16 seat)>& checkLegality)
{
    model::TableState& table = core.table;
    qint32 number = deck.first;
    auto add = [&](const QList<qint32>& ids, ZoneKind kind) {
        for (qint32 id : ids) {
            // The number is used up even when its card is skipped, so later cards keep their
            // places: first 10 with three ids and 11 taken creates 10 and 12.
            const qint32 n = number++;
            if (table.Cards.Contains(n))
                continue;
            auto card = std::make_shared<model::Card>(id, n, deck.seat, &table.CardRecords());
            card->Controller = deck.seat;
            table.Cards.Add(card);
            core.DeckPush(deck.seat, kind, std::move(card), false, 0);
        }
    };
    add(deck.library, ZoneKind::Library);
    add(deck.sideboard, ZoneKind::Sideboard);
    if (const auto sideboard = core.zone(deck.seat, ZoneKind::Sideboard); sideboard && sideboard->GetCount() > 0)
        core.ShowZoneUpTo(deck.seat, ZoneKind::Sideboard);
    // Both zones are filled by now, since the check collects the seat's cards from the whole table
    // and not from this delivery.
    if (deck.library.size() > 2) {
        if (checkLegality)
            checkLegality(deck.seat);
        core.ShowDeckCount(deck.seat, {QStringLiteral("LIBRARY")});
    }
}

apply::ApplyResult applyAddDeck(apply::ApplyCall& call)
{
    const auto deck = readDeckDelivery(call);
    if (!deck) {
        logLine(call, QStringLiteral("A dropped: ") + deck.error().text);
        apply::ApplyResult refused;
        // Ends the message here: the dispatcher neither forwards it nor hands it to the dealer.
        refused.after = apply::After::E;
        return refused;
    }
    apply::TableCore& core = call.core;
    exchange::CardExchange* x = call.links.cardExchange;
    // Holds its own copy of the deck, because it may run after this call and its message fields
    // are gone.
    auto run = [&core, x, deck = *deck] {
        ExecuteAddDeck(core, deck, [&core, x](qint16 seat) { LegalityChecker::of(core, x).CheckDeckLegality(seat); });
    };
    std::shared_ptr<apply::Pending> wait;
    if (x && !(deck->library.isEmpty() && deck->sideboard.isEmpty()))
        wait = x->LoadCardInfo(joined(deck->library + deck->sideboard), deck->seat);
    if (!wait) {
        run();
        return {};
    }
    // A host that asks the seat's connection for records creates the cards once they are in (or
    // the wait ended), then lets the message go on; the A itself is forwarded, whatever records
    // came, so the others ask for the ones they lack.
    auto rest = std::make_shared<apply::Pending>();
    // The dispatcher sets rest->then after this function returns. The cards come first, then the
    // message moves on; when the sender has left no card is made, but the dispatcher is still told
    // so it can drop the message.
    wait->then = [rest, run](bool senderStays) {
        if (senderStays)
            run();
        if (rest->then)
            rest->then(senderStays);
    };
    apply::ApplyResult result;
    result.pending = rest;
    return result;
}

apply::ApplyResult applyUnloadDeck(apply::ApplyCall& call)
{
    // A number without a player clears nothing, and the message still takes its usual way.
    if (call.core.table.Player(call.f.I))
        call.core.PlayClear(call.f.I);
    return {};
}

} // namespace tavik::session::decks
