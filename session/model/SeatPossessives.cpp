/*
 * Turns a seat into a name or pronoun by looking up its record in the table, then leaves the
 * wording to the foundation's text functions. A seat without a record yields an empty name.
 */
#include "session/model/SeatPossessives.h"

#include "session/model/TableState.h"

#include "foundation/text/Possessive.h"

namespace tavik::session::model {

namespace {

QString playerName(const TableState& table, qint64 seat)
{
    const PlayerSeat* p = table.Player(seat);
    return p ? p->Name : QString();
}

} // namespace

QString GetLocalName(const TableState& table)
{
    // Seat 0 is a player seat, so only a negative LocalSeat leads to the spectator lookup.
    if (table.LocalSeat >= 0)
        return playerName(table, table.LocalSeat);
    const SpectatorSeat* s = table.Spectator(table.LocalSpectatorSeat);
    return s ? s->Name : QString();
}

QString NamePossessive(const TableState& table, qint64 seat)
{
    // The dealer has no name to look up, so its seat constant selects the form and the name stays
    // empty.
    if (seat == foundation::kDealerSeat)
        return foundation::namePossessive(foundation::kDealerSeat, QString());
    return foundation::namePossessive(playerName(table, seat));
}

QString OwnerPossessive(const TableState& table, const foundation::Texts& texts, bool localMale, qint64 seat)
{
    // Negative seats are caught before NamePossessive, so the dealer's seat gives the local
    // pronoun here. With LocalSeat 2, seats 2 and -1 give the pronoun and seat 0 gives the
    // possessive of its name.
    if (seat == table.LocalSeat || seat < 0)
        return foundation::possessivePronoun(texts, localMale);
    return NamePossessive(table, seat);
}

QString PossessivePronoun(const TableState& table, const foundation::Texts& texts, bool localMale,
                          std::optional<qint64> seat)
{
    bool male = localMale;
    if (seat) {
        if (const PlayerSeat* p = table.Player(*seat))
            male = p->Male;
    }
    return foundation::possessivePronoun(texts, male);
}

} // namespace tavik::session::model
