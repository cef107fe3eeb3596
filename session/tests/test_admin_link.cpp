// The SRVCOMMAND entry: the administration link at the host and the goodbye at a client.
#include "TableHarness.h"

#include "session/admin/AdminHost.h"
#include "session/admin/BanList.h"
#include "session/apply/SrvCommand.h"

#include "foundation/crypto/Md5.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::foundation::Digest;
using tavik::session::testing::TableHarness;

namespace {

// The administration links as a recorder (the session binds the real ones).
class Recorder : public admin::AdminLinks {
public:
    // Every override that records appends one string in call order, so comparing the whole list
    // catches extra and misordered calls as well as missing ones. Texts are kept by id only; their
    // arguments are dropped.
    QStringList calls;
    // Drives both roles: hosting() returns it and connectedAsClient() its negation, so the
    // recorder is always exactly one of the two.
    bool serving = true;
    bool hosting() const override { return serving; }
    bool connectedAsClient() const override { return !serving; }
    bool hostFeature3() const override { return false; }
    bool feature4() const override { return true; }
    bool feature9() const override { return true; }
    void reply(int c, tavik::foundation::TextId id, const QStringList&, const QString&) override { calls << QStringLiteral("reply %1 %2").arg(c).arg(id.value); }
    void sendTo(int c, const QString& m) override { calls << QStringLiteral("send %1 %2").arg(c).arg(m); }
    void log(tavik::foundation::TextId id, const QStringList&, bool) override { calls << QStringLiteral("log %1").arg(id.value); }
    void logLine(const QString& l) override { calls << QStringLiteral("line ") + l; }
    void announce(tavik::foundation::TextId id, const QStringList&, const QString&) override { calls << QStringLiteral("announce %1").arg(id.value); }
    void execute(const QString& m, std::optional<int>) override { calls << QStringLiteral("execute ") + m; }
    void clientSend(const QString& m) override { calls << QStringLiteral("tohost ") + m; }
    // Stays true even after a recorded disconnect, because disconnect only notes the call.
    bool isOpen(int) const override { return true; }
    void disconnect(int c, const QString& r) override { calls << QStringLiteral("close %1 %2").arg(c).arg(r); }
    QString address(int) const override { return QStringLiteral("127.0.0.1"); }
    // The empty overrides from here on leave no trace in calls, so an empty list does not prove
    // that none of them ran.
    void switchLocalToSpectator() override {}
    void closeProgram(bool) override {}
    void loadGame(const QString&) override {}
    void saveGame(const QString&) override {}
    void connectAdmin(const QString&, const QString&, const QString&) override {}
    void setGamePassword(const QString&) override {}
    QString ownVersion() const override { return QStringLiteral("1.3.533"); }
};

class SrvCommandEntry : public ::testing::Test {
protected:
    TableHarness h;
    QTemporaryDir dir;
    admin::BanList bans;
    Recorder rec;
    // Declared last because its initialiser uses h, dir, bans and rec, and members are built in
    // declaration order.
    admin::AdminCommands commands{h.table, bans, dir.filePath(QStringLiteral("BannedIps.txt")), rec,
                                  {true, [] { return QStringLiteral("Adm-93"); }}};

    // Sets up three kinds of connection: 1 belongs to seat 1 through tcpClient, 2 has no seat, and
    // 3 is registered with false and serves as the unauthenticated one.
    void SetUp() override
    {
        h.seats(2);
        h.table.Player(1)->tcpClient = 1;
        h.host({1, 2});
        h.links.addConnection(3, false);
        h.links.adminCommands = &commands;
    }

    // Fills the fields by hand and calls the entry directly, without parser or dispatcher. The
    // origin is a connection index, nullopt for the local user, or FromHost.
    apply::ApplyResult apply(const QString& value, proto::Origin origin, const QString& t = QString())
    {
        proto::MessageFields f;
        f.Command = QStringLiteral("SRVCOMMAND");
        f.HasCommand = true;
        f.insertFirst(QStringLiteral("VALUE"), value);
        // An empty t leaves the field out altogether instead of adding it empty.
        if (!t.isEmpty())
            f.insertFirst(QStringLiteral("T"), t);
        apply::ApplyCall call{h.core(), f, origin, h.links, h.dealer};
        return apply::applySrvCommand(call);
    }
};

TEST_F(SrvCommandEntry, NeverForwardedAndRoutedBySeat)
{
    // The command word and the password are hashed separately and joined by a colon.
    const QString admin = Digest(QStringLiteral("ADMIN")) + u':' + Digest(QStringLiteral("Adm-93"));
    // A seated connection: its ADMIN is run, no greeting follows and it never becomes command-only.
    EXPECT_EQ(apply(admin, 1).after, apply::After::E);
    // The missing ids 9121 and 9122 are the proof that no greeting followed.
    EXPECT_EQ(rec.calls, (QStringList{"reply 1 9084", "log 9055"}));
    EXPECT_FALSE(commands.SVCClientConnected);
    rec.calls.clear();
    // A seatless, authenticated connection: run, then greeted while not yet an administrator.
    apply(QString(), 2);
    // An empty VALUE runs no command, so only the greeting and its log entry remain.
    EXPECT_EQ(rec.calls, (QStringList{"reply 2 9121", "reply 2 9122", "log 9034"}));
    rec.calls.clear();
    apply(admin, 2);
    // The value is the one connection 1 sent; only the missing seat makes the difference to this
    // flag.
    EXPECT_TRUE(commands.SVCClientConnected);
    rec.calls.clear();
    // Not authenticated by the handshake.
    apply(admin, 3);
    // The right password does not help here: the connection is closed without a reply.
    EXPECT_EQ(rec.calls, (QStringList{"close 3 Invalid command: SRVCOMMAND"}));
    rec.calls.clear();
    // The host's own user (a local action).
    apply(Digest(QStringLiteral("ADMIN")), std::nullopt);
    // With no connection to answer, the outcome is a log entry and no reply.
    EXPECT_EQ(rec.calls, (QStringList{"log 9057"}));
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(SrvCommandEntry, ThroughTheDispatcher)
{
    // A seatless connection's greeting request, then a local command; nothing is forwarded.
    h.run(QStringLiteral("=SRVCOMMAND;VER=1.3.533"), 2);
    EXPECT_EQ(rec.calls, (QStringList{"reply 2 9121", "reply 2 9122", "log 9034"}));
    rec.calls.clear();
    h.run(QStringLiteral("=SRVCOMMAND;VALUE=") + Digest(QStringLiteral("ADMIN")));
    EXPECT_EQ(rec.calls, (QStringList{"log 9057"}));
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(SrvCommandEntry, GoodbyeFromTheHostIsALogLine)
{
    // The role is held twice, in the harness links and in the recorder, so both must be switched
    // to client together.
    h.links.isServing = false;
    h.links.isClient = true;
    rec.serving = false;
    apply(QStringLiteral("DISCONNECTED"), tavik::foundation::Origin::FromHost, QStringLiteral("Goodbye!"));
    // Must be an ASSERT: last() on an empty list is not allowed.
    ASSERT_FALSE(h.view.lines.isEmpty());
    EXPECT_TRUE(h.view.lines.last().text.contains(QStringLiteral("Goodbye!")));
    EXPECT_TRUE(h.view.lines.last().playSound);
    EXPECT_TRUE(rec.calls.isEmpty());
    // A host's SRVCOMMAND at a client runs nothing.
    apply(Digest(QStringLiteral("DOWN")), tavik::foundation::Origin::FromHost);
    EXPECT_TRUE(rec.calls.isEmpty());
}

} // namespace
