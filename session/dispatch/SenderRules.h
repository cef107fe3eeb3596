#pragma once

#include "session/dispatch/Keywords.h"
#include "session/proto/MessageFields.h"

#include <QString>

#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::dispatch {

// A seated connection's message that only a host sends (a host-only word, a version, seat sizes),
// that names another seat as the acting seat, or that asks to switch to the kind of seat it
// already holds: the reason it is refused, or none. upperWord is the upper-cased command word.
std::optional<QString> senderViolation(const Keyword& keyword, const QString& upperWord,
                                       const proto::MessageFields& fields, const model::TableState& table,
                                       int connection);

// Words that change a player's cards, zones, life, counters, turn or phase. A connection that
// holds only a spectator seat may not send them: the host drops them (the connection stays), and
// a spectator's own machine applies those it makes itself (at a turn change) without sending.
bool changesPlayers(QStringView upperWord);
// The reason a seated connection's message is dropped for its spectator seat, or none.
std::optional<QString> spectatorViolation(const QString& upperWord, const model::TableState& table, int connection);

// A DEALER message from a seated connection: accepted when its SP (absent: 0) is the sender's
// player seat, or when the sender's seat owns the dealer (the owner's scripts speak for the
// dealer and every seat); a connection without a player seat speaks for nobody. SETDEALEROWNER
// comes from the host's own tick only. What a player that does not own the dealer may send
// beyond that is the dealer's word table's (Dealer::refusedFromPlayer). The reason it is
// refused, or none. ownerSeat is the dealer's owner, -1 none.
std::optional<QString> dealerSenderViolation(const proto::MessageFields& fields, const model::TableState& table,
                                             int connection, qint16 ownerSeat);

// A client's notice that its host runs a banned version (a refused seat request whose reason
// names it); it passes the host-only rule and is only logged.
bool isBannedServerNotice(const QString& upperWord, const proto::MessageFields& fields);

} // namespace tavik::session::dispatch
