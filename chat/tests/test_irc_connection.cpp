/*
 * Runs the chat core against a small server on the loopback address and checks what goes over the
 * wire and what the user is shown. SetUp gives the network one server and one port,
 * fileConnectNetwork_Click starts, cancels or ends a connection depending on its state, and the
 * server's replies move it from connecting to connected. The core reports to rig as event strings,
 * which the tests search, while fake keeps the bytes received and the number of connections
 * accepted. Both sides share one event loop, so the tests must wait by running it.
 */
#include "chat/irc/IrcConnection.h"
#include "test_irc_support.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

struct ConnectionTest : ::testing::Test {
    CoreRig rig;
    FakeServer fake;

    void SetUp() override
    {
        rig.net().addServer(QStringLiteral("127.0.0.1"));
        rig.net().addPort(fake.port());
    }
    void login()
    {
        rig.core->fileConnectNetwork_Click(0);
        ASSERT_TRUE(fake.waitFor("USER "));
        fake.send(":127.0.0.1 001 ann :Welcome ann!~tavikchat@localhost\r\n");
        ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }, 3000));
    }
    // Builds the event string for a line in the server window of network 0, to be looked up in
    // rig.
    QString server(const QString& text) const { return QStringLiteral("text|0|SERVERMESSAGES|0|") + text; }
};

} // namespace

TEST_F(ConnectionTest, LogsInAndAnswersPing)
{
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(fake.waitFor("USER "));
    // "USER " may arrive before the rest of its line, so the exact comparison has to wait for the
    // line end.
    ASSERT_TRUE(waitUntil([&] { return fake.received.endsWith("\r\n"); }, 2000));
    EXPECT_EQ(fake.received, QByteArray("NICK ann\r\nUSER tavikchat 127.0.0.1 127.0.0.1 :tavikchat@tavik.example\r\n"));
    const int at = rig.find(server(QStringLiteral("Attempting Server:127.0.0.1:%1").arg(fake.port())));
    ASSERT_GE(at, 0);
    // Searching on from the last hit makes these checks about order as well as presence.
    const int c1 = rig.find(server(QStringLiteral("Tavik Chat Connected...")), at);
    EXPECT_GT(rig.find(server(QStringLiteral("Tavik Chat Sending login information...")), c1), c1);
    EXPECT_TRUE(rig.net().IRCConnecting);

    fake.received.clear();
    fake.send("PING :abc def\r\n");
    ASSERT_TRUE(fake.waitFor("PONG :abc def\r\n"));
    EXPECT_TRUE(rig.net().IRCConnecting) << "a PING does not end the attempt";
    // A PING may carry the server's name in front; the PONG must still return only its token.
    fake.send(":127.0.0.1 PING :tok\r\n");
    ASSERT_TRUE(fake.waitFor("PONG :tok\r\n"));
    // Unlike the PING above, an ordinary line from the server does end the connecting state, even
    // before the welcome.
    fake.send(":127.0.0.1 NOTICE ann :*** hello\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.net().IRCConnecting; }, 2000));
}

TEST_F(ConnectionTest, PacesPiecesAndCleansThem)
{
    rig.core->setPace(1, 100);
    login();
    fake.received.clear();
    fake.pieces.clear();
    // Empty data sends nothing: the bytes compared below start with "A".
    rig.core->SendData(0, QString());
    // The length is given because the text holds a NUL. The 12 characters become three pieces:
    // "A", then "BXYZ" with its stray CR, LF and NUL removed, then the empty rest after the last
    // line end. With a line end on each, that makes 3 + 6 + 2 = 11 bytes.
    rig.core->SendData(0, QString::fromLatin1("A\r\nB\rX\nY\0Z\r\n", 12));
    ASSERT_TRUE(fake.waitFor("B"));
    ASSERT_TRUE(waitUntil([&] { return fake.received.size() == 11; }, 2000));
    EXPECT_EQ(fake.received, QByteArray("A\r\nBXYZ\r\n\r\n"));
    // Each piece arrived on its own, at least about 100 ms after the one before.
    QList<qint64> at;
    QByteArray joined;
    for (const auto& p : fake.pieces) {
        joined += p.second;
        at.append(p.first);
    }
    ASSERT_EQ(fake.pieces.size(), 3);
    // The limit lies a little under 100 ms to allow for timer rounding.
    EXPECT_GE(at[1] - at[0], 95);
    EXPECT_GE(at[2] - at[1], 95);
    EXPECT_TRUE(rig.has(QStringLiteral("sent|0|BXYZ")));
}

TEST_F(ConnectionTest, LinesLeaveInWindows1252WhenTheyFitElseInUtf8)
{
    login();
    fake.received.clear();
    // This letter is not in Windows-1252, so its line goes out as UTF-8, bytes D0 96. The next one
    // fits and leaves as the single byte E9. The third is held to Windows-1252 by its argument, so
    // the letter that does not fit becomes "?".
    rig.core->SendData(0, QStringLiteral("PRIVMSG #t :\u0416"));
    rig.core->SendData(0, QStringLiteral("PRIVMSG #t :\u00e9"));
    rig.core->SendData(0, QStringLiteral("PRIVMSG #t :\u00e9 \u0416"), LineEncoding::Cp1252); // the directory's data
    ASSERT_TRUE(waitUntil([&] { return fake.received.count("\r\n") == 3; }));
    EXPECT_EQ(fake.received, QByteArray("PRIVMSG #t :\xd0\x96\r\nPRIVMSG #t :\xe9\r\nPRIVMSG #t :\xe9 ?\r\n"));
    // The trace shows what left.
    EXPECT_TRUE(rig.has(QStringLiteral("sent|0|PRIVMSG #t :\u0416")));
    EXPECT_TRUE(rig.has(QStringLiteral("sent|0|PRIVMSG #t :\u00e9 ?")));
}

TEST_F(ConnectionTest, AServerThatStopsReadingIsClosedAtTheSendCap)
{
    QStringList warnings;
    // A message handler is a plain function pointer and cannot capture, so the lambda reaches the
    // local list through this static pointer.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && sink)
            sink->append(text);
    });
    // A small receive buffer on the server side, so the client's own buffer fills soon.
    const int small = 4096;
    ::setsockopt(int(fake.server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    fake.reading = false;
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(waitUntil([&] { return fake.peer != nullptr; }));
    fake.send(":127.0.0.1 001 ann :Welcome ann!~tavikchat@localhost\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }));
    IrcConnection* conn = rig.core->connection(0);
    qint64 most = 0;
    // Sampled at each line sent, since that is when the queue grows; the highest value is checked
    // against the cap below.
    QObject::connect(conn, &IrcConnection::lineSent, [&] { most = qMax(most, conn->queuedBytes()); });
    // PINGs by the thousand, each answered with a PONG the server never reads.
    const QByteArray ping = ":127.0.0.1 PING :" + QByteArray(500, 'x') + "\r\n";
    QByteArray flood;
    for (int i = 0; i < 2000; ++i)
        flood += ping;
    const bool closed = waitUntil(
        [&] {
            // Tops up only while less than one flood is waiting, which keeps the client supplied
            // without letting the test's own buffer grow on and on.
            if (fake.peer->bytesToWrite() < flood.size())
                fake.peer->write(flood);
            return rig.has(server(QStringLiteral("*** Disconnected")));
        },
        30000);
    qInstallMessageHandler(previous);
    // The list dies with this test, so the static pointer must not keep its address.
    sink = nullptr;
    ASSERT_TRUE(closed);
    EXPECT_FALSE(rig.core->IsChatConnected(0));
    EXPECT_LE(most, IrcConnection::kMaxQueuedBytes);
    // Shows that the queue really filled up, and that the connection was not closed early for some
    // other reason.
    EXPECT_GT(most, IrcConnection::kMaxQueuedBytes / 2);
    EXPECT_EQ(warnings.filter(QStringLiteral("stopped reading")).size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConnectionTest, NothingLeavesAnUnconnectedSocket)
{
    rig.core->SendData(0, QStringLiteral("PRIVMSG #a :hi"));
    // Gives a connection or a delayed send time to show itself before the checks say there was
    // none.
    QTest::qWait(50);
    EXPECT_EQ(fake.accepted, 0);
    for (const QString& e : rig.events)
        EXPECT_FALSE(e.startsWith(QLatin1String("sent|")));
}

TEST_F(ConnectionTest, QuitNotAnsweredClosesAfterTheWait)
{
    login();
    // The same click that connects asks for a quit when the network is connected.
    rig.core->fileConnectNetwork_Click(0);
    // The chat program's own version, not the main program's.
    const QByteArray quit("QUIT :http://www.tavik.example/ :Tavik Chat : 1.0.31:WIN32\r\n");
    ASSERT_TRUE(fake.waitFor(quit));
    EXPECT_TRUE(rig.has(server(QStringLiteral("*** Disconnecting..."))));
    // The server leaves the QUIT unanswered. The connection must still be open after 4 seconds and
    // closed at most 2.5 seconds later, so the wait has to end between about 4 and 6.5 seconds.
    QTest::qWait(4000);
    EXPECT_FALSE(rig.has(server(QStringLiteral("*** Disconnected"))));
    ASSERT_TRUE(waitUntil([&] { return rig.has(server(QStringLiteral("*** Disconnected"))); }, 2500));
    EXPECT_FALSE(rig.core->IsChatConnected(0));
    EXPECT_FALSE(rig.net().Disconnecting);
}

TEST_F(ConnectionTest, CancelDuringAttemptStaysOffline)
{
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(fake.waitFor("USER "));
    rig.core->fileConnectNetwork_Click(0); // still attempting: cancel
    EXPECT_TRUE(rig.has(server(QStringLiteral("*** Disconnected"))));
    // Time for a new attempt to arrive, which would raise the count to 2.
    QTest::qWait(200);
    EXPECT_EQ(fake.accepted, 1);
    EXPECT_FALSE(rig.core->IsChatConnected(0));
}

TEST_F(ConnectionTest, CloseBeforeLoginTriesAgainEvenWithoutAutoReconnect)
{
    fake.closeOnAccept = true;
    rig.ctx.settings.AutoReconnect = false;
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(waitUntil([&] { return rig.has(server(QStringLiteral("All Attempts Failed..."))); }, 5000));
    // With one server and one port, two connections in all are made before the attempts are given
    // up.
    EXPECT_EQ(fake.accepted, 2);
    EXPECT_TRUE(rig.has(server(QStringLiteral("Please Try again Later..."))));
    EXPECT_FALSE(rig.net().IRCConnecting);
}

TEST_F(ConnectionTest, CloseAfterLoginFollowsAutoReconnect)
{
    // Both rounds use the same rig and server, so each starts by clearing what was recorded and
    // ends by removing its second network.
    for (const bool autoReconnect : {false, true}) {
        SCOPED_TRACE(autoReconnect);
        rig.ctx.settings.AutoReconnect = autoReconnect;
        rig.events.clear();
        fake.received.clear();
        login();
        // A channel of this network and one of another network.
        rig.ctx.networks.add(std::make_unique<IrcNetwork>());
        // The new network has index 1, which the window calls below rely on.
        rig.core->ApplyNetworks();
        // The names list has to follow the JOIN: the JOIN alone opens the window, but the channel
        // does not count as joined yet.
        fake.send(":ann!~tavikchat@localhost JOIN :#cards\r\n:127.0.0.1 353 ann = #cards :@ann bob\r\n"
                  ":127.0.0.1 366 ann #cards :End\r\n");
        ASSERT_TRUE(waitUntil([&] {
            const ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#cards"));
            return w && w->Joined;
        }));
        // No server stands behind network 1, so its window is made and marked as joined by hand.
        rig.core->windows().SetChannel(1, QStringLiteral("#other"), false, QStringLiteral("JOIN"));
        ChatWindowModel* other = rig.core->findWindow(1, QStringLiteral("#other"));
        ASSERT_TRUE(other);
        other->Joined = true;
        // Taken before the close, because the count runs on through both rounds.
        const int accepted = fake.accepted;
        fake.peer->close();
        ASSERT_TRUE(waitUntil([&] { return !rig.net().connected(); }, 2000));
        ChatWindowModel* cards = rig.core->findWindow(0, QStringLiteral("#cards"));
        // Losing the connection empties the channel but keeps its window, and must leave the other
        // network's channel alone.
        EXPECT_FALSE(cards->Joined);
        EXPECT_TRUE(cards->ChatParticipants.isEmpty());
        EXPECT_TRUE(cards->nickList().isEmpty());
        EXPECT_TRUE(other->Joined);
        if (autoReconnect) {
            ASSERT_TRUE(waitUntil([&] { return fake.accepted == accepted + 1; }, 2000));
            EXPECT_FALSE(rig.has(server(QStringLiteral("*** Disconnected"))));
        } else {
            EXPECT_TRUE(rig.has(server(QStringLiteral("*** Disconnected"))));
            // Without the setting no new connection may follow, so the test gives one time to turn
            // up.
            QTest::qWait(200);
            EXPECT_EQ(fake.accepted, accepted);
        }
        // The window goes before its network, as it refers to that network by index.
        rig.core->closeWindow(other);
        rig.ctx.networks.resize(1);
        if (autoReconnect)
            rig.core->fileConnectNetwork_Click(0); // cancel the new attempt
    }
}

// Closing a channel's window leaves the channel (with the QUIT line's signature); a channel not
// yet joined, a channel already left and a query window send nothing.
TEST_F(ConnectionTest, ClosingAJoinedChannelWindowParts)
{
    login();
    // Sets up the four kinds of window: #cards fully joined, a query opened by bob's message,
    // #late with a JOIN but no names list, and #gone, which is joined here and left below.
    fake.send(":ann!~tavikchat@localhost JOIN :#cards\r\n:127.0.0.1 353 ann = #cards :@ann bob\r\n"
              ":127.0.0.1 366 ann #cards :End\r\n:bob!~b@localhost PRIVMSG ann :hi\r\n"
              ":ann!~tavikchat@localhost JOIN :#late\r\n:ann!~tavikchat@localhost JOIN :#gone\r\n"
              ":127.0.0.1 353 ann = #gone :@ann\r\n:127.0.0.1 366 ann #gone :End\r\n");
    ASSERT_TRUE(waitUntil([&] {
        const ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#cards"));
        const ChatWindowModel* gone = rig.core->findWindow(0, QStringLiteral("#gone"));
        return w && w->Joined && gone && gone->Joined && rig.core->findWindow(0, QStringLiteral("bob")) &&
               rig.core->findWindow(0, QStringLiteral("#late"));
    }));
    fake.send(":ann!~tavikchat@localhost PART #gone :bye\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.core->findWindow(0, QStringLiteral("#gone"))->Joined; }));
    // Lets anything the client sent in reply arrive now, so that it is cleared with the rest and
    // does not mix with the bytes compared below.
    QTest::qWait(100);
    fake.received.clear();
    rig.core->closeWindow(rig.core->findWindow(0, QStringLiteral("bob")));
    rig.core->closeWindow(rig.core->findWindow(0, QStringLiteral("#late")));
    rig.core->closeWindow(rig.core->findWindow(0, QStringLiteral("#gone")));
    // Closed last on purpose: a line sent for one of the other three would arrive before this PART
    // and break the exact comparison.
    rig.core->closeWindow(rig.core->findWindow(0, QStringLiteral("#cards")));
    EXPECT_FALSE(rig.core->findWindow(0, QStringLiteral("#cards")));
    const QString quit = ChatConnect::quitLine();
    ASSERT_TRUE(quit.startsWith(QLatin1String("QUIT :")));
    // "QUIT :" has six characters, so mid(6) leaves the signature that the PART line must share;
    // the check above guards that cut.
    const QByteArray part = (QStringLiteral("PART #cards :") + quit.mid(6) + QStringLiteral("\r\n")).toLatin1();
    ASSERT_TRUE(fake.waitFor(part)) << fake.received.toStdString();
    EXPECT_EQ(fake.received, part);
}

TEST_F(ConnectionTest, RefusedPortsShowErrorsThenGiveUp)
{
    // Read while the server still listens, as the expected texts need the number after it is
    // closed.
    const quint16 port = fake.port();
    fake.server.close();
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(waitUntil([&] { return rig.has(server(QStringLiteral("Please Try again Later..."))); }, 5000));
    QStringList texts;
    // The prefix "text|0|SERVERMESSAGES|0|" is 24 characters long, so mid(24) leaves only the text
    // shown.
    for (const QString& e : rig.events)
        if (e.startsWith(QLatin1String("text|0|SERVERMESSAGES|0|")))
            texts.append(e.mid(24));
    const QString attempt = QStringLiteral("Attempting Server:127.0.0.1:%1").arg(port);
    // Two attempts with three lines each, for the attempt, the disconnect and the error, and then
    // the two closing lines.
    ASSERT_EQ(texts.size(), 8) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts[0], attempt);
    EXPECT_EQ(texts[1], QStringLiteral("Disconnected...   "));
    // Only the error number is compared, because the words after it depend on the system.
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Error: %1: ").arg(int(QAbstractSocket::ConnectionRefusedError))));
    EXPECT_EQ(texts[3], attempt);
    EXPECT_EQ(texts[4], texts[1]);
    EXPECT_EQ(texts[6], QStringLiteral("All Attempts Failed..."));
    EXPECT_EQ(texts[7], QStringLiteral("Please Try again Later..."));
}

TEST(ConnectionIpv6, UserLineAvoidsALeadingColon)
{
    CoreRig rig;
    QTcpServer server;
    // A machine may have no IPv6 loopback; the test is then skipped, not failed.
    if (!server.listen(QHostAddress::LocalHostIPv6))
        GTEST_SKIP() << "no IPv6 loopback";
    QByteArray received;
    // FakeServer is not used here, because this server has to listen on the IPv6 loopback; it only
    // collects what arrives.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&received, s] { received += s->readAll(); });
    });
    rig.net().addServer(QStringLiteral("::1"));
    rig.net().addPort(server.serverPort());
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(waitUntil([&] { return received.contains("tavik.example\r\n"); }));
    EXPECT_TRUE(received.contains("USER tavikchat 0 ::1 :tavikchat@tavik.example\r\n")) << received.toStdString();
}

TEST_F(ConnectionTest, ShutdownQuitsWaitsAndSaves)
{
    login();
    // Gives the shutdown something to save, as an empty ignore list would leave no file to look
    // for.
    rig.ctx.ignoreList.add(QStringLiteral("troll"), -1);
    bool done = false;
    rig.core->shutdown([&] { done = true; });
    ASSERT_TRUE(fake.waitFor("QUIT :"));
    fake.peer->close(); // the server answers the quit by closing
    // The callback must come within the shutdown's own wait, plus half a second for a slow
    // machine.
    ASSERT_TRUE(waitUntil([&] { return done; }, ChatConnect::kShutdownWaitMs + 500));
    EXPECT_TRUE(QFile::exists(rig.env.path(QStringLiteral("Ignore.lst"))));
    // The networks are gone by the time the callback has run, so nothing may use network 0 after
    // this.
    EXPECT_EQ(rig.ctx.networks.size(), 0);
}

TEST_F(ConnectionTest, ShutdownWhileRegisteringStartsNoNewAttempt)
{
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(fake.waitFor("USER "));
    fake.send(":127.0.0.1 NOTICE ann :*** registering\r\n"); // ends the attempt; no welcome yet
    ASSERT_TRUE(waitUntil([&] { return !rig.net().IRCConnecting; }));
    bool done = false;
    rig.core->shutdown([&] { done = true; });
    // The server does not close here, so the shutdown has to finish by itself within its wait.
    ASSERT_TRUE(waitUntil([&] { return done; }, ChatConnect::kShutdownWaitMs + 500));
    QTest::qWait(100);
    EXPECT_EQ(fake.accepted, 1);
    // The accepted count shows only connections that got through; counting the messages also rules
    // out an attempt that was started and dropped.
    EXPECT_EQ(rig.count(server(QStringLiteral("Attempting Server:127.0.0.1:%1").arg(fake.port()))), 1);
}
