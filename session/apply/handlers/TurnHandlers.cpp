#include "session/apply/CardStates.h"
#include "session/apply/PhaseCombat.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"

#include "foundation/features/FeatureFlags.h"

#include <vector>

namespace tavik::session::apply {

using namespace util;

namespace {

constexpr int kFeatureEndOfTurnReset = 7;
constexpr int kFeatureDoesNotUntap = 8;
constexpr int kFeatureKeepFlipped = 10;
// The field that marks the SETACTIVEPLAYER of a saved game's replay.
const QString kLoadMark = QStringLiteral("LOAD");

// The separator line around a turn's first lines.
QString separator()
{
    return QStringLiteral("*") + QString(40, QLatin1Char('-'));
}

// The state bits a card keeps when its action states are cleared; none when nothing changes.
std::optional<qint16> clearedState(qint16 state, qint16 kept)
{
    if ((state & ~kept) == 0)
        return std::nullopt;
    return static_cast<qint16>(state & kept);
}

// The cards of the table, taken before changing them.
std::vector<std::shared_ptr<model::Card>> allCards(const model::TableState& t)
{
    std::vector<std::shared_ptr<model::Card>> out;
    out.reserve(t.Cards.Count());
    for (const auto& [number, card] : t.Cards.All())
        out.push_back(card);
    return out;
}

void passTurn(ApplyCall& call, qint16 seat)
{
    TableCore& core = call.core;
    model::TableState& t = core.table;
    const bool sound = call.received();
    if (t.EndOfTurnFlags & model::kEotEndOfTurn) {
        // The end of the turn is announced first; the next pass gives the turn away.
        SelectPhase(core, kEndPhase, true);
        core.log(foundation::TextId(9023), {}, false, call.origin);
        t.EndOfTurnFlags = 0;
        return;
    }
    const bool anotherTurn = t.EndOfTurnFlags & model::kEotAnotherTurn;
    t.ActivePlayer = seat;
    if (t.TurnNumber < 32767)
        ++t.TurnNumber;
    core.logText(separator(), sound, call.origin);
    core.log(foundation::TextId(9024), {t.Player(seat)->Name, QString::number(t.TurnNumber)}, false, call.origin);
    if (core.settings.ShowPlayerDeckCount) {
        for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
            if (t.Player(s))
                core.ShowDeckCount(s, {QStringLiteral("LIBRARY"), QStringLiteral("GRAVEYARD"), QStringLiteral("HAND")});
        }
    }
    core.logText(separator(), sound, call.origin);
    if (core.execute)
        core.execute(QStringLiteral("=UNSTATEALL;i=0"), std::nullopt);
    SelectPhase(core, 0, true);
    core.observer.activeSeat(seat);
    core.observer.sound(view::Sound::Active);
    if (anotherTurn && core.features.FeatureEnabled(kFeatureEndOfTurnReset))
        t.EndOfTurnFlags = 0;
    if (core.handlers.AutoSaveGame)
        core.handlers.AutoSaveGame();
}

} // namespace

ApplyResult applyPhase(ApplyCall& call)
{
    SelectPhase(call.core, static_cast<qint16>(std::clamp<qint32>(call.f.I, -1, kPhaseCount)), false);
    return {};
}

ApplyResult applyCombat(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint32 index = call.f.I;
    if (core.table.CombatIndex == 0 && index == 1)
        core.observer.sound(view::Sound::Combat);
    else if (core.table.CombatIndex == 1 && index == 2)
        core.observer.sound(view::Sound::Defence);
    SelectCombat(core, static_cast<qint16>(std::clamp<qint32>(index, -1, kCombatCount)), false);
    return {};
}

ApplyResult applySetActivePlayer(ApplyCall& call)
{
    TableCore& core = call.core;
    model::TableState& t = core.table;
    const qint16 seat = static_cast<qint16>(call.f.I);
    // A saved game replayed on the host goes on to the clients marked, so that they restore the
    // seat as well instead of passing the turn (and sending UNSTATEALL and PHASE back). Only the
    // host's replay sets the mark; one from anyone else goes no further.
    const QString plain = QStringLiteral("=SETACTIVEPLAYER;I=") + QString::number(call.f.I);
    ApplyResult result;
    if (call.f.contains(kLoadMark))
        result.forward = plain;
    if (!t.Player(seat))
        return result;
    const bool loadedFromHost = call.origin == foundation::Origin::FromHost && call.f.value(kLoadMark) == u"1";
    if (t.replaying || loadedFromHost) {
        // Restoring a table: the seat whose turn it is, nothing more.
        t.ActivePlayer = seat;
        core.observer.activeSeat(seat);
        if (t.replaying && call.origin == foundation::Origin::ThisMachine)
            result.forward = plain + QLatin1Char(';') + kLoadMark + QStringLiteral("=1");
        return result;
    }
    if (seat != t.ActivePlayer || t.TurnNumber == 0 || (t.EndOfTurnFlags & model::kEotAnotherTurn)) {
        passTurn(call, seat);
        return result;
    }
    // The same player again in a running turn: the turn number is said once more everywhere.
    if (!t.Connecting)
        core.observer.sound(view::Sound::Slap);
    if (core.execute)
        core.execute(QStringLiteral("=Turn;NB=") + QString::number(t.TurnNumber), std::nullopt);
    return result;
}

ApplyResult applyUntapAll(ApplyCall& call)
{
    TableCore& core = call.core;
    model::TableState& t = core.table;
    const qint64 seat = number(call.f, "SOURCE", -1);
    if (const auto name = playerName(t, seat))
        core.log(foundation::TextId(9018), {*name}, seat != t.LocalSeat, call.origin);
    SelectPhase(core, 0, false);
    SelectCombat(core, 0, false);

    const bool f8 = core.features.FeatureEnabled(kFeatureDoesNotUntap);
    const bool f10 = core.features.FeatureEnabled(kFeatureKeepFlipped);
    qint16 kept = kStateFaceDown;
    if (f10)
        kept = kStateFaceDown | kStateDoesNotUntap | kStateFlipped;
    else if (f8)
        kept = kStateFaceDown | kStateDoesNotUntap;
    const auto cards = allCards(t);
    for (const auto& card : cards) {
        if (card->State == 0 || card->Controller != seat)
            continue;
        if (const auto state = clearedState(card->State, kept))
            SetCardState(core, card->GetCardNumber(), *state, false);
    }
    for (const auto& card : cards) {
        if (card->Controller != seat || !card->Tapped)
            continue;
        if (f8 && (card->State & kStateDoesNotUntap))
            continue;
        card->Tapped = false;
        core.observer.cardRefreshed(card->GetCardNumber());
    }
    return {};
}

ApplyResult applyUnstateAll(ApplyCall& call)
{
    TableCore& core = call.core;
    model::TableState& t = core.table;
    const bool f8 = core.features.FeatureEnabled(kFeatureDoesNotUntap);
    const bool f10 = core.features.FeatureEnabled(kFeatureKeepFlipped);
    for (const auto& card : allCards(t)) {
        if (card->State == 0)
            continue;
        std::optional<qint16> state;
        if (f8) {
            const qint16 unchanged = f10 ? qint16(kStateFaceDown | kStateDoesNotUntap | kStateFlipped)
                                         : qint16(kStateFaceDown | kStateDoesNotUntap);
            if (card->State & ~unchanged)
                state = static_cast<qint16>(card->State & (kStateFaceDown | kStateDoesNotUntap | kStateFlipped));
        } else {
            state = clearedState(card->State, kStateFaceDown);
        }
        if (state)
            SetCardState(core, card->GetCardNumber(), *state, false);
    }
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        model::PlayerSeat* p = t.Player(s);
        if (p && p->Targeted) {
            p->Targeted = false;
            core.observer.seatBarChanged(s);
        }
    }
    return {};
}

} // namespace tavik::session::apply
