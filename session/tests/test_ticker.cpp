// The table timer's duties on the test clock: kicking long-disconnected players, the
// authentication timeout, the refresh file, the keep-alive, extra instances and the turn untap.
#include "session/net/SessionTicker.h"
#include "session/testing/ExecuteStandIn.h"
#include "session/tests/TableHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavik;
using namespace tavik::session;
using net::SessionTicker;

namespace {

class Ticker : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.seats(3);
        session::testing::ExecuteStandIn::bind(t.core(), [this](const QString& m, proto::Origin) {
            executed.append(m);
            if (m.startsWith(QStringLiteral("=UNLOADPLAYER;I="))) {
                // The running tick is already counted here, so an unload during the 11960th tick
                // is noted as 11960.
                unloadedAt.append(ticker.ticks());
                // The prefix tested above is 16 characters long, so what follows is the seat
                // number.
                t.table.UnloadPlayer(m.mid(16).toInt());
            }
            return false;
        });
    }
    void ticks(qint64 n, qint64 msEach = 0)
    {
        for (qint64 i = 0; i < n; ++i) {
            // With the default of 0 the clock stands still, which suits the duties that only count
            // ticks.
            if (msEach)
                t.clock.advance(msEach);
            ticker.tick();
        }
    }

    session::testing::TableHarness t;
    net::TimerSuspend suspend;
    // Declared after the harness and the suspend object, because it is built from both of them.
    SessionTicker ticker{t.core(), t.links, t.clock, &suspend};
    QStringList executed;
    QList<qint64> unloadedAt;
};

TEST_F(Ticker, AStillDisconnectedSeatIsUnloadedAfterFourUnitsOnly)
{
    t.links.isServing = true;
    t.table.Player(1)->tcpClient = model::kConnectionLost;
    t.table.Player(2)->tcpClient = 2; // live connection
    // Four units of 2990 ticks make 11960, so this stops one tick short of the unload.
    ticks(11959);
    EXPECT_TRUE(unloadedAt.isEmpty());
    ticks(1);
    EXPECT_EQ(unloadedAt, QList<qint64>{11960});
    EXPECT_EQ(executed, QStringList{QStringLiteral("=UNLOADPLAYER;I=1")});
    ticks(20000);
    EXPECT_EQ(unloadedAt.size(), 1); // seats 0 (own) and 2 (live) never count
}

TEST_F(Ticker, AReconnectionRestartsTheCount)
{
    t.links.isServing = true;
    model::PlayerSeat* p = t.table.Player(1);
    p->tcpClient = model::kConnectionLost;
    ticks(5000);
    p->tcpClient = 3;
    ticks(1);
    // A single tick with a live connection clears the count. The 5000 ticks from before are lost,
    // and the next loss needs the full 11960 again.
    EXPECT_EQ(p->KickCounter, 0);
    p->tcpClient = model::kConnectionLost;
    ticks(11959);
    EXPECT_TRUE(unloadedAt.isEmpty());
    ticks(1);
    EXPECT_EQ(unloadedAt.size(), 1);
}

TEST_F(Ticker, NoUnloadWithNeverForbiddenOrWithoutHosting)
{
    struct Case {
        const char* name;
        int kick;
        bool forbidden;
        bool serving;
    } cases[] = {{"never", 0, false, true}, {"forbidden", 4, true, true}, {"client", 4, false, false}};
    for (const Case& c : cases) {
        session::testing::TableHarness h;
        h.seats(2);
        QStringList done;
        session::testing::ExecuteStandIn::bind(h.core(), [&](const QString& m, proto::Origin) {
            done.append(m);
            return false;
        });
        SessionTicker k{h.core(), h.links, h.clock, nullptr};
        k.settings.kickInactiveInX = c.kick;
        k.hooks.autoKickForbidden = [&] { return c.forbidden; };
        h.links.isServing = c.serving;
        h.table.Player(1)->tcpClient = model::kConnectionLost;
        for (int i = 0; i < 30000; ++i)
            k.tick();
        EXPECT_TRUE(done.isEmpty()) << c.name;
        // On a host the count runs on even when the setting or the hook prevents the kick, so all
        // 30000 ticks are in it. A client does not count at all.
        EXPECT_EQ(h.table.Player(1)->KickCounter, c.serving ? 30000 : 0) << c.name;
    }
}

TEST_F(Ticker, APeerWithoutAnswerIsDroppedThreeToFourSecondsAfterItCame)
{
    t.links.isServing = true;
    // Accepted half a second into a Unix second; the host's deadline is three seconds on.
    t.clock.advance(500);
    const qint64 acceptedMs = t.clock.now().toMSecsSinceEpoch();
    // The deadline is in whole seconds. Accepted at second 0.5, the peer has deadline 3, and it is
    // dropped only once that second is over, at about 4.0, some 3.5 seconds after it came.
    t.links.addConnection(1, false, t.clock.now().toSecsSinceEpoch() + 3);
    t.links.addConnection(2, true, 0); // answered the challenge, holds no seat: never dropped
    qint64 droppedAfter = -1;
    // Ends at the first drop, or after 9.9 seconds of clock time, so a missing drop fails the
    // check below and cannot hang the test.
    for (int i = 0; i < 100 && droppedAfter < 0; ++i) {
        t.clock.advance(99);
        ticker.tick();
        if (!t.links.dropped.isEmpty())
            droppedAfter = t.clock.now().toMSecsSinceEpoch() - acceptedMs;
    }
    ASSERT_EQ(t.links.dropped.size(), 1);
    EXPECT_EQ(t.links.dropped[0], qMakePair(1, QStringLiteral("Authentication Timeout")));
    EXPECT_GE(droppedAfter, 3000);
    EXPECT_LE(droppedAfter, 4000);
    // Shows that the peer is not dropped a second time and that the one that answered stays.
    ticks(100, 99);
    EXPECT_EQ(t.links.dropped.size(), 1);
}

TEST_F(Ticker, RefreshFileEveryIntervalWhileSwitchedOn)
{
    struct Case {
        bool make;
        int interval;
        QList<qint64> expected;
    } cases[] = {{true, 2, {5980, 11960}}, {true, 1, {2990, 5980, 8970, 11960}}, {true, 0, {}}, {false, 2, {}}};
    for (const Case& c : cases) {
        session::testing::TableHarness h;
        SessionTicker k{h.core(), h.links, h.clock, nullptr};
        k.settings.makeServerInfoFile = c.make;
        k.settings.serverInfoInterval = c.interval;
        QList<qint64> written;
        k.hooks.writeRefreshFile = [&] { written.append(k.ticks()); };
        for (int i = 0; i < 12000; ++i)
            k.tick();
        // An interval of 2 means every 5980 ticks, so 12000 ticks give writes at 5980 and 11960.
        // An interval of 0 writes nothing.
        EXPECT_EQ(written, c.expected) << c.make << " " << c.interval;
        if (!c.make) {
            EXPECT_EQ(k.refreshCounter(), 0);
        }
    }
}

TEST_F(Ticker, OneLoneKeepAliveEveryUnitFromAClientNoneFromAHost)
{
    t.links.isClient = true;
    ticks(2989);
    EXPECT_TRUE(t.links.toServer.isEmpty());
    ticks(1);
    // The keep-alive is an empty message, so the expected list has one empty entry and is not an
    // empty list.
    EXPECT_EQ(t.links.toServer, QStringList{QString()});
    ticks(2990);
    EXPECT_EQ(t.links.toServer.size(), 2);

    session::testing::TableHarness host;
    host.links.isServing = true;
    host.links.addConnection(1);
    SessionTicker k{host.core(), host.links, host.clock, nullptr};
    // More than two units, in which a client would have sent two messages.
    for (int i = 0; i < 6000; ++i)
        k.tick();
    EXPECT_TRUE(host.links.toServer.isEmpty());
    EXPECT_TRUE(host.links.sent.isEmpty());
}

TEST_F(Ticker, ExtraInstancesStartOneAfterTheOtherFiveSecondsApart)
{
    ticker.instancesToStart = 2; // -INSTANCES 3
    QList<qint64> startedAt;
    ticker.hooks.startInstance = [&] {
        startedAt.append(t.clock.tick());
        return true;
    };
    // Long enough for several more starts, so a size of two shows that the ticker stops when the
    // number to start reaches zero.
    ticks(400, 99); // about 40 s
    ASSERT_EQ(startedAt.size(), 2);
    EXPECT_GE(startedAt[0], 5000);
    // The clock moves in steps of 99 ms, so a start can come a little after the five seconds; two
    // steps are allowed.
    EXPECT_LE(startedAt[0], 5000 + 2 * 99);
    EXPECT_GE(startedAt[1] - startedAt[0], 5000);
    EXPECT_LE(startedAt[1] - startedAt[0], 5000 + 2 * 99);
    EXPECT_EQ(ticker.instancesToStart, 0);
}

TEST_F(Ticker, TheTurnUntapRunsOncePerChangeAboveTurnOneOnTheActiveMachineOnly)
{
    ticker.settings.autoUntap = true;
    t.table.LocalSeat = 0;
    t.table.ActivePlayer = 0;
    t.table.TurnNumber = 1;
    ticks(3);
    EXPECT_TRUE(executed.isEmpty());
    t.table.TurnNumber = 2;
    // Three ticks in the same turn give one message, because the untap follows the change of turn
    // and not the tick.
    ticks(3);
    EXPECT_EQ(executed, QStringList{QStringLiteral("=UNTAPALL;SOURCE=0")});
    t.table.ActivePlayer = 1;
    // The turn changes while another player is active, so this machine stays quiet.
    t.table.TurnNumber = 3;
    ticks(3);
    EXPECT_EQ(executed.size(), 1);
    t.table.ActivePlayer = 0;
    ticker.settings.autoUntap = false;
    t.table.TurnNumber = 4;
    ticks(1);
    EXPECT_EQ(executed.size(), 1);
}

TEST_F(Ticker, AFailingDutyLeavesTheLaterOnesRunningAndASuspendedTickDoesNothing)
{
    QStringList failures;
    ticker.hooks.failed = [&](const QString& duty, const QString&) { failures.append(duty); };
    ticker.hooks.servingStarted = [] { throw std::runtime_error("lookup failed"); };
    int pictures = 0;
    ticker.hooks.downloadMissingPictures = [&] { ++pictures; };
    ticker.servingStarted = true;
    ticker.tick();
    // The error thrown by the hook is caught and reported under the name of its duty.
    EXPECT_EQ(failures, QStringList{QStringLiteral("serving started")});
    // The flag is cleared even though the duty failed, so it is not tried again on each later
    // tick.
    EXPECT_FALSE(ticker.servingStarted);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(t.dealer.calls.size(), 1); // the dealer's tick

    suspend.count = 1;
    ticker.tick();
    // A suspended tick is not counted either, so the duties that count ticks stand still as well.
    EXPECT_EQ(ticker.ticks(), 1);
    EXPECT_EQ(pictures, 1);
    suspend.count = 0;
    ticker.tick();
    EXPECT_EQ(ticker.ticks(), 2);
}

TEST_F(Ticker, TheDeferredDeckLoadWaitsSixteenTicksAndSkipsATakenBackSeat)
{
    int loads = 0;
    ticker.hooks.deferredDeckLoad = [&] { ++loads; };
    ticker.offlineDeckLoaded = true;
    ticker.connectSucceeded = true;
    ticks(15);
    EXPECT_EQ(loads, 0);
    // The sixteenth tick loads the deck, then clears the flag and sets the delay back to 0, ready
    // for another connect.
    ticks(1);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(ticker.connectSucceeded);
    EXPECT_EQ(ticker.loadDelay(), 0);

    ticker.connectSucceeded = true;
    t.table.ClientReconnected = true;
    // The same wait passes, but a client that took its old seat back gets no load, so the count
    // stays at one.
    ticks(16);
    EXPECT_EQ(loads, 1);
}

} // namespace
