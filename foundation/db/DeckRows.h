#pragma once

#include <QString>
#include <QtGlobal>

namespace tavik::foundation {
class CardInfoCache;
}

namespace tavik::foundation::db {

class Database;

// Adds one row for the card to the deck (a deck holds one row per copy). The deck id and the
// sideboard flag are whole numbers written as text (any non-zero flag means the sideboard).
// A card the database does not know yet gets its row first, made from its card record, with
// the set, spell type and creature class rows it needs; everything is written in one
// transaction. Returns false after a reported failure (nothing is then written).
bool AddCardToDeck(Database& database, CardInfoCache& cache, const QString& deckId, qint32 cardId,
                   const QString& sideboard);

// The legality id stored for a legality text: "Unlimited" 1, "Legal" 2, "Restricted" 3,
// "Banned" 4; 0 for any other text (stored as NULL).
int LegalityId(const QString& text);

} // namespace tavik::foundation::db
