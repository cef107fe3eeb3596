#pragma once

#include "session/proto/MessageFields.h"

#include <QString>

#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::dispatch {

// Checks the fields of a message against a keyword's check list before it is applied, for
// every origin. A list is "KEY:kind" items joined by ","; kinds:
//   p  a player seat inside the table (0 .. MaxPlayerIndex)
//   d  a player seat or -1, the dealer
//   s  a spectator seat inside the table
//   w  a seat, -1 everyone or -2 nobody
//   c  a card number, 1 to 32767
//   n  a count, 0 to 32767
//   t  a target position, 0 to 32767
//   i  a 32-bit whole number;  h  a 16-bit whole number
//   zone  a zone word of a seat (any case, aliases included)
//   from / to  the source and target words of a move (exact: PLAY as source, PLAY and VOID as
//              target, besides the zone words)
//   deck  the exact zone words of a seat's piles and hand, or the number of one of the
//         `dealerDecks` dealer decks
//   source  a move's S: a card number when F is PLAY, else a player seat
// The typed keys C, I, B and TI are checked at the value the applier reads (a missing I is 1);
// other keys when present, and from / to always. Every occurrence of a numeric key must be a
// whole number. Before the list, every message must have one command field only, and no value
// may hold a NUL once unescaped (except the picture bytes of an IMAGE). The answer is the reason
// of the first failure, or none.
std::optional<QString> checkFields(const proto::MessageFields& fields, const char* checks,
                                   const model::TableState& table, qint32 dealerDecks);

} // namespace tavik::session::dispatch
