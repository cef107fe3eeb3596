// The bounded wait of the client's link: it reads its own socket inside a dispatch, takes only the
// answers it waits for and keeps the order of everything else. The host's hold on one connection
// while the others go on.
#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"
#include "session/net/SessionNet.h"
#include "session/tests/NetTestLoop.h"

#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace tavik;
using namespace tavik::session;
using tavik::session::tests::bytes;
using tavik::session::tests::settle;
using tavik::session::tests::waitUntil;

namespace {

// Never an answer: only messages a wait holds back, more of them than a cap of 64 lets it hold.
void sendFlood(QTcpSocket& peer)
{
    // Each message is 20 letters and its closing zero byte, so ten make 210 bytes. None starts
    // with "=", so isExchangeAnswer takes none of them and a wait has to hold them all.
    peer.write((QByteArray(20, 'x') + QByteArray(1, '\0')).repeated(10));
    peer.flush();
}

// Joins one ClientLink to a local server whose accepted socket, peer, plays the host. A test puts
// its wait into onMessage, so the wait runs nested inside the dispatch of the message that started
// it, and received records the order in which messages really reached the dispatcher.
class ClientWait : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // The message is recorded before onMessage runs, so a nested wait finds its answer in
        // received. A return of true ends the block of messages being dispatched; without a
        // handler the block goes on.
        link.hooks.dispatch = [this](const QString& m) {
            received.append(m);
            return onMessage ? onMessage(m) : false;
        };
        link.hooks.hostClosed = [this] { ++hostClosed; };
        link.hooks.log = [this](const QString& l) { logged.append(l); };
        link.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
        // Both ends have to be ready: the client can count as connected before the server has its
        // socket queued, and nextPendingConnection would then return null.
        ASSERT_TRUE(waitUntil([&] { return link.connected() && server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
    }

    // Waits inside a dispatch for one D, as the card-record wait does.
    bool waitForD(int limitMs)
    {
        QElapsedTimer t;
        t.start();
        // Rounds of up to 25 ms, since the answer reaches received through the nested dispatch and
        // not as a return value. A false from waitAndRead stops the loop before the limit, as when
        // the link closes or a message ends the block.
        while (!received.contains(QStringLiteral("=D;ID=1")) && t.elapsed() < limitMs)
            if (!link.waitAndRead(25, &net::SessionNet::isExchangeAnswer))
                return false;
        return received.contains(QStringLiteral("=D;ID=1"));
    }

    QTcpServer server;
    // mask and suspend are declared before link because link is built on them; members are
    // destroyed in reverse order, so both outlive it.
    foundation::SecretMask mask;
    net::TimerSuspend suspend;
    net::ClientLink link{mask, &suspend};
    // Owned by server, as its child, so no test deletes it.
    QTcpSocket* peer = nullptr;
    QStringList received;
    QStringList logged;
    std::function<bool(const QString&)> onMessage;
    int hostClosed = 0;
};

TEST_F(ClientWait, ReadsItsOwnSocketInsideADispatchAndKeepsTheOrderOfTheRest)
{
    bool gotAnswer = false;
    int suspendedInside = 0;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            // The answer arrives after further messages of the host, in a later chunk.
            link.send(QStringLiteral("=GETCARDINFO;DATA=1"));
            // The two zero bytes after =AFTER2 enclose an empty message, which must keep its place
            // in the order like any other.
            peer->write(bytes("=AFTER2\0\0=D;ID=1\0=AFTER3\0"));
            peer->flush();
            gotAnswer = waitForD(3000);
            // Read before the handler returns, while the dispatch of =L is still running; the
            // count must be above zero there.
            suspendedInside = suspend.count;
        }
        return false;
    };
    peer->write(bytes("=L\0=AFTER1\0"));
    // Six are =L, the answer, =AFTER1, =AFTER2, the empty message and =AFTER3.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 6; }));
    EXPECT_TRUE(gotAnswer);
    EXPECT_GT(suspendedInside, 0);
    // The answer was taken inside the wait; the rest, the empty message too, kept its order.
    EXPECT_EQ(received, (QStringList{QStringLiteral("=L"), QStringLiteral("=D;ID=1"), QStringLiteral("=AFTER1"),
                                     QStringLiteral("=AFTER2"), QString(), QStringLiteral("=AFTER3")}));
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() > 0; }));
    EXPECT_EQ(peer->readAll(), bytes("=GETCARDINFO;DATA=1\0"));
    // Nothing may stay queued in the link once the held messages have been dispatched.
    EXPECT_EQ(link.pendingCount(), 0);
}

TEST_F(ClientWait, AWaitWithoutAnswerEndsAtItsLimitWithoutAnErrorLine)
{
    bool answered = true;
    qint64 took = 0;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            QElapsedTimer t;
            t.start();
            answered = waitForD(300);
            took = t.elapsed();
        }
        return false;
    };
    peer->write(bytes("=L\0"));
    // took stays 0 until the wait has returned, so it doubles as the signal that the handler is
    // done.
    ASSERT_TRUE(waitUntil([&] { return took > 0; }));
    EXPECT_FALSE(answered);
    EXPECT_GE(took, 300);
    // Wide enough for a slow machine, yet it still catches a wait that runs on well past its 300
    // ms.
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(link.connected());
}

TEST_F(ClientWait, ClosingLinkEndsTheWaitAtOnceAndLeavesAfterTheDispatch)
{
    qint64 took = -1;
    int closedInside = -1;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            peer->abort();
            QElapsedTimer t;
            t.start();
            // The limit of 5000 ms lies far above the 2000 allowed below, so only the closed link
            // can explain a wait that ends in time.
            EXPECT_FALSE(waitForD(5000));
            took = t.elapsed();
            closedInside = hostClosed;
        }
        return false;
    };
    peer->write(bytes("=L\0=LATER\0"));
    ASSERT_TRUE(waitUntil([&] { return hostClosed == 1; }));
    EXPECT_LT(took, 2000);
    // The leave handling resets the table: it runs after the dispatch, not inside the wait.
    EXPECT_EQ(closedInside, 0);
    // =LATER came in the same write as =L, so it was behind the wait when the link closed and must
    // not be dispatched afterwards.
    EXPECT_FALSE(received.contains(QStringLiteral("=LATER")));
}

TEST_F(ClientWait, AMessageThatEndsTheBlockInsideTheWaitEndsItAndDropsTheRest)
{
    bool waited = true;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            // =D;ID=2 passes the answer rule and is dispatched inside the wait, but it isn't the
            // =D;ID=1 that waitForD looks for. The true returned for it is what ends the wait.
            peer->write(bytes("=D;ID=2\0=REST\0"));
            peer->flush();
            waited = waitForD(2000);
        }
        return m == u"=D;ID=2";
    };
    peer->write(bytes("=L\0"));
    ASSERT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("=D;ID=2")); }));
    // =REST was sent in the same write, so this time is enough for it to show up if it had been
    // kept.
    settle(100);
    EXPECT_FALSE(waited);
    EXPECT_FALSE(received.contains(QStringLiteral("=REST")));
}

TEST_F(ClientWait, AWaitThatHoldsBackMoreThanItsCapLeavesTheHost)
{
    // The flood of 210 bytes has to exceed this, so the cap is lowered before =L starts the wait.
    link.heldCap = 64;
    bool waited = true;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            sendFlood(*peer);
            waited = waitForD(3000);
        }
        return false;
    };
    // Counts on the same counter as the hostClosed hook, so the wait below ends on the first
    // report of either kind.
    link.hooks.overflow = [this] { ++hostClosed; };
    peer->write(bytes("=L\0"));
    ASSERT_TRUE(waitUntil([&] { return hostClosed == 1; }));
    EXPECT_FALSE(waited);
    EXPECT_FALSE(link.connected());
    // The held messages are discarded with the link: none of the flood reaches the dispatcher.
    EXPECT_EQ(received, QStringList{QStringLiteral("=L")});
}

// The dealer's SLEEP: rounds of waits that take no message. Run from a timer, nothing arrives
// inside the pause; afterwards everything goes in wire order from the event loop.
bool takeNone(const QString&) { return false; }

TEST_F(ClientWait, APauseFromATimerReadsTheSocketAndDispatchesAfterwardsInOrder)
{
    QStringList inside;
    bool paused = false;
    // A zero timer runs the lambda from the event loop, so no dispatch is on the stack and none
    // can pick up the messages when the pause ends.
    QTimer::singleShot(0, [&] {
        peer->write(bytes("=A\0=B\0"));
        peer->flush();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            link.waitAndRead(1, &takeNone);
        // A copy taken before control returns to the event loop, which then dispatches =A and =B.
        inside = received;
        paused = true;
    });
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(paused);
    EXPECT_TRUE(inside.isEmpty()) << inside.join(u' ').toStdString();
    EXPECT_EQ(received, (QStringList{QStringLiteral("=A"), QStringLiteral("=B")}));
}

TEST_F(ClientWait, APauseInsideADispatchLeavesTheRestToThatDispatchInWireOrder)
{
    qsizetype seenInside = -1;
    onMessage = [&](const QString& m) {
        if (m == u"=L") {
            peer->write(bytes("=Y\0"));
            peer->flush();
            // takeNone refuses each message, so =Y is read from the socket during these rounds but
            // stays queued behind =X.
            for (int r = 0; r < 200; ++r)
                link.waitAndRead(1, &takeNone);
            seenInside = received.size();
        }
        return false;
    };
    peer->write(bytes("=L\0=X\0"));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    // The one message seen is =L itself, recorded before its handler began to pause.
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(received, (QStringList{QStringLiteral("=L"), QStringLiteral("=X"), QStringLiteral("=Y")}));
}

// The host's side: a wait for one connection's answer holds that connection only.
class HostWait : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
    void SetUp() override
    {
        // The connection number goes in front, as in "1 =L", so one list shows the order within a
        // connection and across both.
        host.hooks.dispatch = [this](int c, const QString& m) {
            received.append(QString::number(c) + u' ' + m);
            return onMessage ? onMessage(c, m) : false;
        };
        host.hooks.log = [this](const QString& l) { logged.append(l); };
        host.hooks.closed = [this](int) { ++closed; };
        ASSERT_TRUE(host.listen(QStringLiteral("127.0.0.1"), 0));
        // The sockets connect one after the other, so peer becomes connection 1 and other becomes
        // connection 2, as the tests assume.
        for (QTcpSocket* p : {&peer, &other}) {
            p->connectToHost(QStringLiteral("127.0.0.1"), host.port());
            ASSERT_TRUE(p->waitForConnected(3000));
        }
        ASSERT_TRUE(waitUntil([&] { return host.isConnected(1) && host.isConnected(2); }));
        // Set directly, so the tests can begin with exchange messages and no login.
        host.setAuthenticated(1);
        host.setAuthenticated(2);
    }
    void holdOnL()
    {
        // The hold is set while =L is being dispatched, so it already covers messages that came in
        // the same chunk, such as =AFTER1. The handler returns at once and the hold stays until
        // the test releases it.
        onMessage = [this](int c, const QString& m) {
            if (c == 1 && m == u"=L")
                host.hold(1, &net::SessionNet::isExchangeAnswer);
            return false;
        };
    }

    platform::Clock clock;
    // host is built on clock, mask and suspend, so these are declared first and destroyed after
    // it.
    foundation::SecretMask mask;
    net::TimerSuspend suspend;
    net::HostServer host{clock, mask, &suspend};
    QTcpSocket peer;  // connection 1
    QTcpSocket other; // connection 2
    QStringList received;
    QStringList logged;
    std::function<bool(int, const QString&)> onMessage;
    int closed = 0;
};

TEST_F(HostWait, AHeldConnectionGivesItsAnswersAtOnceAndTheRestInOrderWhileOthersGoOn)
{
    holdOnL();
    peer.write(bytes("=L\0=AFTER1\0"));
    peer.flush();
    ASSERT_TRUE(waitUntil([&] { return host.isHeld(1); }));
    // The other connection is served while connection 1 waits; the answer jumps the queue.
    other.write(bytes("=OTHER\0"));
    other.flush();
    peer.write(bytes("=AFTER2\0=D;ID=1\0"));
    peer.flush();
    // Three are =L, =OTHER and the answer. The settling time and second count show that =AFTER1
    // and =AFTER2 stay held.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    settle(50);
    EXPECT_EQ(received.size(), 3);
    EXPECT_TRUE(received.contains(QStringLiteral("2 =OTHER")));
    EXPECT_TRUE(received.contains(QStringLiteral("1 =D;ID=1")));

    // Released: what was held goes on in wire order, before what comes after.
    host.release(1);
    peer.write(bytes("=AFTER3\0"));
    peer.flush();
    ASSERT_TRUE(waitUntil([&] { return received.size() == 6; }));
    // Its place among the messages of connection 1 depends on socket timing, so it is taken out
    // before the order is compared.
    received.removeAll(QStringLiteral("2 =OTHER"));
    EXPECT_EQ(received, (QStringList{QStringLiteral("1 =L"), QStringLiteral("1 =D;ID=1"), QStringLiteral("1 =AFTER1"),
                                     QStringLiteral("1 =AFTER2"), QStringLiteral("1 =AFTER3")}));
    EXPECT_TRUE(host.isConnected(1));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

TEST_F(HostWait, AHoldThatKeepsMoreThanItsCapClosesTheConnection)
{
    host.heldCap = 64;
    holdOnL();
    peer.write(bytes("=L\0"));
    peer.flush();
    // The flood is sent only once the hold is on, so that it counts against the cap.
    ASSERT_TRUE(waitUntil([&] { return host.isHeld(1); }));
    sendFlood(peer);
    // closed counts both connections, so the next two checks tell which one went.
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    EXPECT_FALSE(host.isConnected(1));
    EXPECT_TRUE(host.isConnected(2));
    EXPECT_EQ(received, QStringList{QStringLiteral("1 =L")});
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("Too much data held"))) << logged.first().toStdString();
}

TEST_F(HostWait, APauseReadsEveryConnectionAndDispatchesAfterTheDispatchThatPaused)
{
    QStringList inside;
    onMessage = [&](int c, const QString& m) {
        if (c == 1 && m == u"=L") {
            other.write(bytes("=O1\0=O2\0"));
            other.flush();
            peer.write(bytes("=Y\0"));
            peer.flush();
            QElapsedTimer t;
            t.start();
            // A wait of 0 ms per connection lets the rounds alternate, so neither connection
            // delays reading the other; the clock alone ends the pause.
            while (t.elapsed() < 200)
                for (int k : {1, 2})
                    host.waitAndRead(k, 0, &takeNone);
            inside = received;
        }
        return false;
    };
    peer.write(bytes("=L\0=X\0"));
    peer.flush();
    ASSERT_TRUE(waitUntil([&] { return received.size() == 5; }));
    settle(50);
    EXPECT_EQ(inside, QStringList{QStringLiteral("1 =L")});
    // Each connection keeps its own order; the one that paused goes on with what it had read.
    const QStringList one = received.filter(QStringLiteral("1 ="));
    // Only the order within a connection is fixed, so the two are compared apart.
    const QStringList two = received.filter(QStringLiteral("2 ="));
    EXPECT_EQ(one, (QStringList{QStringLiteral("1 =L"), QStringLiteral("1 =X"), QStringLiteral("1 =Y")}));
    EXPECT_EQ(two, (QStringList{QStringLiteral("2 =O1"), QStringLiteral("2 =O2")}));
    // A pause must not leave its own hold behind on a connection that had none.
    EXPECT_FALSE(host.isHeld(2));
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

TEST_F(HostWait, APauseKeepsAnExchangeHoldAndPutsACloseAfterIt)
{
    holdOnL();
    peer.write(bytes("=L\0"));
    peer.flush();
    ASSERT_TRUE(waitUntil([&] { return host.isHeld(1); }));
    int closedInside = -1;
    QTimer::singleShot(0, [&] {
        other.abort();
        QElapsedTimer t;
        t.start();
        // Connection 1 is already held with isExchangeAnswer when these rounds pass takeNone for
        // it; the pause must not replace that rule for good.
        while (t.elapsed() < 200)
            for (int k : {1, 2})
                host.waitAndRead(k, 0, &takeNone);
        closedInside = closed;
    });
    ASSERT_TRUE(waitUntil([&] { return closed == 1; })) << closedInside << logged.join(u'\n').toStdString();
    // The abort happened before the pause, but its closed hook may run only after the pause has
    // returned.
    EXPECT_EQ(closedInside, 0);
    // The exchange's hold is still on with its own answer rule.
    EXPECT_TRUE(host.isHeld(1));
    // =MORE goes first on the wire, yet only the answer may arrive. If takeNone had stayed in
    // force the answer would be held too, and if the hold were lost =MORE would come through.
    peer.write(bytes("=MORE\0=D;ID=1\0"));
    peer.flush();
    ASSERT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("1 =D;ID=1")); }));
    settle(50);
    EXPECT_FALSE(received.contains(QStringLiteral("1 =MORE")));
}

TEST(ExchangeAnswer, OnlyTheExchangeAnswersAreTakenInsideAWait)
{
    // The word may be in lower case, as "=d", and may stand without fields, as "=D".
    for (const char* yes : {"=D;ID=1", "=d;ID=1", "=GOTCARDNUMBER;I=4", "=GOTCARDNUMBERS;TEXT=7", "=D"})
        EXPECT_TRUE(net::SessionNet::isExchangeAnswer(QString::fromLatin1(yes))) << yes;
    // The whole word has to match, so "=DX" fails though it starts with "=D"; the question
    // "=GETCARDNUMBER" is no answer, and "D;ID=1" lacks the leading "=".
    for (const char* no : {"", "=DX;ID=1", "=SETACTIVEPLAYER;I=0", "=GETCARDNUMBER", "D;ID=1", "=C;ID=1001"})
        EXPECT_FALSE(net::SessionNet::isExchangeAnswer(QString::fromLatin1(no))) << no;
}

} // namespace
