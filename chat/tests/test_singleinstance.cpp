/*
 * Several SingleInstance objects run in one process here, so a "second start" is just another
 * object given the same server name. The first start() takes the name and listens; a later one
 * with that name either hands over its command line, which comes out of the first as a received
 * signal, or only learns that a copy runs. The tests also cover peers that misbehave and a
 * leftover socket file.
 */
#include "chat/core/SingleInstance.h"
#include "test_irc_support.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// The process id goes into the name, so two test runs at once on one machine do not meet; the tag
// does the same between tests of one run.
QString uniqueName(const char* tag)
{
    return SingleInstance::serverName(QStringLiteral("tester"), QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(tag),
                                       QString::number(QCoreApplication::applicationPid()));
}

} // namespace

TEST(SingleInstance, NameDependsOnUserAndBothFolders)
{
    const QString a = SingleInstance::serverName(QStringLiteral("u"), QStringLiteral("/d1"), QStringLiteral("/c1"));
    // Equal input has to give an equal name, or a later start could not find the running copy.
    EXPECT_EQ(a, SingleInstance::serverName(QStringLiteral("u"), QStringLiteral("/d1"), QStringLiteral("/c1")));
    EXPECT_NE(a, SingleInstance::serverName(QStringLiteral("u"), QStringLiteral("/d2"), QStringLiteral("/c1")));
    EXPECT_NE(a, SingleInstance::serverName(QStringLiteral("u"), QStringLiteral("/d1"), QStringLiteral("/c2")));
    EXPECT_NE(a, SingleInstance::serverName(QStringLiteral("v"), QStringLiteral("/d1"), QStringLiteral("/c1")));
}

TEST(SingleInstance, SecondStartForwardsItsCommandLine)
{
    ensureApp();
    const QString name = uniqueName("forward");
    SingleInstance first;
    ASSERT_EQ(first.start(name, QString()), SingleInstance::Result::First);
    QStringList got;
    QObject::connect(&first, &SingleInstance::received, [&](const QString& line) { got.append(line); });

    // A later start in the same folders hands its line over (the kernel takes it while this
    // process is busy in start()).
    SingleInstance second;
    EXPECT_EQ(second.start(name, QStringLiteral("  irc://127.0.0.1:16667/cards ")), SingleInstance::Result::Forwarded);
    // Forwarded tells only that the sender let go of the line, so its arrival at first is awaited
    // on its own.
    ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got, QStringList{QStringLiteral("irc://127.0.0.1:16667/cards")});
    // Without a command line it only learns that a copy runs.
    SingleInstance third;
    EXPECT_EQ(third.start(name, QStringLiteral("   ")), SingleInstance::Result::AlreadyRunning);
    // Gives a stray signal time to arrive; without the wait the count below would be checked
    // before one could.
    QTest::qWait(50);
    EXPECT_EQ(got.size(), 1);
    // Copies with other folders run side by side.
    SingleInstance elsewhere;
    EXPECT_EQ(elsewhere.start(uniqueName("forward-other"), QString()), SingleInstance::Result::First);
}

TEST(SingleInstance, OverlongOrSilentPeersAreDropped)
{
    ensureApp();
    const QString name = uniqueName("overlong");
    SingleInstance first;
    ASSERT_EQ(first.start(name, QString()), SingleInstance::Result::First);
    int got = 0;
    QObject::connect(&first, &SingleInstance::received, [&](const QString&) { ++got; });
    QLocalSocket big;
    big.connectToServer(name);
    ASSERT_TRUE(waitUntil([&] { return big.state() == QLocalSocket::ConnectedState; }));
    // Ten bytes over the limit and no line end among them, so the server has to give up on length
    // alone.
    big.write(QByteArray(SingleInstance::kMaxLine + 10, 'x'));
    ASSERT_TRUE(waitUntil([&] { return big.state() == QLocalSocket::UnconnectedState; }));
    QLocalSocket silent;
    silent.connectToServer(name);
    ASSERT_TRUE(waitUntil([&] { return silent.state() == QLocalSocket::ConnectedState; }));
    // This peer never writes, so only the server's time limit can end the connection; the extra
    // second is slack.
    ASSERT_TRUE(waitUntil([&] { return silent.state() == QLocalSocket::UnconnectedState; }, SingleInstance::kWaitMs + 1000));
    EXPECT_EQ(got, 0);
}

TEST(SingleInstance, StaleSocketIsReplaced)
{
    ensureApp();
    const QString name = uniqueName("stale");
    // A socket file nobody listens on: made by a server that is dropped without cleaning up.
    {
        QLocalServer dead;
        ASSERT_TRUE(dead.listen(name));
        // Read while the server still listens, because closing clears the name.
        const QString path = dead.fullServerName();
        dead.close(); // removes the file; make one again by hand below
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SingleInstance first;
    EXPECT_EQ(first.start(name, QString()), SingleInstance::Result::First);
}
