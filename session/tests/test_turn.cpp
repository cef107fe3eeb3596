// Turn passing, its replay form, phase and combat lists, untapping and clearing card states.

#include "TableHarness.h"

#include "session/apply/PhaseCombat.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;

namespace {

// A client: every local action the appliers dispatch is sent to the server, so it can be seen.
class TurnTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        // Two seats, indexes 0 and 1. The expected texts further down name seat 1 as "Player 2".
        h.seats(2);
        h.links.isClient = true;
    }
    void fromServer(const QString& m) { h.run(m, tavik::foundation::Origin::FromHost); }
};

// Runs the same message twice. While replaying it changes ActivePlayer and leaves turn number,
// phase, log and outgoing messages alone; otherwise it performs the whole pass.
TEST_F(TurnTest, ReplayFormOnlySetsTheActiveSeat)
{
    h.table.PhaseIndex = 2;
    h.table.replaying = true;
    fromServer(u"=SETACTIVEPLAYER;I=1"_qs);
    EXPECT_EQ(h.table.ActivePlayer, 1);
    EXPECT_EQ(h.table.TurnNumber, 0);
    EXPECT_EQ(h.table.PhaseIndex, 2);
    EXPECT_TRUE(h.links.toServer.isEmpty());
    EXPECT_TRUE(h.view.lines.isEmpty());

    h.table.replaying = false;
    // Back to seat 0, so that the second message is a real change of seat. Left at 1, it would
    // take the same-player path, which repeats the turn number instead of raising it.
    h.table.ActivePlayer = 0;
    fromServer(u"=SETACTIVEPLAYER;I=1"_qs);
    EXPECT_EQ(h.table.TurnNumber, 1);
    EXPECT_EQ(h.table.ActivePlayer, 1);
    EXPECT_EQ(h.table.PhaseIndex, 0);
    // The order matters in this comparison: card states are cleared first, then the phase goes
    // back to 0.
    EXPECT_EQ(h.links.toServer, (QStringList{u"=UNSTATEALL;i=0"_qs, u"=PHASE;I=0"_qs}));
    const QList<int> ids = h.view.textIds();
    // An ASSERT, because ids[1] is read below and would be out of range on a shorter list.
    ASSERT_GE(ids.size(), 3);
    EXPECT_EQ(h.view.lines.first().text, u"*----------------------------------------"_qs);
    EXPECT_TRUE(h.view.lines.first().playSound);
    EXPECT_EQ(ids[1], 9024);
    EXPECT_EQ(h.view.lines[1].args, (QStringList{u"Player 2"_qs, u"1"_qs}));
    EXPECT_EQ(h.view.activeSeats.last(), 1);
}

// With end-of-turn flag 1 set, the first SETACTIVEPLAYER is used up by the announcement: phase 4,
// text 9023, flag back to 0, seat still 0. The identical second message finds the flag cleared and
// passes the turn, so the number goes from 3 to 4.
TEST_F(TurnTest, EndOfTurnIsAnnouncedBeforeTheTurnPasses)
{
    fromServer(u"=Turn;NB=3"_qs);
    fromServer(u"=EoT;eot=1"_qs);
    fromServer(u"=SETACTIVEPLAYER;I=1"_qs);
    EXPECT_EQ(h.table.ActivePlayer, 0);
    EXPECT_EQ(h.table.PhaseIndex, 4);
    EXPECT_EQ(h.table.EndOfTurnFlags, 0);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9023}));
    EXPECT_EQ(h.links.toServer, (QStringList{u"=PHASE;I=4"_qs}));
    fromServer(u"=SETACTIVEPLAYER;I=1"_qs);
    EXPECT_EQ(h.table.ActivePlayer, 1);
    EXPECT_EQ(h.table.TurnNumber, 4);
}

// Seat 0 is already active, so naming it again keeps turn 4 and sends that number back to the
// server. With end-of-turn flag 2 the same message counts on to 5.
TEST_F(TurnTest, TheSamePlayerAgainRepeatsTheTurnNumberUnlessAnotherTurnWasAsked)
{
    fromServer(u"=Turn;NB=4"_qs);
    fromServer(u"=SETACTIVEPLAYER;I=0"_qs);
    EXPECT_EQ(h.links.toServer, (QStringList{u"=Turn;NB=4"_qs}));
    EXPECT_EQ(h.table.TurnNumber, 4);
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::Slap}));

    fromServer(u"=EoT;eot=2"_qs);
    fromServer(u"=SETACTIVEPLAYER;I=0"_qs);
    EXPECT_EQ(h.table.TurnNumber, 5);
    EXPECT_EQ(h.table.EndOfTurnFlags, 2); // reset only with feature 7
    h.flags.set(7, true);
    // No new EoT message is needed here: the flag is still 2 from the pass before, so the number
    // rises to 6, and feature 7 now clears the flag.
    fromServer(u"=SETACTIVEPLAYER;I=0"_qs);
    EXPECT_EQ(h.table.TurnNumber, 6);
    EXPECT_EQ(h.table.EndOfTurnFlags, 0);
}

TEST_F(TurnTest, AutoSaveHookRunsAfterAPass)
{
    int saves = 0;
    h.core().handlers.AutoSaveGame = [&saves] { ++saves; };
    fromServer(u"=SETACTIVEPLAYER;I=1"_qs);
    EXPECT_EQ(saves, 1);
}

// A phase that came from the server is applied without being sent back. Moving from phase 2 to 3
// also drops the combat step from 2 to 0.
TEST_F(TurnTest, ReceivedPhaseResetsCombatAndSendsNothing)
{
    h.table.PhaseIndex = 2;
    h.table.CombatIndex = 2;
    fromServer(u"=PHASE;I=3"_qs);
    EXPECT_EQ(h.table.PhaseIndex, 3);
    EXPECT_EQ(h.table.CombatIndex, 0);
    EXPECT_TRUE(h.links.toServer.isEmpty());
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::Phase}));
    fromServer(u"=PHASE;I=9"_qs); // not in the list
    EXPECT_EQ(h.table.PhaseIndex, 3);
}

TEST_F(TurnTest, CombatOutsidePhaseTwoFallsBackAndSoundsOnlyOnItsSteps)
{
    fromServer(u"=COMBAT;I=1"_qs);
    EXPECT_EQ(h.table.CombatIndex, 0);
    EXPECT_TRUE(h.links.toServer.isEmpty());

    h.table.PhaseIndex = 2;
    // Forgets what the refused step above may have recorded, so the sound list below covers just
    // the four messages that follow.
    h.view.clear();
    fromServer(u"=COMBAT;I=1"_qs);
    fromServer(u"=COMBAT;I=2"_qs);
    fromServer(u"=COMBAT;I=0"_qs);
    fromServer(u"=COMBAT;I=2"_qs); // 0 to 2: no sound
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::Combat, view::Sound::Defence}));
    EXPECT_EQ(h.table.CombatIndex, 2);
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

// The counterpart of the received messages: here the choice is made locally, so the result goes to
// the server. Even the refused combat step 1 is sent, as the 0 it fell back to.
TEST_F(TurnTest, UserChoicesSendTheirMessages)
{
    apply::SelectCombat(h.core(), 1, true); // not phase 2: snaps back and says so
    EXPECT_EQ(h.links.toServer, (QStringList{u"=COMBAT;I=0"_qs}));
    apply::SelectPhase(h.core(), 2, true);
    apply::SelectCombat(h.core(), 3, true);
    // The list of sent messages is not cleared in between, so it holds all three in order.
    EXPECT_EQ(h.links.toServer, (QStringList{u"=COMBAT;I=0"_qs, u"=PHASE;I=2"_qs, u"=COMBAT;I=3"_qs}));
    EXPECT_EQ(h.table.CombatIndex, 3);
}

class UntapTest : public TurnTest {
protected:
    std::shared_ptr<model::Card> add(qint32 n, qint16 controller, qint16 state, bool tapped)
    {
        auto c = h.card(n, 1000 + n, controller);
        c->InPlay = true;
        c->State = state;
        c->Tapped = tapped;
        return c;
    }
};

// The card starts with bits 64, 16, 128 and 1. Bit 1 goes and bit 16 stays in all four cases. Bit
// 64 survives if either feature is on, bit 128 only with feature 10. Whether the card stays tapped
// depends on feature 8 alone: with features 8 off and 10 on it keeps 64 but still untaps.
TEST_F(UntapTest, DoesNotUntapFollowsFeaturesEightAndTen)
{
    struct Case {
        bool f8, f10;
        qint16 stateAfter;
        bool tappedAfter;
    } cases[] = {
        {true, false, 64 | 16, true},
        {false, false, 16, false},
        {true, true, 64 | 16 | 128, true},
        {false, true, 64 | 16 | 128, false},
    };
    for (const Case& c : cases) {
        h.flags.set(8, c.f8);
        h.flags.set(10, c.f10);
        // Empties the table because both card numbers are used again in the next round.
        h.table.Cards.Clear();
        auto mine = add(1, 0, 64 | 16 | 128 | 1, true);
        // Belongs to seat 1, while the message names seat 0, so neither its state nor its tapping
        // may change.
        auto other = add(2, 1, 1, true);
        // Set anew in each round, since the message itself puts the phase back to 0.
        h.table.PhaseIndex = 3;
        fromServer(u"=UNTAPALL;SOURCE=0"_qs);
        EXPECT_EQ(mine->State, c.stateAfter) << c.f8 << c.f10;
        EXPECT_EQ(mine->Tapped, c.tappedAfter) << c.f8 << c.f10;
        EXPECT_EQ(other->State, 1);
        EXPECT_TRUE(other->Tapped);
        EXPECT_EQ(h.table.PhaseIndex, 0);
    }
    EXPECT_TRUE(h.links.toServer.isEmpty());
    EXPECT_EQ(h.view.textIds().value(0), 9018);
    EXPECT_FALSE(h.view.lines.value(0).playSound);
}

// The message says i=0, yet the card and the target mark of seat 1 are cleared too. With feature 8
// on, bit 64 is spared: 2 | 64 becomes 64.
TEST_F(UntapTest, UnstateAllClearsEverySeatAndTheTargetMarks)
{
    auto a = add(1, 0, 1 | 8, false);
    auto b = add(2, 1, 2 | 64, false);
    h.table.Player(1)->Targeted = true;
    fromServer(u"=UNSTATEALL;i=0"_qs);
    EXPECT_EQ(a->State, 0);
    EXPECT_EQ(b->State, 0);
    EXPECT_FALSE(h.table.Player(1)->Targeted);
    h.flags.set(8, true);
    b->State = 2 | 64;
    fromServer(u"=UNSTATEALL;i=0"_qs);
    EXPECT_EQ(b->State, 64);
    EXPECT_TRUE(h.view.lines.isEmpty());
}

} // namespace
