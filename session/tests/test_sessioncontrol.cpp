// Hosting and joining from the table's side: the port search, the address checks, the server
// information file over a hosting's life, the bounded connect, the leave decisions, the table
// reset and kicks.
#include "session/testing/ExecuteStandIn.h"
#include "session/tests/ControlMachine.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavik;
using namespace tavik::session;
using net::SessionControl;
using tests::waitUntil;

namespace {

using Mode = view::TablePrompts::LeaveMode;

// Drives SessionControl through hosting, joining, leaving, resetting and kicking, with real
// sockets on loopback inside one process. A Machine joins a control to its node, its ticker and
// scripted prompts, whose answer is set before the step that asks for it. SilentHost accepts
// connections but never replies, so a test can watch time limits run out and read what a client
// sent. Results of connecting and leaving arrive by callback in an optional, and the tests run
// waitUntil until it is filled.
class ScriptedPrompts final : public view::TablePrompts {
public:
    Mode leaveAnswer = Mode::No;
    int leaveQuestions = 0;
    QList<int> notices;
    void askGiveControl(const QString&, Answer a) override { a(false); }
    void chooseSaveFile(const FileChoice&, FileAnswer a) override { a(QString()); }
    void chooseLoadFile(const FileChoice&, FileAnswer a) override { a(QString()); }
    void askLeaveMode(std::function<void(Mode)> answer) override
    {
        ++leaveQuestions;
        // The answer is given inside the question itself, so leaving goes on without a pause for
        // the user.
        answer(leaveAnswer);
    }
    // The number alone is kept, so tests compare notices by text id and ignore the inserted words.
    void notify(foundation::TextId id, const QStringList&) override { notices.append(id.value); }
};

// A listener that accepts and never says anything; records what it receives.
struct SilentHost {
    QTcpServer server;
    QList<QTcpSocket*> peers;
    QByteArray received;
    SilentHost()
    {
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            // The list shows that the host side has accepted, which can come later than the
            // client's own connected state.
            peers.append(s);
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
        });
    }
    QStringList messages() const
    {
        // A zero character ends each message, so two messages "a" and "b" split into "a", "b" and
        // an empty tail. The tail is dropped below, and with nothing received the list becomes
        // empty too.
        QStringList out = QString::fromLatin1(received).split(QChar(0));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
};

// The prompts come first, so that they outlive the machine that asks them.
struct Prompted {
    ScriptedPrompts prompts;
};
struct Machine : Prompted, tests::Machine {
    // The pointer to prompts is handed over while the second base is being built. Bases are built
    // in the order they are listed, so prompts already exists by then.
    explicit Machine(const QString& name) : tests::Machine(name, &prompts)
    {
        // Tests start from the class's own limit; Leaving shortens it afterwards.
        control.giveUpStepLimitMs = SessionControl::kGiveUpStepLimitMs;
    }
};

class Control : public ::testing::Test {
protected:
    // Qt sockets and timers need an application object to deliver their events, so it is set up
    // before the first test of the suite.
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
};

TEST_F(Control, ATakenPortMovesHostingToTheNextFreeOne)
{
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // The blocker keeps listening to the end of the test, so the first port tried is certain to be
    // in use.
    const quint16 taken = blocker.serverPort();
    Machine m(QStringLiteral("Host"));
    m.control.settings.localPort = QString::number(taken);
    ASSERT_TRUE(m.control.startHosting());
    // The search goes upwards and ends within 5000 ports: from a taken port 40000 the result must
    // lie between 40001 and 45000.
    EXPECT_GT(m.control.listeningPort(), taken);
    EXPECT_LE(m.control.listeningPort(), taken + 5000);
    EXPECT_TRUE(m.logged(QStringLiteral("9010 127.0.0.1:") + QString::number(m.control.listeningPort())))
        << m.node.tableLines().join(u'|').toStdString();
    EXPECT_TRUE(m.ticker.servingStarted);

    m.control.startHosting(); // already hosting
    // Comparing the whole list also shows that the first, successful start raised no notice.
    EXPECT_EQ(m.prompts.notices, QList<int>{8095});
    m.control.stopHosting();
}

TEST_F(Control, SilentStartListensEverywhereOnTheStartPortAndAForeignAddressIsRefused)
{
    Machine m(QStringLiteral("Host"));
    m.control.settings.localIp = QStringLiteral("192.0.2.77");
    m.control.settings.localPort = QStringLiteral("1");
    m.control.settings.startPort = QStringLiteral("0");
    // With this flag hosting uses startPort in place of localPort and clears localIp, so the
    // foreign address cannot stop it. The flag is used up by one start.
    m.control.silentStart = true;
    ASSERT_TRUE(m.control.startHosting());
    EXPECT_TRUE(m.control.settings.localIp.isEmpty());
    EXPECT_FALSE(m.control.silentStart);
    m.control.stopHosting();

    // The silent start emptied the address, so it is set again. This start is an ordinary one,
    // which checks the address, raises the notice and leaves hosting off.
    m.control.settings.localIp = QStringLiteral("192.0.2.77");
    EXPECT_FALSE(m.control.startHosting());
    EXPECT_FALSE(m.control.hosting());
    EXPECT_EQ(m.prompts.notices, QList<int>{8052});
}

TEST_F(Control, TheServerFileAppearsAfterTheFirstTickAndGoesWhenHostingStops)
{
    Machine m(QStringLiteral("Host"));
    m.control.settings.localPort = QStringLiteral("0");
    m.control.settings.gamePassword = QStringLiteral("Sesame-71");
    m.control.settings.serverPass = QStringLiteral("Adm-93");
    m.control.settings.checkPublicIP = true;
    ASSERT_TRUE(m.control.startHosting());
    const quint16 port = m.control.listeningPort();
    const QString svi = m.dir.filePath(QStringLiteral("Server%1.svi").arg(port));
    // Starting to host does not write the file; a tick must come first. The file may appear some
    // time after that tick, hence the wait that follows.
    EXPECT_FALSE(QFile::exists(svi));
    m.ticker.tick();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(svi); }, 3000));
    QFile f(svi);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole line is compared, so the order of the fields, the tabs and the closing line break
    // are all fixed. Both passwords stand in it as plain text.
    EXPECT_EQ(f.readAll(), QStringLiteral("127.0.0.1\t%1\tSesame-71\tAdm-93\t1\t0\t%2\t%3\t5\t15\r\n")
                               .arg(port)
                               .arg(m.node.net.ownVersion)
                               .arg(m.node.net.virtualWidth)
                               .toLatin1());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(svi).constData(), &st), 0);
    // The mask removes the file type bits from the mode. What remains must be read and write for
    // the owner alone, since the file holds the passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(m.logged(QStringLiteral("Public IP:")));

    // This leaves a second file ending in .rsi. It is written before the stop to show that
    // stopping removes only the .svi file.
    ASSERT_TRUE(m.control.writeServerInfoFile(true));
    m.control.stopHosting();
    EXPECT_FALSE(QFile::exists(svi));
    EXPECT_TRUE(QFile::exists(m.dir.filePath(QStringLiteral("Server%1.rsi").arg(port))));
    EXPECT_TRUE(m.logged(QStringLiteral("9009")));
}

TEST_F(Control, AHostThatNeverSpeaksEndsTheConnectAfterItsLimit)
{
    SilentHost host;
    Machine m(QStringLiteral("Ann"));
    // The host never grants a seat, so this limit is what ends the attempt. It is far below the
    // 5000 ms wait, which leaves slack for a slow machine.
    m.control.seatReplyLimitMs = 400;
    QStringList stored;
    m.control.hooks.store = [&](const QString& k, const QString& v) { stored << k + u'=' + v; };
    std::optional<bool> result;
    m.control.connectTo(QStringLiteral("127.0.0.1"), host.server.serverPort(), QStringLiteral("pw"), 0,
                        [&](bool ok) { result = ok; });
    EXPECT_TRUE(m.control.connecting());
    // The table timer is held from the moment connectTo returns. It must be released on failure as
    // well, because a suspended ticker skips all its duties.
    EXPECT_TRUE(m.node.net.timerSuspend().suspended());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(m.control.connecting());
    EXPECT_FALSE(m.node.table.Connecting);
    EXPECT_FALSE(m.node.net.timerSuspend().suspended());
    EXPECT_TRUE(m.logged(QStringLiteral("9002 127.0.0.1:")));
    EXPECT_TRUE(m.logged(QStringLiteral("9003")));
    EXPECT_EQ(m.node.net.client().state(), 0);
    // The password is stored although the attempt failed.
    EXPECT_TRUE(stored.contains(QStringLiteral("Password=pw")));
    EXPECT_EQ(m.node.table.LocalSeat, 0); // the table stays as the reset made it
}

TEST_F(Control, AClosedPortFailsAtOnce)
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    // The port is known to have had no other user a moment ago and is closed before the connect,
    // so the attempt is refused instead of running into a time limit.
    const quint16 port = probe.serverPort();
    probe.close();
    Machine m(QStringLiteral("Ann"));
    std::optional<bool> result;
    m.control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), 0, [&](bool ok) { result = ok; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(*result);
}

// A client joined to a silent host with its own seat 0, ready to leave.
struct Leaving {
    SilentHost host;
    // Declared after the host, so it is destroyed first, while the host it is connected to still
    // exists.
    Machine m{QStringLiteral("Ann")};
    std::optional<bool> done;
    Leaving()
    {
        // The silent host never answers a request for a spectator seat, so giving up a seat always
        // waits for this limit in full.
        m.control.giveUpStepLimitMs = 200;
        // The reset puts the local user in seat 0. The join then goes straight to the network
        // layer, because connectTo would wait for a seat this host never gives.
        m.control.resetTable();
        m.node.net.join(QStringLiteral("127.0.0.1"), host.server.serverPort());
        waitUntil([&] { return m.node.net.client().connected() && !host.peers.isEmpty(); });
    }
    void leave(int setting)
    {
        m.control.settings.disconnectSetting = setting;
        m.control.leave([&](bool ok) { done = ok; });
        waitUntil([&] { return done.has_value(); });
        // The last bytes may still be on their way when the callback comes; the short wait lets
        // the host receive them before messages() is read.
        tests::settle(50);
    }
};

TEST_F(Control, ConnectStopEndsAnAttemptAtOnceAndNeverDropsAJoinedTable)
{
    SilentHost host;
    Machine m(QStringLiteral("Ann"));
    int calls = 0;
    std::optional<bool> result;
    m.control.connectTo(QStringLiteral("127.0.0.1"), host.server.serverPort(), QString(), 0, [&](bool ok) {
        ++calls;
        result = ok;
    });
    // Stopping only after the socket is connected puts the attempt in its second phase, the wait
    // for a seat.
    ASSERT_TRUE(waitUntil([&] { return m.node.net.client().connected(); }, 5000));
    m.control.connectStop();
    ASSERT_TRUE(result.has_value()); // no wait for the seat limit
    EXPECT_FALSE(*result);
    EXPECT_FALSE(m.control.connecting());
    EXPECT_FALSE(m.node.net.timerSuspend().suspended());
    EXPECT_EQ(m.node.net.client().state(), 0);
    EXPECT_TRUE(m.logged(QStringLiteral("9003")));
    // Gives a late second callback time to arrive; the count must stay at one.
    tests::settle(50);
    EXPECT_EQ(calls, 1);

    // This client joined without connectTo, so no attempt is running and connectStop has nothing
    // to end.
    Leaving joined;
    joined.m.control.connectStop();
    tests::settle(50);
    EXPECT_TRUE(joined.m.node.net.client().connected());
}

TEST_F(Control, LeavingFollowsTheDisconnectSettingOrAsks)
{
    struct Case {
        int setting;
        Mode answer;
        int questions;
        bool givesUp;
        bool left;
    } cases[] = {
        {5, Mode::Yes, 0, false, true},  // do not ask, keep the seat
        {3, Mode::No, 0, true, true},    // do not ask, give it up
        {4, Mode::Yes, 1, true, true},   // asked: Yes
        {4, Mode::No, 1, false, true},   // asked: No
        {2, Mode::Cancel, 1, false, false},
    };
    for (const Case& c : cases) {
        // A new pair for each case, so that the question count and the received bytes start from
        // nothing.
        Leaving l;
        l.m.prompts.leaveAnswer = c.answer;
        l.leave(c.setting);
        ASSERT_TRUE(l.done.has_value()) << c.setting;
        EXPECT_EQ(*l.done, c.left) << c.setting;
        EXPECT_EQ(l.m.prompts.leaveQuestions, c.questions) << c.setting;
        const QStringList got = l.host.messages();
        // The request for a spectator seat is the visible sign of giving up the player seat. With
        // setting 4 it is sent after Yes but not after No, though both answers leave the table.
        const bool sentSwitch = !got.filter(QStringLiteral("=GETSPECTATORINDEXSWITCH;NAME=Ann;")).isEmpty();
        EXPECT_EQ(sentSwitch, c.givesUp) << c.setting << " " << got.join(u'|').toStdString();
        // The silent host never gave a spectator seat: the player seat is not unloaded.
        EXPECT_TRUE(got.filter(QStringLiteral("UNLOADPLAYER")).isEmpty()) << got.join(u'|').toStdString();
        EXPECT_EQ(l.m.node.net.client().connected(), !c.left) << c.setting;
        if (c.left) {
            // Leaving ends with the local user back in seat 0 of an own table.
            EXPECT_EQ(l.m.node.table.LocalSeat, 0) << c.setting;
        }
    }
}

TEST_F(Control, ASpectatorLeavesWithoutQuestionOrSwitch)
{
    Leaving l;
    // Turns the seated client into a spectator by hand: the player seat is emptied and both local
    // seat numbers are moved together, so that they agree with the seats.
    l.m.node.table.UnloadPlayer(0);
    l.m.node.table.LocalSeat = -1;
    l.m.node.table.LoadSpectator(0);
    l.m.node.table.LocalSpectatorSeat = 0;
    // Setting 4 makes a player answer a question, as the cases above show, so a count of zero here
    // is due to being a spectator.
    l.leave(4);
    // Fails both when the callback never came and when it reported false.
    ASSERT_TRUE(l.done.value_or(false));
    EXPECT_EQ(l.m.prompts.leaveQuestions, 0);
    EXPECT_TRUE(l.host.messages().isEmpty());
}

TEST_F(Control, ResetSeatsTheLocalUserAloneAndResetsTheDealer)
{
    Machine m(QStringLiteral("Ann"));
    int tokens = 0;
    m.control.hooks.reloadTokens = [&] { ++tokens; };
    m.node.table.LoadPlayer(1)->Name = QStringLiteral("Sam");
    m.node.table.LoadPlayer(3)->Name = QStringLiteral("Bob");
    m.node.table.LoadSpectator(2)->Name = QStringLiteral("Eve");
    // The assembled session reset its dealer once when it was built.
    const int resets = m.node.dealer.resets;
    m.control.resetTable();
    EXPECT_TRUE(m.node.table.Player(0));
    EXPECT_FALSE(m.node.table.Player(1));
    EXPECT_FALSE(m.node.table.Player(3));
    EXPECT_FALSE(m.node.table.Spectator(2));
    EXPECT_EQ(m.node.table.LocalSeat, 0);
    // The value -2 stands for no spectator seat, while a missing player seat is -1, as the next
    // reset shows.
    EXPECT_EQ(m.node.table.LocalSpectatorSeat, -2);
    EXPECT_EQ(tokens, 1);
    EXPECT_EQ(m.node.dealer.resets, resets + 1);

    // With this mode the local user goes to spectator seat 0, and the player seat filled by the
    // earlier reset must be emptied.
    m.control.settings.spectatorMode = -1;
    m.control.resetTable();
    EXPECT_FALSE(m.node.table.Player(0));
    ASSERT_TRUE(m.node.table.Spectator(0));
    EXPECT_EQ(m.node.table.Spectator(0)->CVersion, m.node.net.ownVersion);
    EXPECT_EQ(m.node.table.LocalSeat, -1);
    EXPECT_EQ(m.node.table.LocalSpectatorSeat, 0);
}

TEST_F(Control, KickingUnloadsTheSeatAndNeverTheOwnOne)
{
    Machine m(QStringLiteral("Host"));
    m.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(m.control.startHosting());
    QStringList executed;
    // Bound after the start of hosting, so the messages of that start are not recorded. The kick
    // is judged by the message it issues, not by its effect on the seat.
    session::testing::ExecuteStandIn::bind(m.node.stack.core, [&](const QString& text, proto::Origin) {
        executed << text;
        return false;
    });
    m.node.table.LoadPlayer(2)->tcpClient = model::kConnectionLost;
    m.control.kick(2);
    m.control.kick(0);
    m.control.kick(4); // empty
    // Three kicks give one message: the own seat 0 and the empty seat 4 add nothing.
    EXPECT_EQ(executed, QStringList{QStringLiteral("=UNLOADPLAYER;I=2")});
    m.control.stopHosting();
}

TEST_F(Control, StatusTextsNameHostingOrTheVerifiedHost)
{
    Machine m(QStringLiteral("Host"));
    m.control.hooks.playAreaPixels = [] { return QSize(1152, 864); };
    EXPECT_EQ(m.control.statusText(), QStringLiteral("Tavik - 1152x864 - Version ") + m.node.net.ownVersion);
    // The argument selects the shorter form, "Ver." in place of "Version".
    EXPECT_EQ(m.control.statusText(true), QStringLiteral("Tavik - 1152x864 - Ver. ") + m.node.net.ownVersion);
    m.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(m.control.startHosting());
    // While hosting, the listening address goes in front of the usual text.
    EXPECT_TRUE(m.control.statusText().startsWith(QStringLiteral("9010 127.0.0.1:%1 - Tavik - ").arg(m.control.listeningPort())));
    EXPECT_EQ(m.control.serverStatusText(), QStringLiteral("9126"));
    m.control.stopHosting();
}

} // namespace

namespace {

TEST_F(Control, AnExtraInstanceRunsWithTheKeptCommandLineInTheProgramFolder)
{
    Machine m(QStringLiteral("Host"));
    m.control.settings.program = QStringLiteral("/bin/sh");
    // The quoted part must reach the shell as one argument. Split at its spaces, the shell would
    // run pwd alone and no file would appear.
    m.control.settings.keptCommandLine = QStringLiteral("-c \"pwd > started.txt\"");
    ASSERT_TRUE(m.control.startInstance());
    const QString file = m.dir.filePath(QStringLiteral("started.txt"));
    // The shell creates the file before pwd writes to it, so the wait is for content and not for
    // existence.
    ASSERT_TRUE(waitUntil([&] { return QFile(file).size() > 0; }, 5000));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The temporary folder may be reached through a symbolic link, so its path is resolved before
    // the comparison. Trimming removes the line break that pwd adds.
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()).trimmed(), QDir(m.dir.path()).canonicalPath());
}

} // namespace

namespace {

TEST_F(Control, AJoinedPlayerIsSeatedAndStoppingHostingUnloadsItsSeat)
{
    Machine host(QStringLiteral("Hal"));
    host.control.settings.localPort = QStringLiteral("0");
    ASSERT_TRUE(host.control.startHosting());
    Machine ann(QStringLiteral("Ann"));
    std::optional<bool> joined;
    ann.control.connectTo(QStringLiteral("127.0.0.1"), host.control.listeningPort(), QString(), 0,
                          [&](bool ok) { joined = ok; });
    // Host and client share this thread's event loop, so the wait serves both sides of the
    // handshake.
    ASSERT_TRUE(waitUntil([&] { return joined.has_value(); }, 10000));
    EXPECT_TRUE(*joined);
    EXPECT_TRUE(ann.ticker.connectSucceeded);
    // Seat 0 is held by the host's own user, so the first to join gets seat 1.
    EXPECT_EQ(ann.node.table.LocalSeat, 1);
    ASSERT_TRUE(host.node.table.Player(1));
    // A positive number marks a live connection; the host's own seat needs none.
    EXPECT_GT(host.node.table.Player(1)->tcpClient, 0);

    host.control.stopHosting();
    // The seat is gone as soon as stopHosting returns, but the client learns of the closed
    // connection only through its event loop, hence the wait below.
    EXPECT_FALSE(host.node.table.Player(1));
    EXPECT_TRUE(host.node.table.Player(0)); // the local user's seat stays
    EXPECT_FALSE(host.control.hosting());
    EXPECT_TRUE(waitUntil([&] { return !ann.node.net.client().connected(); }, 5000));
}

} // namespace
