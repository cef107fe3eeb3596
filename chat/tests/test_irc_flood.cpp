// Floods from the network: reading in slices that keep their order, the bound on windows that
// others open, NickServ prompts from users who only took the name, and reconnects that retry.
#include "chat/irc/IrcConnection.h"
#include "test_irc_support.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Each test drives the real client core over a loopback socket against a fake server. SetUp points
// network 0 at that server's port. A test changes whatever settings it needs and then calls
// login(), so those values are in place before the connection starts.
struct FloodTest : ::testing::Test {
    CoreRig rig;
    FakeServer fake;

    void SetUp() override
    {
        rig.net().addServer(QStringLiteral("127.0.0.1"));
        rig.net().addPort(fake.port());
        // An interval of 0 keeps send pacing from delaying the replies these tests wait for.
        rig.core->setPace(5, 0);
    }
    // Plays the server's half of the handshake: the client's USER is answered with numeric 001,
    // and connected() turning true ends the wait.
    void login()
    {
        rig.core->fileConnectNetwork_Click(0);
        ASSERT_TRUE(fake.waitFor("USER "));
        fake.send(":127.0.0.1 001 ann :Welcome ann!~tavikchat@localhost\r\n");
        ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }, 3000));
        // Drops the handshake bytes, so later searches of received see only what the client sent
        // after logging in.
        fake.received.clear();
    }
};

} // namespace

TEST_F(FloodTest, ReadsInSlicesThatKeepTheLinesInOrder)
{
    login();
    fake.send(":ann!~tavikchat@localhost JOIN :#huge\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.core->findWindow(0, QStringLiteral("#huge")); }));
    // 30,000 joins, then a message that needs the last of them: one write, read in slices with
    // the event loop running in between.
    QByteArray flood;
    for (int i = 0; i < 30000; ++i)
        flood += ":n" + QByteArray::number(i) + "!u@h JOIN :#huge\r\n";
    flood += ":n29999!u@h PRIVMSG #huge :last\r\n";
    int slices = 0;
    qsizetype most = 0;
    // Connected before the flood is sent, so no slice goes uncounted. Each line ends in one \n, so
    // the count per signal is the number of lines in that slice.
    QObject::connect(rig.core->connection(0), &IrcConnection::dataArrived, [&](const QByteArray& d) {
        ++slices;
        most = qMax(most, d.count('\n'));
    });
    int passes = 0;
    QTimer ticker;
    // A zero-interval timer fires once per turn of the event loop, so passes would stay near zero
    // if the whole flood were handled in one go.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++passes; });
    ticker.start(0);
    fake.send(flood);
    // The wait for #huge above ensures this pointer is not null when it is read after the flood.
    const ChatWindowModel* huge = rig.core->findWindow(0, QStringLiteral("#huge"));
    ASSERT_TRUE(waitUntil([&] { return rig.has(QStringLiteral("text|0|#huge|0|<n29999> last")); }, 20000));
    // Only n0 to n29999 are counted; ann's own JOIN adds no participant.
    EXPECT_EQ(huge->ChatParticipants.size(), 30000);
    EXPECT_LE(most, IrcConnection::kSliceLines);
    // The flood is 30,001 lines, so with at most kSliceLines in each slice it needs more than this
    // quotient. With slices of 100, for example, it takes 301, against 300 here.
    EXPECT_GT(slices, 30000 / IrcConnection::kSliceLines);
    EXPECT_GT(passes, 2) << "the event loop ran between slices";
    // The message came after every join.
    EXPECT_GT(rig.find(QStringLiteral("text|0|#huge|0|<n29999> last")),
              rig.find(QStringLiteral("text|0|#huge|11|*** n29999 has joined #huge (u@h)")));
}

TEST_F(FloodTest, StrangersOpenABoundedNumberOfQueryWindows)
{
    login();
    QByteArray flood;
    for (int i = 0; i < 200; ++i)
        flood += ":s" + QByteArray::number(i) + "!u@h PRIVMSG ann :hi " + QByteArray::number(i) + "\r\n";
    fake.send(flood);
    // The last stranger is past the bound, so the text lands in the server messages window. Seeing
    // it also proves the 199 lines before it were handled.
    ASSERT_TRUE(waitUntil([&] { return rig.has(QStringLiteral("text|0|SERVERMESSAGES|0|<s199> hi 199")); }, 5000));
    int queries = 0;
    for (const auto& w : rig.core->windows().all())
        queries += w->kind == ChatWindowModel::Kind::Query && !w->isServerMessages();
    EXPECT_EQ(queries, ChatMessages::kNewQueryWindows);
    // The notice comes once for the whole burst, not once for each stranger turned away.
    EXPECT_EQ(rig.events.filter(QStringLiteral("*** Too many new private conversations")).size(), 1);
    // A partner whose window is open still reaches it; after the interval new ones open again.
    fake.send(":s0!u@h PRIVMSG ann :again\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.has(QStringLiteral("text|0|s0|0|<s0> again")); }));
    // Moves the core's clock just past the interval, so the limit lapses without a real wait.
    rig.core->state().clock.freeze(QDateTime::currentDateTime().addSecs(ChatMessages::kNewQueryIntervalSeconds + 1));
    fake.send(":late!u@h PRIVMSG ann :now\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.has(QStringLiteral("text|0|late|0|<late> now")); }));
}

TEST_F(FloodTest, NickServIsAnsweredOnlyFromTheServices)
{
    ChatSettings& s = rig.ctx.settings;
    s.ChatPassword = QStringLiteral("pw1");
    login();
    const QByteArray prompt = "PRIVMSG ann :This nickname is registered, /msg NickServ IDENTIFY password\r\n";
    const QByteArray wrong = "PRIVMSG ann :Password incorrect.\r\n";
    struct Case {
        const char* name;
        bool useNickServ;
        QString servicesHost;
        QByteArray announce; // a server notice before the prompt
        QByteArray source;
        bool answered;
    } cases[] = {
        {"UseNickServ off", false, QStringLiteral("services.example"), {}, ":NickServ!s@services.example ", false},
        {"a user took the name", true, {}, {}, ":NickServ!x@127.0.0.1 ", false},
        {"not the services host", true, QStringLiteral("services.example"), {}, ":NickServ!s@evil.example ", false},
        {"the services host", true, QStringLiteral("services.example"), {}, ":NickServ!s@services.example ", true},
        {"announced by the server",
         true,
         {},
         ":127.0.0.1 NOTICE ann :*** Services: NickServ!svc@svc.example is here\r\n",
         ":NickServ!svc@svc.example ",
         true},
    };
    // The cases share one connection, so the identified flag, the received bytes and the event log
    // are reset each time. Otherwise an answer from one case could pass for an answer in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.net().UseNickServ = c.useNickServ;
        rig.net().Identified = false;
        s.ServicesHost = c.servicesHost;
        fake.received.clear();
        rig.events.clear();
        if (!c.announce.isEmpty())
            fake.send(c.announce);
        for (int i = 0; i < 30; ++i)
            fake.send(c.source + prompt + c.source + wrong);
        // Lines are handled in order, so once this mark shows, all 60 NickServ lines before it are
        // done. The short wait after it gives any IDENTIFY time to reach the fake server.
        fake.send(":127.0.0.1 NOTICE ann :mark\r\n");
        ASSERT_TRUE(waitUntil([&] { return rig.has(QStringLiteral("text|0|SERVERMESSAGES|4|>127.0.0.1--> mark")); }));
        QTest::qWait(50);
        EXPECT_EQ(fake.received.contains("IDENTIFY"), c.answered) << fake.received.toStdString();
        // At most one password box, however many prompts.
        EXPECT_EQ(rig.sink.pendingQuestions(), c.answered ? 1 : 0);
        if (c.answered) {
            const QStringList asks = rig.events.filter(QRegularExpression(QStringLiteral("^ask\\|")));
            ASSERT_EQ(asks.size(), 1);
            // The question's id is the second field of the ask event. Cancelling it brings the
            // pending count back to 0 for the next case.
            ASSERT_TRUE(rig.sink.cancel(asks.at(0).section(QLatin1Char('|'), 1, 1).toInt()));
        }
        if (c.useNickServ && !c.answered) {
            // One refusal per line: 30 rounds of a prompt and a wrong-password notice make 60.
            EXPECT_EQ(rig.events.filter(QStringLiteral(" is not this network's services")).size(), 60);
        }
    }
}

TEST_F(FloodTest, AutoReconnectRetriesWithGrowingPausesUntilAServerAnswers)
{
    rig.ctx.settings.AutoReconnect = true;
    rig.core->setRetryScale(0.02); // 5 s, 10 s, 20 s ... become 100 ms, 200 ms, 400 ms
    login();
    // Kept because the server must come back on the port the network is configured with.
    const quint16 port = fake.port();
    // Closing the peer drops the live connection; closing the listener as well makes every retry
    // fail.
    fake.peer->close();
    fake.server.close();
    ASSERT_TRUE(waitUntil(
        [&] { return !rig.events.filter(QStringLiteral("*** Every server was tried. Next attempt at")).isEmpty(); }));
    const auto rounds = [&](const char* pause) {
        return rig.events.filter(QStringLiteral("*** Every server was tried.")).filter(QLatin1String(pause)).size();
    };
    EXPECT_EQ(rounds("(in 5 s)"), 1);
    ASSERT_TRUE(waitUntil([&] { return rounds("(in 10 s)") == 1; }, 2000));
    EXPECT_FALSE(rig.has(QStringLiteral("text|0|SERVERMESSAGES|0|All Attempts Failed...")));
    EXPECT_FALSE(rig.events.filter(QStringLiteral("status|2|Next attempt at")).isEmpty());
    // The server is back: the next round connects.
    ASSERT_TRUE(fake.server.listen(QHostAddress::LocalHost, port));
    fake.received.clear();
    ASSERT_TRUE(fake.waitFor("USER ", 5000));
    // A click while waiting ends the waiting for good.
    fake.peer->close();
    fake.server.close();
    // The log is not cleared, so the 5 s and 10 s rounds from before count towards these three.
    ASSERT_TRUE(
        waitUntil([&] { return rig.events.filter(QStringLiteral("*** Every server was tried")).size() >= 3; }, 5000));
    rig.core->fileConnectNetwork_Click(0);
    // Read before the server listens again, so any later retry that gets through would raise the
    // count.
    const int accepted = fake.accepted;
    ASSERT_TRUE(fake.server.listen(QHostAddress::LocalHost, port));
    // Longer than the scaled pauses of 100, 200 and 400 ms, so a retry still scheduled would have
    // connected by now.
    QTest::qWait(1500);
    EXPECT_EQ(fake.accepted, accepted);
}
