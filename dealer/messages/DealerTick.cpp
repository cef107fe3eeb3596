// The dealer's tick (hand-over and the owner's game logic) and the words that change states and
// ownership.
#include "dealer/messages/DealerTick.h"

#include "dealer/messages/DealerScripts.h"
#include "dealer/state/DealerTable.h"
#include "dealer/timer/DealerClock.h"

#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::proto::parseInt32;

namespace {

// The text form a state value is compared in: the number, or empty for a state the game lacks.
QString stateValueText(const qint32* value) { return value ? QString::number(*value) : QString(); }

} // namespace

// The tick --------------------------------------------------------------------------------------

void DealerTick::tick()
{
    DealerState& state = t_.state();
    if (scripts_.busy() || !state.DealerActive)
        return;
    DealerScripts::Hold hold(scripts_);
    // Without an owner there is nobody to run the game, so the dealer is switched off and later
    // ticks stop at the check above.
    if (state.StartingIndex == -1) {
        state.DealerActive = false;
        return;
    }
    // Only the host hands over. It picks the lowest live seat other than the owner: with owner 0
    // gone and seats 2 and 3 live, seat 2 gets the game. An unofficial game, or one with no live
    // seat left, is unloaded instead.
    if (t_.serving() && !t_.isLive(state.StartingIndex)) {
        if (!state.Unofficial) {
            for (int s = 0; s < state.seatCount(); ++s) {
                if (s == state.StartingIndex || !t_.isLive(s))
                    continue;
                t_.execute(session::proto::MessageBuilder(u"DEALER")
                               .number(u"SP", -1)
                               .word(u"DC", u"SETDEALEROWNER")
                               .number(u"I", s)
                               .toString());
                return;
            }
        }
        t_.execute(t_.dealerMessage(u"UNLOADDEALER"));
    }

    // From here on only the owner's machine acts, so the game logic is not run once per player.
    if (!t_.ownsDealer())
        return;
    const qint16 own = t_.ownSeat();
    const QString starting = state.info(QStringLiteral("STARTINGSTATE"));
    // Starts the game while its state is still negative. The comparison stops the message from
    // repeating when the starting state is itself negative: with both at -1 the texts match. A
    // starting state the game lacks gives an empty text, so the message goes out and
    // onSetGameState stores 0.
    if (state.GameState < 0
        && stateValueText(state.GameStates.find(starting.toUpper())) != QString::number(state.GameState)) {
        t_.executeAsDealer(session::proto::MessageBuilder(u"DEALER")
                               .number(u"SP", own)
                               .word(u"DC", u"SETGAMESTATE")
                               .text(u"STATE", starting)
                               .toString());
    }
    if (state.GameInfo.contains(QStringLiteral("DEALERPLAYLOGIC")))
        scripts_.run(state.info(QStringLiteral("DEALERPLAYLOGIC")), -1);
    if (state.GameInfo.contains(QStringLiteral("GAMEEND"))) {
        // GAMEEND is asked for the owner's seat, but the three closing scripts run for -1, in this
        // order, on each tick where it is true.
        const script::Value end = scripts_.run(state.info(QStringLiteral("GAMEEND")), own);
        if (end.boolValue()) {
            for (const char16_t* key : {u"WIN", u"LOSE", u"ENDEVENT"})
                scripts_.run(state.info(QString::fromUtf16(key)), -1);
        }
    }
}

// States ----------------------------------------------------------------------------------------

void DealerTick::onSetState(const DealerMessage& m)
{
    DealerState& state = t_.state();
    const QString name = m.f.value(QStringLiteral("STATE"));
    // A negative SP means the dealer's own state, kept as a number; seat states are kept as text.
    if (m.sp < 0) {
        const qint32* value = state.GameStates.find(name.toUpper());
        // An unchanged state is dropped so that its script does not run again. An unknown name
        // gives an empty text, which equals no number, so it passes and is stored as 0.
        if (stateValueText(value).compare(QString::number(state.DealerStateValue), Qt::CaseInsensitive) == 0)
            return;
        state.DealerStateValue = value ? *value : 0;
        if (t_.ownsDealer())
            scripts_.runStateScript(name, -1);
        return;
    }
    // The range check must come first, as SP is used as an index into PlayerStates below.
    if (!state.isSeatIndex(m.sp) || !t_.isPresent(m.sp))
        return;
    const auto number = parseInt32(name);
    // A number is taken as it is, a name is looked up, and an unknown name becomes an empty text.
    const QString value = number ? QString::number(*number) : stateValueText(state.GameStates.find(name.toUpper()));
    if (value == state.PlayerStates[m.sp])
        return;
    // Stored before the script runs, so the same state arriving during a wait in that script
    // counts as unchanged.
    state.PlayerStates[m.sp] = value;
    // The host also runs the scripts of players whose connection is lost.
    const bool ownSeatState = m.sp == t_.ownSeat();
    const bool lostOnHost = t_.serving() && !t_.isLive(m.sp);
    if (ownSeatState || lostOnHost)
        scripts_.runStateScript(name, m.sp);
}

void DealerTick::onSetGameState(const DealerMessage& m)
{
    DealerState& state = t_.state();
    // The test for 0 or more keeps SP = -1 from passing as the owner when StartingIndex is also
    // -1. A message with -1 sets the state but runs no script.
    const bool fromOwner = m.sp >= 0 && m.sp == state.StartingIndex;
    if (m.sp != -1 && !fromOwner)
        return;
    const QString name = m.f.value(QStringLiteral("STATE"));
    const qint32* value = state.GameStates.find(name.toUpper());
    const qint32 number = value ? *value : 0;
    if (fromOwner && number == state.GameState)
        return;
    state.GameState = number;
    // The state script runs on the owner's machine only: every other machine gets its messages.
    if (fromOwner && t_.ownSeat() == state.StartingIndex)
        scripts_.runStateScript(name, -1);
}

// Ownership -------------------------------------------------------------------------------------

void DealerTick::onSetDealerOwner(const DealerMessage& m)
{
    DealerState& state = t_.state();
    const auto seat = parseInt32(m.f.value(QStringLiteral("I")));
    if (!seat || !state.isSeatIndex(*seat))
        return;
    state.StartingIndex = static_cast<qint16>(*seat);
    // For seat 2 the entry reads PLAYER:, the seat's name, then :2.
    state.GameInfo.insert(QStringLiteral("GAMESTARTER"),
                          QStringLiteral("PLAYER:") + t_.seatName(*seat) + QLatin1Char(':') + QString::number(*seat));
    if (state.LastTimerValue != 0) {
        // The new owner goes on with the time that was left when the last TIMER was shown.
        state.TimerEnabled = -1;
        state.TimerInterval = parseInt32(state.info(QStringLiteral("TIMERINTERVAL")).trimmed()).value_or(0);
        // The start is moved back by the time already used: with an interval of 60 and 45 left, it
        // becomes now minus 15.
        state.TimerStart = timer::GetUnixTime(t_.clock()) - (qint64(state.TimerInterval) - state.LastTimerValue);
    }
    // The game begins again from its starting state, or 0 if that is unknown. The values are set
    // directly, so no state script runs here.
    const qint32* start = state.GameStates.find(state.info(QStringLiteral("STARTINGSTATE")).toUpper());
    state.GameState = start ? *start : 0;
    state.DealerStateValue = state.GameState;
}

} // namespace tavik::dealer
