// The dealer's tick (hand-over and the owner's game logic) and the words that change states,
// ownership, locks and colours.
#include "dealer/messages/DealerEngine.h"

#include "dealer/script/Evaluator.h"
#include "dealer/timer/DealerClock.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/model/Seats.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"
#include "session/proto/Origin.h"

namespace tavik::dealer {

using session::proto::parseInt32;

namespace {

// The text form a state value is compared in: the number, or empty for a state the game lacks.
QString stateValueText(const qint32* value) { return value ? QString::number(*value) : QString(); }

} // namespace

// Keeps the tick from re-entering while it or a state script runs (nested waits run events).
class DealerEngine::BusyGuard {
public:
    explicit BusyGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = was_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag_;
    bool was_;
};

QString DealerEngine::ownMessage(qint32 sp, QStringView dc) const
{
    return session::proto::MessageBuilder(u"DEALER").number(u"SP", sp).word(u"DC", dc).toString();
}

bool DealerEngine::isLive(qint64 seat) const
{
    const session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
    if (!p)
        return false;
    // The host's own seat (0, or -5 after a local switch) is live; a lost connection is not.
    return p->tcpClient != session::model::kConnectionLost;
}

script::Value DealerEngine::runScript(const QString& script, int seat)
{
    if (!functions_ || script.isEmpty())
        return {};
    BusyGuard guard(busy_);
    return script::evaluate(script, seat, *functions_);
}

void DealerEngine::runStateScript(const QString& state, int seat)
{
    const qsizetype colon = state.indexOf(QLatin1Char(':'));
    runScript(state_.info((colon < 0 ? state : state.left(colon)).toUpper()), seat);
}

// The tick --------------------------------------------------------------------------------------

void DealerEngine::tick()
{
    if (busy_ || !state_.DealerActive)
        return;
    BusyGuard guard(busy_);
    if (state_.StartingIndex == -1) {
        state_.DealerActive = false;
        return;
    }
    if (links_ && links_->serving() && !isLive(state_.StartingIndex)) {
        if (!state_.Unofficial) {
            for (int s = 0; s < state_.seatCount(); ++s) {
                if (s == state_.StartingIndex || !isLive(s))
                    continue;
                execute(session::proto::MessageBuilder(u"DEALER")
                            .number(u"SP", -1)
                            .word(u"DC", u"SETDEALEROWNER")
                            .number(u"I", s)
                            .toString());
                return;
            }
        }
        execute(ownMessage(ownSeat(), u"UNLOADDEALER"));
    }

    const qint16 own = ownSeat();
    if (own < 0 || own != state_.StartingIndex)
        return;
    const QString starting = state_.info(QStringLiteral("STARTINGSTATE"));
    if (state_.GameState < 0
        && stateValueText(state_.GameStates.find(starting.toUpper())) != QString::number(state_.GameState)) {
        if (core_->execute)
            core_->execute(session::proto::MessageBuilder(u"DEALER")
                               .number(u"SP", own)
                               .word(u"DC", u"SETGAMESTATE")
                               .text(u"STATE", starting)
                               .toString(),
                           foundation::Origin::DealerLocal);
    }
    if (state_.GameInfo.contains(QStringLiteral("DEALERPLAYLOGIC")))
        runScript(state_.info(QStringLiteral("DEALERPLAYLOGIC")), -1);
    if (state_.GameInfo.contains(QStringLiteral("GAMEEND"))) {
        const script::Value end = runScript(state_.info(QStringLiteral("GAMEEND")), own);
        if (end.boolValue()) {
            for (const char16_t* key : {u"WIN", u"LOSE", u"ENDEVENT"})
                runScript(state_.info(QString::fromUtf16(key)), -1);
        }
    }
}

// States ----------------------------------------------------------------------------------------

void DealerEngine::onSetState(const Message& m)
{
    const QString state = m.f.value(QStringLiteral("STATE"));
    const qint16 own = ownSeat();
    if (m.sp < 0) {
        const qint32* value = state_.GameStates.find(state.toUpper());
        if (stateValueText(value).compare(QString::number(state_.DealerStateValue), Qt::CaseInsensitive) == 0)
            return;
        state_.DealerStateValue = value ? *value : 0;
        if (own >= 0 && own == state_.StartingIndex)
            runStateScript(state, -1);
        return;
    }
    if (!state_.isSeatIndex(m.sp) || !isPresent(m.sp))
        return;
    const auto number = parseInt32(state);
    const QString value = number ? QString::number(*number) : stateValueText(state_.GameStates.find(state.toUpper()));
    if (value == state_.PlayerStates[m.sp])
        return;
    state_.PlayerStates[m.sp] = value;
    // The host also runs the scripts of players whose connection is lost.
    const bool ownSeatState = m.sp == own;
    const bool lostOnHost = links_ && links_->serving() && !isLive(m.sp);
    if (ownSeatState || lostOnHost)
        runStateScript(state, m.sp);
}

void DealerEngine::onSetGameState(const Message& m)
{
    const bool fromOwner = m.sp >= 0 && m.sp == state_.StartingIndex;
    if (m.sp != -1 && !fromOwner)
        return;
    const QString state = m.f.value(QStringLiteral("STATE"));
    const qint32* value = state_.GameStates.find(state.toUpper());
    const qint32 number = value ? *value : 0;
    if (fromOwner && number == state_.GameState)
        return;
    state_.GameState = number;
    // The state script runs on the owner's machine only: every other machine gets its messages.
    if (fromOwner && ownSeat() == state_.StartingIndex)
        runStateScript(state, -1);
}

// Ownership -------------------------------------------------------------------------------------

void DealerEngine::onSetDealerOwner(const Message& m)
{
    const auto seat = parseInt32(m.f.value(QStringLiteral("I")));
    if (!seat || !state_.isSeatIndex(*seat))
        return;
    state_.StartingIndex = static_cast<qint16>(*seat);
    state_.GameInfo.insert(QStringLiteral("GAMESTARTER"),
                           QStringLiteral("PLAYER:") + seatName(*seat) + QLatin1Char(':') + QString::number(*seat));
    if (state_.LastTimerValue != 0) {
        // The new owner goes on with the time that was left when the last TIMER was shown.
        state_.TimerEnabled = -1;
        state_.TimerInterval = parseInt32(state_.info(QStringLiteral("TIMERINTERVAL")).trimmed()).value_or(0);
        state_.TimerStart = timer::GetUnixTime(clock()) - (qint64(state_.TimerInterval) - state_.LastTimerValue);
    }
    const qint32* start = state_.GameStates.find(state_.info(QStringLiteral("STARTINGSTATE")).toUpper());
    state_.GameState = start ? *start : 0;
    state_.DealerStateValue = state_.GameState;
}

// Locks and colours -----------------------------------------------------------------------------

void DealerEngine::onLock(const Message& m) { lockWindows(m, true); }

void DealerEngine::onUnlock(const Message& m) { lockWindows(m, false); }

void DealerEngine::lockWindows(const Message& m, bool lock)
{
    const qint16 own = ownSeat();
    if (own < 0 || !isPresent(own) || (m.sp != -1 && m.sp != own))
        return;
    const QString window = m.f.value(QStringLiteral("T"));
    if (windows_ == &nullWindows_)
        log((lock ? QStringLiteral("Dealer LOCK ") : QStringLiteral("Dealer UNLOCK ")) + window);
    if (lock)
        windows_->lock(window);
    else
        windows_->unlock(window);
}

std::optional<qint32> DealerEngine::hexColor(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 16);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    return static_cast<qint32>(v);
}

void DealerEngine::onSetDealerColor(const Message& m)
{
    if (state_.Unofficial)
        return;
    const auto color = hexColor(m.f.value(QStringLiteral("COLOR")));
    if (!color)
        return;
    state_.panel.color = *color;
    observer_->panelChanged();
}

void DealerEngine::onSetPlayerColor(const Message& m)
{
    const auto color = hexColor(m.f.value(QStringLiteral("COLOR")));
    if (!color)
        return;
    for (int i = 0; i < state_.seatCount(); ++i) {
        if (m.sp != -1 && m.sp != i)
            continue;
        if (PanelDeck* pile = state_.panel.deck(i)) {
            pile->labelColor = *color;
            observer_->pileChanged(i);
        }
    }
}

} // namespace tavik::dealer
