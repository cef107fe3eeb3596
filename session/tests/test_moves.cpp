// The move command M: takes, puts, tokens, the void, the log lines and who writes them.

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

// The numbered lines of the table log (count lines come as text).
QList<int> numbered(const TableHarness& t)
{
    // Lines that come as text have the id 0, so dropping the zeros leaves the numbered ones in
    // their order.
    QList<int> ids = t.view.textIds();
    ids.removeAll(0);
    return ids;
}

// Starts every test with two seats and cards 1, 2 and 3 in seat 0's library, then runs M messages
// as text. The tests look at where the cards end up, at the recorded log lines and at the events
// of the view. A run() without a second argument is a local action; -1 makes it a received one.
class MoveTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        h.seats(2);
        // The first number is the top card, so a draw takes card 1.
        h.fill(0, ZoneKind::Library, {1, 2, 3});
    }
    // value() returns an empty line for an index out of range, so a missing log line fails the
    // comparison instead of ending the run.
    QStringList lineArgs(int i) const { return h.view.lines.value(i).args; }
};

TEST_F(MoveTest, DrawsTheTopCardWithAnUnnamedLine)
{
    // Neither a card number nor a position is given, so the top card is taken.
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0"));
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{2, 3}));
    EXPECT_EQ(h.numbers(0, ZoneKind::Hand), (QList<qint32>{1}));
    ASSERT_EQ(h.view.textIds().first(), 9038);
    EXPECT_EQ(lineArgs(0), (QStringList{u"Player 1"_qs, u"a card"_qs, u"LIBRARY"_qs, u"HAND"_qs}));
    EXPECT_FALSE(h.view.lines[0].playSound); // a local action

    // The last card of the library is "the bottom card"; a received move plays the sound.
    h.view.clear();
    // Cards 2 and 3 are left, so I=2 picks card 3, which is the last one.
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=2"), -1);
    EXPECT_EQ(lineArgs(0).value(1), u"the bottom card"_qs);
    EXPECT_TRUE(h.view.lines[0].playSound);
}

TEST_F(MoveTest, SeveralCardsGiveOneSummaryAndDrawingFlags)
{
    // These go beneath the three cards already there. With eight in the library, a move of seven
    // leaves one behind.
    h.fill(0, ZoneKind::Library, {4, 5, 6, 7, 8});
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=7"));
    EXPECT_EQ(numbered(h), (QList<int>{9035}));
    EXPECT_EQ(lineArgs(0), (QStringList{u"Player 1"_qs, u"7"_qs, u"LIBRARY"_qs, u"HAND"_qs}));
    QList<bool> drawing;
    for (const auto& e : h.view.zoneEvents)
        if (e.zone == ZoneKind::Hand && e.change == view::ZoneChange::Push)
            drawing.append(e.drawingCards);
    // The flag is up for every push but the last, so whoever listens can tell when the draw is
    // complete.
    EXPECT_EQ(drawing, (QList<bool>{true, true, true, true, true, true, false}));
    EXPECT_FALSE(h.core().drawingCards);
    // Each card lands on top of the one before, which reverses the order.
    EXPECT_EQ(h.numbers(0, ZoneKind::Hand), (QList<qint32>{7, 6, 5, 4, 3, 2, 1}));
    // Another seat's hand never sets the flag.
    h.fill(1, ZoneKind::Library, {20, 21});
    h.view.clear();
    h.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2"), -1);
    for (const auto& e : h.view.zoneEvents)
        EXPECT_FALSE(e.drawingCards);
}

TEST_F(MoveTest, CardsEnterPlayByTheGamesInitialState)
{
    struct Case {
        qint16 initial;
        int b;
        qint16 state;
        int line;
    };
    // B=1 does not simply mean state 16: a game whose cards start in state 17 gets 0 instead. The
    // line follows from the final state: 0 gives 9038, anything else 9037.
    for (const Case c : {Case{0, 0, 0, 9038}, Case{0, 1, 16, 9037}, Case{1, 0, 1, 9037}, Case{1, 1, 16, 9037},
                         Case{17, 1, 0, 9038}}) {
        // Labels a failure with both inputs in one number: initial state 17 with B=1 shows as 171.
        SCOPED_TRACE(c.initial * 10 + c.b);
        TableHarness t;
        t.seats(1);
        t.fill(0, ZoneKind::Hand, {5});
        t.dealer.initialCardState = c.initial;
        t.run(QStringLiteral("=M;SP=0;F=HAND;T=PLAY;P=0;S=0;I=1;X=3000;Y=3000;B=%1").arg(c.b));
        const auto card = t.table.GetCardByNumber(5);
        EXPECT_TRUE(card->InPlay);
        EXPECT_EQ(card->State, c.state);
        EXPECT_EQ(t.view.textIds().first(), c.line);
        if (c.line == 9037) {
            EXPECT_EQ(t.view.lines[0].args, (QStringList{u"Player 1"_qs, u"HAND"_qs}));
        }
    }
}

TEST_F(MoveTest, TokensLeaveTheGameWithTheirOwnLine)
{
    auto token = h.card(40, 9001, 0);
    token->IsToken = true;
    auto other = h.card(41, 9001, 0);
    other->IsToken = true;
    h.core().PlayPush(token, 3000, 3000, 0);
    // Although the graveyard is the target, the token goes into no zone and leaves the table's
    // card list.
    h.run(QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=40"));
    EXPECT_EQ(numbered(h), (QList<int>{9132}));
    EXPECT_EQ(lineArgs(0), (QStringList{u"Player 1"_qs, u"PLAY"_qs, u"Void"_qs}));
    EXPECT_FALSE(h.table.Cards.Contains(40));
    EXPECT_TRUE(h.numbers(0, ZoneKind::Graveyard).isEmpty());

    // Each token of a many-card move writes its line too.
    h.view.clear();
    h.core().zone(0, ZoneKind::Hand)->AddCard(other);
    // The hand now holds a token and an ordinary card, so one move of two has to treat them
    // differently: card 42 arrives and the token disappears.
    h.fill(0, ZoneKind::Hand, {42});
    h.run(QStringLiteral("=M;SP=0;F=HAND;T=GRAVEYARD;P=0;S=0;C=2"));
    EXPECT_EQ(numbered(h), (QList<int>{9035, 9132}));
    EXPECT_EQ(h.numbers(0, ZoneKind::Graveyard), (QList<qint32>{42}));
    // The sound is played once for the move, not once per card.
    EXPECT_EQ(h.view.sounds, (QList<view::Sound>{view::Sound::HandToGrave}));
}

TEST_F(MoveTest, VoidRemovesTheCardFromTheGame)
{
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=VOID;P=0;S=0"));
    EXPECT_FALSE(h.table.Cards.Contains(1));
    EXPECT_EQ(numbered(h), (QList<int>{9038}));
}

TEST_F(MoveTest, FaceDownCardsAreNamedOnlyAsTheSettingsSay)
{
    struct Case {
        bool feature15;
        bool showNames;
        bool named;
    };
    // The name is withheld only when feature 15 is on and the setting is off; with the feature
    // off, the setting does not matter.
    for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(c.feature15 * 10 + c.showNames);
        TableHarness t;
        t.seats(1);
        t.card(9, 1009, 0, u"Hidden Oak"_qs);
        t.flags.set(15, c.feature15);
        t.core().settings.ShowFDCardNames = c.showNames;
        t.core().PlayPush(t.table.GetCardByNumber(9), 3000, 3000, 16);
        t.run(QStringLiteral("=M;SP=0;F=PLAY;T=LIBRARY;P=0;S=9"));
        // With feature 15 the line is sent out as a text, otherwise it is written straight to the
        // view. The two forms mark the card name differently, hence the two expected spellings.
        const QStringList args = c.feature15 ? t.sentTexts.value(0).args : t.view.lines.value(0).args;
        EXPECT_EQ(args.value(1), c.named ? (c.feature15 ? u"<T>#Hidden Oak<T>."_qs : u"\t#Hidden Oak\t."_qs) : u"a card"_qs);
        EXPECT_EQ(t.numbers(0, ZoneKind::Library), (QList<qint32>{9}));
        EXPECT_EQ(t.table.LastCardState, 0);
    }
}

TEST_F(MoveTest, NumberedLinesAreWrittenByTheTargetSeatsMachineOnly)
{
    h.flags.set(15, true);
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0"));
    ASSERT_EQ(h.sentTexts.size(), 1);
    EXPECT_EQ(h.sentTexts[0].id, 9038);
    EXPECT_EQ(h.sentTexts[0].target, 0);
    h.fill(1, ZoneKind::Library, {30});
    // The target is seat 1 and the move was received, so this machine neither sends a line nor
    // writes one; the count stays at the one sent before.
    h.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=GRAVEYARD;P=1;S=1"), -1);
    EXPECT_EQ(h.sentTexts.size(), 1);
    EXPECT_TRUE(numbered(h).isEmpty());
}

TEST_F(MoveTest, ActorAndOwnerPrefixes)
{
    // No SP: P acts, no prefixes.
    h.run(QStringLiteral("=M;F=LIBRARY;T=GRAVEYARD;P=0;S=0"));
    EXPECT_EQ(lineArgs(0), (QStringList{u"Player 1"_qs, u"\t#Card 1001\t."_qs, u"LIBRARY"_qs, u"GRAVEYARD"_qs}));
    // Seat 2 moves seat 1's card into seat 1's graveyard, at the bottom.
    h.view.clear();
    // SP names who acts and P whose cards they are. As they differ, both zones get the owner's
    // name, and B=1 adds the text 9146 in front of the target zone. Names count from 1, so SP=1 is
    // Player 2.
    h.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=GRAVEYARD;P=0;S=0;B=1"), -1);
    EXPECT_EQ(lineArgs(0).value(0), u"Player 2"_qs);
    EXPECT_EQ(lineArgs(0).value(2), u"Player 1's LIBRARY"_qs);
    EXPECT_EQ(lineArgs(0).value(3), u"9146 Player 1's GRAVEYARD"_qs);
}

TEST_F(MoveTest, CountZeroWritesTheSummaryAndMovesNothing)
{
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=0"));
    EXPECT_EQ(h.view.textIds().first(), 9035);
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{1, 2, 3}));
}

TEST_F(MoveTest, AMissingSourceCardDoesNothingForThatPass)
{
    // Position 9 lies beyond the three cards, so nothing is taken and no other card is moved in
    // its place.
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=9"));
    h.run(QStringLiteral("=M;SP=0;F=PLAY;T=HAND;P=0;S=2")); // card 2 is not in play
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{1, 2, 3}));
    EXPECT_TRUE(h.numbers(0, ZoneKind::Hand).isEmpty());
}

} // namespace
