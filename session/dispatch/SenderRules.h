#pragma once

#include "session/dispatch/Keywords.h"
#include "session/proto/MessageFields.h"

#include <QString>

#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::dispatch {

// The player seat bound to a connection on the host (first match), else -1.
qint16 playerSeatOf(const model::TableState& table, int connection);
// The spectator seat bound to a connection, else -1.
qint16 spectatorSeatOf(const model::TableState& table, int connection);

// A seated connection's message that only a host sends, that names another seat as the acting
// seat, or that asks to switch to the kind of seat it already holds: the reason it is refused,
// or none. upperWord is the upper-cased command word.
std::optional<QString> senderViolation(const Keyword& keyword, const QString& upperWord,
                                       const proto::MessageFields& fields, const model::TableState& table,
                                       int connection);

// A client's notice that its host runs a banned version (a refused seat request whose reason
// names it); it passes the host-only rule and is only logged.
bool isBannedServerNotice(const QString& upperWord, const proto::MessageFields& fields);

} // namespace tavik::session::dispatch
