#include "dealer/messages/DealerWords.h"

#include "dealer/state/DealerState.h"

#include "session/model/TableState.h"
#include "session/proto/Numbers.h"

#include <QSet>

namespace tavik::dealer {

using session::proto::parseInt32;

namespace {

struct SenderRow {
    const char16_t* dc;
    WordSender sender;
};

// The sender column, by word. LOCK and UNLOCK with the sender's SP act on the sender's own
// windows only (a drafter's state script locks its own editor); SETDECKVISIBLE changes nothing.
constexpr SenderRow kSenders[] = {
    {u"A", WordSender::Owner},
    {u"M", WordSender::OwnCards},
    {u"DEAL", WordSender::Owner},
    {u"DECKSHUFFLED", WordSender::OwnOrder},
    {u"CLEARDEALER", WordSender::Owner},
    {u"CLEARPLAY", WordSender::Owner},
    {u"SETDECK", WordSender::Owner},
    {u"SETDECKVISIBLE", WordSender::OwnSeat},
    {u"UNLOADDEALER", WordSender::Owner},
    {u"SETDCOLOR", WordSender::Owner},
    {u"SETPCOLOR", WordSender::Owner},
    {u"SETDEALEROWNER", WordSender::Owner},
    {u"TIMER", WordSender::Owner},
    {u"LOCK", WordSender::OwnSeat},
    {u"UNLOCK", WordSender::OwnSeat},
    {u"DEALERLOADED", WordSender::OwnSeat},
    {u"LOADGAME", WordSender::Owner},
    {u"SETSTATE", WordSender::OwnSeat},
    {u"SETGAMESTATE", WordSender::Owner},
    {u"SENDDEALER", WordSender::OwnSeat},
    {u"GAMEDATA", WordSender::Owner},
    {u"SENDGAME", WordSender::OwnSeat},
    {u"GAMEFILE", WordSender::Owner},
    {u"LOADFAILED", WordSender::OwnSeat},
    {u"REQUESTDRAFT", WordSender::OwnSeat},
    {u"ACCEPTDRAFT", WordSender::OwnSeat},
    {u"DENYDRAFT", WordSender::OwnSeat},
    {u"STARTDRAFT", WordSender::Owner},
};

// The seat itself, or a seat whose controller it is.
bool controls(const session::model::TableState& table, qint16 seat, qint64 named)
{
    if (named == seat)
        return true;
    const session::model::PlayerSeat* p = table.Player(named);
    return p && p->Controller == seat;
}

QString notOwn(const char* key, const QString& value, const char* what)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + value + QStringLiteral(" names ") + QString::fromLatin1(what)
        + QStringLiteral(" the sender does not control");
}

// M from a player: a dealer deck, or a zone or card in play of a seat it controls, on each side;
// at least one side is such a seat's (moves between dealer decks and out of the game are the
// owner's).
std::optional<QString> moveRefused(const session::proto::MessageFields& f, qint16 seat,
                                   const session::model::TableState& table)
{
    const QString from = f.value(QStringLiteral("F")).toUpper();
    const QString to = f.value(QStringLiteral("T")).toUpper();
    const QString p = f.value(QStringLiteral("P"));
    const QString s = f.value(QStringLiteral("S"));
    const auto pv = parseInt32(p);
    bool seatSide = false;
    if (from == u"PLAY") {
        const auto number = parseInt32(s);
        const auto card = number ? table.GetCardByNumber(*number) : nullptr;
        if (!card || !card->InPlay || !controls(table, seat, card->Controller))
            return notOwn("S", s, "a card in play");
        seatSide = true;
    } else if (!isDigit(from)) {
        const auto sv = parseInt32(s);
        if (!sv || !controls(table, seat, *sv))
            return notOwn("S", s, "a seat");
        seatSide = true;
    }
    if (isDigit(to) || to == u"VOID") {
        if (!pv || (*pv != -1 && !controls(table, seat, *pv)))
            return notOwn("P", p, "a seat");
    } else {
        if (!pv || !controls(table, seat, *pv))
            return notOwn("P", p, "a seat");
        seatSide = true;
    }
    if (!seatSide)
        return QStringLiteral("M from ") + from + QStringLiteral(" to ") + to
            + QStringLiteral(" moves no card of the sender's seats");
    return std::nullopt;
}

// DECKSHUFFLED from a player: dealer deck I's own cards in a new order, or, for the sender's own
// deck, cards of the sender's own draft packs (a drafter given its pack back); no draft round.
std::optional<QString> orderRefused(const session::proto::MessageFields& f, qint16 seat, const DealerState& state)
{
    if (f.contains(QStringLiteral("DR")))
        return QStringLiteral("DECKSHUFFLED with a draft round is the owner's");
    const auto deck = state.dealerDeck(f.I);
    if (!deck)
        return QStringLiteral("I=%1 is not a dealer deck").arg(f.I);
    QSet<qint32> held;
    for (const auto& c : deck->Cards())
        held.insert(c->GetCardNumber());
    QSet<qint32> ownPacks;
    if (f.I == seat) {
        for (const QString& key : state.DraftDecks.keys()) {
            const auto pack = state.DraftDecks.value(key);
            if (draftDeckSeat(key) == seat && pack)
                for (const auto& c : pack->Cards())
                    ownPacks.insert(c->GetCardNumber());
        }
    }
    const QString contents = f.value(QStringLiteral("CONTENTS"));
    QSet<qint32> named;
    bool permutation = true;
    bool fromPacks = f.I == seat;
    for (const QString& item : contents.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto number = parseInt32(item.trimmed());
        if (!number || named.contains(*number))
            return QStringLiteral("CONTENTS of DECKSHUFFLED names a card twice or no card");
        named.insert(*number);
        permutation = permutation && held.contains(*number);
        fromPacks = fromPacks && ownPacks.contains(*number);
    }
    if ((permutation && named.size() == held.size()) || (fromPacks && !named.isEmpty()))
        return std::nullopt;
    return QStringLiteral("CONTENTS of DECKSHUFFLED is not dealer deck %1 in a new order").arg(f.I);
}

} // namespace

WordSender wordSender(const QString& upperDc)
{
    for (const SenderRow& row : kSenders) {
        if (QStringView(row.dc) == upperDc)
            return row.sender;
    }
    return WordSender::Owner;
}

std::optional<QString> refusedFromPlayer(const session::proto::MessageFields& f, qint16 seat, const DealerState& state,
                                         const session::model::TableState& table)
{
    const QString dc = f.value(QStringLiteral("DC")).toUpper();
    switch (wordSender(dc)) {
    case WordSender::Owner:
        // The first game of a table is anyone's to load.
        if (dc == u"LOADGAME" && state.StartingIndex < 0)
            return std::nullopt;
        return QStringLiteral("DEALER ") + dc + QStringLiteral(" is the dealer owner's word");
    case WordSender::OwnSeat:
        return std::nullopt;
    case WordSender::OwnCards:
        return moveRefused(f, seat, table);
    case WordSender::OwnOrder:
        return orderRefused(f, seat, state);
    }
    return std::nullopt;
}

} // namespace tavik::dealer
