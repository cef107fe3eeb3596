#pragma once

#include "session/apply/TableCore.h"
#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include <QString>

namespace tavik::dealer {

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

} // namespace tavik::dealer
