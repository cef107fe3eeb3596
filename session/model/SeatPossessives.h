#pragma once

#include <QString>

#include <optional>

namespace tavik::foundation {
class Texts;
}

namespace tavik::session::model {

class TableState;

// Names and possessive forms of seats for table messages, over the seat tables.

// The local user's name: that of the player seat LocalSeat, or of the local spectator seat
// while LocalSeat is negative; empty when that seat holds no record.
QString GetLocalName(const TableState& table);

// "The Dealer's" for seat -1; the possessive of a taken player seat's name; empty otherwise.
QString NamePossessive(const TableState& table, qint64 seat);

// The local user's pronoun (by the local Male setting) for LocalSeat and any negative seat;
// NamePossessive for any other seat.
QString OwnerPossessive(const TableState& table, const foundation::Texts& texts, bool localMale, qint64 seat);

// The pronoun by the local Male setting (no seat) or by the Male flag of that player seat; a seat
// that holds no record falls back to the local setting.
QString PossessivePronoun(const TableState& table, const foundation::Texts& texts, bool localMale,
                          std::optional<qint64> seat = std::nullopt);

} // namespace tavik::session::model
