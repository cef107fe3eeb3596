/*
 * Drives the timer of each network by hand, one tick per call, and checks what a tick sends,
 * reports or runs. Sent lines are stored with the number of their tick and everything else lands
 * in the rig's event list, so pace and order can be compared exactly. Counters and flags live in
 * the core and carry over from tick to tick, which makes the steps within a test depend on those
 * before them. Only the connection test uses a real socket, and so it has to wait.
 */
#include "chat/ChatContext.h"
#include "test_irc_support.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// A core whose sent lines are recorded with the number of the tick that sent them.
struct TimerRig {
    CoreRig rig{QStringLiteral("alice")};
    QStringList sent; // "tick net line"
    int tick = 0;

    // The rig brings one network of its own, so the loop adds the others from 1 on. Each gets an
    // entry in CurrentNicks, which goes by network index, and ApplyNetworks runs once all of them
    // are in the list.
    explicit TimerRig(int networks = 1)
    {
        for (int i = 1; i < networks; ++i) {
            rig.ctx.networks.add(std::make_unique<IrcNetwork>());
            rig.ctx.CurrentNicks.append(QStringLiteral("alice"));
        }
        rig.core->ApplyNetworks();
        seam();
    }
    // Kept apart from the constructor so that a test can take the seam away and put it back later.
    // The lambda holds this, so a TimerRig must stay where it was made.
    void seam()
    {
        rig.sendTo([this](int net, const QString& line) {
            sent.append(QStringLiteral("%1 %2 %3").arg(tick).arg(net).arg(line));
        });
    }
    // Numeric 376 closes the message of the day, and the pacing of performs and joins starts from
    // it.
    void endOfMotd(int net = 0) { rig.core->ChatExecute(net, ":127.0.0.1 376 alice :End of MOTD\r\n"); }
    // One second: every network's timer ticks once.
    void second()
    {
        ++tick;
        // Network 0 ticks first in each second. The order of the expected duties below relies on
        // that.
        for (int i = 0; i < rig.ctx.networks.size(); ++i)
            rig.core->ChatTimerTick(i);
    }
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            second();
    }
};

} // namespace

TEST(ChatTimer, PacesPerformsAndJoinsAfterTheMotd)
{
    struct Case {
        QStringList performs;
        QStringList joins;
        QStringList want;
    };
    const QString p1 = QStringLiteral("/privmsg obs p1"), p2 = QStringLiteral("/privmsg obs p2"), p3 = QStringLiteral("/mode alice +i");
    const QStringList joins{QStringLiteral("#t"), QStringLiteral("#u"), QStringLiteral("#v")};
    const Case cases[] = {
        // Three joins, no performs: one tick after the MOTD, then every 10 ticks.
        {{}, joins, {QStringLiteral("1 0 JOIN #t"), QStringLiteral("11 0 JOIN #u"), QStringLiteral("21 0 JOIN #v")}},
        // Performs without joins keep MotdDone: one per tick.
        {{p1, p2, p3}, {}, {QStringLiteral("1 0 PRIVMSG obs :p1"), QStringLiteral("2 0 PRIVMSG obs :p2"), QStringLiteral("3 0 MODE alice +i")}},
        // With joins the first join clears MotdDone: performs follow the 10-tick pace as well.
        {{p1, p2},
         joins,
         {QStringLiteral("1 0 PRIVMSG obs :p1"), QStringLiteral("1 0 JOIN #t"), QStringLiteral("11 0 PRIVMSG obs :p2"),
          QStringLiteral("11 0 JOIN #u"), QStringLiteral("21 0 JOIN #v")}},
        // An entry may give the channel's key after a blank (or several).
        {{}, {QStringLiteral("#k key"), QStringLiteral("#d  pw")}, {QStringLiteral("1 0 JOIN #k key"), QStringLiteral("11 0 JOIN #d pw")}},
    };
    for (const Case& c : cases) {
        TimerRig t;
        for (const QString& p : c.performs)
            t.rig.net().addPerform(p);
        for (const QString& j : c.joins)
            t.rig.net().addJoin(j);
        t.seconds(3);
        EXPECT_TRUE(t.sent.isEmpty()) << "nothing before the end of the MOTD";
        // Only the number stamped on sent lines starts again, so the wanted numbers count from the
        // end of the MOTD. The timer's own state goes on.
        t.tick = 0;
        t.endOfMotd();
        t.seconds(30);
        EXPECT_EQ(t.sent, c.want);
    }
}

TEST(ChatTimer, EntriesDueOfflineAreUsedUp)
{
    TimerRig t;
    t.rig.core->setSendSeam(nullptr);
    for (const char* j : {"#t", "#u"})
        t.rig.net().addJoin(QString::fromLatin1(j));
    t.endOfMotd();
    t.second(); // #t is due while the socket is not connected
    t.seam();
    // These are ticks 2 to 13. #u keeps its turn at 11, and #t, whose turn was tick 1, is not
    // tried again.
    t.seconds(12);
    EXPECT_EQ(t.sent, QStringList{QStringLiteral("11 0 JOIN #u")});
}

TEST(ChatTimer, ConnectsTheNetworksMarkedToConnectOnStart)
{
    CoreRig rig;
    FakeServer fake;
    rig.ctx.networks.add(std::make_unique<IrcNetwork>());
    // Both networks get a server they could reach, so network 1 stays unconnected only because it
    // is not marked.
    for (int i = 0; i < 2; ++i) {
        rig.net(i).addServer(QStringLiteral("127.0.0.1"));
        rig.net(i).addPort(fake.port());
    }
    rig.core->ApplyNetworks();
    rig.net(0).setConnectOnStart(true);
    rig.core->timer().StartConnectPending = true;
    // The tick comes from network 1 while the mark is on network 0: the first tick of whichever
    // network handles the pending start for all of them and clears both the flag and the mark.
    rig.core->ChatTimerTick(1);
    EXPECT_FALSE(rig.core->timer().StartConnectPending);
    EXPECT_FALSE(rig.net(0).connectOnStart());
    ASSERT_TRUE(waitUntil([&] { return fake.accepted == 1; }));
    rig.core->ChatTimerTick(0);
    // Gives a wrong second connection time to arrive before the count is checked again.
    QTest::qWait(100);
    EXPECT_EQ(fake.accepted, 1);
    EXPECT_TRUE(rig.net(0).IRCConnecting);
    EXPECT_FALSE(rig.net(1).IRCConnecting);
}

TEST(ChatTimer, StatusBarAndTrayBlink)
{
    TimerRig t(2);
    const auto statusEvents = [&] { return t.rig.events.filter(QRegularExpression(QStringLiteral("^(status|blink)"))); };
    t.second();
    t.second();
    t.rig.net().setConnected(true);
    t.second();
    t.second();
    // Four seconds with two networks give only two events, because the status is reported when it
    // changes and not on every tick.
    EXPECT_EQ(statusEvents(), (QStringList{QStringLiteral("status|1|Disconnected...|Disconnected...|Images\\TavikChatOfflineSmall.ico"),
                                           QStringLiteral("status|1|Connected...|Connected...|Images\\TavikChatSmall.ico")}));

    t.rig.events.clear();
    XdccTotals totals{1536, 0, 2};
    t.rig.core->timer().registerXdccTotals([&totals] { return totals; });
    t.second();
    t.rig.core->state().Blink = true;
    t.seconds(3);
    t.rig.core->state().Blink = false;
    t.seconds(2);
    // The tray blinks on network 0's tick only, alternating; it ends on the icon.
    EXPECT_EQ(statusEvents(), (QStringList{QStringLiteral("status|3|XDCC Stats: 1.50KB Up / .00B Down : Clients 2||"),
                                           QStringLiteral("blink|0"), QStringLiteral("blink|1"), QStringLiteral("blink|0")}));
    // The blinking goes on from where it stood, so this tick gives blink|1, and blink|0 must
    // follow once Blink is off. The run of three above ended on blink|0 by itself and needed no
    // such extra event.
    t.rig.core->state().Blink = true;
    t.second();
    t.rig.core->state().Blink = false;
    t.seconds(2);
    EXPECT_EQ(statusEvents().mid(4), (QStringList{QStringLiteral("blink|1"), QStringLiteral("blink|0")}));

    // The unit changes at 1024 and not at 1000: 1536 / 1024 gives 1.50KB, while 1000 stays in
    // bytes. A zero has no digit before the point.
    const std::pair<qint64, const char*> bytes[] = {{0, ".00B"}, {1000, "1000.00B"}, {1536, "1.50KB"}, {3000000000LL, "2.79GB"}};
    for (const auto& [n, text] : bytes)
        EXPECT_EQ(NetworkTimer::byteText(n), QString::fromLatin1(text)) << n;
    EXPECT_EQ(NetworkTimer::xdccText({}), QString());
}

TEST(ChatTimer, EndsTemporaryIgnoresOnTheTickingNetworkOnly)
{
    TimerRig t(2);
    // With the clock at 1000, the end at 500 has passed, 2000 is still to come and -1 means no
    // end. Just one entry is therefore due.
    t.rig.core->state().clock.freeze(QDateTime::fromSecsSinceEpoch(1000));
    t.rig.ctx.ignoreList.add(QStringLiteral("t1"), 500);
    t.rig.ctx.ignoreList.add(QStringLiteral("perm"), -1);
    t.rig.ctx.ignoreList.add(QStringLiteral("later"), 2000);
    t.rig.core->ChatTimerTick(1);
    // The tick number is 0 because ChatTimerTick is called directly and not through second(). The
    // 1 is the network that ticked.
    EXPECT_EQ(t.sent, QStringList{QStringLiteral("0 1 SILENCE -t1")});
    EXPECT_FALSE(t.rig.ctx.ignoreList.contains(QStringLiteral("t1")));
    EXPECT_EQ(t.rig.ctx.ignoreList.size(), 2);
}

TEST(ChatTimer, RunsRegisteredDutiesInOrder)
{
    TimerRig t(2);
    NetworkTimer& timer = t.rig.core->timer();
    QStringList& log = t.rig.events;
    for (int step : {NetworkTimer::Refresh, NetworkTimer::Invitation, NetworkTimer::ServerInfo, NetworkTimer::CardRequests,
                     NetworkTimer::HiddenSenders})
        timer.registerNetworkDuty(step, [&log, step](int net) { log.append(QStringLiteral("duty %1 on %2").arg(step).arg(net)); });
    // Registered last, yet it runs between steps 1 and 5: the order of a tick is set by the step
    // and not by the registration.
    timer.registerXdccTotals([&log] {
        log.append(QStringLiteral("duty 4"));
        return XdccTotals{};
    });
    t.rig.core->state().Blink = true;
    t.seconds(5);
    log.clear();
    t.second(); // RefreshTicks, advanced by both networks, is 6 on network 0's tick of the sixth second
    const auto duties = [&] { return log.filter(QRegularExpression(QStringLiteral("^(duty|blink)"))); };
    EXPECT_EQ(duties(), (QStringList{QStringLiteral("duty 1 on 0"), QStringLiteral("duty 4"), QStringLiteral("duty 5 on 0"),
                                     QStringLiteral("duty 6 on 0"), QStringLiteral("blink|1"), QStringLiteral("duty 12 on 0"),
                                     QStringLiteral("duty 1 on 1"), QStringLiteral("duty 4"), QStringLiteral("duty 5 on 1")}));
    // The invitation counter advances on both networks' ticks: 60 ticks are 30 seconds.
    log.clear();
    // With the six seconds before, this makes 31 seconds or 62 ticks. The 60th is network 1's tick
    // in second 30, which runs duty 11 and restarts the counter, and ticks 61 and 62 bring
    // InviteTicks to 2.
    t.seconds(25);
    EXPECT_EQ(log.filter(QStringLiteral("duty 11")), QStringList{QStringLiteral("duty 11 on 1")});
    EXPECT_EQ(timer.InviteTicks, 2);

    // A step nobody registered gives an empty function, so a caller has to test it before the
    // call. Registering one step leaves the others empty, as the last check shows.
    EXPECT_FALSE(timer.channelDuty(NetworkTimer::PublicServerCheck));
    QString seen;
    timer.registerChannelDuty(NetworkTimer::PublicServerCheck, [&seen](int net, const QString& channel) {
        seen = QString::number(net) + channel;
        return true;
    });
    timer.channelDuty(NetworkTimer::PublicServerCheck)(1, QStringLiteral("#t"));
    EXPECT_EQ(seen, QStringLiteral("1#t"));
    EXPECT_FALSE(timer.channelDuty(NetworkTimer::Advertise));
}
