// Zone piles and the hand list: push positions, hand-list faces, contents messages, count lines
// and the seat-area width commands.

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

// Each test gets its own harness with three seats, and the tests number seats from 0.
class ZoneTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override { h.seats(3); }
    // Reads the hand list on its own, in list order. The hand zone keeps the same cards
    // separately, so tests compare this result with numbers() to see that the two have not drifted
    // apart.
    QList<qint32> handListNumbers(qint16 seat)
    {
        QList<qint32> out;
        for (const auto& item : h.core().handList(seat))
            out.append(item.cardNumber);
        return out;
    }
};

TEST_F(ZoneTest, PushPositionsInTheZoneAndTheHandListAlike)
{
    struct Case {
        const char* name;
        bool bottom;
        qint32 index;
        QList<qint32> order;
    };
    // The index counts the cards that stay above the new one: 3 puts card 9 below 1, 2 and 3. An
    // index past the four cards ends at the bottom like index 4.
    const QList<Case> cases = {
        {"top", false, 0, {9, 1, 2, 3, 4}},
        {"fourth", false, 3, {1, 2, 3, 9, 4}},
        {"at the count", false, 4, {1, 2, 3, 4, 9}},
        {"beyond", false, 40, {1, 2, 3, 4, 9}},
        {"bottom ignores the index", true, 1, {1, 2, 3, 4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case pushes card 9 into a hand of four, so each needs a table of its own. The
        // fixture's table is left alone here.
        TableHarness t;
        t.seats(1);
        // Each push goes on top, so the numbers run backwards to leave 1, 2, 3, 4 from the top
        // down.
        for (qint32 n : {4, 3, 2, 1})
            t.core().HandPush(0, t.card(n, 1000 + n, 0), false, 0);
        // The graveyard is empty, so even index 40 must simply give {9}. The push into the hand
        // does not take the card out of the graveyard, which is why it is still counted there
        // afterwards.
        t.core().DeckPush(0, ZoneKind::Graveyard, t.card(9, 1009, 0), c.bottom, c.index);
        t.core().HandPush(0, t.table.GetCardByNumber(9), c.bottom, c.index);
        EXPECT_EQ(t.numbers(0, ZoneKind::Graveyard), (QList<qint32>{9}));
        EXPECT_EQ(t.numbers(0, ZoneKind::Hand), c.order);
        QList<qint32> list;
        for (const auto& item : t.core().handList(0))
            list.append(item.cardNumber);
        EXPECT_EQ(list, c.order);
    }
}

TEST_F(ZoneTest, HandListFacesFollowTwoRules)
{
    // Seat 1's whole seat is controlled by the local user: a pushed card shows its face...
    h.table.Player(1)->Controller = 0;
    h.fill(1, ZoneKind::Library, {5, 6});
    h.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2"), -1);
    // An assertion that stops the test, because the next line indexes the first item and would
    // read past the end of an empty list.
    ASSERT_EQ(h.core().handList(1).size(), 2);
    EXPECT_TRUE(h.core().handList(1)[0].faceShown);
    // ...but a contents message rebuilds the list with hidden faces unless the hand is revealed.
    h.run(QStringLiteral("=HAND;P=1;CONTENTS=5,6"), -1);
    EXPECT_EQ(handListNumbers(1), (QList<qint32>{5, 6}));
    EXPECT_FALSE(h.core().handList(1)[0].faceShown);
    h.table.Player(1)->Hand->RevealTo = model::kEveryone;
    h.run(QStringLiteral("=HAND;P=1;CONTENTS=6"), -1);
    EXPECT_TRUE(h.core().handList(1)[0].faceShown);
    // A contents message gives the hand's control back to its seat.
    h.table.Player(1)->Hand->ControlTo = 2;
    // Card 5 was left out of the previous message but is still known to the table, so it can come
    // back. 999 belongs to no card of this test and is dropped, while the others keep the order of
    // the message.
    h.run(QStringLiteral("=HAND;P=1;CONTENTS=6,5,999"), -1);
    EXPECT_EQ(h.table.Player(1)->Hand->ControlTo, 1);
    EXPECT_EQ(h.numbers(1, ZoneKind::Hand), (QList<qint32>{6, 5}));
}

TEST_F(ZoneTest, ContentsMessagesReplaceEachZone)
{
    h.fill(0, ZoneKind::Library, {1, 2, 3});
    for (const char* word : {"LIBRARY", "GRAVEYARD", "REMOVED", "TEMPSTACK", "SIDEBOARD"}) {
        SCOPED_TRACE(word);
        h.run(QStringLiteral("=%1;P=0;CONTENTS=3,1").arg(QLatin1String(word)));
        // The result is dereferenced unchecked, so a word added to the list above must be one that
        // kindOfWord knows.
        const auto kind = *apply::TableCore::kindOfWord(QString::fromLatin1(word));
        EXPECT_EQ(h.numbers(0, kind), (QList<qint32>{3, 1}));
        EXPECT_EQ(h.view.zoneEvents.last().change, view::ZoneChange::Rebuild);
    }
    // Aliases are no commands.
    EXPECT_FALSE(h.run(QStringLiteral("=GRAVE;P=0;CONTENTS=2")));
    EXPECT_EQ(h.view.textIds().last(), 8061);
}

TEST_F(ZoneTest, HandPopTakesTheListItemOnlyAfterTheZone)
{
    h.fill(0, ZoneKind::Library, {1, 2});
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=2"));
    // The hand ends with card 2 above card 1, the reverse of the fill order, and the positions
    // popped below count from card 2.
    EXPECT_EQ(handListNumbers(0), (QList<qint32>{2, 1}));
    // Positions start at 1, so 3 is just past a hand of two. The failed pop must leave the list as
    // it was, or list and zone would disagree.
    EXPECT_EQ(h.core().HandPop(0, 3), nullptr);
    EXPECT_EQ(handListNumbers(0), (QList<qint32>{2, 1}));
    EXPECT_EQ(h.core().HandPop(0, 2)->GetCardNumber(), 1);
    EXPECT_EQ(handListNumbers(0), (QList<qint32>{2}));
}

TEST_F(ZoneTest, GraveyardCountLines)
{
    h.core().settings.ShowPlayerGraveCount = true;
    h.fill(0, ZoneKind::Hand, {1, 2, 3, 4, 5, 6, 7});
    // Six of the seven cards go in one message, and the last line carries the count after all six.
    h.run(QStringLiteral("=M;SP=0;F=HAND;T=GRAVEYARD;P=0;S=0;C=6"));
    EXPECT_EQ(h.view.lines.last().text, u"*Player 1 GRAVEYARD 4076: 6"_qs);
    EXPECT_FALSE(h.view.lines.last().playSound);
    h.view.clear();
    // Without C one card moves, taking the count from 6 to 7. Another line follows the count line
    // this time, so the count is looked up second from the end.
    h.run(QStringLiteral("=M;SP=0;F=HAND;T=GRAVEYARD;P=0;S=0"));
    ASSERT_GE(h.view.lines.size(), 2);
    EXPECT_EQ(h.view.lines[h.view.lines.size() - 2].text, u"*Player 1 GRAVEYARD 4076: 7"_qs);
    EXPECT_EQ(h.view.lines.last().textId, 9140);
    // An alias writes no count line.
    h.view.clear();
    h.fill(0, ZoneKind::Library, {8});
    h.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVE;P=0;S=0"));
    EXPECT_EQ(h.view.lines.last().text, u"*Player 1 LIBRARY 4076: 0"_qs);
}

TEST_F(ZoneTest, ZoneCommandForWidthUsesTheFirstSeatsPiles)
{
    // Removed 4350..5475, temporary stack ..6585, sideboard ..7710.
    EXPECT_EQ(h.core().ZoneCommandForWidth(5474), u"HIDEREMOVED"_qs);
    EXPECT_EQ(h.core().ZoneCommandForWidth(5475), u"SHOWREMOVED"_qs);
    EXPECT_EQ(h.core().ZoneCommandForWidth(6585), u"SHOWTEMPSTACK"_qs);
    EXPECT_EQ(h.core().ZoneCommandForWidth(7710), u"SHOWSIDEBOARD"_qs);
}

TEST_F(ZoneTest, SeatAreaWidthCommands)
{
    model::PlayerSeat* p = h.table.Player(1);
    // Chosen so that the seat area overruns the play area: 16000 + 5475 is more than 17280.
    // Showing the removed pile therefore pulls the left edge back to 17280 - 5475 = 11805, while
    // hiding it leaves the edge alone.
    p->Left = 16000;
    h.run(QStringLiteral("=HIDEREMOVED;I=1"));
    EXPECT_EQ(p->AreaWidth, 4350);
    EXPECT_EQ(p->Left, 16000); // no repositioning
    h.run(QStringLiteral("=SHOWREMOVED;I=1"));
    EXPECT_EQ(p->AreaWidth, 5475);
    EXPECT_EQ(p->Left, view::DesignMetrics::kPlayAreaWidth - 5475);
    h.run(QStringLiteral("=SHOWTEMPSTACK;I=1"));
    EXPECT_EQ(p->AreaWidth, 6585);
    h.run(QStringLiteral("=SHOWSIDEBOARD;I=1"));
    EXPECT_EQ(p->AreaWidth, 7710);
    // An empty seat inside the table: nothing happens, the message still goes on.
    EXPECT_FALSE(h.run(QStringLiteral("=SHOWSIDEBOARD;I=4")));
}

} // namespace
