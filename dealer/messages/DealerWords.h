#pragma once

#include "session/apply/TableCore.h"
#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include <QString>

namespace tavik::session::model {
class TableState;
}

namespace tavik::dealer {

class DealerState;

// A dealer message as its word's duty applies it: the fields, the origin, SP (0 when missing) and
// the word DC upper-cased.
struct DealerMessage {
    const session::proto::MessageFields& f;
    session::proto::Origin origin;
    qint32 sp;
    QString dc;
};

// A digit is exactly one of "0" to "9"; "10" is none.
inline bool isDigit(const QString& text)
{
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// The zone kind of a dealer move's zone word, in any case (aliases included).
inline std::optional<session::view::ZoneKind> zoneOfWord(const QString& word)
{
    return session::apply::TableCore::kindOfWord(word.toUpper());
}

// The key of a draft deck: "R" + round digits + "D" + seat digits; the seat, or none.
inline std::optional<qint32> draftDeckSeat(const QString& key)
{
    if (key.size() < 4 || key.at(0) != QLatin1Char('R'))
        return std::nullopt;
    const qsizetype d = key.indexOf(QLatin1Char('D'), 1);
    if (d < 2 || d + 1 >= key.size())
        return std::nullopt;
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (i != d && (key.at(i) < QLatin1Char('0') || key.at(i) > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const qint32 seat = key.mid(d + 1).toInt(&ok);
    if (!ok || key.mid(1, d - 1).size() > 5)
        return std::nullopt;
    return seat;
}

// Who may send a dealer word from a connection. The owner's connection speaks for the dealer and
// sends every word (SETDEALEROWNER is the host's own, checked before); for any other player the
// word's sender column decides, with SP the sender's own seat. A spectator sends none.
enum class WordSender {
    Owner,    // the owner only; LOADGAME also from a player while no game is loaded
    OwnSeat,  // a player for its own seat: its state, its load, its requests and answers
    OwnCards, // M: between a dealer deck and the zones and cards of seats the player controls
    OwnOrder, // DECKSHUFFLED: a dealer deck's own cards in a new order, or a drafter's own pack
};

// The sender column of the dealer's word table; a word the table does not know is the owner's.
WordSender wordSender(const QString& upperDc);

// The most cards one A creates: a seat's whole card pool is never asked for in one message.
inline constexpr qint64 kMaxCardsPerAdd = 1000;

// Why a DEALER message from the connection of player seat `seat`, which does not own the dealer,
// is refused by its word's sender column, or none. The owner and the seats are read from the
// host's own dealer state and table, never from a field of the message.
std::optional<QString> refusedFromPlayer(const session::proto::MessageFields& fields, qint16 seat,
                                         const DealerState& state, const session::model::TableState& table);

} // namespace tavik::dealer
