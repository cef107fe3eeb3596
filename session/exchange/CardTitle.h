#pragma once

#include "foundation/cards/CardInfoCache.h"

#include <QSqlDatabase>
#include <QString>

namespace tavik::foundation {
class Texts;
}

namespace tavik::session::model {
class Card;
}

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::exchange {

// The title a card is named by in log lines and menus: text 1163 for a face-down card, else the
// record's title (empty without a record).
QString GetCardTitle(const model::Card& card, const foundation::CardInfoPtr& record, const foundation::Texts& texts);

// The numbers of cards and decks of the card database; -1 for a count that cannot be read.
struct CardsDecks {
    qint64 cards = -1;
    qint64 decks = -1;
};
CardsDecks CountCardsDecks(QSqlDatabase db);

// The database size line (text 9008 with the two counts) in the table log, without sound.
void ShowCardsDecks(apply::TableCore& core, QSqlDatabase db);

} // namespace tavik::session::exchange
