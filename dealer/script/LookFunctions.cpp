// What the script functions read (set counts, card values, the dealer's and the players' counts)
// and the control functions.
#include "dealer/script/FunctionGroups.h"

#include "dealer/script/CardValue.h"
#include "dealer/script/Evaluator.h"
#include "dealer/script/ScriptText.h"
#include "dealer/state/DealerState.h"

#include "session/model/TableState.h"

#include <algorithm>

namespace tavik::dealer::script {

std::span<const FunctionGroup::Entry<LookFunctions>> LookFunctions::table()
{
    static const Entry<LookFunctions> kTable[] = {
        {u"SET", &LookFunctions::set},
        {u"COUNT", &LookFunctions::count},
        {u"VALUE", &LookFunctions::value},
        {u"DEALER", &LookFunctions::dealer},
        {u"PLAYER", &LookFunctions::player},
        {u"IF", &LookFunctions::ifFunction},
        {u"IIF", &LookFunctions::iifFunction},
        {u"FOREACHPLAYER", &LookFunctions::forEachPlayer},
    };
    return kTable;
}

std::optional<Value> LookFunctions::call(QStringView name, const QString& arg, int seat)
{
    return callIn<LookFunctions>(*this, table(), name, arg, seat);
}

QStringList LookFunctions::names()
{
    return namesIn<LookFunctions>(table());
}

double LookFunctions::valueOfTitle(const QString& title, int seat)
{
    // A missing or non-numeric MAXLEN counts as 0, which leaves no positions for the pattern
    // search, so that just the exact key can match. The upper bound of 1000 limits how many keys
    // one title can cost.
    const qint64 maxLen = std::clamp<qint64>(wholeNumber(c_.state.info(QStringLiteral("MAXLEN"))).value_or(0), 0, 1000);
    return cardValue(
        title, [this](const QString& key) { return c_.state.CardValues.find(key); }, static_cast<int>(maxLen),
        [this, seat](const QString& script, bool exact) {
            return evaluateFor(script, exact ? localSeat() : seat);
        });
}

qint32 LookFunctions::sumOfCardValues(qint16 controller, int seat)
{
    // Collect first: a card-value script may act and change the card table.
    QList<qint32> ids;
    for (const auto& [number, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == controller)
            ids.append(card->GetID());
    }
    // Each card is added and rounded on its own, so three cards worth 0.4 sum to 0, not 1. Copies
    // of the same title each count.
    qint32 sum = 0;
    for (const qint32 id : ids)
        sum = addCardValue(sum, valueOfTitle(c_.services.cardTitle(id), seat));
    return sum;
}

qint32 LookFunctions::cardsInPlay(qint16 controller) const
{
    // Applies the same test as sumOfCardValues but runs no scripts, so counting directly over the
    // table is enough.
    qint32 n = 0;
    for (const auto& [number, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == controller)
            ++n;
    }
    return n;
}

Value LookFunctions::set(const QString& arg, int)
{
    // Scripts count sets from 1: SET(1) reads index 0. Zero, a negative number, a number past the
    // end or other text is empty.
    const auto n = wholeNumber(arg);
    if (!n || *n < 1 || *n > c_.state.SetCounts.size())
        return Value();
    return Value::int32(c_.state.SetCounts.at(*n - 1));
}

Value LookFunctions::count(const QString& arg, int seat)
{
    // Cards in play under the asking seat's control; for the dealer's seat, -1, these are the
    // dealer's own. The argument is used as the title pattern without being evaluated.
    QList<qint32> ids;
    for (const auto& [n, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == seat)
            ids.append(card->GetID());
    }
    qint32 matches = 0;
    for (const qint32 id : ids) {
        if (matchesTitlePattern(c_.services.cardTitle(id), arg))
            ++matches;
    }
    // Capped before the cast, since a count such as 40000 would otherwise turn negative in 16
    // bits.
    return Value::int16(static_cast<qint16>(std::min(matches, 32767)));
}

Value LookFunctions::value(const QString& arg, int seat)
{
    // Adding to 0 applies the rounding and the 32-bit limit of the sums to a single value: one
    // that does not fit gives 0.
    return Value::int32(addCardValue(0, valueOfTitle(arg, seat)));
}

Value LookFunctions::dealer(const QString& arg, int)
{
    // Case is folded but blanks are kept, so " CARD" matches none of the words and ends empty.
    const QString word = arg.toUpper();
    // The first -1 selects the dealer's cards, the second is the seat for which pattern entries'
    // scripts run.
    if (word == u"CARD")
        return Value::int32(sumOfCardValues(-1, -1));
    if (word == u"LIFE") {
        bool ok = false;
        // The life is kept as text. Text that is no number, or one outside 16 bits, gives an empty
        // value, which a script can tell from a life of 0.
        const qint16 life = c_.state.panel.timeLife.trimmed().toShort(&ok);
        return ok ? Value::int16(life) : Value();
    }
    if (word == u"PLAYCOUNT")
        return Value::int16(static_cast<qint16>(std::min(cardsInPlay(-1), 32767)));
    static const QStringList decks{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                   QStringLiteral("9"), QStringLiteral("10")};
    // The position in the list is the deck's index: "1" gives 0 and "10" gives 9. The text must
    // match exactly, so "01" or "11" is empty.
    const qsizetype n = decks.indexOf(arg);
    if (n < 0)
        return Value();
    const auto deck = c_.state.dealerDeck(n);
    return deck ? Value::int16(static_cast<qint16>(deck->GetCount())) : Value();
}

Value LookFunctions::player(const QString& arg, int seat)
{
    // Also keeps seat -1 out, so the player pointer and the index into PlayerValues below are
    // valid.
    if (!seated(seat))
        return Value();
    const auto* p = c_.table.Player(seat);
    const QString word = arg.toUpper();
    if (word == u"DISCONNECTED")
        return Value::boolean(p->tcpClient == session::model::kConnectionLost);
    if (word == u"CARD") {
        // The stored value is 0 while the cards' scripts run, so they do not meet the former
        // total. With 7 stored, a finished sum of 9 replaces it, while a cut evaluation puts 7
        // back and returns empty. A seat beyond the list gets its sum, but nothing is stored.
        const bool kept = seat < c_.state.PlayerValues.size();
        const qint32 before = kept ? c_.state.PlayerValues[seat] : 0;
        if (kept)
            c_.state.PlayerValues[seat] = 0;
        const qint32 sum = sumOfCardValues(static_cast<qint16>(seat), seat);
        // A sum the budget cut short is no sum: the value stays as it was.
        if (kept)
            c_.state.PlayerValues[seat] = host_.cut() ? before : sum;
        if (host_.cut())
            return Value();
        return Value::int32(sum);
    }
    if (word == u"LIFE") {
        bool ok = false;
        const qint16 life = p->Life.trimmed().toShort(&ok);
        return ok ? Value::int16(life) : Value();
    }
    if (word == u"LIBRARYCOUNT")
        return Value::int32(p->Library->GetCount());
    if (word == u"GRAVECOUNT")
        return Value::int32(p->Graveyard->GetCount());
    if (word == u"HANDCOUNT")
        return Value::int32(p->Hand->GetCount());
    if (word == u"SBCOUNT")
        return Value::int32(p->Sideboard->GetCount());
    if (word == u"REMOVEDCOUNT")
        return Value::int32(p->Removed->GetCount());
    if (word == u"PLAYCOUNT")
        return Value::int16(static_cast<qint16>(std::min(cardsInPlay(static_cast<qint16>(seat)), 32767)));
    // Unlike PLAYCOUNT this leaves out the InPlay test, so cards the seat controls outside play
    // count too.
    if (word == u"TOTALCOUNT") {
        qint32 n = 0;
        for (const auto& [number, card] : c_.table.Cards.All()) {
            if (card && card->Controller == seat)
                ++n;
        }
        return Value::int16(static_cast<qint16>(std::min(n, 32767)));
    }
    return Value();
}

Value LookFunctions::ifFunction(const QString& arg, int seat)
{
    const auto parts = conditionalParts(arg);
    // The condition is evaluated first, then one branch; the other is never read, so its actions
    // do not happen. The branch's value is dropped and the call counts as done, whatever the
    // branch gave.
    evaluateFor(countsAsTrue(evaluateFor(parts[0], seat)) ? parts[1] : parts[2], seat);
    return Value::done();
}

Value LookFunctions::iifFunction(const QString& arg, int seat)
{
    const auto parts = conditionalParts(arg);
    // Chooses as IF does, but hands the chosen branch's value back to the expression.
    return evaluateFor(countsAsTrue(evaluateFor(parts[0], seat)) ? parts[1] : parts[2], seat);
}

Value LookFunctions::forEachPlayer(const QString& arg, int)
{
    // The highest index is inclusive. It and the seat are checked again on each pass, because the
    // evaluated text may itself change the table.
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s))
            evaluateFor(arg, s);
    }
    return Value();
}

} // namespace tavik::dealer::script
