#include "dealer/game/CardSets.h"
#include "dealer/messages/DealerEngine.h"

#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"

namespace tavik::dealer {

void DealerEngine::DealCardSetDecks(int deck, bool countOnly)
{
    Q_UNUSED(countOnly) // dealing the counted decks comes with DEALERLOADDECK
    const QSqlDatabase db = links_ && links_->cardExchange ? links_->cardExchange->database() : QSqlDatabase();
    for (const CardSetEntry& entry : readCardSets(state_.info(QStringLiteral("CARDSET")))) {
        if (deck >= 0 && entry.deck != deck)
            continue;
        QString error;
        const std::optional<QStringList> ids = cardSetIds(db, entry, &error);
        if (!ids) {
            log(QStringLiteral("CARDSET entry for deck %1 selects no cards: %2").arg(entry.deck + 1).arg(error));
            return;
        }
        if (state_.isSeatIndex(entry.deck))
            state_.SetCounts[entry.deck] = static_cast<qint32>(ids->size());
    }
}

} // namespace tavik::dealer
