#pragma once

#include <QStringList>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::dump {

// The state of a table as lines of text in a fixed order, texts quoted and escaped, in three
// sections:
//   [shared]  what every machine of a table holds alike: seat records, zones with their cards,
//             every card, turn and phase, and the dealer's shared state;
//   [local]   what depends on who this machine's user is: LocalSeat, LocalSpectatorSeat,
//             LastPlayedCard, LastCardNumber, LastCardState, the faces of the hand lists and the
//             ids of the cached card records, and the dealer's own timer and panel place;
//   [conn]    the connection bindings of the seats.
// Every tool that shows a table's state uses this one function.
QStringList dumpTable(const model::TableState& table, const apply::TableCore* core = nullptr);

// Only the lines of one section (without its header).
QStringList dumpSection(const QStringList& dump, const QString& section);

// A text value quoted, with backslash, quote and control characters escaped.
QString quoted(const QString& text);

} // namespace tavik::session::dump
