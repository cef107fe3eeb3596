#pragma once

#include "dealer/script/Value.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavik::dealer::script {

// An entry of the game's card values found for a title: its stored text, and whether it was
// the title's exact entry (its script then runs for the local seat) or a pattern entry (for the
// seat of the function that asked).
struct CardValueEntry {
    QString text;
    bool exact = false;
};

// Looks a stored entry up by its exact key; null when absent.
using CardValueFind = std::function<const QString*(const QString& key)>;
// Evaluates an entry's script; `exact` tells for which seat.
using CardValueScript = std::function<Value(const QString& script, bool exact)>;

// The entry for a title: the exact key, else for each position s = 1 .. min(length, maxLen) the
// key of the first s characters + "%", then "%" + the title from s, then "%" + 1 .. maxLen
// characters from s + "%".
std::optional<CardValueEntry> findCardValue(const QString& title, const CardValueFind& find, int maxLen);

// The value of a title: a stored number, or the leading number of the script's value (a truth
// value counts 0); 0 when no entry is found.
double cardValue(const QString& title, const CardValueFind& find, int maxLen, const CardValueScript& script);

// Adds a card value to a 32-bit sum, rounded after the addition; the sum stays when the result
// would leave 32 bits.
qint32 addCardValue(qint32 sum, double value);

} // namespace tavik::dealer::script
