// Cards in play: placing at a centre, clamping, taking out, and moves that drag linked cards.

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::DesignMetrics;

namespace {

class PlayTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        h.seats(2);
        // Cards 1 to 4 belong to seat 0, the local user's, and card 5 to seat 1.
        for (qint32 n : {1, 2, 3, 4})
            h.card(n, 1000 + n, 0);
        h.card(5, 1005, 1);
    }
    std::shared_ptr<model::Card> c(qint32 n) { return h.table.GetCardByNumber(n); }
    // X and Y give the card's centre, unlike the =O messages below, which give its left and top.
    void play(qint32 n, qint32 x, qint32 y) { h.run(QStringLiteral("=PLAY;I=%1;X=%2;Y=%3;S=0").arg(n).arg(x).arg(y)); }
};

TEST_F(PlayTest, CentreAndTopLeftAreExactInverses)
{
    // Odd and even centres are tried on both axes, since halving the card size could lose a unit
    // for one of them.
    for (qint32 x : {3000, 3001, 8000}) {
        play(1, x, x + 1);
        EXPECT_EQ(h.core().centreX(c(1)->Left), x);
        EXPECT_EQ(h.core().centreY(c(1)->Top), x + 1);
        // Needed because a card already in play ignores a second PLAY.
        h.core().PlayPop(1);
    }
}

TEST_F(PlayTest, ACardNearAnEdgeStaysInsideThePlayArea)
{
    play(1, 10, 10);
    EXPECT_EQ(c(1)->Left, 0);
    EXPECT_EQ(c(1)->Top, 0);
    // A centre on the far corner would leave part of the card outside, so it is pulled back until
    // its right and bottom edges meet the area's.
    play(2, DesignMetrics::kPlayAreaWidth, DesignMetrics::kPlayAreaHeight);
    EXPECT_EQ(c(2)->Left, DesignMetrics::kPlayAreaWidth - DesignMetrics::kCardWidth);
    EXPECT_EQ(c(2)->Top, DesignMetrics::kPlayAreaHeight - DesignMetrics::kCardHeight);
}

TEST_F(PlayTest, PlacingNeedsNoCardRecordAndNamesTheOwnerAsController)
{
    // Put straight into the table's list, so nothing has set up a record for it.
    auto unknown = std::make_shared<model::Card>(77777, 9, qint16(1));
    h.table.Cards.Add(unknown);
    h.run(QStringLiteral("=PLAY;I=9;X=4000;Y=4000;S=16"));
    EXPECT_TRUE(unknown->InPlay);
    EXPECT_EQ(unknown->State, 16);
    EXPECT_EQ(unknown->Controller, 1);
    EXPECT_EQ(h.table.LastPlayedCard, 0); // seat 1 is not the local user's
    play(1, 4000, 4000);
    EXPECT_EQ(h.table.LastPlayedCard, 1);
    // A card already in play stays where it is.
    play(1, 9000, 9000);
    EXPECT_EQ(h.core().centreX(c(1)->Left), 4000);
    EXPECT_EQ(h.view.textIds(), (QList<int>{8046}));
}

TEST_F(PlayTest, TakingOutResetsTheTableFieldsAndUnlinks)
{
    play(1, 4000, 4000);
    play(2, 6000, 4000);
    c(1)->Tapped = true;
    c(1)->Counter = u"3"_qs;
    // Linked both ways, so taking out card 1 has to clear its own link and also the one that card
    // 2 holds to it.
    c(1)->LinkTo = 2;
    c(2)->LinkTo = 1;
    c(1)->Controller = 1;
    c(1)->State = 5;
    const auto card = h.core().PlayPop(1);
    ASSERT_EQ(card, c(1));
    EXPECT_FALSE(card->InPlay);
    EXPECT_FALSE(card->Tapped);
    EXPECT_TRUE(card->Counter.isEmpty());
    EXPECT_EQ(card->LinkTo, 0);
    EXPECT_EQ(card->Controller, 0);
    EXPECT_EQ(card->State, 0);
    // The state is kept here before the card's own field goes back to 0.
    EXPECT_EQ(h.table.LastCardState, 5);
    EXPECT_EQ(h.table.LastPlayedCard, 0);
    EXPECT_EQ(c(2)->LinkTo, 0);
    EXPECT_EQ(h.core().PlayPop(1), nullptr); // out of play already
    EXPECT_EQ(h.core().PlayPop(0), nullptr);
}

TEST_F(PlayTest, LinkedCardsFollowWithTheSameDisplacement)
{
    h.host({1});
    play(1, 4000, 4000);
    play(2, 6000, 4000);
    play(3, 8000, 6000);
    c(2)->LinkTo = 1;
    c(3)->LinkTo = 1;
    c(1)->LinkTo = 2; // linked back to the mover: not moved back
    const qint32 l2 = c(2)->Left, t2 = c(2)->Top, l3 = c(3)->Left, t3 = c(3)->Top;
    h.run(QStringLiteral("=O;P=0;S=1;L=1;X=%1;Y=%2").arg(c(1)->Left + 100).arg(c(1)->Top + 50));
    EXPECT_EQ(c(2)->Left, l2 + 100);
    EXPECT_EQ(c(2)->Top, t2 + 50);
    EXPECT_EQ(c(3)->Left, l3 + 100);
    EXPECT_EQ(c(3)->Top, t3 + 50);
    // Followers are reported before the card that pulls them, and card 1 appears once despite its
    // link to card 2.
    EXPECT_EQ(h.view.moved, (QList<qint32>{2, 3, 1}));
    // Each follower went out as its own message.
    QStringList sent;
    for (const auto& s : h.links.sent)
        sent.append(s.second);
    EXPECT_EQ(sent.filter(u"=O;P=0;S=2;L=1;"_qs).size(), 1);
    EXPECT_EQ(sent.filter(u"=O;P=0;S=3;L=1;"_qs).size(), 1);
}

TEST_F(PlayTest, ALinkCycleMovesEachCardOnce)
{
    play(1, 4000, 4000);
    play(2, 6000, 4000);
    play(3, 8000, 4000);
    c(2)->LinkTo = 1;
    c(3)->LinkTo = 2;
    c(1)->LinkTo = 3;
    h.run(QStringLiteral("=O;P=0;S=1;L=0;X=%1;Y=%2").arg(c(1)->Left + 10).arg(c(1)->Top));
    // Card 1 pulls 2, card 2 pulls 3, and card 3 would pull 1, which is already part of this move,
    // so the walk ends. The report runs from the far end back. Without that stop a ring of links
    // would be followed for ever.
    EXPECT_EQ(h.view.moved, (QList<qint32>{3, 2, 1}));
    EXPECT_EQ(h.core().centreX(c(1)->Left), 4010);
    EXPECT_EQ(h.core().centreX(c(2)->Left), 6010);
    EXPECT_EQ(h.core().centreX(c(3)->Left), 8010);
}

TEST_F(PlayTest, MovesClampATappedCardByItsTurnedSize)
{
    play(1, 4000, 4000);
    c(1)->Tapped = true;
    h.run(QStringLiteral("=O;P=0;S=1;L=1;X=%1;Y=0").arg(DesignMetrics::kPlayAreaWidth));
    // A tapped card lies on its side and is kCardHeight wide, so that is what comes off the area
    // width.
    EXPECT_EQ(c(1)->Left, DesignMetrics::kPlayAreaWidth - DesignMetrics::kCardHeight);
}

} // namespace
