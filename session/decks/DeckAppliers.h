#pragma once

#include "session/apply/ApplyCall.h"

#include "foundation/Expected.h"

#include <QList>
#include <QString>

#include <functional>

namespace tavik::session::decks {

// A deck's cards as the A message brings them into a seat: the first of a block of card numbers,
// the library's card ids and then the sideboard's.
struct DeckDelivery {
    qint16 seat = 0;
    qint32 first = 0;
    QList<qint32> library;
    QList<qint32> sideboard;
};

// The A message's fields checked: P a player seat that holds a record, L and S comma lists of
// card ids (each a whole number above 0, nothing else; an empty list is empty text) and the
// block first .. first + count - 1 inside the card numbers. The reason otherwise.
foundation::Expected<DeckDelivery> readDeckDelivery(const apply::ApplyCall& call);

// Creates the delivered cards with the numbers of the block: the library ids in list order, each
// put on top (the last one ends on top), then the sideboard's, which is shown when it holds
// cards. With more than two library ids the legality check runs (checkLegality) and the library's
// count line follows. A number already in use keeps its card. Runs alike on every machine.
void ExecuteAddDeck(apply::TableCore& core, const DeckDelivery& deck, const std::function<void(qint16 seat)>& checkLegality);

// The appliers of A (after the card records of its ids are loaded) and of UNLOADDECK (clears
// the seat).
apply::ApplyResult applyAddDeck(apply::ApplyCall& call);    // A
apply::ApplyResult applyUnloadDeck(apply::ApplyCall& call); // UNLOADDECK

} // namespace tavik::session::decks
