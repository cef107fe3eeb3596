// Two chat cores with their directories in one process, on a loopback ngircd.

#include "directory/DirectoryCore.h"

#include "chat/ChatContext.h"
#include "chat/tests/test_irc_support.h"
#include "tests/irc/ProbeProcess.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;
using namespace tavik::directory;

namespace {

struct Peer {
    CoreRig rig;
    DirectoryState state;
    std::unique_ptr<DirectoryCore> directory;

    Peer(const QString& nick, quint16 port)
        : rig(nick)
    {
        rig.net().addServer(QStringLiteral("127.0.0.1"));
        rig.net().addPort(port);
        state.createSharedTables();
        directory = std::make_unique<DirectoryCore>(*rig.core, state);
    }
    bool online() const { return rig.core->IsChatConnected(0) && rig.core->state().MotdDone(0); }
};

} // namespace

TEST(DirectoryOnIrc, ALongReplyArrivesOnceAndWhole)
{
    if (!tavik::irctest::ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    ensureApp();
    QProcess server;
    const quint16 port = tavik::irctest::startNgircd(server);
    ASSERT_NE(port, 0);
    {
        Peer a(QStringLiteral("alpha"), port);
        Peer b(QStringLiteral("beta"), port);
        QStringList got;
        b.directory->dispatcher().registerServerVerb(
            QStringLiteral("TEST"), [&got](int, const QString& nick, const QString& argument, const QString& carrier) {
                got << nick + QLatin1Char('|') + carrier + QLatin1Char('|') + argument;
            });
        a.rig.core->fileConnectNetwork_Click(0);
        b.rig.core->fileConnectNetwork_Click(0);
        ASSERT_TRUE(waitUntil([&] { return a.online() && b.online(); }, 15000));

        const QString alphabet = QStringLiteral("abc :%\u00e9\u20ac xyz");
        QString payload;
        for (int i = 0; i < 3000; ++i)
            payload += alphabet.at(i % alphabet.size());
        ASSERT_TRUE(a.directory->sendLong(0, QStringLiteral("beta"), QStringLiteral("SERVER TEST ") + payload));
        ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); }, 60000));
        QTest::qWait(500);
        EXPECT_EQ(got, QStringList{QStringLiteral("alpha|NOTICE|") + payload});
        EXPECT_EQ(b.state.ContinueBuffers->openCount(0), 0);
        EXPECT_TRUE(a.online());
        EXPECT_TRUE(b.online());
    }
    server.terminate();
    if (!server.waitForFinished(3000))
        server.kill();
}
