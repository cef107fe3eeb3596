#include "directory/dcc/DccTransfer.h"

#include "chat/tests/test_irc_support.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

using namespace tavik::directory;
using tavik::chat::testing::ensureApp;
using tavik::chat::testing::waitUntil;
using Phase = DccTransfer::Phase;

namespace {

QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

QByteArray ack(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(value, out.data());
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A folder with uploads/ and downloads/, and a sender and a receiver between them.
struct Pair {
    QTemporaryDir dir;
    QString up = dir.filePath(QStringLiteral("up"));
    QString down = dir.filePath(QStringLiteral("down"));
    DccTransfer sender{DccTransfer::Mode::Send};
    DccTransfer receiver{DccTransfer::Mode::Receive};

    Pair()
    {
        ensureApp();
        QDir().mkpath(up);
        QDir().mkpath(down);
    }
    QString source(const QByteArray& data)
    {
        const QString path = up + QStringLiteral("/s.bin");
        writeFile(path, data);
        EXPECT_TRUE(sender.openSource(path));
        return path;
    }
    quint16 listen()
    {
        const auto port = sender.listen(0, 0, true);
        EXPECT_TRUE(port);
        return port ? *port : 0;
    }
};

// A hand-driven receiver: reads what the sender sends and acknowledges only when told.
struct RawReceiver {
    QTcpSocket socket;
    QByteArray got;
    explicit RawReceiver(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool waitBytes(qsizetype n) { return waitUntil([&] { return got.size() >= n; }); }
    void send(const QByteArray& data)
    {
        socket.write(data);
        socket.flush();
    }
};

} // namespace

TEST(DccTransfer, SendsAndReceivesWithAcknowledgements)
{
    for (const int size : {1500, 1024, 1, 70000}) {
        SCOPED_TRACE(size);
        Pair p;
        const QByteArray data = randomBytes(size, quint32(size));
        p.source(data);
        p.sender.setPacketSize(1024);
        const quint16 port = p.listen();
        ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("r.bin"), false));
        p.receiver.setOffer(QStringLiteral("127.0.0.1"), port, quint64(size));
        p.receiver.connectToSender();
        ASSERT_TRUE(waitUntil([&] { return p.sender.phase() == Phase::Completed && p.receiver.phase() == Phase::Completed; }));
        EXPECT_EQ(readFile(p.down + QStringLiteral("/r.bin")), data);
        EXPECT_EQ(p.sender.acknowledged(), quint64(size));
        EXPECT_EQ(p.receiver.received(), quint64(size));
        EXPECT_EQ(p.receiver.sent(), 4 * p.sender.received() / 4);
    }
}

TEST(DccTransfer, ResumeSkipsTheHeldPartAndCountsFromTheFileStart)
{
    Pair p;
    const QByteArray data = randomBytes(5000, 7);
    p.source(data);
    const quint16 port = p.listen();
    writeFile(p.down + QStringLiteral("/g.bin"), data.left(1000));
    ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("g.bin"), true));
    EXPECT_EQ(p.receiver.received(), 1000u);
    p.receiver.setOffer(QStringLiteral("127.0.0.1"), port, 5000);
    p.receiver.awaitAccept();

    EXPECT_FALSE(p.sender.resumeAt(5001));
    EXPECT_TRUE(p.sender.resumeAt(1000));
    EXPECT_FALSE(p.receiver.accept(999));
    EXPECT_EQ(p.receiver.phase(), Phase::AwaitingAccept);
    EXPECT_TRUE(p.receiver.accept(1000));
    ASSERT_TRUE(waitUntil([&] { return p.sender.phase() == Phase::Completed && p.receiver.phase() == Phase::Completed; }));
    EXPECT_EQ(readFile(p.down + QStringLiteral("/g.bin")), data);
    EXPECT_EQ(p.sender.startByte(), 1000u);
    EXPECT_EQ(p.sender.sent(), 4000u);
}

TEST(DccTransfer, ResumeWithoutAcceptTimesOut)
{
    Pair p;
    writeFile(p.down + QStringLiteral("/g.bin"), "abc");
    ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("g.bin"), true));
    p.receiver.setOffer(QStringLiteral("127.0.0.1"), 1, 10);
    p.receiver.awaitAccept(50);
    ASSERT_TRUE(waitUntil([&] { return p.receiver.phase() == Phase::Failed; }));
    EXPECT_EQ(readFile(p.down + QStringLiteral("/g.bin")), QByteArray("abc"));
}

// A typed packet size of 1000 gives packets of exactly 1000 bytes; two acknowledgements in one
// write count (the last), one split 3 + 1 is read whole, and one over the size is ignored.
TEST(DccTransfer, PacketsAndAcknowledgementFraming)
{
    Pair p;
    const QByteArray data = randomBytes(3000, 3);
    p.source(data);
    p.sender.setPacketSize(1000);
    RawReceiver r(p.listen());
    ASSERT_TRUE(r.waitBytes(1000));
    QTest::qWait(50);
    EXPECT_EQ(r.got.size(), 1000); // stop and wait

    r.send(ack(9999));
    QTest::qWait(50);
    EXPECT_EQ(r.got.size(), 1000);
    EXPECT_EQ(p.sender.acknowledged(), 0u);

    r.send(ack(500) + ack(1000));
    ASSERT_TRUE(r.waitBytes(2000));
    QTest::qWait(50);
    EXPECT_EQ(r.got.size(), 2000);
    EXPECT_EQ(p.sender.acknowledged(), 1000u);

    const QByteArray split = ack(2000);
    r.send(split.left(3));
    QTest::qWait(50);
    EXPECT_EQ(r.got.size(), 2000);
    r.send(split.mid(3));
    ASSERT_TRUE(r.waitBytes(3000));
    r.send(ack(3000));
    ASSERT_TRUE(waitUntil([&] { return p.sender.phase() == Phase::Completed; }));
    EXPECT_EQ(r.got, data);
    EXPECT_EQ(p.sender.received(), 20u); // every acknowledgement byte counts
}

// One kilobyte per second on a clock ten times as fast as the real one: five packets of 1024
// bytes span at least four clock seconds.
TEST(DccTransfer, RateLimitWaitsForTheNextClockSecond)
{
    Pair p;
    QElapsedTimer real;
    real.start();
    const qint64 base = 1700000000000 + 700;
    auto fake = [&] { return base + real.elapsed() * 10; };
    p.sender.setClock(fake);
    p.receiver.setClock(fake);
    const QByteArray data = randomBytes(5 * 1024, 5);
    p.source(data);
    p.sender.setRateLimit(1);
    const quint16 port = p.listen();
    QList<qint64> sendTimes;
    QObject::connect(&p.sender, &DccTransfer::changed, [&] {
        if (sendTimes.size() < int(p.sender.sent() / 1024))
            sendTimes << fake();
    });
    ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("r.bin"), false));
    p.receiver.setOffer(QStringLiteral("127.0.0.1"), port, quint64(data.size()));
    p.receiver.connectToSender();
    ASSERT_TRUE(waitUntil([&] { return p.receiver.phase() == Phase::Completed; }, 10000));
    ASSERT_EQ(sendTimes.size(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(sendTimes[i] / 1000, sendTimes[i - 1] / 1000) << i;
    EXPECT_EQ(readFile(p.down + QStringLiteral("/r.bin")), data);
}

// A sender that sends 6,000 bytes for a 5,000-byte offer: 5,000 written, then an error.
TEST(DccTransfer, ReceiverNeverWritesPastTheOfferedSize)
{
    Pair p;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray data = randomBytes(6000, 6);
    QObject::connect(&server, &QTcpServer::newConnection, [&] { server.nextPendingConnection()->write(data); });
    ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("r.bin"), false));
    p.receiver.setOffer(QStringLiteral("127.0.0.1"), server.serverPort(), 5000);
    p.receiver.connectToSender();
    ASSERT_TRUE(waitUntil([&] { return p.receiver.phase() == Phase::Failed; }));
    EXPECT_EQ(readFile(p.down + QStringLiteral("/r.bin")), data.left(5000));
}

// The partner closing early is an error; a new file that got nothing is deleted, one that got
// something stays.
TEST(DccTransfer, PartnerClosingEarlyFailsTheTransfer)
{
    for (const int sendFirst : {0, 10}) {
        SCOPED_TRACE(sendFirst);
        Pair p;
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            s->write(QByteArray(sendFirst, 'z'));
            s->flush();
            s->disconnectFromHost();
        });
        ASSERT_TRUE(p.receiver.openTarget(p.down, QStringLiteral("r.bin"), false));
        p.receiver.setOffer(QStringLiteral("127.0.0.1"), server.serverPort(), 5000);
        p.receiver.connectToSender();
        ASSERT_TRUE(waitUntil([&] { return p.receiver.phase() == Phase::Failed; }));
        EXPECT_EQ(p.receiver.received(), quint64(sendFirst));
        EXPECT_EQ(QFile::exists(p.down + QStringLiteral("/r.bin")), sendFirst > 0);
    }
}

TEST(DccTransfer, TargetStaysInsideTheDownloadsFolderAndFollowsNoLink)
{
    Pair p;
    const QString canary = p.dir.filePath(QStringLiteral("canary"));
    writeFile(canary, "keep");
    ASSERT_TRUE(QFile::link(canary, p.down + QStringLiteral("/x")));
    for (const bool append : {false, true}) {
        DccTransfer t(DccTransfer::Mode::Receive);
        EXPECT_FALSE(t.openTarget(p.down, QStringLiteral("../../x"), append));
    }
    EXPECT_EQ(readFile(canary), QByteArray("keep"));

    DccTransfer t(DccTransfer::Mode::Receive);
    EXPECT_FALSE(t.openTarget(p.down, QStringLiteral(".."), false));
    ASSERT_TRUE(t.openTarget(p.down, QStringLiteral("..\\evil"), false));
    EXPECT_EQ(t.path, p.down + QStringLiteral("/evil"));
}

TEST(DccTransfer, SenderRefusesFilesOver32BitsAndMovesOnFromBusyPorts)
{
    Pair p;
    const QString big = p.up + QStringLiteral("/big.bin");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(DccTransfer::kMaxFileSize) + 1)); // sparse
    }
    const auto opened = p.sender.openSource(big);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text, QStringLiteral("File too large for DCC"));

    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    const quint16 taken = busy.serverPort();
    DccTransfer s(DccTransfer::Mode::Send);
    const auto none = s.listen(taken, taken, true);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text, QStringLiteral("You have exceded the number of DCC ports available. Now Closing"));
    if (taken < 65500) {
        const auto next = s.listen(taken, quint16(taken + 20), true);
        ASSERT_TRUE(next);
        EXPECT_GT(*next, taken);
    }
}
