#include "dealer/messages/DealerMessages.h"

#include "session/model/CardsByNumber.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::proto::parseInt32;

namespace {

QString outside(const char* key, const QString& value, const char* what)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + value + QStringLiteral(" is not ") + QString::fromLatin1(what);
}

} // namespace

// What the dealer cannot apply is refused before anything changes: a deck, seat or card number
// outside the tables, an unknown zone word, or card numbers beyond the last one.
std::optional<QString> malformedDealerMessage(const session::proto::MessageFields& f, int decks,
                                              const session::model::CardsByNumber* cards)
{
    const auto isDeck = [decks](const QString& w) { return isDigit(w) && w.toInt() < decks; };
    const auto isSeatOrDealer = [decks](std::optional<qint32> v) { return v && *v >= -1 && *v < decks; };
    const QString dc = f.value(QStringLiteral("DC")).toUpper();
    const QString p = f.value(QStringLiteral("P"));

    if (dc == u"A") {
        const QString d = f.value(QStringLiteral("D"));
        const auto draftSeat = draftDeckSeat(d);
        if (!isDeck(d) && !(draftSeat && *draftSeat < decks))
            return outside("D", d, "a dealer deck or a draft deck of a seat");
        if (!isSeatOrDealer(parseInt32(p)))
            return outside("P", p, "a seat of the table or the dealer");
        const qint64 ids = f.value(QStringLiteral("L")).split(QLatin1Char(',')).size();
        if (ids > kMaxCardsPerAdd)
            return QStringLiteral("%1 new cards are more than %2 in one message").arg(ids).arg(kMaxCardsPerAdd);
        if (f.I < 1 || qint64(f.I) + ids - 1 > 32767)
            return QStringLiteral("I=%1 with %2 cards leaves the card numbers").arg(f.I).arg(ids);
        // A new card takes a free number: one in use would leave a card in two zones.
        for (qint64 k = 0; cards && k < ids; ++k) {
            if (cards->Contains(static_cast<qint32>(f.I + k)))
                return QStringLiteral("card number %1 is in use").arg(f.I + k);
        }
        return std::nullopt;
    }
    if (dc == u"M") {
        const QString from = f.value(QStringLiteral("F")).toUpper();
        const QString to = f.value(QStringLiteral("T")).toUpper();
        if (!isDeck(from) && from != u"PLAY" && !zoneOfWord(from))
            return outside("F", f.value(QStringLiteral("F")), "a dealer deck, PLAY or a zone word");
        if (!isDeck(to) && to != u"PLAY" && to != u"VOID" && !zoneOfWord(to))
            return outside("T", f.value(QStringLiteral("T")), "a dealer deck, PLAY, VOID or a zone word");
        if (!isSeatOrDealer(parseInt32(p)))
            return outside("P", p, "a seat of the table or the dealer");
        const QString s = f.value(QStringLiteral("S"));
        const auto sv = parseInt32(s);
        if (from == u"PLAY" && !(sv && *sv >= 1 && *sv <= 32767))
            return outside("S", s, "a card number");
        if (zoneOfWord(from) && !(sv && *sv >= 0 && *sv < decks))
            return outside("S", s, "a seat of the table");
        if (f.C > 32767)
            return outside("C", QString::number(f.C), "a count of cards");
        return std::nullopt;
    }
    if (dc == u"SETDEALEROWNER") {
        const QString i = f.value(QStringLiteral("I"));
        const auto seat = parseInt32(i);
        if (!(seat && *seat >= 0 && *seat < decks))
            return outside("I", i, "a seat of the table");
    }
    if (dc == u"DECKSHUFFLED") {
        if (f.I < 0 || f.I >= decks)
            return outside("I", QString::number(f.I), "a dealer deck");
    }
    return std::nullopt;
}

} // namespace tavik::dealer
