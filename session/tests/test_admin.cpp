// Administration commands: words and digests, the send side of typed lines, the route of a
// command and the host's three cases with their replies, bans, kicks and lists.
#include "session/admin/AdminHost.h"
#include "session/admin/AdminWords.h"
#include "session/admin/BanList.h"
#include "session/admin/SendCommands.h"

#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"

#include "foundation/ScreenScale.h"
#include "foundation/crypto/Md5.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::session::admin;
using tavik::foundation::Digest;
namespace model = tavik::session::model;

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QString D(const char* word)
{
    // Hashes the word exactly as written, with no change of case, so D("kick") and D("KICK") are
    // different digests and the tests can tell them apart.
    return Digest(QString::fromLatin1(word));
}

QString cmd(const QString& value)
{
    return QStringLiteral("=SRVCOMMAND;VALUE=") + value;
}

// ---- Words --------------------------------------------------------------------------------

TEST(AdminWords, DigestsOfUpperCaseWordsOnly)
{
    EXPECT_EQ(wordDigest(Word::Kick), D("KICK"));
    for (Word w : {Word::Admin, Word::KickAll, Word::Kick, Word::BanIp, Word::Down, Word::ListUsers, Word::ShowBanList,
                   Word::UnbanIp, Word::Disconnect, Word::Restart, Word::Load, Word::Save, Word::SetPassword})
        EXPECT_EQ(wordOfDigest(wordDigest(w)), w) << s(wordText(w));
    EXPECT_FALSE(wordOfDigest(D("kick")));
    // CONNECT has no received form: on the typing side it becomes a step of kind Connect instead
    // of a message.
    EXPECT_FALSE(wordOfDigest(D("CONNECT")));
    // For KICK the argument stops at the next colon, so Ann:x gives Ann. SAVE and LOAD below keep
    // everything after the first colon, since a game name may itself hold one, as in C:x.
    const ReceivedCommand c = parseReceived(D("KICK") + QStringLiteral(":Ann:x"));
    EXPECT_EQ(c.word, Word::Kick);
    EXPECT_EQ(c.argument, QStringLiteral("Ann"));
    // No colon means an empty argument, not a failed parse.
    EXPECT_EQ(parseReceived(D("LISTUSERS")).argument, QString());
    EXPECT_EQ(parseReceived(D("SAVE") + QStringLiteral(":C:\\x")).argument, QStringLiteral("C:\\x"));
    EXPECT_EQ(parseReceived(D("LOAD") + QStringLiteral(":C:x")).argument, QStringLiteral("C:x"));
}

// ---- Send side ----------------------------------------------------------------------------

SendStep sent(const QString& value)
{
    SendStep st;
    st.message = cmd(value);
    return st;
}

SendStep usage(tavik::foundation::TextId id)
{
    SendStep st;
    st.kind = SendStep::Kind::Usage;
    st.textId = id;
    return st;
}

TEST(SendCommands, TypedLinesBecomeTheseSteps)
{
    // The first flag decides whether a typed disconnect or an unknown word leaves as a step for
    // the host or ends in a usage text, and connect works just without it. The second matters in
    // the setpassword rows: with the first set and the second clear the plan is empty, without
    // even a usage text, while with both clear the message is still sent.
    const SendContext host{true, true};
    const SendContext hostNo9{true, false};
    const SendContext local{false, false};
    SendStep invalid;
    invalid.kind = SendStep::Kind::InvalidToHost;
    invalid.textId = tavik::foundation::TextId(9087);
    SendStep connect;
    connect.kind = SendStep::Kind::Connect;
    connect.host = QStringLiteral("h");
    connect.port = QStringLiteral("1001");
    connect.password = QStringLiteral("pw");

    // Steps follow a fixed order, not the typed one: kick:Ann+banip:Ann plans BANIP, then KICK.
    // The ban finds a seat's address by its name and the kick unloads that seat, so the ban has to
    // go first. A banip with no argument borrows the kick's, so kick:Ann+banip also bans Ann;
    // alone it gives usage 9071. kickall becomes KICK with the argument ALL, and a typed admin
    // password leaves as its digest.
    const struct {
        const char* line;
        SendContext context;
        QList<SendStep> steps;
    } cases[] = {
        {"KICK:Ann", host, {sent(D("KICK") + ":Ann")}},
        {"kick:Ann", host, {sent(D("KICK") + ":Ann")}},
        {"Kick:Ann", local, {sent(D("KICK") + ":Ann")}},
        {"banip:Ann+kick:Ann", host, {sent(D("BANIP") + ":Ann"), sent(D("KICK") + ":Ann")}},
        {"kick:Ann+banip:Ann", host, {sent(D("BANIP") + ":Ann"), sent(D("KICK") + ":Ann")}},
        {"kick:Ann+banip", host, {sent(D("BANIP") + ":Ann"), sent(D("KICK") + ":Ann")}},
        {"kick:Ann+UnBanIp:1.2.3.4", host, {sent(D("UNBANIP") + ":1.2.3.4"), sent(D("KICK") + ":Ann")}},
        {"admin:Adm-93", host, {sent(D("ADMIN") + ":" + D("Adm-93"))}},
        {"admin", local, {usage(tavik::foundation::TextId(9070))}},
        {"banip", host, {usage(tavik::foundation::TextId(9071))}},
        {"unbanip", host, {usage(tavik::foundation::TextId(9071))}},
        {"unbanip", local, {usage(tavik::foundation::TextId(9071))}},
        {"kick", local, {usage(tavik::foundation::TextId(9072))}},
        {"kickall", host, {sent(D("KICK") + ":ALL")}},
        {"setpassword:Nu-Pass-4", host, {sent(D("SETPASSWORD") + ":Nu-Pass-4")}},
        {"setpassword:Nu-Pass-4", hostNo9, {}},
        {"setpassword:Nu-Pass-4", local, {sent(D("SETPASSWORD") + ":Nu-Pass-4")}},
        {"disconnect", host, {sent(D("DISCONNECT"))}},
        {"disconnect", local, {usage(tavik::foundation::TextId(9128))}},
        {"listusers+showbanlist", host, {sent(D("LISTUSERS")), sent(D("SHOWBANLIST"))}},
        {"down", local, {sent(D("DOWN"))}},
        {"restart", host, {sent(D("RESTART"))}},
        {"save", host, {sent(D("SAVE"))}},
        {"save:e2e", host, {sent(D("SAVE") + ":e2e")}},
        {"load:e2e", local, {sent(D("LOAD") + ":e2e")}},
        // A game name keeps its drive part; the host makes it bare.
        {"save:C:\\x", host, {sent(D("SAVE") + ":C:\\x")}},
        {"load:C:x", local, {sent(D("LOAD") + ":C:x")}},
        {"connect:h:1001:pw", local, {connect}},
        {"connect:h:1001:pw", host, {usage(tavik::foundation::TextId(9069))}},
        {"connect:h", local, {usage(tavik::foundation::TextId(9073))}},
        {"frob", host, {invalid}},
        {"frob", local, {usage(tavik::foundation::TextId(9054))}},
        // An argument is field text: nothing in it can end the field or the message.
        {"kick:A;b=c%", host, {sent(D("KICK") + ":A%3Bb%3Dc%25")}},
    };
    for (const auto& c : cases) {
        const QList<SendStep> got = planSendCommands(QString::fromLatin1(c.line), c.context);
        ASSERT_EQ(got.size(), c.steps.size()) << c.line;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got.at(i), c.steps.at(i)) << c.line << " step " << i << ": " << s(got.at(i).message) << " / "
                                                << got.at(i).textId.value;
        }
    }
}

TEST(RouteCommand, OrderOfTheChecks)
{
    // The flags after the value are hosting, connected as a client, commands allowed and the
    // host's feature 3. An empty value is Nothing even on a host. A line with a slash is Typed
    // whether or not commands are allowed, so the flags that pass /kick:x on a host give
    // CommandsOff for a digest.
    EXPECT_EQ(routeCommand(QString(), true, true, true, false), Route::Nothing);
    EXPECT_EQ(routeCommand(QStringLiteral("/kick:x"), false, false, true, true), Route::NotAvailable);
    EXPECT_EQ(routeCommand(QStringLiteral("/kick:x"), false, true, false, true), Route::Typed);
    EXPECT_EQ(routeCommand(QStringLiteral("/kick:x"), true, false, false, false), Route::Typed);
    EXPECT_EQ(routeCommand(D("KICK"), true, false, false, false), Route::CommandsOff);
    // On a client a digest goes on when the last flag is set and is dropped when it is clear.
    EXPECT_EQ(routeCommand(D("KICK"), false, true, true, true), Route::AsTypedToHost);
    EXPECT_EQ(routeCommand(D("KICK"), false, true, true, false), Route::Nothing);
    EXPECT_EQ(routeCommand(D("KICK"), true, false, true, false), Route::Host);
}

// ---- Host side ----------------------------------------------------------------------------

// Records every call as a line; replies honour feature 4 as the session's binding does.
class FakeLinks : public AdminLinks {
public:
    QStringList calls;
    bool isHosting = true;
    bool isClient = false;
    bool f3 = false;
    bool f4 = true;
    bool f9 = true;
    QSet<int> open{1, 2, 3, 4};
    QMap<int, QString> addresses{{1, "127.0.0.1"}, {2, "127.0.0.1"}, {3, "10.0.0.3"}, {4, "10.0.0.4"}};

    bool hosting() const override { return isHosting; }
    bool connectedAsClient() const override { return isClient; }
    bool hostFeature3() const override { return f3; }
    bool feature4() const override { return f4; }
    bool feature9() const override { return f9; }
    void reply(int c, tavik::foundation::TextId id, const QStringList& args, const QString& literal) override
    {
        // With f4 set the text id and arguments are kept and the literal is dropped; without it
        // the literal goes out inside =H;T=. A line starting with reply therefore shows that the
        // feature was on.
        calls << (f4 ? QStringLiteral("reply %1 %2 [%3]").arg(c).arg(id.value).arg(args.join(u','))
                     : QStringLiteral("send %1 =H;T=%2").arg(c).arg(literal));
    }
    void sendTo(int c, const QString& m) override { calls << QStringLiteral("send %1 %2").arg(c).arg(m); }
    void log(tavik::foundation::TextId id, const QStringList& args, bool sound) override
    {
        calls << QStringLiteral("log %1 [%2]%3").arg(id.value).arg(args.join(u',')).arg(sound ? " sound" : "");
    }
    void logLine(const QString& line) override { calls << QStringLiteral("line ") + line; }
    void announce(tavik::foundation::TextId id, const QStringList& args, const QString& literal) override
    {
        calls << (f4 ? QStringLiteral("announce %1 [%2]").arg(id.value).arg(args.join(u',')) : QStringLiteral("execute ") + literal);
    }
    void execute(const QString& m, std::optional<int> origin) override
    {
        calls << QStringLiteral("execute ") + m + (origin ? QStringLiteral(" @%1").arg(*origin) : QString());
    }
    void clientSend(const QString& m) override { calls << QStringLiteral("tohost ") + m; }
    bool isOpen(int c) const override { return open.contains(c); }
    void disconnect(int c, const QString& reason) override
    {
        open.remove(c);
        calls << QStringLiteral("close %1 %2").arg(c).arg(reason);
    }
    QString address(int c) const override { return addresses.value(c); }
    void switchLocalToSpectator() override { calls << QStringLiteral("to spectator"); }
    void closeProgram(bool restart) override { calls << (restart ? QStringLiteral("restart") : QStringLiteral("down")); }
    void loadGame(const QString& n) override { calls << QStringLiteral("load ") + n; }
    void saveGame(const QString& n) override { calls << QStringLiteral("save ") + n; }
    void connectAdmin(const QString& h, const QString& p, const QString& pw) override
    {
        calls << QStringLiteral("connect %1 %2 %3").arg(h, p, pw);
    }
    void setGamePassword(const QString& p) override { calls << QStringLiteral("password ") + p; }
    QString ownVersion() const override { return QStringLiteral("1.3.533"); }
};

class AdminHost : public ::testing::Test {
protected:
    tavik::foundation::ScreenScale screen;
    model::MemoryCardInfoProvider traits;
    model::ScriptedRng rng;
    model::TableState table{screen, traits, rng};
    QTemporaryDir dir;
    // The directory starts empty, so no ban file exists until a test or a ban writes one. It is
    // removed together with the fixture.
    QString banFile = dir.filePath(QStringLiteral("BannedIps.txt"));
    BanList bans;
    FakeLinks links;
    QString pass = QStringLiteral("Adm-93");
    // Comes last because it is built from members above. The password is passed as a function, so
    // a test that changes pass, as in clearing it, is seen at the next login without a new
    // AdminCommands.
    AdminCommands admin{table, bans, banFile, links, {true, [this] { return pass; }}};

    // Hal hosts in seat 0; Ann plays in seat 1 over connection 1; Sam watches from spectator
    // seat 0 over connection 2; the host's own spectator seat is 1.
    void SetUp() override
    {
        auto player = [&](qint16 i, const char* name, qint16 conn, const char* ip) {
            model::PlayerSeat* p = table.LoadPlayer(i);
            p->Name = QString::fromLatin1(name);
            p->tcpClient = conn;
            p->IpAddress = QString::fromLatin1(ip);
        };
        player(0, "Hal", 0, "");
        player(1, "Ann", 1, "127.0.0.1");
        table.LocalSeat = 0;
        model::SpectatorSeat* sam = table.LoadSpectator(0);
        sam->Name = QStringLiteral("Sam");
        sam->tcpClient = 2;
        sam->IpAddress = QStringLiteral("127.0.0.1");
        model::SpectatorSeat* own = table.LoadSpectator(1);
        own->Name = QStringLiteral("Hal");
        table.LocalSpectatorSeat = 1;
    }

    // Bob, command-only on connection 3, logged in.
    void bobAdmin()
    {
        // The last two arguments say whether the connection holds a seat and whether it has passed
        // the handshake. The digest is taken from pass at the time of the call, so a test that
        // cleared pass sets it again before calling this.
        admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 3, false, true);
        links.calls.clear();
    }
    QStringList take()
    {
        QStringList c = links.calls;
        links.calls.clear();
        return c;
    }
};

TEST_F(AdminHost, GreetingThenPasswordThenCommands)
{
    // An empty value is not an error: it asks for the greeting, which gives the version and
    // requests the password.
    admin.HandleSrvCommand(QString(), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"reply 3 9121 [1.3.533]", "reply 3 9122 []", "log 9034 []"}));
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"reply 3 9084 []", "log 9055 [] sound"}));
    EXPECT_TRUE(admin.SVCClientConnected);
    EXPECT_EQ(admin.AdminClients.value(3), QStringLiteral("10.0.0.3"));
    // A second command-only administrator, even with the right password.
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 4, false, true);
    // The command-only place is already held by connection 3, so this one is told why and then
    // closed; the reply has to go before the close to be sent at all.
    EXPECT_EQ(take(), (QStringList{"reply 4 9120 []", "close 4 Admin already Connected!"}));
    EXPECT_FALSE(admin.AdminClients.contains(4));
    // DISCONNECT.
    admin.HandleSrvCommand(D("DISCONNECT"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9067 []", "send 3 =SRVCOMMAND;VALUE=DISCONNECTED;T=Goodbye!",
                                   "close 3 Disconnected!"}));
    // DISCONNECT frees the place itself: the test has not called connectionClosed.
    EXPECT_FALSE(admin.SVCClientConnected);
}

TEST_F(AdminHost, GreetingAndRepliesWithoutFeature4)
{
    links.f4 = false;
    admin.HandleSrvCommand(QString(), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"send 3 =H;T=Server Ready to receive commands;VER=1.3.533",
                                   "send 3 =H;T=Please send Admin password", "log 9034 []"}));
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 3, false, true);
    EXPECT_EQ(take().first(), QStringLiteral("send 3 =H;T=Admin Password Accepted"));
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 3, false, true);
    // The same connection logging in again is told so and stays open, unlike a second connection,
    // which is closed.
    EXPECT_EQ(take(), (QStringList{"log 9059 []", "send 3 =H;T=Client Already Authorized"}));
    admin.HandleSrvCommand(D("BANIP") + QStringLiteral(":10.9.8.7"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9060 [10.9.8.7]", "send 3 =H;T=Saved 1 banned IP"}));
}

TEST_F(AdminHost, RefusalsCloseTheConnection)
{
    // A command before ADMIN.
    admin.HandleSrvCommand(D("LISTUSERS"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9054 []", "reply 3 9083 []", "close 3 Invalid command: " + D("LISTUSERS")}));
    // A wrong password.
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(QStringLiteral("nope")), 4, false, true);
    EXPECT_EQ(take(), (QStringList{"reply 4 9085 []", "log 9056 [] sound", "close 4 Admim Password Incorrect" + D("ADMIN")}));
    // No administration password set: even the digest of the empty text is refused.
    pass.clear();
    links.open.insert(4);
    // With pass empty, the digest of an empty text would equal the digest of the set password, so
    // a plain comparison would let this login through.
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(QString()), 4, false, true);
    const QStringList refused = take();
    EXPECT_TRUE(refused.first().startsWith(QStringLiteral("line ADMIN refused")));
    EXPECT_TRUE(refused.contains(QStringLiteral("close 4 Admim Password Incorrect") + D("ADMIN")));
    EXPECT_TRUE(admin.AdminClients.isEmpty());
    // Before the handshake.
    admin.HandleSrvCommand(D("ADMIN"), 4, false, false);
    // No reply and no log line before the handshake, just the close, and its reason names the
    // message rather than the value received.
    EXPECT_EQ(take(), (QStringList{"close 4 Invalid command: SRVCOMMAND"}));
    // Remote commands not allowed: also ADMIN.
    admin.settings.AllowCommands = false;
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(QStringLiteral("x")), 1, true, true);
    // With commands off the sender gets an answer and its connection stays open, unlike the
    // refusals above.
    EXPECT_EQ(take(), (QStringList{"reply 1 9053 []", "log 9053 [] sound"}));
    // An accepted administrator's unknown word.
    admin.settings.AllowCommands = true;
    pass = QStringLiteral("Adm-93");
    bobAdmin();
    admin.HandleSrvCommand(QStringLiteral("0123"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9068 [] sound", "close 3 Invalid command: 0123"}));
    EXPECT_FALSE(admin.SVCClientConnected);
}

TEST_F(AdminHost, OnlyTheCommandOnlyAdministratorFreesItsPlace)
{
    bobAdmin();
    ASSERT_TRUE(admin.SVCClientConnected);
    // Another seatless connection refused, then closed: Bob keeps his place.
    admin.HandleSrvCommand(D("LISTUSERS"), 4, false, true);
    // Connection 4 is seatless like Bob's, so the seat flag alone cannot decide; the number has to
    // match the accepted administrator's before the place is freed.
    admin.connectionClosed(4, false);
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(QStringLiteral("x")), 4, false, false);
    EXPECT_TRUE(admin.SVCClientConnected);
    admin.connectionClosed(3, false);
    EXPECT_FALSE(admin.SVCClientConnected);
    EXPECT_TRUE(admin.AdminClients.isEmpty());
}

TEST_F(AdminHost, SeatedAdministratorNeverCountsAsCommandOnly)
{
    admin.HandleSrvCommand(D("ADMIN") + u':' + Digest(pass), 1, true, true);
    EXPECT_EQ(take(), (QStringList{"reply 1 9084 []", "log 9055 [] sound"}));
    // A seated administrator is accepted but leaves the flag clear, so the single command-only
    // place is not used up.
    EXPECT_FALSE(admin.SVCClientConnected);
    admin.connectionClosed(1, true);
    EXPECT_TRUE(admin.AdminClients.isEmpty());
}

TEST_F(AdminHost, ListsUsersAndBanList)
{
    bobAdmin();
    // Marks Ann's seat as one whose connection was lost, which adds (Disc.) to her name in the
    // list.
    table.Player(1)->tcpClient = model::kConnectionLost;
    admin.HandleSrvCommand(D("LISTUSERS"), 3, false, true);
    // Players come first, then spectators, both groups under their own header text. Hal has no
    // address, so his player line ends at the # and his spectator line at the space after it.
    EXPECT_EQ(take(), (QStringList{"log 9066 []", "reply 3 9081 []", "send 3 =H;T=Hal \t#", "send 3 =H;T=Ann(Disc.) \t#127.0.0.1",
                                   "reply 3 9082 []", "send 3 =H;T=Sam\t# 127.0.0.1", "send 3 =H;T=Hal\t# "}));
    bans.append(QStringLiteral("1.1.1.1"));
    admin.HandleSrvCommand(D("SHOWBANLIST"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9065 []", "reply 3 9076 []", "send 3 =H;T=1.1.1.1"}));
    // The host's own user: everything to its table log.
    admin.RunAdminCommand(D("SHOWBANLIST"));
    EXPECT_EQ(take(), (QStringList{"log 9076 []", "line 1.1.1.1"}));
}

TEST_F(AdminHost, BanAndUnbanKeepTheFile)
{
    bobAdmin();
    admin.HandleSrvCommand(D("BANIP") + QStringLiteral(":10.9.8.7"), 3, false, true);
    // The number in 9077 is the count of stored entries after the change: 1 here and 0 once the
    // unban has run.
    EXPECT_EQ(take(), (QStringList{"log 9060 [10.9.8.7]", "reply 3 9077 [1]"}));
    QFile f(banFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without text mode, so the CR LF after the entry is compared byte for byte on any
    // platform.
    EXPECT_EQ(f.readAll(), QByteArray("10.9.8.7\r\n"));
    f.close();
    admin.HandleSrvCommand(D("UNBANIP") + QStringLiteral(":10.9.8.7"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"log 9061 [10.9.8.7]", "reply 3 9075 [10.9.8.7]", "reply 3 9077 [0]"}));
    // An empty list deletes the file instead of leaving an empty one.
    EXPECT_FALSE(QFile::exists(banFile));

    // A seat name bans the seat's address; twice stores it twice; one unban removes both.
    admin.RunAdminCommand(D("BANIP") + QStringLiteral(":Ann"));
    admin.RunAdminCommand(D("BANIP") + QStringLiteral(":Ann"));
    EXPECT_EQ(bans.entries(), (QStringList{"127.0.0.1", "127.0.0.1"}));
    EXPECT_TRUE(admin.IsBanned(QStringLiteral("127.0.0.1")));
    take();
    admin.RunAdminCommand(D("UNBANIP") + QStringLiteral(":127.0.0.1"));
    // There is a 9075 line per removed entry, so the doubled address gives two, followed by the
    // count left.
    EXPECT_EQ(take(), (QStringList{"log 9075 [127.0.0.1]", "log 9075 [127.0.0.1]", "log 9077 [0]"}));
    // The host's own seat has no connection: nothing to ban.
    admin.RunAdminCommand(D("BANIP") + QStringLiteral(":Hal"));
    EXPECT_TRUE(bans.entries().isEmpty());
}

TEST_F(AdminHost, LoadBanListReportsTheCount)
{
    QFile f(banFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1.1.1.1\r\n2.2.2.2\r\n");
    f.close();
    admin.LoadBanList();
    EXPECT_EQ(take(), (QStringList{"log 9080 [2]"}));
    EXPECT_TRUE(admin.IsBanned(QStringLiteral("2.2.2.2")));
}

TEST_F(AdminHost, KicksByNameAndAll)
{
    admin.RunAdminCommand(D("KICK") + QStringLiteral(":Sam"));
    EXPECT_EQ(take(), (QStringList{"close 2 Kicked", "execute =UNLOADSPECTATOR;I=0", "announce 9127 [Sam]"}));
    // The fake execute just records the unload, so the seat is still there to be looked at, and
    // Sam is met again by the kick of all below.
    EXPECT_EQ(table.Spectator(0)->tcpClient, model::kConnectionLost);
    // Names match exactly.
    admin.RunAdminCommand(D("KICK") + QStringLiteral(":ann"));
    EXPECT_EQ(take(), QStringList());
    links.f4 = false;
    admin.RunAdminCommand(D("KICK") + QStringLiteral(":aLL"));
    // ALL matches in any case, unlike names. Hal is moved to spectator before player seat 0 is
    // unloaded and gets no close or announcement. Ann is closed, unloaded and announced. Sam has
    // no close line, because the earlier kick marked his connection lost. The host's own spectator
    // seat 1 is passed over.
    EXPECT_EQ(take(), (QStringList{"to spectator", "execute =UNLOADPLAYER;I=0", "close 1 Kicked", "execute =UNLOADPLAYER;I=1",
                                   "execute =H;T=Kicked \t#Ann", "execute =UNLOADSPECTATOR;I=0", "execute =H;T=Kicked \t#Sam"}));
}

TEST_F(AdminHost, HostOwnCommandsAndSavedGames)
{
    admin.RunAdminCommand(D("ADMIN"));
    admin.RunAdminCommand(D("SETPASSWORD") + QStringLiteral(":Nu-Pass-4"));
    admin.RunAdminCommand(D("LOAD"));
    admin.RunAdminCommand(D("SAVE") + QStringLiteral(":e2e"));
    admin.RunAdminCommand(D("DISCONNECT"));
    admin.RunAdminCommand(D("RESTART"));
    admin.RunAdminCommand(QStringLiteral("zz"));
    EXPECT_EQ(take(), (QStringList{"log 9057 [] sound", "execute =H;T=Admin Changed Password", "password Nu-Pass-4",
                                   "execute =H;T=Admin Loading ServerSave", "load ServerSave",
                                   "execute =H;T=Admin Saving e2e", "save e2e", "log 9058 [] sound", "restart",
                                   "log 9054 [] sound"}));
    // From an administrator SETPASSWORD only answers it; the password is not logged.
    bobAdmin();
    admin.HandleSrvCommand(D("SETPASSWORD") + QStringLiteral(":Nu-Pass-4"), 3, false, true);
    EXPECT_EQ(take(), (QStringList{"line Password Set:", "send 3 =H;T=Password Set:Nu-Pass-4", "password Nu-Pass-4"}));
    admin.hostingStopped();
    EXPECT_TRUE(admin.AdminClients.isEmpty());
    EXPECT_FALSE(admin.SVCClientConnected);
}

TEST_F(AdminHost, TypedLinesOnAClientGoToTheHost)
{
    links.isHosting = false;
    links.isClient = true;
    admin.RunAdminCommand(QStringLiteral("/kick:Ann"));
    // Without the host's feature 3 a typed line ends in a local log entry and nothing is sent.
    EXPECT_EQ(take(), (QStringList{"log 9052 [] sound"}));
    links.f3 = true;
    admin.RunAdminCommand(QStringLiteral("/admin:Adm-93+frob"));
    // The line is split at the plus and the parts stand alone: the login is still sent, with the
    // password as a digest, although frob is invalid. The invalid part is logged here and
    // announced.
    EXPECT_EQ(take(), (QStringList{"tohost " + cmd(D("ADMIN") + u':' + Digest(pass)), "log 9087 [] sound", "announce 9087 []"}));
    links.f4 = false;
    admin.RunAdminCommand(QStringLiteral("/frob"));
    // Without feature 4 there is no text id to announce, so the literal goes to the host as a
    // plain =H line.
    EXPECT_EQ(take(), (QStringList{"log 9087 [] sound", "tohost =H;T=Invalid Command"}));
}

} // namespace
