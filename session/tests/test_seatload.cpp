// Seat loading and unloading, disconnected seats and the shared play area.
#include "session/apply/SeatLoading.h"
#include "session/tests/TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;

namespace {

// Drives the seat functions of apply straight on a table harness. A test builds SeatLoad records
// with this helper and passes them, with the core and one SeatSpace, to the calls that load,
// unload or disconnect a seat. It then reads the table, the ids of the texts shown and the shared
// size. The SeatSpace carries that size from call to call, so the order of calls within a test
// matters.
apply::SeatLoad seatLoad(qint64 seat, const QString& name, qint16 connection, qint32 w = 17280, qint32 h = 12960)
{
    apply::SeatLoad l;
    l.seat = seat;
    l.name = name;
    l.id = name + QStringLiteral("-id");
    l.color = 255;
    l.connection = connection;
    l.width = w;
    l.height = h;
    l.picw = 3000;
    return l;
}

class SeatLoad : public ::testing::Test {
protected:
    void SetUp() override { t.table.SetMaxPlayerIndex(9); }
    session::testing::TableHarness t;
    apply::SeatSpace space;
};

TEST_F(SeatLoad, PlacesEverySeatByItsIndex)
{
    // w equals the helper's picw. Seat 8 starts at 8640 - 1500 = 7140 and seat 9 at 8640 - 4500 =
    // 4140, so seat 9 ends exactly where seat 8 begins.
    const qint32 W = 17280, H = 12960, w = 3000, h = space.seatHeight;
    const qint32 middle = H / 2 - h / 2;
    const struct {
        qint32 left, top;
    } expected[] = {{0, 0},           {0, H - h},          {W - w, 0},         {W - w, H - h},
                    {0, middle},      {W - w, middle},     {W / 2 - w, 0},     {W / 2 - w, H - h},
                    {W / 2 - w / 2, middle}, {W / 2 - 3 * w / 2, middle}};
    for (qint16 s = 0; s <= 9; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(apply::LoadPlayer(t.core(), space, seatLoad(s, QStringLiteral("P%1").arg(s), 0)));
        EXPECT_EQ(t.table.Player(s)->Left, expected[s].left);
        EXPECT_EQ(t.table.Player(s)->Top, expected[s].top);
    }
    // Seat 9: left of the middle line by one and a half seat widths.
    EXPECT_EQ(t.table.Player(9)->Left + 1.5 * w, W / 2);
    // One past the highest index and a negative index are both refused through the return value.
    EXPECT_FALSE(apply::LoadPlayer(t.core(), space, seatLoad(10, QStringLiteral("X"), 0)));
    EXPECT_FALSE(apply::LoadPlayer(t.core(), space, seatLoad(-1, QStringLiteral("X"), 0)));
}

TEST_F(SeatLoad, LoadingAnOccupiedSeatRenewsOnlyNameColourAndMaleAndClearsItsCards)
{
    ASSERT_TRUE(apply::LoadPlayer(t.core(), space, seatLoad(1, QStringLiteral("Ann"), 3)));
    t.fill(1, view::ZoneKind::Hand, {5, 6});
    // The fields read back below get new values here, so one that still holds the first load's
    // value was kept, not rewritten.
    apply::SeatLoad again = seatLoad(1, QStringLiteral("Bea"), 7, 100, 100);
    again.id = QStringLiteral("other");
    again.color = 7;
    again.male = false;
    ASSERT_TRUE(apply::LoadPlayer(t.core(), space, again));
    const model::PlayerSeat* p = t.table.Player(1);
    EXPECT_EQ(p->Name, QStringLiteral("Bea"));
    EXPECT_EQ(p->Color, 7);
    EXPECT_FALSE(p->Male);
    EXPECT_EQ(p->ID, QStringLiteral("Ann-id"));
    EXPECT_EQ(p->tcpClient, 3);
    EXPECT_EQ(p->Width, 17280);
    EXPECT_EQ(p->Hand->GetCount(), 0);
    EXPECT_EQ(t.view.textIds(), (QList<int>{9014, 9014}));
}

TEST_F(SeatLoad, DisconnectedSeatsNoLongerLimitTheSharedArea)
{
    apply::LoadPlayer(t.core(), space, seatLoad(0, QStringLiteral("Hal"), 0));
    apply::LoadPlayer(t.core(), space, seatLoad(1, QStringLiteral("Ann"), 1, 15000, 11000));
    apply::LoadSpectator(t.core(), space, seatLoad(0, QStringLiteral("Sam"), 2, 16000, 9000), QString());
    // Width and height are minimised separately, and spectators count: 15000 comes from Ann and
    // 9000 from Sam, so the shared area need not match any single machine.
    apply::UpdatePlayAreaSize(t.core(), space);
    EXPECT_EQ(space.sharedWidth, 15000);
    EXPECT_EQ(space.sharedHeight, 9000);
    // The seat stays on the table, only marked as lost. The shared size is worked out again within
    // the call: without Ann's 15000 the next smallest width is Sam's 16000.
    apply::MarkDisconnected(t.core(), space, 1);
    EXPECT_EQ(t.table.Player(1)->tcpClient, model::kConnectionLost);
    EXPECT_EQ(space.sharedWidth, 16000);
    EXPECT_EQ(t.view.textIds().last(), 9043);
    apply::UnloadSpectator(t.core(), space, 0);
    EXPECT_EQ(space.sharedWidth, 17280);
    EXPECT_EQ(space.sharedHeight, 12960);
}

TEST_F(SeatLoad, UnloadingResetsTheLocalSeatsAndRenegotiates)
{
    int renegotiations = 0;
    // The hook is in place before the loads, yet the count is 2 after two unloads: loading does
    // not call it.
    space.renegotiate = [&] { ++renegotiations; };
    space.ownVersion = QStringLiteral("1.3.533");
    apply::LoadPlayer(t.core(), space, seatLoad(2, QStringLiteral("Ann"), 0));
    apply::LoadSpectator(t.core(), space, seatLoad(1, QStringLiteral("Sam"), 0), QString());
    // The helper sets no version; a spectator loaded on connection 0 gets the space's own one.
    EXPECT_EQ(t.table.Spectator(1)->CVersion, QStringLiteral("1.3.533"));
    t.table.LocalSeat = 2;
    t.table.LocalSpectatorSeat = 1;
    t.fill(2, view::ZoneKind::Library, {1, 2});
    apply::UnloadPlayer(t.core(), space, 2);
    apply::UnloadSpectator(t.core(), space, 1);
    EXPECT_EQ(t.table.Player(2), nullptr);
    EXPECT_EQ(t.table.Spectator(1), nullptr);
    EXPECT_EQ(t.table.LocalSeat, model::kNoLocalSeat);
    EXPECT_EQ(t.table.LocalSpectatorSeat, model::kNoLocalSpectatorSeat);
    EXPECT_EQ(renegotiations, 2);
    // An empty seat: only the local seat and the negotiation.
    t.table.LocalSeat = 4;
    apply::UnloadPlayer(t.core(), space, 4);
    EXPECT_EQ(t.table.LocalSeat, model::kNoLocalSeat);
    EXPECT_EQ(renegotiations, 3);
    const QList<int> ids = t.view.textIds();
    EXPECT_TRUE(ids.contains(9015));
    EXPECT_TRUE(ids.contains(9016));
}

} // namespace
