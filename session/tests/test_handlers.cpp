// Appliers of cards, zones, seats, the dealer panel and the sealed play: their model changes,
// text ids, arguments, sounds and routing.

#include "TableHarness.h"
#include "session/apply/SeatLoading.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

class HandlerTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        h.seats(3);
        h.table.Player(1)->Male = false;
    }
    // Needs at least one line in the view, as last() on an empty list is undefined. Tests that may
    // have none check textIds() first.
    const view::TableLogLine& last() { return h.view.lines.last(); }
};

// T is a sum of bits, and each bit adds its own piece of text. For example 52 is 4 + 16 + 32,
// giving 9133, then 9135, then 9137 9136, while 20 is 4 + 16 and joins its two pieces with "and".
// A value of 0 reads the same as 4. The texts appear as their id numbers here, not as words.
TEST_F(HandlerTest, ShuffleKindsText)
{
    struct Case {
        int kinds;
        QString text;
    } cases[] = {
        {0, u"9133"_qs},
        {3, u"9136"_qs},
        {4, u"9133"_qs},
        {12, u"9133, 91379134"_qs},
        {16, u"9135"_qs},
        {20, u"9133, and 9135"_qs},
        {52, u"9133, 9135, 9137 9136"_qs},
        {32, u", 9137 9136"_qs},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the check for exactly one line does not count the earlier
        // ones.
        h.view.clear();
        h.run(QStringLiteral("=LIBRARYSHUFFLED;I=1;T=%1;CONTENTS=").arg(c.kinds), 2);
        ASSERT_EQ(h.view.textIds(), (QList<int>{9019})) << c.kinds;
        EXPECT_EQ(last().args, (QStringList{u"Player 2"_qs, c.text, u"LIBRARY"_qs})) << c.kinds;
        EXPECT_TRUE(last().playSound);
    }
    // T = -1: the shuffle sound only.
    h.view.clear();
    h.run(u"=DECKSHUFFLED;D=GRAVE;I=1;T=-1;CONTENTS="_qs);
    EXPECT_TRUE(h.view.lines.isEmpty());
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::Shuffle}));
}

// The messages carry the same cards in another order, so the result shows that the order is taken
// from CONTENTS and not kept from the zone.
TEST_F(HandlerTest, ShufflesReplaceTheZoneContents)
{
    h.fill(1, ZoneKind::Graveyard, {11, 12, 13});
    h.fill(1, ZoneKind::Hand, {14, 15});
    h.run(u"=DECKSHUFFLED;D=GRAVE;I=1;T=4;CONTENTS=13,11,12"_qs);
    EXPECT_EQ(h.numbers(1, ZoneKind::Graveyard), (QList<qint32>{13, 11, 12}));
    h.run(u"=DECKSHUFFLED;D=HAND;I=1;T=4;CONTENTS=15,14"_qs);
    EXPECT_EQ(h.numbers(1, ZoneKind::Hand), (QList<qint32>{15, 14}));
}

// The line depends on whom C names. For a reveal, the seat itself gives 9028 without a target, -1
// gives 9027 with "all players", and another seat gives 9026 with its name. Control has its own
// ids, 9030 for another seat and 9031 for everyone. For the seat itself SETHANDCONTROL uses 9131,
// but SETCONTROL uses 9028. The zone is named by a text id, except for D=GRAVE in SETDECKVISIBLE,
// where the word is passed through.
TEST_F(HandlerTest, RevealAndControlLines)
{
    struct Case {
        QString message;
        int id;
        QStringList args;
    } cases[] = {
        {u"=SETHANDVISIBLE;I=0;C=0"_qs, 9028, {u"Player 1"_qs, u"5020"_qs}},
        {u"=SETHANDVISIBLE;I=1;C=-1"_qs, 9027, {u"Player 2"_qs, u"5020"_qs, u"all players"_qs}},
        {u"=SETLIBRARYVISIBLE;I=0;C=2"_qs, 9026, {u"Player 1"_qs, u"5022"_qs, u"Player 3"_qs}},
        {u"=SETTEMPSTACKVISIBLE;I=0;C=1"_qs, 9026, {u"Player 1"_qs, u"5021"_qs, u"Player 2"_qs}},
        {u"=SETDECKVISIBLE;D=GRAVE;I=0;C=1"_qs, 9026, {u"Player 1"_qs, u"GRAVE"_qs, u"Player 2"_qs}},
        {u"=SETHANDCONTROL;I=1;C=1"_qs, 9131, {u"Player 2"_qs, u"5020"_qs}},
        {u"=SETHANDCONTROL;I=0;C=2"_qs, 9030, {u"Player 1"_qs, u"5020"_qs, u"Player 3"_qs}},
        {u"=SETCONTROL;D=SB;I=0;C=0"_qs, 9028, {u"Player 1"_qs, u"1139"_qs}},
        {u"=SETCONTROL;D=LIBRARY;I=1;C=-1"_qs, 9031, {u"Player 2"_qs, u"1117"_qs, u"all players"_qs}},
    };
    for (const Case& c : cases) {
        h.view.clear();
        h.run(c.message);
        ASSERT_EQ(h.view.textIds(), (QList<int>{c.id})) << c.message.toStdString();
        EXPECT_EQ(last().args, c.args) << c.message.toStdString();
        EXPECT_TRUE(last().playSound);
    }
    // Nobody as target: the change is made, no line.
    h.view.clear();
    h.run(u"=SETLIBRARYVISIBLE;I=0;C=-2"_qs);
    EXPECT_EQ(h.table.Player(0)->Library->RevealTo, -2);
    EXPECT_TRUE(h.view.lines.isEmpty());
}

TEST_F(HandlerTest, RevealChangesRevealToAndControlSurvivesTheRebuild)
{
    auto* p = h.table.Player(0);
    // Giving control also reveals the hand to the same seat, so both fields become 2.
    h.run(u"=SETHANDCONTROL;I=0;C=2"_qs);
    EXPECT_EQ(p->Hand->RevealTo, 2);
    EXPECT_EQ(p->Hand->ControlTo, 2);
    h.run(u"=SETHANDVISIBLE;I=0;C=1"_qs);
    EXPECT_EQ(p->Hand->RevealTo, 1);
    EXPECT_EQ(p->Hand->ControlTo, 0); // the rebuild gives it back
    EXPECT_EQ(p->Hand->Visible, 0);   // only VISIBLE changes the faces
    h.run(u"=SETDECKVISIBLE;D=GRAVE;I=0;C=2"_qs);
    EXPECT_EQ(p->Graveyard->RevealTo, 2);
    h.run(u"=VISIBLE;P=0;T=LIBRARY;F=-1"_qs);
    EXPECT_EQ(p->Library->Visible, -1);
}

// A number in T is a dealer deck, counted from 0. With three decks, 2 is the last valid one, and 3
// and -4 are dropped without reaching the dealer.
TEST_F(HandlerTest, VisibleOfADealerDeckGoesToTheDealerWithinItsDecks)
{
    h.dealer.deckCount = 3;
    h.run(u"=VISIBLE;P=0;T=2;F=-1"_qs);
    h.run(u"=VISIBLE;P=0;T=3;F=-1"_qs);
    h.run(u"=VISIBLE;P=0;T=-4;F=-1"_qs);
    EXPECT_EQ(h.dealer.hooks, (QStringList{u"visible 2 -1"_qs}));
    // The library keeps its starting value, so a number in T is not taken for a seat zone either.
    EXPECT_EQ(h.table.Player(0)->Library->Visible, -2);
}

TEST_F(HandlerTest, SeatNamesColoursAndSaving)
{
    h.run(u"=SETPLAYERNAME;I=1;TEXT=Ann"_qs);
    h.run(u"=SETPLAYERNAME;I=1;TEXT=Ann"_qs);
    h.run(u"=SETPLAYERNAME;I=0;TEXT=Me"_qs);
    // Three messages give two lines, because setting the name a seat already has is silent. The
    // arguments are the old and the new name.
    EXPECT_EQ(h.view.textIds(), (QList<int>{9020, 9020}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"Ann"_qs}));
    EXPECT_TRUE(h.view.lines[0].playSound);
    // Seat 0 is the local seat, and the user's own rename makes no sound.
    EXPECT_FALSE(h.view.lines[1].playSound);

    h.view.clear();
    h.run(u"=SETPLAYERCOLOR;I=1;VALUE=255"_qs);
    h.run(u"=SETPLAYERCOLOR;I=4;VALUE=255"_qs); // no seat: the borders are still redrawn
    EXPECT_EQ(h.table.Player(1)->Color, 255);
    EXPECT_EQ(h.view.markAlls, 2);
    // The redraw of the borders happened twice, but only the seat that exists has its bar updated.
    EXPECT_EQ(h.view.bars, (QList<qint16>{1}));

    h.run(u"=SETDECKNAME;I=1;NAME=Elves"_qs);
    EXPECT_EQ(h.table.Player(1)->Deckname, u"Elves"_qs);
    h.run(u"=ALLOWSAVING;I=1;C=1"_qs);
    h.run(u"=ALLOWSAVING;I=0;C=0"_qs);
    // The deck name is stored without a line, so only the two saving messages show up: 9033 for
    // C=1 and 9032 for C=0.
    EXPECT_EQ(h.view.textIds(), (QList<int>{9033, 9032}));
    EXPECT_TRUE(h.table.Player(1)->AllowSaving);
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_FALSE(h.view.lines[1].playSound);

    h.table.LoadSpectator(2)->Name = u"Watcher"_qs;
    // Makes the renamed spectator the local one, which is why its line is silent.
    h.table.LocalSpectatorSeat = 2;
    h.view.clear();
    h.run(u"=SETSPECTATORNAME;I=2;TEXT=Eye"_qs);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9020}));
    EXPECT_FALSE(last().playSound);
}

// The difference is the new value minus the old one, always with its sign: 20 to 17 gives (-3),
// and 17 to 19 gives (+2). The repeated 17 changes nothing and writes no line, so four messages
// leave three lines.
TEST_F(HandlerTest, LifeDifferenceKeepsItsSign)
{
    h.run(u"=SETLIFE;I=1;VALUE=17"_qs);
    h.run(u"=SETLIFE;I=1;VALUE=17"_qs);
    h.run(u"=SETLIFE;I=1;VALUE=19"_qs);
    h.table.Player(0)->Life = u"lots"_qs;
    h.run(u"=SETLIFE;I=0;VALUE=5"_qs);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9022, 9022, 9022}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"17"_qs, u" (-3)"_qs}));
    EXPECT_EQ(h.view.lines[1].args.value(2), u" (+2)"_qs);
    EXPECT_EQ(h.view.lines[2].args.value(2), u" (+5)"_qs); // a text that is no number counts as 0
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_FALSE(h.view.lines[2].playSound);
    EXPECT_EQ(h.table.Player(1)->Life, u"19"_qs);
}

TEST_F(HandlerTest, TargetSlapAndSeatArea)
{
    h.run(u"=TARGETPLAYER;I=2"_qs);
    EXPECT_TRUE(h.table.Player(2)->Targeted);
    // The same message switches the mark off again; there is no separate one for removing it.
    h.run(u"=TARGETPLAYER;I=2"_qs);
    EXPECT_FALSE(h.table.Player(2)->Targeted);
    h.run(u"=SLAPPLAYER;I=2"_qs, 2);
    // A slap writes three lines. The middle one has id 0 because it carries its text directly
    // instead of looking one up.
    EXPECT_EQ(h.view.textIds(), (QList<int>{9107, 0, 9021}));
    EXPECT_EQ(h.view.lines[1].text, u"\u00A7"_qs);
    EXPECT_FALSE(h.view.lines[2].playSound);
    // The list is compared as a whole, so the two target messages must not have played a sound.
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::Active}));
}

TEST_F(HandlerTest, MovePlayerKeepsTheSeatAreaInsideThePlayArea)
{
    // The seat record holds the machine's whole play area; the clamp must use the seat area's
    // own size (as loaded with the default seat space: 7710 by 3300).
    const apply::SeatSpace area;
    // The left edge may run from 0 to W minus the seat area's width, and the top from 0 to H minus
    // its height. If the clamp used the record's Width and Height, both limits would be 0 and even
    // the first case would be pushed into the corner.
    constexpr qint32 W = view::DesignMetrics::kPlayAreaWidth;
    constexpr qint32 H = view::DesignMetrics::kPlayAreaHeight;
    struct Case {
        qint32 x, y, left, top;
    };
    const Case cases[] = {
        {1000, 4000, 1000, 4000},                                    // inside: kept as sent
        {0, H - area.seatHeight, 0, H - area.seatHeight},            // touching the bottom edge
        {16000, -50, W - area.seatWidth, 0},                         // beyond the right and the top
        {-20, 12000, 0, H - area.seatHeight},                        // beyond the left and the bottom
    };
    auto* p = h.table.Player(1);
    // The two sizes are set to different values on purpose, so that a clamp by the wrong pair
    // fails.
    p->Width = W;
    p->Height = H;
    p->AreaWidth = area.seatWidth;
    p->AreaHeight = area.seatHeight;
    for (const Case& c : cases) {
        h.run(u"=MOVEPLAYER;P=1;SOURCE=1;X=%1;Y=%2"_qs.arg(c.x).arg(c.y));
        EXPECT_EQ(p->Left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(p->Top, c.top) << c.x << "," << c.y;
    }
    EXPECT_EQ(p->Width, W); // the record's play-area size is left alone
    EXPECT_EQ(p->Height, H);
}

// Giving control changes the controller alone and leaves the owner at seat 1. Giving the card away
// changes both, and the card stays in play.
TEST_F(HandlerTest, CardHandOversChangeControllerOrOwnerWithTheirLines)
{
    auto c = h.card(9, 1009, 1, u"Ember Kite"_qs);
    c->InPlay = true;
    h.run(u"=GIVECARDCONTROLTO;F=1;P=2;S=9"_qs, 2);
    EXPECT_EQ(c->Controller, 2);
    EXPECT_EQ(c->GetPlayerIndex(), 1);
    h.run(u"=GIVECARDTO;F=1;P=0;S=9"_qs);
    EXPECT_EQ(c->Controller, 0);
    EXPECT_EQ(c->GetPlayerIndex(), 0);
    EXPECT_TRUE(c->InPlay);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9046, 9158}));
    // The card title is wrapped in tab characters with a leading # and a closing full stop, and
    // the test compares that form exactly.
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"\t#Ember Kite\t."_qs, u"Player 3"_qs}));
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_FALSE(h.view.lines[1].playSound);
    // Each of the two messages redraws the borders once.
    EXPECT_EQ(h.view.markAlls, 2);
}

// The seat's controller is stored as sent, including -1 for everyone. The line shares id 9158 with
// the giving away of a card, and its second argument tells what was handed over.
TEST_F(HandlerTest, PlayerAllowControlSetsTheController)
{
    h.run(u"=PLAYERALLOWCONTROL;I=1;C=2;B=1"_qs, 2);
    EXPECT_EQ(h.table.Player(1)->Controller, 2);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9158}));
    EXPECT_EQ(last().args, (QStringList{u"Player 2"_qs, u"9157 1042"_qs, u"Player 3"_qs}));
    EXPECT_TRUE(last().playSound);
    // Everyone: the line names them by text 1084.
    h.run(u"=PLAYERALLOWCONTROL;I=1;C=-1;B=1"_qs, 2);
    EXPECT_EQ(h.table.Player(1)->Controller, -1);
    // The view still holds the line of the first message, so only the last one is looked at.
    EXPECT_EQ(last().textId, 9158);
    EXPECT_EQ(last().args, (QStringList{u"Player 2"_qs, u"9157 1042"_qs, u"1084"_qs}));
}

TEST_F(HandlerTest, DealerPanelMovesThroughTheDealer)
{
    h.run(u"=MOVEDEALER;X=300;Y=400"_qs);
    EXPECT_EQ(h.dealer.hooks, (QStringList{u"move 300 400"_qs}));
}

// The host's own seat is 0, and connections 1 and 2 sit at the seats of the same number.
class SealedTest : public HandlerTest {
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        h.host({1, 2});
        h.table.Player(1)->tcpClient = 1;
        h.table.Player(2)->tcpClient = 2;
    }
};

TEST_F(SealedTest, RequestIsAskedAndSentToTheSeatedConnectionsOnly)
{
    const QString request = u"=REQUESTSEALED;I=1;STARTER=A;BOOSTER=B"_qs;
    // The dealer accepts inside the question itself, so the answer is produced while the request
    // is still being handled.
    h.dealer.acceptSealed = true;
    EXPECT_FALSE(h.run(request, 1));
    EXPECT_EQ(h.view.textIds().value(0), 9047);
    EXPECT_EQ(h.dealer.hooks.value(0), u"ask 1 A B"_qs);
    // The request goes to every seated connection but the host's own, then the answer follows.
    ASSERT_GE(h.links.sent.size(), 2);
    // Connection 1 gets back the request it sent. Ordinary forwarding leaves the sender out, so
    // this message needs its own routing.
    EXPECT_EQ(h.links.sent[0], (QPair<int, QString>{1, request}));
    EXPECT_EQ(h.links.sent[1], (QPair<int, QString>{2, request}));
    EXPECT_EQ(h.links.sentTo(u"=ACCEPTSEALED;I=1;S=0"_qs), (QList<int>{1, 2}));
    // Not shown to the dealer as a table message.
    for (const auto& call : h.dealer.calls)
        EXPECT_NE(call.command, u"REQUESTSEALED"_qs);
}

TEST_F(SealedTest, AcceptDenyAndStart)
{
    // The host's user becomes the requester at seat 1. With connection 0 on seats 0 and 1,
    // connection 2 is the only remote one that still has a seat.
    h.table.LocalSeat = 1;
    h.table.Player(0)->tcpClient = 0;
    h.table.Player(1)->tcpClient = 0;
    h.run(u"=ACCEPTSEALED;I=1;S=2"_qs, 2);
    EXPECT_EQ(h.dealer.hooks, (QStringList{u"accepted 2"_qs}));
    h.run(u"=DENYSEALED;I=1;S=2"_qs, 2);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9048, 9049, 9050}));
    EXPECT_EQ(h.view.lines[2].args, (QStringList{u"Player 2"_qs}));

    // The requester's own start goes to the seated connections and ends there.
    h.links.clearRecords();
    h.dealer.hooks.clear();
    const QString start = u"=STARTSEALED;I=1;STARTER=A;BOOSTER=B"_qs;
    // Run without a sender, so it counts as the user's own start. Connection 1 is open but has no
    // seat, and therefore gets nothing.
    h.run(start);
    EXPECT_EQ(h.links.sentTo(start), (QList<int>{2}));
    EXPECT_EQ(h.dealer.hooks, (QStringList{u"start A B"_qs}));
    // Another player starts and passes it on; a spectator only passes it on.
    h.table.LocalSeat = 0;
    h.links.clearRecords();
    h.run(u"=STARTSEALED;I=2;STARTER=A;BOOSTER=B"_qs, 2);
    // A start that is passed on goes to the other connections by the ordinary rule. Connection 1
    // gets it although it has no seat.
    EXPECT_EQ(h.links.sentTo(u"=STARTSEALED;I=2;STARTER=A;BOOSTER=B"_qs), (QList<int>{1}));
    EXPECT_EQ(h.dealer.hooks.size(), 2);
    // A local seat of -1 makes this machine a spectator. The hook count stays at 2, so the dealer
    // is not started again.
    h.table.LocalSeat = -1;
    h.run(u"=STARTSEALED;I=2;STARTER=A;BOOSTER=B"_qs, 2);
    EXPECT_EQ(h.dealer.hooks.size(), 2);
}

} // namespace
