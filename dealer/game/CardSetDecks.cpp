/*
 * Fills dealer decks with the cards that a game's CARDSET entries select. Each entry goes through
 * the card query first, which gives the size of one copy; dealing then repeats that copy until the
 * count in DeckCounts is covered. Cards reach the table as executed messages carrying newly
 * reserved card numbers, and DealerDecks shuffles the result. SetCounts and DeckCounts in the
 * dealer state are written on the way, the former even when only counting.
 */
#include "dealer/game/CardSetDecks.h"

#include "dealer/game/CardSets.h"
#include "dealer/messages/DealerDecks.h"
#include "dealer/messages/DealerScripts.h"
#include "dealer/state/DealerTable.h"

#include "session/exchange/CardExchange.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include "foundation/TextId.h"

#include <algorithm>
#include <cmath>

namespace tavik::dealer {

// The number of cards a DECKCOUNT item asks for deck `deck`, evaluated for the own seat; none
// when no item names the deck.
std::optional<qint32> CardSetDecks::wantedCards(int deck)
{
    // A later item for the same deck replaces an earlier one. For deck 1 the item "2=30" matches,
    // since 2 - 1 = 1, and "30" is what gets evaluated.
    std::optional<qint32> wanted;
    for (const QString& item : t_.state().info(QStringLiteral("DECKCOUNT")).split(QLatin1Char(','))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (item.trimmed().isEmpty() || eq < 0)
            continue;
        const auto n = session::proto::parseInt32(item.left(eq).trimmed());
        // Widened to 64 bits so that subtracting 1 from the smallest 32-bit number cannot
        // overflow.
        if (!n || qint64(*n) - 1 != deck)
            continue;
        const double v = scripts_.evaluate(item.mid(eq + 1), t_.ownSeat()).leadingNumber();
        wanted = static_cast<qint32>(std::clamp(std::nearbyint(v), 0.0, 32767.0));
    }
    return wanted;
}

void CardSetDecks::DealCardSetDecks(int deck, bool countOnly)
{
    DealerState& state = t_.state();
    session::exchange::CardExchange* exchange = t_.cardExchange();
    const QSqlDatabase db = exchange ? exchange->database() : QSqlDatabase();
    for (const CardSetEntry& entry : readCardSets(state.info(QStringLiteral("CARDSET")))) {
        if (deck >= 0 && entry.deck != deck)
            continue;
        const foundation::Expected<QStringList> ids = cardSetIds(db, entry);
        // An error ends the whole call, not just this entry: decks dealt before it stay dealt and
        // later entries are not reached.
        if (!ids) {
            t_.log(QStringLiteral("CARDSET entry for deck %1 selects no cards: %2")
                       .arg(entry.deck + 1)
                       .arg(ids.error().text));
            return;
        }
        // Guards the indexing of SetCounts and DeckCounts below.
        if (!state.isSeatIndex(entry.deck))
            continue;
        state.SetCounts[entry.deck] = static_cast<qint32>(ids->size());
        if (countOnly)
            continue;
        t_.program().sendText(QString::number(foundation::TextId(9115).value),
                              {QStringLiteral("<CLI>"), QStringLiteral("The Dealer")});
        // Without a DECKCOUNT item the number already in DeckCounts stands.
        if (const auto wanted = wantedCards(entry.deck))
            state.DeckCounts[entry.deck] = *wanted;
        const qint32 count = static_cast<qint32>(ids->size());
        // An empty selection must leave here, because a count of 0 would never lower remaining and
        // the loop would not end.
        if (count <= 0)
            continue;
        const qint16 own = t_.ownSeat();
        const QString list = ids->join(QLatin1Char(','));
        // Whole copies of the deck's card sets until the count wanted is reached.
        for (qint32 remaining = state.DeckCounts[entry.deck]; remaining > 0; remaining -= count) {
            const qint32 first = exchange ? exchange->GetNewCardNumbers(count) : 0;
            if (first == 0) {
                t_.log(QStringLiteral("CARDSET deck %1: no card numbers for %2 cards").arg(entry.deck + 1).arg(count));
                return;
            }
            t_.execute(session::proto::MessageBuilder(u"DEALER")
                           .number(u"SP", own)
                           .word(u"DC", u"A")
                           .number(u"D", entry.deck)
                           .number(u"P", own)
                           .number(u"I", first)
                           .word(u"L", list)
                           .toString());
            decks_.ShuffleDealerDeck(entry.deck);
        }
        // Also reached when the loop dealt nothing, as with a wanted count of 0.
        decks_.ShuffleDealerDeck(entry.deck);
    }
}

} // namespace tavik::dealer
