// Life and states: SETLIFE, SETDLIFE and the state functions.
#include "dealer/script/FunctionGroups.h"

#include "dealer/script/Evaluator.h"
#include "dealer/script/ScriptText.h"
#include "dealer/state/DealerState.h"

#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"

namespace tavik::dealer::script {

using session::proto::MessageBuilder;

namespace {

// A state's name as its message carries it.
QString stateText(const QString& name)
{
    return name.toUpper();
}

} // namespace

// Both call and names read this table, so a function added here is found by name and listed as
// well.
std::span<const FunctionGroup::Entry<StateFunctions>> StateFunctions::table()
{
    static const Entry<StateFunctions> kTable[] = {
        {u"SETLIFE", &StateFunctions::setLife},
        {u"SETDLIFE", &StateFunctions::setDealerLife},
        {u"SETPSTATE", &StateFunctions::setPlayerState},
        {u"SETSTATE", &StateFunctions::setState},
        {u"SETDSTATE", &StateFunctions::setDealerState},
        {u"SETGAMESTATE", &StateFunctions::setGameState},
        {u"GAMESTATE", &StateFunctions::gameState},
        {u"DEALERSTATE", &StateFunctions::dealerState},
        {u"PLAYERSTATE", &StateFunctions::playerState},
        {u"PLAYERSSTATE", &StateFunctions::playersState},
    };
    return kTable;
}

std::optional<Value> StateFunctions::call(QStringView name, const QString& arg, int seat)
{
    return callIn<StateFunctions>(*this, table(), name, arg, seat);
}

QStringList StateFunctions::names()
{
    return namesIn<StateFunctions>(table());
}

// Looks the name up in upper case, so the keys of GameStates must be upper case to be found. A
// name without an entry gives 0, which callers compare like any other state number.
qint32 StateFunctions::stateNumber(const QString& name) const
{
    return c_.state.GameStates.value(name.toUpper(), 0);
}

Value StateFunctions::setLife(const QString& arg, int seat)
{
    if (seat < 0)
        return Value();
    // Text that already is a number is sent as written and costs no evaluation; anything else is
    // evaluated for the seat whose life is set.
    const QString value = isNumberText(arg) ? arg : evaluateFor(arg, seat).textForm();
    send(MessageBuilder(u"SETLIFE").number(u"I", seat).text(u"VALUE", value).toString());
    return Value();
}

// The dealer's life travels in a TIMER message, with the value joined to the word LIFE: "20" is
// sent as R "LIFE20". An expression is evaluated for seat -1, the dealer, whichever seat called.
Value StateFunctions::setDealerLife(const QString& arg, int)
{
    const QString value = isNumberText(arg) ? arg : evaluateFor(arg, -1).textForm();
    send(dealerMessage(-1, u"TIMER", {{QStringLiteral("R"), QStringLiteral("LIFE") + value}}));
    return Value();
}

// Sends without looking at the seat's present state, unlike setState, so repeating the call
// repeats the message.
Value StateFunctions::setPlayerState(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value();
}

// Only seated players whose state differs get a message, so a call that changes nothing sends
// nothing. PlayerStates holds the numbers as text, hence the conversion before the loop.
Value StateFunctions::setState(const QString& arg, int)
{
    const QString number = QString::number(stateNumber(arg));
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s) && c_.state.PlayerStates.value(s) != number)
            send(dealerMessage(s, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    }
    return Value();
}

// The done mark is returned whether or not a message was needed, so the caller cannot tell a
// change from a state already in place.
Value StateFunctions::setDealerState(const QString& arg, int)
{
    if (stateNumber(arg) != c_.state.DealerStateValue)
        send(dealerMessage(-1, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value::done();
}

// Compares before sending as setDealerState does, but the message carries the calling seat instead
// of -1.
Value StateFunctions::setGameState(const QString& arg, int seat)
{
    if (stateNumber(arg) != c_.state.GameState)
        send(dealerMessage(seat, u"SETGAMESTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value::done();
}

Value StateFunctions::gameState(const QString& arg, int)
{
    return Value::boolean(stateNumber(arg) == c_.state.GameState);
}

Value StateFunctions::dealerState(const QString& arg, int)
{
    return Value::boolean(stateNumber(arg) == c_.state.DealerStateValue);
}

// An empty seat gives the empty value rather than false, which keeps "nobody there" apart from "in
// another state".
Value StateFunctions::playerState(const QString& arg, int seat)
{
    if (!seated(seat))
        return Value();
    return Value::boolean(c_.state.PlayerStates.value(seat) == QString::number(stateNumber(arg)));
}

// True only if no seated player is in another state; the first one that differs settles it.
// Unoccupied seats are passed over, so a table with nobody seated gives true.
Value StateFunctions::playersState(const QString& arg, int)
{
    const QString number = QString::number(stateNumber(arg));
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s) && c_.state.PlayerStates.value(s) != number)
            return Value::boolean(false);
    }
    return Value::boolean(true);
}

} // namespace tavik::dealer::script
