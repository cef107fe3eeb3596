// Switching between a player seat and a spectator seat over loopback: a joined user's switches
// both ways, the host's own switch, a full table's refusal and the giving up of a seat on leaving.
#include "session/tests/ControlMachine.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using tests::waitUntil;

namespace {

using tests::Machine;

// Runs whole machines in one process and moves their users between player and spectator seats. A
// joined user's switch is settled by the host and passed on, so the tests wait for the outcome on
// another machine and then compare the tables. The later tests build their own machines to try a
// banned host version and a refused resolution. Messages arrive asynchronously, so checks on other
// machines follow a waitUntil or settle, and the host has to listen before anyone joins.
class SeatSwitch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        // Port 0 lets the system pick a free port; join asks the host for the real one.
        host.control.settings.localPort = QStringLiteral("0");
        ASSERT_TRUE(host.control.startHosting());
        // The order decides the seats: Hal has 0, so Ann gets 1 and Sam 2.
        join(ann);
        join(sam);
    }
    void TearDown() override { host.control.stopHosting(); }

    void join(Machine& m) { ASSERT_TRUE(m.joinHost(host.control.listeningPort())); }
    // An empty seat is a null pointer; turning it into an empty name lets the waiting conditions
    // poll before the seat exists.
    static QString spectatorName(const Machine& m, qint16 seat)
    {
        const model::SpectatorSeat* s = m.table().Spectator(seat);
        return s ? s->Name : QString();
    }
    static QString playerName(const Machine& m, qint16 seat)
    {
        const model::PlayerSeat* p = m.table().Player(seat);
        return p ? p->Name : QString();
    }

    Machine host{QStringLiteral("Hal")};
    Machine ann{QStringLiteral("Ann")};
    Machine sam{QStringLiteral("Sam")};
};

TEST_F(SeatSwitch, AJoinedPlayerBecomesASpectatorAndAPlayerAgainOnEveryMachine)
{
    ASSERT_EQ(ann.table().LocalSeat, 1);
    ASSERT_EQ(sam.table().LocalSeat, 2);
    // Taken before the switch, since the player seat is gone afterwards. The spectator seat must
    // carry the same number, which shows that the switch keeps the connection instead of joining
    // anew.
    const int annConnection = host.table().Player(1)->tcpClient;
    ann.control.becomeSpectator(1);
    // Both halves are needed: the new seat is loaded before the old one is unloaded, so for a
    // moment Ann holds both.
    ASSERT_TRUE(waitUntil([&] { return spectatorName(sam, 0) == u"Ann" && !sam.table().Player(1); }, 5000));
    // The wait watched Sam's table only; this gives the other machines time to catch up.
    tests::settle(50);
    for (const Machine* m : {&host, &ann, &sam}) {
        EXPECT_EQ(spectatorName(*m, 0), u"Ann") << m->node.net.own.name.toStdString();
        EXPECT_FALSE(m->table().Player(1)) << m->node.net.own.name.toStdString();
    }
    EXPECT_EQ(host.table().Spectator(0)->tcpClient, annConnection);
    EXPECT_EQ(host.table().Spectator(0)->CVersion, ann.node.net.ownVersion);
    EXPECT_EQ(ann.table().LocalSpectatorSeat, 0);
    EXPECT_EQ(ann.table().LocalSeat, -1);
    // The reply keeps the index of the seat granted: 0 here, and player seat 1 after the switch
    // back.
    EXPECT_EQ(ann.node.net.seats().replies.spectatorSeatReply, 0);
    EXPECT_TRUE(host.logged(QStringLiteral("9017 Ann")));
    EXPECT_TRUE(host.logged(QStringLiteral("9015 Ann")));

    ann.control.becomePlayer();
    // With Hal on 0 and Sam on 2, seat 1 is the lowest one free, so Ann gets her old place.
    ASSERT_TRUE(waitUntil([&] { return playerName(sam, 1) == u"Ann" && !sam.table().Spectator(0); }, 5000));
    tests::settle(50);
    for (const Machine* m : {&host, &ann, &sam}) {
        EXPECT_EQ(playerName(*m, 1), u"Ann") << m->node.net.own.name.toStdString();
        EXPECT_FALSE(m->table().Spectator(0)) << m->node.net.own.name.toStdString();
    }
    EXPECT_EQ(host.table().Player(1)->tcpClient, annConnection);
    // The seat made by the switch has no ID; the connection number still ties it to Ann.
    EXPECT_TRUE(host.table().Player(1)->ID.isEmpty());
    EXPECT_EQ(ann.table().LocalSeat, 1);
    // The values for having no seat differ: -2 for spectators, -1 for players.
    EXPECT_EQ(ann.table().LocalSpectatorSeat, -2);
    EXPECT_EQ(ann.node.net.seats().replies.playerSeatReply, 1);
    // The seat's zone command reached every machine after the seat itself.
    EXPECT_FALSE(sam.node.log.join(u'|').contains(QStringLiteral("Malformed")))
        << sam.node.log.join(u'|').toStdString();
    EXPECT_FALSE(ann.node.log.join(u'|').contains(QStringLiteral("Malformed")))
        << ann.node.log.join(u'|').toStdString();
}

TEST_F(SeatSwitch, TheHostsOwnUserSwitchesLocally)
{
    // The argument is the player seat being left, 0 for Hal and 1 for Ann.
    host.control.becomeSpectator(0);
    ASSERT_TRUE(waitUntil([&] { return spectatorName(ann, 0) == u"Hal" && !ann.table().Player(0); }, 5000));
    EXPECT_EQ(host.table().LocalSpectatorSeat, 0);
    EXPECT_EQ(host.table().LocalSeat, -1);
    ASSERT_TRUE(host.table().Spectator(0));
    // The host's own user has no client connection, so the seat holds ThisMachine in both roles.
    EXPECT_EQ(host.table().Spectator(0)->tcpClient, foundation::Origin::ThisMachine);
    EXPECT_FALSE(host.table().Player(0));

    host.control.becomePlayer();
    ASSERT_TRUE(waitUntil([&] { return playerName(sam, 0) == u"Hal" && !sam.table().Spectator(0); }, 5000));
    EXPECT_EQ(host.table().LocalSeat, 0);
    EXPECT_EQ(host.table().LocalSpectatorSeat, -2);
    EXPECT_EQ(host.table().Player(0)->tcpClient, foundation::Origin::ThisMachine);
}

TEST_F(SeatSwitch, AFullTableRefusesTheSwitchWithTheEqualsForm)
{
    model::TableState& t = host.node.table;
    // The bound is an index, not a count, hence <=. Only the host's table is filled, so the
    // refusal has to come from the host.
    for (qint16 i = 0; i <= t.MaxSpectatorIndex(); ++i)
        t.LoadSpectator(i)->Name = QStringLiteral("Watcher");
    QStringList wire;
    // Keeps incoming messages only, and must be set before the switch so that the reply is caught.
    ann.node.net.client().hooks.wire = [&](bool out, const QString& m) {
        if (!out)
            wire << m;
    };
    ann.control.becomeSpectator(1);
    ASSERT_TRUE(waitUntil([&] { return ann.logged(QStringLiteral("Too many spectators")); }, 5000));
    EXPECT_TRUE(wire.contains(QStringLiteral("=GOTSPECTATORINDEX;I=-1;REASON=Too many spectators")))
        << wire.join(u'|').toStdString();
    EXPECT_EQ(ann.table().LocalSpectatorSeat, -2);
}

TEST_F(SeatSwitch, GivingUpTheSeatOnLeavingMovesTheUserToASpectatorSeatFirst)
{
    ann.control.settings.disconnectSetting = 3;
    // Empty until the callback runs, which tells "not finished yet" from a finished leave that
    // failed.
    std::optional<bool> done;
    ann.control.leave([&](bool ok) { done = ok; });
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }, 10000));
    EXPECT_TRUE(*done);
    // This text comes last on the host, so once it is there the earlier ones can be checked
    // without waiting.
    ASSERT_TRUE(waitUntil([&] { return host.logged(QStringLiteral("9016 Ann")); }, 5000))
        << host.node.tableLines().join(u'|').toStdString() << "\n"
        << ann.node.tableLines().join(u'|').toStdString() << "\n"
        << ann.node.log.join(u'|').toStdString();
    // The host loaded the spectator seat, unloaded the player seat, then the closed connection's
    // spectator seat.
    EXPECT_TRUE(host.logged(QStringLiteral("9017 Ann")));
    EXPECT_TRUE(host.logged(QStringLiteral("9015 Ann")));
    // 9043 is the text for a seat marked as disconnected. Its absence shows that the seat was
    // released, not held for a return.
    EXPECT_FALSE(host.logged(QStringLiteral("9043 Ann")));
    EXPECT_FALSE(host.table().Player(1));
    EXPECT_FALSE(sam.table().Player(1));
    EXPECT_FALSE(ann.node.net.client().connected());
}

} // namespace

namespace {

// Holds no machines: each test builds its own, because the version hook, the flag and the width
// must be set before the connection is made.
class BannedServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
};

TEST_F(BannedServer, ASpectatorToldOfABannedHostReportsItAndGivesUpItsSeats)
{
    Machine host(QStringLiteral("Hal"));
    host.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(host.control.startHosting());
    host.node.flags.set(2, true); // seat replies carry the host's version
    Machine ann(QStringLiteral("Ann"));
    const QString hostVersion = host.node.net.ownVersion;
    ann.node.net.seats().gate.hooks.isBannedVersion = [&](const QString& v) { return v == hostVersion; };
    std::optional<bool> joined;
    // The 1 asks for a spectator seat; the resolution test passes 0 and gets a player seat.
    ann.control.connectTo(QStringLiteral("127.0.0.1"), host.control.listeningPort(), QString(), 1,
                          [&](bool ok) { joined = ok; });
    ASSERT_TRUE(waitUntil([&] { return joined.has_value(); }, 10000));
    // The join itself counts as a success; the seat is given up afterwards.
    EXPECT_TRUE(*joined);
    // The host hears of it and sees the spectator seat given up.
    ASSERT_TRUE(waitUntil([&] { return host.logged(QStringLiteral("9016 Ann")); }, 5000))
        << host.node.tableLines().join(u'|').toStdString() << "\n"
        << ann.node.tableLines().join(u'|').toStdString() << "\n"
        << ann.node.log.join(u'|').toStdString();
    EXPECT_TRUE(host.node.log.join(u'|').contains(QStringLiteral("reports a banned server: ") + hostVersion
                                                  + QStringLiteral(" is a Banned Server, Check ")))
        << host.node.log.join(u'|').toStdString();
    EXPECT_FALSE(host.table().Spectator(0));
    EXPECT_FALSE(ann.table().Spectator(0));
    EXPECT_EQ(ann.table().LocalSpectatorSeat, -2);
    EXPECT_TRUE(ann.node.net.seats().replies.alertedServer);

    // Alerted: a seat the user holds later goes with the next message carrying the banned version;
    // one without the version changes nothing.
    ann.node.table.LoadSpectator(3)->Name = QStringLiteral("Ann");
    ann.node.table.LocalSpectatorSeat = 3;
    // Ann is the only client, so the highest connection index is hers.
    const int c = host.node.net.host().highestConnectionIndex();
    host.node.net.host().serverSend(c, QStringLiteral("=H;T=hello"), false);
    // Nothing is expected to change, so there is no condition to wait for, only a pause before
    // looking.
    tests::settle(100);
    EXPECT_TRUE(ann.table().Spectator(3));
    host.node.net.host().serverSend(c, QStringLiteral("=H;T=hello;VER=") + hostVersion, false);
    EXPECT_TRUE(waitUntil([&] { return !ann.table().Spectator(3); }, 5000));
    EXPECT_EQ(ann.table().LocalSpectatorSeat, -2);

    // Closing the connection clears the alert, so it does not carry over to the next one.
    ann.control.tcpClientClose();
    EXPECT_FALSE(ann.node.net.seats().replies.alertedServer);
    host.control.stopHosting();
}

TEST_F(BannedServer, AnAllowedHostVersionChangesNothing)
{
    Machine host(QStringLiteral("Hal"));
    host.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(host.control.startHosting());
    host.node.flags.set(2, true);
    Machine ann(QStringLiteral("Ann"));
    ann.node.net.seats().gate.hooks.isBannedVersion = [](const QString&) { return false; };
    std::optional<bool> joined;
    ann.control.connectTo(QStringLiteral("127.0.0.1"), host.control.listeningPort(), QString(), 1,
                          [&](bool ok) { joined = ok; });
    ASSERT_TRUE(waitUntil([&] { return joined.has_value(); }, 10000));
    // The flag is set, so the version does arrive; the pause leaves time for a wrong reaction to
    // show.
    tests::settle(100);
    EXPECT_EQ(ann.table().LocalSpectatorSeat, 0);
    EXPECT_TRUE(host.table().Spectator(0));
    EXPECT_FALSE(ann.node.net.seats().replies.alertedServer);
    host.control.stopHosting();
}

} // namespace

namespace {

TEST_F(BannedServer, AResolutionRefusalReconnectsFromTheTimerAtTheHostsWidth)
{
    Machine host(QStringLiteral("Hal"));
    host.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(host.control.startHosting());
    Machine ann(QStringLiteral("Ann"));
    // The widths must differ for the host to refuse. With a host at 1152 Ann would start at 1024,
    // and the refusal sets her to 1152.
    ann.node.net.virtualWidth = host.node.net.virtualWidth - 128;
    std::optional<bool> first;
    ann.control.connectTo(QStringLiteral("127.0.0.1"), host.control.listeningPort(), QString(), 0,
                          [&](bool ok) { first = ok; });
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }, 10000));
    EXPECT_FALSE(*first);
    EXPECT_TRUE(ann.node.net.seats().replies.reconnectPending);
    EXPECT_EQ(ann.node.net.virtualWidth, host.node.net.virtualWidth);
    // The failed join only leaves a pending mark; one tick, fired by hand, clears it and starts
    // the second attempt.
    ann.ticker.tick();
    EXPECT_FALSE(ann.node.net.seats().replies.reconnectPending);
    ASSERT_TRUE(waitUntil([&] { return ann.table().LocalSeat == 1 && host.table().Player(1); }, 10000));
    host.control.stopHosting();
}

} // namespace
