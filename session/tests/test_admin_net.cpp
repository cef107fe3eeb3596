// Administration on loopback: a host with its session's administration, command-only bots that
// speak the wire themselves, and the ban check on the accept path.
#include "session/tests/LoopbackBot.h"
#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"

#include "session/admin/SessionAdmin.h"
#include "session/dispatch/SessionTableServices.h"
#include "session/net/SessionControl.h"

#include "foundation/crypto/Md5.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::foundation::Digest;
using tavik::session::tests::Bot;
using tavik::session::tests::waitUntil;

namespace {

// Callers hash the command word themselves. Arguments after the colon travel as plain text, except
// the ADMIN password, which is hashed too.
QString srv(const QString& value)
{
    return QStringLiteral("=SRVCOMMAND;VALUE=") + value;
}

class AdminNet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    QTemporaryDir dir;
    tavik::platform::DataFolder folder{dir.path()};
    tests::NetNode host{QStringLiteral("Hal")};
    QString pass = QStringLiteral("Adm-93");
    QString gamePassword;
    // Declared after host, folder and pass, so it is destroyed before the objects it was built on.
    std::unique_ptr<admin::SessionAdmin> session;

    void SetUp() override
    {
        // This is the password for joining the host; the administrator's is pass. The two are kept
        // different so that a mix-up shows.
        host.net.hostSettings.password = QStringLiteral("Sesame-71");
        host.net.hostSettings.localIp = QStringLiteral("127.0.0.1");
        admin::SessionAdmin::Hooks hooks;
        hooks.feature = [](int) { return false; };
        hooks.setGamePassword = [this](const QString& p) { gamePassword = p; };
        session = std::make_unique<admin::SessionAdmin>(host.net, host.stack.dispatcher, host.stack.core, folder,
                                                        admin::AdminSettings{true, [this] { return pass; }}, hooks);
        // Attached before hosting starts, so the administration is in place when the first
        // connection arrives.
        session->attach();
        // Port 0 lets the system pick a free port, so tests must ask port() after the start and
        // again after each restart.
        ASSERT_TRUE(host.net.startHosting(0));
    }
    quint16 port() { return host.net.host().port(); }
};

// One long session whose steps build on each other: Bob must be accepted before his commands
// count, and must still be connected when Eve tries.
TEST_F(AdminNet, CommandOnlyAdministratorSession)
{
    Bot bob;
    ASSERT_TRUE(bob.connectTo(port()));
    ASSERT_TRUE(bob.authenticate(host.security));
    // Marks the end of what has arrived so far, so that since(at) returns only the answers to the
    // next send.
    qsizetype at = bob.got.size();
    bob.send(QStringLiteral("=SRVCOMMAND;VER=1.3.533"));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().size() >= at + 2; }));
    EXPECT_EQ(bob.since(at), (QStringList{"=H;T=Server Ready to receive commands;VER=1.3.533", "=H;T=Please send Admin password"}));

    at = bob.got.size();
    bob.send(srv(Digest(QStringLiteral("ADMIN")) + u':' + Digest(pass)));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().size() >= at + 1; }));
    EXPECT_EQ(bob.since(at), QStringList{"=H;T=Admin Password Accepted"});
    // Host and bot share one process, so the host's state can be read directly once the reply has
    // come.
    EXPECT_TRUE(session->commands.SVCClientConnected);

    // Two commands in one write are both answered.
    at = bob.got.size();
    // A zero character ends each message on the wire, so this single write holds two complete
    // messages that the host has to split.
    bob.socket.write((srv(Digest(QStringLiteral("LISTUSERS"))) + QChar(0) + srv(Digest(QStringLiteral("SHOWBANLIST"))) + QChar(0)).toLatin1());
    // Waits for the answer to the second command. The two checks below do not wait, so they rely
    // on the commands being answered in order.
    ASSERT_TRUE(waitUntil([&] { return bob.messages().contains(QStringLiteral("=H;T=Banned IPs:")); }));
    EXPECT_TRUE(bob.since(at).contains(QStringLiteral("=H;T=Players:")));
    EXPECT_TRUE(bob.since(at).contains(QStringLiteral("=H;T=Spectators:")));

    at = bob.got.size();
    bob.send(srv(Digest(QStringLiteral("BANIP")) + QStringLiteral(":10.9.8.7")));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().size() >= at + 1; }));
    EXPECT_EQ(bob.since(at), QStringList{"=H;T=Saved 1 banned IP"});
    QFile f(dir.filePath(QStringLiteral("db/BannedIps.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the CR LF line ending is compared as stored.
    EXPECT_EQ(f.readAll(), QByteArray("10.9.8.7\r\n"));
    // Closed before the unban, because Windows does not normally let an open file be deleted.
    f.close();
    bob.send(srv(Digest(QStringLiteral("UNBANIP")) + QStringLiteral(":10.9.8.7")));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().contains(QStringLiteral("=H;T=Saved 0 banned IPs")); }));
    // Removing the last address deletes the file instead of leaving an empty one.
    EXPECT_FALSE(QFile::exists(f.fileName()));

    // A second command-only administrator is refused even with the right password.
    Bot eve;
    ASSERT_TRUE(eve.connectTo(port()));
    ASSERT_TRUE(eve.authenticate(host.security));
    eve.send(srv(Digest(QStringLiteral("ADMIN")) + u':' + Digest(pass)));
    EXPECT_TRUE(eve.closed());
    // The refusal depends on Bob's session still being open, so this step has to stay ahead of his
    // DISCONNECT.
    EXPECT_EQ(eve.got.last(), QStringLiteral("=H;T=Admin already Connected!"));

    at = bob.got.size();
    bob.send(srv(Digest(QStringLiteral("SETPASSWORD")) + QStringLiteral(":Nu-Pass-4")));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().size() >= at + 1; }));
    EXPECT_EQ(bob.since(at), QStringList{"=H;T=Password Set:Nu-Pass-4"});
    // SETPASSWORD changes the password for joining, not the administrator's.
    EXPECT_EQ(host.net.hostSettings.password, QStringLiteral("Nu-Pass-4"));

    bob.send(srv(Digest(QStringLiteral("DISCONNECT"))));
    EXPECT_TRUE(bob.closed());
    // The goodbye is itself a SRVCOMMAND, unlike the =H lines that answer the other commands.
    EXPECT_EQ(bob.got.last(), QStringLiteral("=SRVCOMMAND;VALUE=DISCONNECTED;T=Goodbye!"));
    EXPECT_FALSE(session->commands.SVCClientConnected);
    EXPECT_TRUE(session->commands.AdminClients.isEmpty());

    // No secret in the host's logs.
    const QString logs = host.log.join(u'\n') + host.tableLines().join(u'\n');
    // The digest counts as a secret as well, since it is what ADMIN accepts on the wire in place
    // of the password.
    for (const QString& secret : {pass, QStringLiteral("Nu-Pass-4"), Digest(pass)})
        EXPECT_FALSE(logs.contains(secret)) << secret.toStdString();
}

TEST_F(AdminNet, WrongPasswordAndCommandBeforeAdmin)
{
    Bot a;
    ASSERT_TRUE(a.connectTo(port()));
    ASSERT_TRUE(a.authenticate(host.security));
    a.send(srv(Digest(QStringLiteral("ADMIN")) + u':' + Digest(QStringLiteral("nope"))));
    EXPECT_TRUE(a.closed());
    EXPECT_EQ(a.got.last(), QStringLiteral("=H;T=Password Incorrect"));
    // The log reason is followed directly by the digest of the command word, without a space, and
    // is matched letter for letter. A count of one also rules out a second close entry.
    EXPECT_TRUE(host.log.filter(QStringLiteral("reason=Admim Password Incorrect") + Digest(QStringLiteral("ADMIN"))).size() == 1);

    Bot b;
    ASSERT_TRUE(b.connectTo(port()));
    ASSERT_TRUE(b.authenticate(host.security));
    // The handshake alone gives no right to commands: this connection never sent ADMIN, so its
    // first command ends it.
    b.send(srv(Digest(QStringLiteral("KICK")) + QStringLiteral(":Hal")));
    EXPECT_TRUE(b.closed());
    EXPECT_EQ(b.got.last(), QStringLiteral("=H;T=Client Not Authorized"));
}

TEST_F(AdminNet, KickClosesTheSeatsConnectionAndUnloadsIt)
{
    auto sam = std::make_unique<tests::NetNode>(QStringLiteral("Sam"));
    sam->net.own.password = QStringLiteral("Sesame-71");
    sam->net.own.spectator = true;
    sam->net.join(QStringLiteral("127.0.0.1"), port());
    // Sam may land in either spectator seat, so the wait accepts both and the name then decides:
    // seat 0 if its spectator is Sam, otherwise seat 1.
    ASSERT_TRUE(waitUntil([&] { return host.table.Spectator(0) != nullptr || host.table.Spectator(1) != nullptr; }));
    const qint16 seat = host.table.Spectator(0) && host.table.Spectator(0)->Name == QStringLiteral("Sam") ? 0 : 1;
    host.view.lines.clear();
    session->commands.RunAdminCommand(Digest(QStringLiteral("KICK")) + QStringLiteral(":Sam"));
    // Checked without waiting, because the seat must be empty by the time RunAdminCommand returns.
    // Sam's own side learns of it only through the event loop, hence the wait that follows.
    EXPECT_EQ(host.table.Spectator(seat), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !sam->net.links().connected(); }));
    // Gives a late second close the time to be logged, so that the count of one below means
    // something.
    tests::settle(100);
    EXPECT_TRUE(host.log.filter(QStringLiteral("reason=Kicked")).size() == 1);
}

TEST_F(AdminNet, BannedAddressIsClosedWithZeroBytes)
{
    // The ban is set before the bot connects, since the address is checked when a connection is
    // accepted.
    session->commands.RunAdminCommand(Digest(QStringLiteral("BANIP")) + QStringLiteral(":127.0.0.1"));
    Bot x;
    // The TCP connect itself still succeeds; the ban shows only in the close that follows.
    ASSERT_TRUE(x.connectTo(port()));
    EXPECT_TRUE(x.closed());
    EXPECT_TRUE(x.got.isEmpty());
    // Checked besides got, so that bytes of an unfinished message would be noticed too.
    EXPECT_TRUE(x.buffer.isEmpty());
}

} // namespace

TEST_F(AdminNet, StoppingHostingDropsAdministratorRights)
{
    Bot bob;
    ASSERT_TRUE(bob.connectTo(port()));
    ASSERT_TRUE(bob.authenticate(host.security));
    const qsizetype at = bob.got.size();
    bob.send(srv(Digest(QStringLiteral("ADMIN")) + u':' + Digest(pass)));
    ASSERT_TRUE(waitUntil([&] { return bob.messages().size() >= at + 1; }));
    ASSERT_TRUE(session->commands.SVCClientConnected);

    // A stop closes sockets without their close handling; a new connection that reuses Bob's
    // index after the restart must not be an administrator.
    host.net.stopHosting();
    // No wait in between: stopHosting itself has to clear the flag and the list before it returns.
    EXPECT_FALSE(session->commands.SVCClientConnected);
    EXPECT_TRUE(session->commands.AdminClients.isEmpty());
    ASSERT_TRUE(host.net.startHosting(0));
    Bot mallory;
    ASSERT_TRUE(mallory.connectTo(port()));
    ASSERT_TRUE(mallory.authenticate(host.security));
    mallory.send(srv(Digest(QStringLiteral("KICK")) + QStringLiteral(":Hal")));
    EXPECT_TRUE(mallory.closed());
    EXPECT_EQ(mallory.got.last(), QStringLiteral("=H;T=Client Not Authorized"));
}

namespace {

// A table that administers a host over a command-only link: typed lines go through its own
// administration, the connection through its session control.
struct AdminClient {
    // The body can use node and folder although they are declared further down, because all
    // members are initialised before it runs.
    AdminClient()
    {
        // Has to equal the host's joining password from AdminNet::SetUp.
        node.net.own.password = QStringLiteral("Sesame-71");
        admin::SessionAdmin::Hooks hooks;
        hooks.feature = [](int id) { return id == 3; };
        // Passes a typed connect on to the session control, whose callback stores the outcome in
        // connected.
        hooks.connectAdmin = [this](const QString& h, const QString& p, const QString& pw) {
            control.connectAdmin(h, p, pw, [this](bool ok) { connected = ok; });
        };
        session = std::make_unique<admin::SessionAdmin>(node.net, node.stack.dispatcher, node.stack.core, folder,
                                                        admin::AdminSettings{false, {}}, hooks);
        session->attach();
    }
    void type(const QString& line) { session->commands.RunAdminCommand(line); }
    bool sawLine(const QString& text) const { return node.tableLines().contains(text); }

    QTemporaryDir dir;
    tavik::platform::DataFolder folder{dir.path()};
    tests::NetNode node{QStringLiteral("Bob")};
    // These references point into node, so node has to be declared before them.
    net::SessionControl& control = node.session.control;
    dispatch::SessionTableServices& services = node.session.tableServices;
    std::unique_ptr<admin::SessionAdmin> session;
    // Empty while no outcome has been reported, then true or false. Reset it before each further
    // attempt, or a wait on it ends at once with the old result.
    std::optional<bool> connected;
};

} // namespace

TEST_F(AdminNet, TypedConnectOpensACommandOnlyLinkThatKeepsTheTable)
{
    QStringList hostHeard;
    host.net.host().hooks.wire = [&](int, bool out, const QString& m) {
        // Keeps only what the host receives, so its own replies cannot affect the search for a
        // seat request.
        if (!out)
            hostHeard << m;
    };
    AdminClient bob;
    bob.control.resetTable();
    // A recognisable value: if connecting reset the table, the 7 would be gone at the check below.
    bob.node.table.Player(0)->Life = QStringLiteral("7");

    bob.type(QStringLiteral("/connect:127.0.0.1:") + QString::number(port()));
    // The request is pending as soon as the typed line returns, and is cleared again by the time
    // the outcome is seen.
    EXPECT_TRUE(bob.services.adminConnectPending());
    ASSERT_TRUE(waitUntil([&] { return bob.connected.has_value(); }));
    EXPECT_TRUE(*bob.connected);
    EXPECT_FALSE(bob.services.adminConnectPending());
    // No seat was asked for and the own table stayed as it was.
    ASSERT_TRUE(waitUntil([&] { return hostHeard.contains(QStringLiteral("=SRVCOMMAND;VER=1.3.533")); }));
    // A seat request would carry INDEX. The wait for the VER line comes first, so the list is not
    // searched before the client has spoken.
    for (const QString& m : hostHeard)
        EXPECT_FALSE(m.contains(QStringLiteral("INDEX"))) << m.toStdString();
    EXPECT_EQ(host.table.Player(1), nullptr);
    EXPECT_EQ(bob.node.table.Player(0)->Life, QStringLiteral("7"));
    ASSERT_TRUE(waitUntil([&] { return bob.sawLine(QStringLiteral("Please send Admin password")); }));

    // Typed lines take the password in plain form, whereas the bots have to send its digest.
    bob.type(QStringLiteral("/admin:Adm-93"));
    ASSERT_TRUE(waitUntil([&] { return bob.sawLine(QStringLiteral("Admin Password Accepted")); }));
    EXPECT_TRUE(session->commands.SVCClientConnected);
    bob.type(QStringLiteral("/disconnect"));
    ASSERT_TRUE(waitUntil([&] { return bob.sawLine(QStringLiteral("Goodbye!")); }));
    ASSERT_TRUE(waitUntil([&] { return bob.node.view.textIds().contains(9011); }));
    EXPECT_FALSE(session->commands.SVCClientConnected);

    // The request covers one attempt: the next connection asks for a seat again.
    bob.connected.reset();
    bob.control.connectTo(QStringLiteral("127.0.0.1"), port(), QStringLiteral("Sesame-71"), 0,
                          [&](bool ok) { bob.connected = ok; });
    ASSERT_TRUE(waitUntil([&] { return bob.connected.has_value(); }));
    EXPECT_TRUE(*bob.connected);
    // The ordinary connect gets a seat reply of 1, which shows that the command-only request did
    // not carry over.
    EXPECT_EQ(bob.node.net.seats().replies.playerSeatReply, 1);
}

TEST_F(AdminNet, AFailedCommandOnlyConnectLeavesNothingPending)
{
    AdminClient bob;
    // Two ways to fail: "x" is not a port number, and port 1 is one where no listener is expected.
    // Both must report false through the callback instead of leaving the wait hanging.
    for (const QString& target : {QStringLiteral("/connect:127.0.0.1:x"), QStringLiteral("/connect:127.0.0.1:1")}) {
        SCOPED_TRACE(target.toStdString());
        bob.connected.reset();
        bob.type(target);
        ASSERT_TRUE(waitUntil([&] { return bob.connected.has_value(); }));
        EXPECT_FALSE(*bob.connected);
        // If this stayed set after a failure, the next ordinary connect would be taken for a
        // command-only one.
        EXPECT_FALSE(bob.node.net.seats().handshake.adminConnect);
    }
    // One text 9003 for each of the two failed targets.
    EXPECT_EQ(bob.node.view.textIds().count(9003), 2);
    bob.type(QStringLiteral("/connect:127.0.0.1"));
    // Without a port the line is answered at once with text 9073, so no wait is needed.
    EXPECT_EQ(bob.node.view.textIds().count(9073), 1);
}
