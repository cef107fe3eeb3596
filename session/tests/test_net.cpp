// Host connections, framing caps and send paths on loopback.
#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"
#include "session/net/MaskRules.h"
#include "session/net/NetLinks.h"
#include "session/tests/NetTestLoop.h"

#include "foundation/crypto/Security.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace tavik;
using namespace tavik::session;
using tavik::session::tests::bytes;
using tavik::session::tests::settle;
using tavik::session::tests::waitUntil;

namespace {

// A raw peer: collects what the host sends, cut at NULs.
struct RawPeer {
    QTcpSocket socket;
    QByteArray buffer;
    // Returns the whole history on each call, because buffer is only ever appended to. Tests
    // therefore compare sizes or take first() and last().
    QStringList messages()
    {
        buffer += socket.readAll();
        QStringList out;
        const QList<QByteArray> parts = buffer.split('\0');
        // split() gives one part more than there are NULs, and the last part is text still waiting
        // for its NUL, or empty. For =A NUL =B NUL =C the loop returns =A and =B and stops before
        // =C.
        for (int i = 0; i + 1 < parts.size(); ++i)
            out.append(QString::fromLatin1(parts[i]));
        return out;
    }
    bool connectTo(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        // The kernel completes the connection even when the host closes it right away.
        return socket.waitForConnected(3000);
    }
    void write(const QByteArray& data)
    {
        socket.write(data);
        socket.flush();
    }
    // The close reaches the socket through Qt events, so the state is polled rather than read
    // once.
    bool closedByHost()
    {
        return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
};

// Runs a real HostServer on loopback and records what its hooks report. Connections are numbered
// from 1 in the order in which they arrive, so a test can name a peer by its index.
class NetHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        host = std::make_unique<net::HostServer>(clock, mask, &suspend);
        // Returning true ends the block being dispatched, and stopOn picks the message that does
        // so. The check inside holds the host to dispatching with the timers suspended.
        host->hooks.dispatch = [this](int c, const QString& m) {
            received.append({c, m});
            EXPECT_TRUE(suspend.suspended());
            return stopOn.has_value() && m == *stopOn;
        };
        host->hooks.closed = [this](int c) { closed.append(c); };
        host->hooks.log = [this](const QString& l) { logLines.append(l); };
        // Port 0 lets the system pick a free port, which connectPeer() reads back with port().
        // Listening comes last, once the hooks are in place.
        ASSERT_TRUE(host->listen(QStringLiteral("127.0.0.1"), 0));
    }

    // Returns once the system has completed the TCP connection, which can be before the host has
    // taken it up. Tests wait for isConnected() or the challenge before they use the index.
    std::unique_ptr<RawPeer> connectPeer()
    {
        auto p = std::make_unique<RawPeer>();
        EXPECT_TRUE(p->connectTo(host->port()));
        return p;
    }
    QStringList textsFrom(int c) const
    {
        QStringList out;
        for (const auto& r : received)
            if (r.first == c)
                out.append(r.second);
        return out;
    }

    platform::Clock clock;
    foundation::SecretMask mask;
    net::TimerSuspend suspend;
    std::unique_ptr<net::HostServer> host;
    QList<QPair<int, QString>> received;
    QList<int> closed;
    QStringList logLines;
    std::optional<QString> stopOn;
};

// Anchored at both ends, so an extra field or an upper-case digit fails the match. Group 1 is the
// challenge itself.
const QRegularExpression kChallenge(QStringLiteral("^=AUTHENTICATE;I=0;SR=([0-9a-f]{32})$"));

TEST_F(NetHost, EachConnectionGetsItsOwnChallengeAndIndex)
{
    auto a = connectPeer();
    auto b = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return a->messages().size() == 1 && b->messages().size() == 1; }));
    const auto ma = kChallenge.match(a->messages().first());
    const auto mb = kChallenge.match(b->messages().first());
    ASSERT_TRUE(ma.hasMatch());
    ASSERT_TRUE(mb.hasMatch());
    EXPECT_NE(ma.captured(1), mb.captured(1));
    EXPECT_EQ(host->highestConnectionIndex(), 2);
    EXPECT_EQ(host->challenge(1), ma.captured(1));
    EXPECT_EQ(host->challenge(2), mb.captured(1));
    EXPECT_FALSE(host->isAuthenticated(1));
    EXPECT_GT(host->authDeadline(1), clock.now().toSecsSinceEpoch());
    EXPECT_EQ(host->peerAddress(1), QStringLiteral("127.0.0.1"));
    // The count leaves out the closing NUL: 21 characters up to SR= and 32 digits make 53.
    // receivedCount() does include NULs, as the framing test shows.
    EXPECT_EQ(host->sentCount(1), ma.captured(0).size());
}

TEST_F(NetHost, FramingSplitsJoinsAndKeepsTheIncompleteTail)
{
    auto a = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(1); }));
    a->write("=H;T=he");
    settle(50);
    EXPECT_TRUE(textsFrom(1).isEmpty()); // nothing before the NUL
    // Finishes the first message, brings three whole ones and leaves a tail, so the host has to
    // cut at four NULs and keep the rest.
    a->write(bytes("llo\0=A\0=B\0=C\0=D-incomplete"));
    ASSERT_TRUE(waitUntil([&] { return textsFrom(1).size() == 4; }));
    settle(50);
    EXPECT_EQ(textsFrom(1), (QStringList{QStringLiteral("=H;T=hello"), QStringLiteral("=A"), QStringLiteral("=B"),
                                         QStringLiteral("=C")}));
    a->write(bytes("\0\0")); // the tail completes; then a lone NUL (keep-alive)
    ASSERT_TRUE(waitUntil([&] { return textsFrom(1).size() == 6; }));
    EXPECT_EQ(textsFrom(1).mid(4), (QStringList{QStringLiteral("=D-incomplete"), QString()}));
    // NULs count here: 7 bytes for the start, 13 up to the fourth NUL and 13 for the tail, then 2
    // NULs, 35 in all.
    EXPECT_EQ(host->receivedCount(1), 7 + 26 + 2);
    EXPECT_FALSE(suspend.suspended());
}

TEST_F(NetHost, AMessageThatEndsTheBlockDropsTheRest)
{
    stopOn = QStringLiteral("=STOP");
    auto a = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(1); }));
    // One write, so that =B can already be with the host when the hook returns true for =STOP. The
    // settle below gives =B time to turn up if it were still queued.
    a->write(bytes("=A\0=STOP\0=B\0"));
    ASSERT_TRUE(waitUntil([&] { return textsFrom(1).size() == 2; }));
    settle(50);
    EXPECT_EQ(textsFrom(1), (QStringList{QStringLiteral("=A"), QStringLiteral("=STOP")}));
}

TEST_F(NetHost, FrameCapsBeforeAndAfterTheHandshake)
{
    auto a = connectPeer();
    auto b = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(2); }));
    // Raises the cap for connection 2 alone; connection 1 stays at the limit before the handshake.
    host->setAuthenticated(2);
    // 4 KiB without a NUL is still allowed before the handshake, one byte more is not.
    a->write(QByteArray(4096, 'x'));
    settle(50);
    EXPECT_TRUE(host->isConnected(1));
    // Byte 4097 of the same unfinished message: the cap is on what has piled up without a NUL, not
    // on the size of one write.
    a->write("x");
    ASSERT_TRUE(a->closedByHost());
    EXPECT_TRUE(closed.contains(1));
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.last().startsWith(QStringLiteral("Connect failed: ip=127.0.0.1 port=")));
    EXPECT_TRUE(logLines.last().endsWith(QStringLiteral(" reason=Frame too large")));
    // After it: 1 MiB passes, 1 MiB + 1 does not.
    b->write(QByteArray(1024 * 1024, 'y'));
    settle(200);
    EXPECT_TRUE(host->isConnected(2));
    b->write("y");
    ASSERT_TRUE(b->closedByHost());
    EXPECT_TRUE(textsFrom(2).isEmpty());
}

TEST_F(NetHost, ConnectionLimitAndReuseOfTheLowestClosedIndex)
{
    host->setMaxConnections(2);
    auto a = connectPeer();
    auto b = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(2); }));
    auto c = connectPeer();
    // Over the limit the host closes the socket before it sends a challenge or gives out an index,
    // so the highest index stays at 2.
    EXPECT_TRUE(c->closedByHost());
    EXPECT_TRUE(c->messages().isEmpty());
    EXPECT_EQ(host->highestConnectionIndex(), 2);

    a->socket.disconnectFromHost();
    // The host must have noticed this close first. Until then it is still at its limit of two and
    // would turn the next peer away.
    ASSERT_TRUE(waitUntil([&] { return closed.contains(1); }));
    auto d = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return d->messages().size() == 1; }));
    EXPECT_TRUE(host->isConnected(1));
    EXPECT_EQ(host->highestConnectionIndex(), 2);
    // The reused connection starts its counters afresh.
    EXPECT_EQ(host->receivedCount(1), 0);
}

TEST_F(NetHost, ABannedAddressIsClosedWithoutAnyMessage)
{
    // The hook gets the bare address without a port, and its answer takes effect before the
    // challenge is sent.
    host->hooks.isBanned = [](const QString& address) { return address == QStringLiteral("127.0.0.1"); };
    auto a = connectPeer();
    EXPECT_TRUE(a->closedByHost());
    EXPECT_TRUE(a->messages().isEmpty());
}

TEST_F(NetHost, ARequestDuringAJoinIsClosedAtOnce)
{
    std::unique_ptr<RawPeer> late;
    // Replaces the fixture's hook to open a second connection from inside the dispatch of the
    // first peer's join request, while joinInProgress() holds.
    host->hooks.dispatch = [&](int c, const QString& m) {
        received.append({c, m});
        if (m.contains(QStringLiteral("GETPLAYERINDEX"))) {
            EXPECT_TRUE(host->joinInProgress());
            late = std::make_unique<RawPeer>();
            EXPECT_TRUE(late->connectTo(host->port()));
            // Runs events while the join is still being dispatched, so the host meets the new
            // connection in that state. Without this it could be taken up after the join had
            // ended, as a normal peer.
            settle(50);
        }
        return false;
    };
    auto a = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(1); }));
    a->write(bytes("CMD=GETPLAYERINDEX;NAME=Ann\0"));
    ASSERT_TRUE(waitUntil([&] { return late != nullptr; }));
    EXPECT_TRUE(late->closedByHost());
    EXPECT_TRUE(late->messages().isEmpty());
    EXPECT_FALSE(host->joinInProgress());
    EXPECT_EQ(host->highestConnectionIndex(), 1);
}

TEST_F(NetHost, DisconnectSendsWhatWasWrittenFirstAndMasksTheReason)
{
    auto a = connectPeer();
    ASSERT_TRUE(waitUntil([&] { return a->messages().size() == 1; }));
    // No events run between this send and the disconnect, so the refusal may still be unsent when
    // the close begins. The peer must get it all the same, or it would not learn the reason.
    host->serverSend(1, QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=Wrong password"), true);
    host->disconnectClient(1, QStringLiteral("Wrong password;PASSWORD=Sesame-71"));
    ASSERT_TRUE(a->closedByHost());
    EXPECT_EQ(a->messages().last(), QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=Wrong password"));
    ASSERT_EQ(closed, QList<int>{1});
    EXPECT_FALSE(logLines.join(u'\n').contains(QStringLiteral("Sesame-71")));
    EXPECT_FALSE(host->isAuthenticated(1));
    // Sending to a closed connection is skipped.
    host->serverSend(1, QStringLiteral("=H;T=x"), false);
    // The count is 0 although the challenge and the refusal went out earlier, so it does not
    // outlive the connection.
    EXPECT_EQ(host->sentCount(1), 0);
}

TEST(NetMask, SessionSecretsAreMasked)
{
    foundation::SecretMask mask;
    net::addSessionMaskRules(mask);
    // The command word appears in the message as its digest, so the rules have to match the
    // digest; the plain word would not be found.
    const QString admin = foundation::Security::Digest(QStringLiteral("ADMIN"));
    const QString setPassword = foundation::Security::Digest(QStringLiteral("SETPASSWORD"));
    const QString kick = foundation::Security::Digest(QStringLiteral("KICK"));
    // The secret ends at the next semicolon, so X=1 is kept. Without a semicolon, as in the next
    // case, it runs to the end.
    EXPECT_EQ(mask.apply(QStringLiteral("=SRVCOMMAND;VALUE=") + admin + QStringLiteral(":abc123;X=1")),
              QStringLiteral("=SRVCOMMAND;VALUE=") + admin + QStringLiteral(":***;X=1"));
    EXPECT_EQ(mask.apply(QStringLiteral("=SRVCOMMAND;VALUE=") + setPassword + QStringLiteral(":Sesame-71")),
              QStringLiteral("=SRVCOMMAND;VALUE=") + setPassword + QStringLiteral(":***"));
    // KICK carries a player's name and no secret, so its argument stays readable.
    EXPECT_EQ(mask.apply(QStringLiteral("=SRVCOMMAND;VALUE=") + kick + QStringLiteral(":Ann")),
              QStringLiteral("=SRVCOMMAND;VALUE=") + kick + QStringLiteral(":Ann"));
    EXPECT_EQ(mask.apply(QStringLiteral("=H;T=Password Set: Sesame-71")), QStringLiteral("=H;T=Password Set: ***"));
    EXPECT_EQ(mask.apply(QStringLiteral("CMD=GETPLAYERINDEX;PASSWORD=Sesame-71;VER=1")),
              QStringLiteral("CMD=GETPLAYERINDEX;PASSWORD=***;VER=1"));
}

// The client's side.
class NetClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        link.hooks.dispatch = [this](const QString& m) {
            received.append(m);
            return false;
        };
        link.hooks.hostClosed = [this] { ++hostClosed; };
        link.hooks.overflow = [this] { ++overflows; };
        link.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
        // Both ends are awaited: without a pending connection nextPendingConnection() would return
        // null.
        ASSERT_TRUE(waitUntil([&] { return link.connected() && server.hasPendingConnections(); }));
        // The server stays the owner of this socket, so the fixture does not delete it.
        peer = server.nextPendingConnection();
    }

    QTcpServer server;
    foundation::SecretMask mask;
    net::TimerSuspend suspend;
    // Built from mask and suspend, so it has to be declared after them.
    net::ClientLink link{mask, &suspend};
    QTcpSocket* peer = nullptr;
    QStringList received;
    int hostClosed = 0;
    int overflows = 0;
};

TEST_F(NetClient, ReceivesSendsAndSeesTheHostClose)
{
    EXPECT_EQ(link.state(), 7);
    peer->write(bytes("=A\0=B\0=C"));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    link.send(QStringLiteral("=X;Y=1"));
    // Six characters and the NUL that send() adds make 7 bytes.
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() == 7; }));
    EXPECT_EQ(peer->readAll(), bytes("=X;Y=1\0"));
    peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return hostClosed == 1; }));
    EXPECT_EQ(link.state(), 0);
    EXPECT_EQ(overflows, 0);
}

TEST_F(NetClient, OwnStopIsNoHostClose)
{
    // hostClosed is kept for a close from the other end. The settle gives a late signal time to
    // arrive.
    link.stop();
    settle(50);
    EXPECT_EQ(hostClosed, 0);
    EXPECT_FALSE(link.connected());
}

TEST_F(NetClient, SixtyFourMiBAndOneWithoutNulMakesItLeave)
{
    // The 64 chunks reach the limit exactly, at 67108864 bytes, and the single byte after them
    // goes over it.
    const QByteArray chunk(1024 * 1024, 'z');
    for (int i = 0; i < 64; ++i)
        peer->write(chunk);
    peer->write("z");
    ASSERT_TRUE(waitUntil([&] { return overflows == 1; }, 30000));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(link.state(), 0);
    // Leaving over the limit is reported through overflow alone, not also as a close by the host.
    EXPECT_EQ(hostClosed, 0);
}

} // namespace

// Output back-pressure: a peer that reads slowly slows the connections the host forwards to it;
// one that stops reading is cut off once its output makes no progress for the stall time, and
// the others are then read again. Marks scaled down so that a few MiB show them.
class NetPressure : public NetHost {
protected:
    static constexpr int kCount = 320;
    void SetUp() override
    {
        NetHost::SetUp();
        host->pressure.highWater = 256 * 1024;
        host->pressure.lowWater = 64 * 1024;
        host->pressure.readBudget = 64 * 1024;
        // Short enough for a cut-off to fit into the waits of 10 and 60 seconds below.
        host->pressure.stallMs = 3000;
        // Every message goes on to every other connection, as the dispatcher forwards.
        host->hooks.dispatch = [this](int c, const QString& m) {
            received.append({c, m});
            // The range may include closed connections, whose sends are skipped. With three peers,
            // each message from one of them goes out twice.
            for (int o = 1; o <= host->highestConnectionIndex(); ++o)
                if (o != c)
                    host->serverSend(o, m, false);
            return false;
        };
    }
    // A peer past the handshake (the larger frame cap).
    std::unique_ptr<RawPeer> peer()
    {
        auto p = connectPeer();
        // Predicts the index from the order of connecting. This holds while no connection closes
        // before the next call, since a closed index is given out again.
        const int index = ++peers_;
        EXPECT_TRUE(waitUntil([&] { return host->isConnected(index); }));
        host->setAuthenticated(index);
        return p;
    }
    // A connected peer with a small receive window (the system keeps little for it).
    std::unique_ptr<RawPeer> smallWindowPeer()
    {
        auto p = peer();
        // Both limits are needed. Qt would otherwise keep reading into its own unbounded buffer,
        // and the system would hold more as well, so a peer that takes nothing would look to the
        // host like one that reads.
        p->socket.setReadBufferSize(16 * 1024);
        p->socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        return p;
    }
    // Each message is size + 12 bytes: 5 for =H;T=, 6 for the number, the filling and the NUL.
    // With 320 of 60000 that is 19203840 bytes, about 18 MiB. The running number makes a lost or
    // swapped message show in a byte comparison.
    static QByteArray flood(int count, int size)
    {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += "=H;T=" + QByteArray::number(i).rightJustified(6, '0') + QByteArray(size, 'x') + '\0';
        return out;
    }
    int peers_ = 0;
    // What a peer got after the host's challenge.
    static QByteArray afterChallenge(const QByteArray& got) { return got.mid(got.indexOf('\0') + 1); }
};

TEST_F(NetPressure, ASlowReaderSlowsTheSenderAndIsNotDropped)
{
    auto sender = peer();
    auto fast = peer();
    auto slow = peer();
    slow->socket.setReadBufferSize(64 * 1024);
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(3); }));
    const QByteArray data = flood(kCount, 60000);
    sender->socket.write(data);
    QByteArray atFast, atSlow;
    bool pressed = false;
    qint64 peak = 0;
    QElapsedTimer t;
    t.start();
    // The slow reader takes what its 64 KiB buffer holds every 10 ms; the fast one everything.
    while (afterChallenge(atSlow).size() < data.size() && t.elapsed() < 90000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        atFast += fast->socket.readAll();
        // Sampled in each round and kept, because the pressure can come and go.
        pressed = pressed || host->pressure.active();
        peak = std::max(peak, host->unsentCount(3));
        atSlow += slow->socket.readAll();
        QThread::msleep(10);
    }
    EXPECT_TRUE(pressed);
    // The host held no more for the slow reader than the high mark, one read of the sender and the
    // connections' budgets, however much the sender offered.
    EXPECT_LE(peak, host->pressure.highWater + net::kPeerReadBuffer + 3 * host->pressure.readBudget + 64 * 1024);
    // Compared byte for byte, since holding the sender back must not lose, repeat or reorder
    // anything.
    EXPECT_EQ(afterChallenge(atSlow), data);
    ASSERT_TRUE(waitUntil([&] {
        atFast += fast->socket.readAll();
        return afterChallenge(atFast).size() >= data.size();
    }));
    EXPECT_EQ(afterChallenge(atFast), data);
    EXPECT_TRUE(host->isConnected(3));
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(logLines.filter(QStringLiteral("Too much data unsent")).isEmpty());
}

TEST_F(NetPressure, AReaderThatStopsIsCutOffAndTheOthersGoOn)
{
    auto sender = peer();
    auto fast = peer();
    // Never read, but it has to stay alive: destroying it would close the connection from this end
    // and hide the cut-off.
    auto deaf = smallWindowPeer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(3); }));
    const QByteArray data = flood(kCount, 60000);
    sender->socket.write(data);
    QByteArray atFast;
    qint64 peak = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            peak = std::max(peak, host->unsentCount(3));
            atFast += fast->socket.readAll();
            return afterChallenge(atFast).size() >= data.size();
        },
        60000));
    EXPECT_EQ(afterChallenge(atFast), data);
    // The bound is 256 + 3 x 64 + 64 = 512 KiB plus kPeerReadBuffer, against the 18 MiB that the
    // sender offers.
    EXPECT_LE(peak, host->pressure.highWater + net::kPeerReadBuffer + 3 * host->pressure.readBudget + 64 * 1024);
    ASSERT_EQ(closed, QList<int>{3});
    EXPECT_EQ(logLines.filter(QStringLiteral("Too much data unsent: I=3 ")).size(), 1);
    EXPECT_FALSE(host->pressure.active());
    EXPECT_TRUE(host->isConnected(1));
    EXPECT_TRUE(host->isConnected(2));
}

// The batch path (a join batch, card-record answers) is bounded as single sends are: a peer
// that never reads it holds the other connections back only until it is cut off.
TEST_F(NetPressure, ABatchToAPeerThatNeverReadsIsBoundedAsSingleSends)
{
    auto deaf = smallWindowPeer();
    auto other = peer();
    ASSERT_TRUE(waitUntil([&] { return host->isConnected(2); }));
    QStringList batch;
    // One batch is about 3.7 MiB, more than fourteen times the high mark.
    for (int i = 0; i < 64; ++i)
        batch << QStringLiteral("=D;ID=%1;TEXT=").arg(i) + QString(60000, u'y');
    // The system's own buffers may swallow the first batches, so up to eight are sent until the
    // host reports pressure.
    for (int round = 0; round < 8 && !host->pressure.active(); ++round) {
        host->serverSendBatch(1, batch, false);
        settle(50);
    }
    ASSERT_TRUE(host->pressure.active());
    // The other connection is read within its budget meanwhile, the rest once the deaf peer is gone.
    other->write(flood(4, 60000));
    // The four messages, 240048 bytes, exceed the 64 KiB budget, so part of them can wait for the
    // cut-off. Ten seconds leave room for the stall time of three.
    ASSERT_TRUE(waitUntil([&] { return closed == QList<int>{1}; }, 10000));
    EXPECT_EQ(logLines.filter(QStringLiteral("Too much data unsent: I=1 ")).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return textsFrom(2).size() == 4; }));
    EXPECT_FALSE(host->pressure.active());
}
