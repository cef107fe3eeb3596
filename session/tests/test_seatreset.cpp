// Seat clear and seat reset.

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

class SeatResetTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override { h.seats(2); }
    std::shared_ptr<model::Card> c(qint32 n) { return h.table.GetCardByNumber(n); }
};

TEST_F(SeatResetTest, ResetReturnsEverythingButTheSideboardOntoTheLibrary)
{
    h.fill(0, ZoneKind::Library, {1});
    h.fill(0, ZoneKind::Hand, {2, 3});
    h.fill(0, ZoneKind::Graveyard, {4, 5});
    h.fill(0, ZoneKind::Removed, {6});
    h.fill(0, ZoneKind::TempStack, {7, 8});
    h.fill(0, ZoneKind::Sideboard, {9});
    // Owned by seat 0 but controlled by seat 1: the reset goes by owner, so the card comes home
    // and its controller becomes 0 again.
    h.card(10, 1010, 0);
    h.core().PlayPush(c(10), 4000, 4000, 1);
    c(10)->Controller = 1;
    h.card(11, 1011, 1); // seat 1's card controlled by seat 0 stays in play
    h.core().PlayPush(c(11), 6000, 4000, 0, qint16(0));
    // A token goes to no library; the reset takes it out of the game's card list.
    auto token = h.card(12, 9001, 0);
    token->IsToken = true;
    h.core().PlayPush(token, 8000, 4000, 0);
    h.table.Player(0)->Life = u"7"_qs;

    h.run(QStringLiteral("=PLAYRESET;I=0"));
    // Each card goes in front of the list, so read it from the back: 1 was there, then come 10
    // from play, 2 and 3 from the hand, 4 and 5, 6, and last 7 and 8.
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{8, 7, 6, 5, 4, 3, 2, 10, 1}));
    EXPECT_EQ(h.numbers(0, ZoneKind::Sideboard), (QList<qint32>{9}));
    for (ZoneKind k : {ZoneKind::Hand, ZoneKind::Graveyard, ZoneKind::Removed, ZoneKind::TempStack})
        EXPECT_TRUE(h.numbers(0, k).isEmpty());
    EXPECT_FALSE(c(10)->InPlay);
    EXPECT_EQ(c(10)->Controller, 0);
    EXPECT_EQ(c(10)->State, 0);
    EXPECT_TRUE(c(11)->InPlay);
    EXPECT_FALSE(h.table.Cards.Contains(12));
    EXPECT_EQ(h.table.Player(0)->Life, u"20"_qs);
    EXPECT_EQ(h.view.sounds.first(), view::Sound::Reset);
    EXPECT_TRUE(h.core().handList(0).isEmpty());
    // Only the reset itself was sent on; no life message.
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

TEST_F(SeatResetTest, ResetWithEmptyZonesReturnsOnlyTheCardsInPlay)
{
    h.fill(0, ZoneKind::Library, {1});
    h.card(2, 1002, 0);
    h.core().PlayPush(c(2), 4000, 4000, 0);
    h.run(QStringLiteral("=PLAYRESET;I=0"));
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{2, 1}));
}

TEST_F(SeatResetTest, TheDealersCardsGoBackByADealerMessageAndRepeatsAreHarmless)
{
    // This value comes back as T=2 in the expected message, and the card's number as S=20.
    h.dealer.gameInfo.insert(u"DEALERRETURNDECK"_qs, u"2"_qs);
    h.card(20, 1020, -1);
    h.core().PlayPush(c(20), 4000, 4000, 0);
    h.fill(0, ZoneKind::Library, {1});
    h.run(QStringLiteral("=PLAYRESET;I=-1"));
    // The reset command reaches the dealer as well, so there can be more than one call; the
    // request for the cards comes first.
    ASSERT_GE(h.dealer.calls.size(), 1);
    EXPECT_EQ(h.dealer.calls[0].raw, u"=DEALER;SP=0;DC=M;F=PLAY;T=2;P=-1;S=20"_qs);
    EXPECT_EQ(h.dealer.calls[0].origin, proto::Origin(-1));
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{1}));
    // The card is still in play here (the dealer moves it); a second reset asks again, and a
    // card that left play in between is not asked for.
    h.core().PlayPop(20);
    // Without this the calls of the first reset would be counted again below.
    h.dealer.calls.clear();
    h.run(QStringLiteral("=PLAYRESET;I=-1"));
    EXPECT_EQ(h.dealer.calls.size(), 1); // the reset itself only
}

TEST_F(SeatResetTest, ClearRemovesTheSeatsCardsFromTheGame)
{
    h.fill(0, ZoneKind::Library, {1, 2});
    h.fill(0, ZoneKind::Hand, {3});
    h.fill(1, ZoneKind::Library, {4});
    h.card(5, 1005, 0);
    h.core().PlayPush(c(5), 4000, 4000, 0);
    // The clear must put the seat's controller back to its own index, 0.
    h.table.Player(0)->Controller = 1;
    h.run(QStringLiteral("=PLAYCLEAR;I=0"));
    for (qint32 n : {1, 2, 3, 5})
        EXPECT_FALSE(h.table.Cards.Contains(n));
    EXPECT_TRUE(h.table.Cards.Contains(4));
    EXPECT_TRUE(h.numbers(0, ZoneKind::Library).isEmpty());
    EXPECT_TRUE(h.numbers(0, ZoneKind::Hand).isEmpty());
    EXPECT_EQ(h.table.Player(0)->Controller, 0);
}

TEST_F(SeatResetTest, ClearOfTheDealerTouchesNoPlayerSeat)
{
    h.fill(0, ZoneKind::Library, {1});
    h.card(20, 1020, -1);
    h.core().PlayPush(c(20), 4000, 4000, 0);
    // This card is never put in play or in a zone, so the clear has to find it by owner.
    h.card(21, 1021, -1);
    h.run(QStringLiteral("=PLAYCLEAR;I=-1"));
    EXPECT_FALSE(h.table.Cards.Contains(20));
    EXPECT_FALSE(h.table.Cards.Contains(21));
    EXPECT_EQ(h.numbers(0, ZoneKind::Library), (QList<qint32>{1}));
}

} // namespace
