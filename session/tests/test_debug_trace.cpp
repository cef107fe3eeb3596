// The debug trace of the GAME menu: with it on, every message sent and received goes into the
// table log, passwords masked.

#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"

#include "session/net/SessionControl.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::tests::waitUntil;

TEST(DebugTrace, SentAndReceivedMessagesAreLoggedWithThePasswordMasked)
{
    tests::ensureCoreApp();
    tests::NetNode host{QStringLiteral("Hal")};
    host.net.hostSettings.password = QStringLiteral("Sesame-71");
    host.net.hostSettings.localIp = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(host.net.startHosting(0));
    host.session.control.setDebug(true);
    tests::NetNode bob{QStringLiteral("Bob")};
    bob.session.control.resetTable();
    bob.session.control.setDebug(true);
    std::optional<bool> joined;
    bob.session.control.connectTo(QStringLiteral("127.0.0.1"), host.net.host().port(), QStringLiteral("Sesame-71"), 0,
                                  [&](bool ok) { joined = ok; });
    ASSERT_TRUE(waitUntil([&] { return joined.has_value(); }));
    ASSERT_TRUE(*joined);
    const QStringList client = bob.tableLines();
    const QStringList server = host.tableLines();
    EXPECT_FALSE(client.filter(QStringLiteral("tcpClient_SendData data=CMD=GETPLAYERINDEX")).isEmpty()) << client.join(u'\n').toStdString();
    EXPECT_FALSE(client.filter(QStringLiteral("tcpClient_DataArrival")).isEmpty());
    EXPECT_FALSE(server.filter(QStringLiteral("tcpServer_SendData")).isEmpty()) << server.join(u'\n').toStdString();
    EXPECT_FALSE(server.filter(QStringLiteral("tcpServer_DataArrival")).isEmpty());
    for (const QString& l : client + server)
        EXPECT_FALSE(l.contains(QStringLiteral("Sesame-71"))) << l.toStdString();

    // Off again: nothing more is traced.
    bob.session.control.setDebug(false);
    const qsizetype before = bob.tableLines().filter(QStringLiteral("tcpClient_")).size();
    bob.session.control.leave();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(bob.tableLines().filter(QStringLiteral("tcpClient_")).size(), before);
}
