#pragma once

#include "foundation/Expected.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavik::dealer {

// One deck entry of a game's CARDSET value: the dealer deck it fills, the card sets it takes and
// the titles it leaves out ("%" titles are LIKE patterns).
struct CardSetEntry {
    int deck = -1;       // dealer deck index (the entry's number minus 1)
    QStringList sets;    // card set names as written
    QStringList titles;  // excluded titles without "%", trimmed
    QStringList patterns; // excluded titles with "%", trimmed
    bool operator==(const CardSetEntry&) const = default;
};

// Reads a CARDSET value: entries "n(" sets "," "Exclude(" titles "))" joined by ":". An entry of
// one element selects nothing (no sets), nor does one without a deck number (deck -1).
QList<CardSetEntry> readCardSets(const QString& value);

// The card ids an entry selects, in id order: every card of its sets (names in any case) whose
// title is neither excluded nor matches an excluded pattern. The error when the query fails, which
// an entry without sets counts as.
foundation::Expected<QStringList> cardSetIds(QSqlDatabase db, const CardSetEntry& entry);

} // namespace tavik::dealer
