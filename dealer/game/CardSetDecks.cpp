#include "dealer/game/CardSets.h"
#include "dealer/messages/DealerEngine.h"

#include "dealer/script/Evaluator.h"

#include "session/apply/TableCore.h"
#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include "foundation/TextId.h"

#include <algorithm>
#include <cmath>

namespace tavik::dealer {

// The number of cards a DECKCOUNT item asks for deck `deck`, evaluated for the own seat; none
// when no item names the deck.
std::optional<qint32> DealerEngine::wantedCards(int deck)
{
    std::optional<qint32> wanted;
    for (const QString& item : state_.info(QStringLiteral("DECKCOUNT")).split(QLatin1Char(','))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (item.trimmed().isEmpty() || eq < 0)
            continue;
        const auto n = session::proto::parseInt32(item.left(eq).trimmed());
        if (!n || qint64(*n) - 1 != deck)
            continue;
        const double v = functions_ ? script::evaluate(item.mid(eq + 1), ownSeat(), *functions_).leadingNumber() : 0;
        wanted = static_cast<qint32>(std::clamp(std::nearbyint(v), 0.0, 32767.0));
    }
    return wanted;
}

void DealerEngine::DealCardSetDecks(int deck, bool countOnly)
{
    session::exchange::CardExchange* exchange = links_ ? links_->cardExchange : nullptr;
    const QSqlDatabase db = exchange ? exchange->database() : QSqlDatabase();
    for (const CardSetEntry& entry : readCardSets(state_.info(QStringLiteral("CARDSET")))) {
        if (deck >= 0 && entry.deck != deck)
            continue;
        QString error;
        const std::optional<QStringList> ids = cardSetIds(db, entry, &error);
        if (!ids) {
            log(QStringLiteral("CARDSET entry for deck %1 selects no cards: %2").arg(entry.deck + 1).arg(error));
            return;
        }
        if (!state_.isSeatIndex(entry.deck))
            continue;
        state_.SetCounts[entry.deck] = static_cast<qint32>(ids->size());
        if (countOnly)
            continue;
        if (context_.sendText)
            context_.sendText(QString::number(foundation::TextId(9115).value), {QStringLiteral("<CLI>"), QStringLiteral("The Dealer")});
        if (const auto wanted = wantedCards(entry.deck))
            state_.DeckCounts[entry.deck] = *wanted;
        const qint32 count = static_cast<qint32>(ids->size());
        if (count <= 0)
            continue;
        const qint16 own = ownSeat();
        const QString list = ids->join(QLatin1Char(','));
        // Whole copies of the deck's card sets until the count wanted is reached.
        for (qint32 remaining = state_.DeckCounts[entry.deck]; remaining > 0; remaining -= count) {
            const qint32 first = exchange ? exchange->GetNewCardNumbers(count) : 0;
            if (first == 0) {
                log(QStringLiteral("CARDSET deck %1: no card numbers for %2 cards").arg(entry.deck + 1).arg(count));
                return;
            }
            execute(session::proto::MessageBuilder(u"DEALER")
                        .number(u"SP", own)
                        .word(u"DC", u"A")
                        .number(u"D", entry.deck)
                        .number(u"P", own)
                        .number(u"I", first)
                        .word(u"L", list)
                        .toString());
            ShuffleDealerDeck(entry.deck);
        }
        ShuffleDealerDeck(entry.deck);
    }
}

} // namespace tavik::dealer
