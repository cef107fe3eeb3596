// Handshake and seat requests between a host and clients on loopback.
#include "session/apply/SeatLoading.h"
#include "session/dump/TableDump.h"
#include "session/tests/LoopbackBot.h"
#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

using namespace tavik;
using namespace tavik::session;
using tests::bytes;
using tests::settle;
using tests::Bot;
using tests::waitUntil;

namespace {

// Every test gets its own fixture object, so seats, gate hooks and the log of the host start fresh
// each time. Clients are locals of the test body and are therefore destroyed before the host,
// which is a member here.
class Auth : public ::testing::Test {
protected:
    // Runs once, before the first fixture object exists, because Qt's sockets and timers need a
    // core application object.
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        // The settings are written before hosting starts, and clients get the same password, so a
        // test that wants a refusal changes one thing on its client.
        host.net.hostSettings.password = QStringLiteral("Sesame-71");
        host.net.hostSettings.localIp = QStringLiteral("127.0.0.1");
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the real
        // number is read back afterwards. If hosting fails, the fatal assertion in SetUp makes
        // gtest skip the test body.
        ASSERT_TRUE(host.net.startHosting(0));
        port = host.net.host().port();
    }

    // A client that records every message it receives from the host.
    std::unique_ptr<tests::NetNode> client(const QString& name, bool spectator = false)
    {
        auto c = std::make_unique<tests::NetNode>(name);
        c->net.own.password = QStringLiteral("Sesame-71");
        c->net.own.spectator = spectator;
        // The hook below captures this raw pointer, which stays valid when the unique_ptr is moved
        // to the caller. The node owns the hook, so the hook cannot outlive it.
        auto* node = c.get();
        // The original hook is copied before it is replaced. Calling hooks.dispatch from inside
        // the new one would recurse without end.
        auto dispatch = node->net.client().hooks.dispatch;
        // The message is logged before it is dispatched, so it stands ahead of lines that its own
        // handling writes. The result of the original hook is passed on unchanged.
        node->net.client().hooks.dispatch = [node, dispatch](const QString& m) {
            node->log.append(QStringLiteral("<< ") + m);
            return dispatch(m);
        };
        return c;
    }
    // Returns true once the host has answered, whether it granted or refused the seat. Both
    // replies hold -3 until then; a refusal gives -1 and a grant gives the seat index. Callers
    // must therefore check the reply themselves, and false means that no answer came in time.
    bool joined(tests::NetNode& c)
    {
        c.net.join(QStringLiteral("127.0.0.1"), port);
        const net::SeatReplies& replies = c.net.seats().replies;
        return waitUntil([&] { return replies.playerSeatReply != -3 || replies.spectatorSeatReply != -3; });
    }
    // Picks the recorded messages out of the log, in order of arrival, and cuts the three
    // characters of the "<< " mark. Tests rely on that order when they read r.value(0), r.value(1)
    // and so on.
    QStringList received(const tests::NetNode& c) const
    {
        QStringList out;
        for (const QString& l : c.log)
            if (l.startsWith(QStringLiteral("<< ")))
                out.append(l.mid(3));
        return out;
    }
    // Walks the log backwards, so the newest refusal wins when a test causes several. The port
    // differs per connection, so matching stops at "port=" and the reason is whatever follows "
    // reason=": a line ending in "port=5000 reason=Wrong password" gives "Wrong password". With no
    // failure logged the result is empty.
    QString lastFailure() const
    {
        for (qsizetype i = host.log.size() - 1; i >= 0; --i)
            if (host.log[i].startsWith(QStringLiteral("Connect failed: ip=127.0.0.1 port=")))
                return host.log[i].section(QStringLiteral(" reason="), 1);
        return QString();
    }

    tests::NetNode host{QStringLiteral("Hal")};
    quint16 port = 0;
};

// Follows a whole join through the messages on the wire and then compares both tables.
TEST_F(Auth, APlayerJoinsAndReceivesTheTable)
{
    auto ann = client(QStringLiteral("Ann"));
    ASSERT_TRUE(joined(*ann));
    // Hal sits in seat 0, so the first player to join is granted seat 1.
    EXPECT_EQ(ann->net.seats().replies.playerSeatReply, 1);
    EXPECT_TRUE(ann->net.seats().handshake.serverAuthenticated);
    // The seat reply arrives before the rest of the table does, so joined() is not enough here.
    // The combat message serves as the sign that the table has been sent.
    ASSERT_TRUE(waitUntil([&] { return received(*ann).contains(QStringLiteral("=COMBAT;I=0")); }));
    const QStringList r = received(*ann);
    // The host speaks first, with a challenge of 32 lowercase hex digits, which is 16 bytes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^=AUTHENTICATE;I=0;SR=[0-9a-f]{32}$")).match(r.value(0)).hasMatch());
    EXPECT_TRUE(r.value(1).startsWith(QStringLiteral("=AUTHENTICATE;I=2;VER=1.3.533;RESWIDTH=1152;MAXPLAYER=5;MAXSPECTATOR=")));
    EXPECT_TRUE(r.value(2).startsWith(QStringLiteral("=GOTPLAYERINDEX;I=1;WIDTH=")));
    // The version already went out with the second handshake message and is not repeated with the
    // seat.
    EXPECT_FALSE(r.value(2).contains(QStringLiteral("VER=")));
    EXPECT_TRUE(r.value(3).startsWith(QStringLiteral("=LOADPLAYER;I=0;NAME=Hal;")));
    EXPECT_FALSE(ann->table.replaying);
    // Both tables hold both seats; the host binds Ann's seat to her connection.
    ASSERT_NE(host.table.Player(1), nullptr);
    EXPECT_EQ(host.table.Player(1)->Name, QStringLiteral("Ann"));
    // Hal's table ties the seat to connection number 1; later messages and the loss of the link
    // are matched to the seat through it.
    EXPECT_EQ(host.table.Player(1)->tcpClient, 1);
    ASSERT_NE(ann->table.Player(0), nullptr);
    EXPECT_EQ(ann->table.Player(0)->Name, QStringLiteral("Hal"));
    EXPECT_EQ(ann->table.LocalSeat, 1);
    EXPECT_EQ(ann->table.Player(1)->Name, QStringLiteral("Ann"));
    // No password in any log.
    EXPECT_FALSE(host.log.join(u'\n').contains(QStringLiteral("Sesame-71")));
}

TEST_F(Auth, TheSeatOfTheTableResetBecomesTheHostsSeat)
{
    // A table window sits alone in seat 0 before it joins (the reset of connecting).
    auto ann = client(QStringLiteral("Ann"));
    // Ann's own record goes straight into her seat 0, the index that Hal holds on the host, so the
    // join has to resolve a clash. It carries her real id, which lets the checks below tell moved
    // records from renamed ones.
    apply::SeatLoad own;
    own.seat = 0;
    own.name = QStringLiteral("Ann");
    own.id = ann->net.own.id;
    own.width = 333;
    own.height = 222;
    ASSERT_TRUE(apply::LoadPlayer(ann->stack.core, ann->net.seatSpace(), own));
    // The local seat must point at that record before joining, as it would in a window that has
    // just been reset.
    ann->table.LocalSeat = 0;
    ASSERT_TRUE(joined(*ann));
    ASSERT_TRUE(waitUntil([&] { return received(*ann).contains(QStringLiteral("=COMBAT;I=0")); }));
    EXPECT_EQ(ann->table.LocalSeat, 1);
    // Seat 0 is Hal's record as the host holds it, not a renamed copy of Ann's.
    const model::PlayerSeat* hal = ann->table.Player(0);
    ASSERT_NE(hal, nullptr);
    EXPECT_EQ(hal->Name, QStringLiteral("Hal"));
    // The name alone would not prove it, since Ann's record with a new name would pass. Equal ids
    // show that the record came from the host, and the next check shows that hers moved to seat 1.
    EXPECT_EQ(hal->ID, host.table.Player(0)->ID);
    EXPECT_EQ(ann->table.Player(1)->ID, ann->net.own.id);
}

// Spectators are numbered apart from players: Sam gets index 0 although player seats 0 and 1 are
// taken.
TEST_F(Auth, ASpectatorIsAnnouncedToThePlayers)
{
    auto ann = client(QStringLiteral("Ann"));
    ASSERT_TRUE(joined(*ann));
    auto sam = client(QStringLiteral("Sam"), true);
    ASSERT_TRUE(joined(*sam));
    EXPECT_EQ(sam->net.seats().replies.spectatorSeatReply, 0);
    // Ann's news travels over her own connection, so Sam having his reply says nothing about when
    // she hears of him. Both tables are waited for separately.
    ASSERT_TRUE(waitUntil([&] { return ann->table.Spectator(0) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return received(*sam).contains(QStringLiteral("=COMBAT;I=0")); }));
    EXPECT_FALSE(sam->table.replaying);
    EXPECT_EQ(ann->table.Spectator(0)->Name, QStringLiteral("Sam"));
    const QStringList r = received(*sam);
    EXPECT_TRUE(r.value(2).startsWith(QStringLiteral("=GOTSPECTATORINDEX;I=0;")));
    EXPECT_TRUE(r.contains(QStringLiteral("=COMBAT;I=0")));
    // A spectator still needs the seats of both players to show the table.
    EXPECT_TRUE(sam->table.Player(0) && sam->table.Player(1));
    // Sam learns his seat from the index message; his own spectator record is not sent back to him
    // as a load.
    for (const QString& m : r)
        EXPECT_FALSE(m.startsWith(QStringLiteral("=LOADSPECTATOR")));
}

TEST_F(Auth, RefusalsCarryTheirReasonToTheClientAndTheHostLog)
{
    // setUp spoils one property of a client that would otherwise be let in, after it is built and
    // before it connects.
    struct Case {
        const char* name;
        std::function<void(tests::NetNode&)> setUp;
        QString reason;
    };
    const QList<Case> cases = {
        {"password", [](tests::NetNode& c) { c.net.own.password = QStringLiteral("wrong"); }, QStringLiteral("Wrong password")},
        {"version", [](tests::NetNode& c) { c.net.ownVersion = QStringLiteral("1.1.9"); },
         QStringLiteral("Incompatible version 1.1.9 (server has 1.3.533), visit https://tavik.example.org/download")},
        {"resolution", [](tests::NetNode& c) { c.net.virtualWidth = 1024; },
         QStringLiteral("Must have resize resolution set to 1152")},
        // The host's version gate comes first; it stays for the cases after this one.
        {"banned version",
         [this](tests::NetNode& c) {
             // The version is copied into the hook because the hook stays on the host after this
             // client is destroyed at the end of its pass. A reference to the client would dangle.
             host.net.seats().gate.hooks.isBannedVersion = [v = c.net.ownVersion](const QString& asked) {
                 return asked == v;
             };
         },
         QStringLiteral("1.3.533 is a Banned Client, Check https://tavik.example.org/download for the most recient Version")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bob = client(QStringLiteral("Bob"));
        c.setUp(*bob);
        // A refusal also counts as an answer, so joined() is expected to succeed here.
        ASSERT_TRUE(joined(*bob));
        EXPECT_EQ(bob->net.seats().replies.playerSeatReply, -1);
        EXPECT_TRUE(bob->tableLines().contains(c.reason));
        // The client's table and the host's log must hold the same words, so a player can quote
        // what the host sees.
        EXPECT_EQ(lastFailure(), c.reason);
        EXPECT_EQ(host.table.Player(1), nullptr);
        // The refused client must be off before the next pass begins, so that a leftover
        // connection cannot mix into the next case.
        ASSERT_TRUE(waitUntil([&] { return !bob->net.client().connected(); }));
    }
}

// The refusal still counts as a refusal, but the client takes over the host's width. Starting from
// 1024, it holds 1152 after the reply and marks a reconnection as pending, so a second attempt
// would pass the width check.
TEST_F(Auth, AResolutionRefusalAdoptsTheHostsWidthForTheReconnection)
{
    auto bob = client(QStringLiteral("Bob"));
    bob->net.virtualWidth = 1024;
    ASSERT_TRUE(joined(*bob));
    EXPECT_EQ(bob->net.virtualWidth, 1152);
    EXPECT_TRUE(bob->net.seats().replies.reconnectPending);
    EXPECT_TRUE(bob->tableLines().contains(QStringLiteral("`Reconnecting at Res: 1152")));
}

TEST_F(Auth, FullTables)
{
    // These are highest indexes, not counts. Index 1 leaves seats 0 and 1, so Ann fills the table
    // beside Hal and Bob is refused; spectator index 0 leaves one place, which Sam takes before
    // Sue asks.
    host.table.SetMaxPlayerIndex(1);
    host.table.SetMaxSpectatorIndex(0);
    auto ann = client(QStringLiteral("Ann"));
    ASSERT_TRUE(joined(*ann));
    auto bob = client(QStringLiteral("Bob"));
    ASSERT_TRUE(joined(*bob));
    EXPECT_EQ(bob->net.seats().replies.playerSeatReply, -1);
    EXPECT_EQ(lastFailure(), QStringLiteral("Too many players"));
    // Sam is let in although the player seats are full, as the two limits are checked apart.
    auto sam = client(QStringLiteral("Sam"), true);
    ASSERT_TRUE(joined(*sam));
    auto sue = client(QStringLiteral("Sue"), true);
    ASSERT_TRUE(joined(*sue));
    EXPECT_EQ(sue->net.seats().replies.spectatorSeatReply, -1);
    EXPECT_EQ(lastFailure(), QStringLiteral("Too many spectators"));
}

TEST_F(Auth, ASeatThatCannotBeLoadedRefusesTheRequest)
{
    auto ann = client(QStringLiteral("Ann"));
    ASSERT_TRUE(joined(*ann));
    // Dumps the section named "shared" of a table as text lines, so that a whole table can be
    // compared before and after with one check.
    const auto shared = [](tests::NetNode& n) {
        return dump::dumpSection(dump::dumpTable(n.table, &n.stack.core), QStringLiteral("shared"));
    };
    // Taken after Ann has joined and before the hook is set, so the snapshots describe the state
    // to which both refusals must return.
    const QStringList hostBefore = shared(host);
    const QStringList annBefore = shared(*ann);
    // The player table shrinks under the player's request; a spectator seat is refused outright.
    host.net.seats().requests.hooks.loadGrantedSeat = [this](const apply::SeatLoad& load, bool spectator,
                                                             const QString&) {
        if (spectator)
            return false;
        // Bob has been granted seat 2 by now, since Hal and Ann hold 0 and 1. Lowering the highest
        // index to 1 at this moment makes the load itself fail, after the earlier check for a free
        // seat has passed.
        host.table.SetMaxPlayerIndex(1);
        return apply::LoadPlayer(host.stack.core, host.net.seatSpace(), load);
    };
    for (const bool spectator : {false, true}) {
        SCOPED_TRACE(spectator);
        auto bob = client(QStringLiteral("Bob"), spectator);
        ASSERT_TRUE(joined(*bob));
        const net::SeatReplies& replies = bob->net.seats().replies;
        // The two kinds of seat have separate replies, and the one that was not asked for stays at
        // its starting value.
        EXPECT_EQ(spectator ? replies.spectatorSeatReply : replies.playerSeatReply, -1);
        EXPECT_EQ(lastFailure(), QStringLiteral("Seat could not be loaded"));
        EXPECT_FALSE(host.log.filter(QStringLiteral("could not be loaded for connection")).isEmpty());
        ASSERT_TRUE(waitUntil([&] { return !bob->net.client().connected(); }));
        // Puts the limit back to the value the host announces as MAXPLAYER, so that the next pass
        // and the final comparison are not affected by the shrinking.
        host.table.SetMaxPlayerIndex(5);
    }
    // Gives messages still under way time to arrive. Without it, a stray announcement of Bob to
    // Ann could come after the comparison and go unnoticed.
    settle();
    EXPECT_EQ(shared(host), hostBefore);
    EXPECT_EQ(shared(*ann), annBefore);
}

// Names are compared without regard to case, and the newcomer keeps its own spelling with a number
// added: "bob" in seat 3 becomes "bob3".
TEST_F(Auth, SameNamesAreNumbered)
{
    auto a = client(QStringLiteral("Bob"));
    auto b = client(QStringLiteral("Bob"));
    auto c = client(QStringLiteral("bob"));
    ASSERT_TRUE(joined(*a));
    ASSERT_TRUE(joined(*b));
    ASSERT_TRUE(joined(*c));
    EXPECT_EQ(host.table.Player(1)->Name, QStringLiteral("Bob"));
    EXPECT_EQ(host.table.Player(2)->Name, QStringLiteral("Bob2"));
    EXPECT_EQ(host.table.Player(3)->Name, QStringLiteral("bob3"));
    // Asks for a name directly, without a connection, for a seat that is still empty.
    EXPECT_EQ(host.net.seats().requests.uniquePlayerName(4, QStringLiteral("BOB")), QStringLiteral("BOB4"));
}

TEST_F(Auth, EachConnectionHasItsOwnChallenge)
{
    // Bots are bare sockets without client logic, so the test decides exactly what is sent and
    // when.
    Bot one;
    Bot two;
    ASSERT_TRUE(one.connectTo(port));
    ASSERT_TRUE(two.connectTo(port));
    // The challenge comes unasked on connecting, so both must have arrived before got[0] is read.
    ASSERT_TRUE(waitUntil([&] { return one.messages().size() == 1 && two.messages().size() == 1; }));
    const QString sr1 = one.got[0].section(QStringLiteral("SR="), 1);
    const QString sr2 = two.got[0].section(QStringLiteral("SR="), 1);
    EXPECT_NE(sr1, sr2);
    // The answer is built as a genuine client would build it, from the first connection's
    // challenge, and the host's own security object computes the digest.
    const QString cr = foundation::Security::NewChallenge();
    const QString answer = QStringLiteral("=AUTHENTICATE;I=1;SR=") + sr1 + QStringLiteral(";CR=") + cr
        + QStringLiteral(";CC=") + host.security.ClientResponse(sr1, cr);
    // The answer recorded on one connection is refused on the other.
    two.send(answer);
    EXPECT_TRUE(two.closed());
    // The challenge remains the sole message: the second connection is closed without a reply.
    EXPECT_EQ(two.got.size(), 1);
    EXPECT_EQ(lastFailure(), QStringLiteral("Authentication failed"));
    // The same text succeeds on its own connection, which proves that it was a valid answer and
    // that the refusal came from the challenge it was tied to. A failed attempt elsewhere does not
    // spoil this one.
    one.send(answer);
    ASSERT_TRUE(waitUntil([&] { return one.messages().size() == 2; }));
    EXPECT_TRUE(one.got[1].startsWith(QStringLiteral("=AUTHENTICATE;I=2;")));
    // The host proves itself in turn with a digest over the same pair of challenges.
    EXPECT_TRUE(one.got[1].endsWith(QStringLiteral(";SC=") + host.security.ServerResponse(sr1, cr)));
}

TEST_F(Auth, UnseatedConnectionsMaySendOnlyTheHandshakeWords)
{
    // The cases cover an ordinary command, the handshake word in lower case, a handshake step that
    // a client may not send, and the right step with a wrong digest. Just the last gets as far as
    // the digest check, hence its different reason.
    const struct {
        QString text;
        QString reason;
    } cases[] = {
        {QStringLiteral("=T;I=5"), QStringLiteral("Invalid command: T")},
        {QStringLiteral("=authenticate;I=1"), QStringLiteral("Invalid command: authenticate")},
        {QStringLiteral("=AUTHENTICATE;I=3"), QStringLiteral("Invalid command: AUTHENTICATE")},
        {QStringLiteral("=AUTHENTICATE;I=1;SR=x;CR=y;CC=z"), QStringLiteral("Authentication failed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Bot bot;
        ASSERT_TRUE(bot.connectTo(port));
        // The host's challenge has to be counted first, so that a size of 1 after closing means
        // nothing more was sent.
        ASSERT_TRUE(waitUntil([&] { return bot.messages().size() == 1; }));
        // The rest of the block is not dispatched.
        bot.socket.write(c.text.toLatin1() + bytes("\0=H;T=after\0"));
        // Zero bytes end the messages, and both go out in one write, so the second may already be
        // in the host's buffer when the first is refused.
        EXPECT_TRUE(bot.closed());
        EXPECT_EQ(bot.got.size(), 1);
        EXPECT_EQ(lastFailure(), c.reason);
    }
    // If the rest of the buffer were still dispatched, its text would show up in the host's lines.
    for (const QString& l : host.tableLines())
        EXPECT_NE(l, QStringLiteral("after"));
}

TEST_F(Auth, AClientThatCannotVerifyTheHostLeaves)
{
    // Odd is built with a different second argument and given the correct password, so the failure
    // comes from the authentication and not from the password check.
    tests::NetNode odd(QStringLiteral("Odd"), QStringLiteral("0123456789AB"));
    odd.net.own.password = QStringLiteral("Sesame-71");
    odd.net.join(QStringLiteral("127.0.0.1"), port);
    // The host's log is watched instead of joined(), which waits for a seat reply, and this
    // exchange ends before seats are discussed.
    ASSERT_TRUE(waitUntil([&] { return !lastFailure().isEmpty(); }));
    EXPECT_EQ(lastFailure(), QStringLiteral("Authentication failed"));
    EXPECT_FALSE(odd.net.seats().handshake.serverAuthenticated);
}

TEST_F(Auth, AClientTrustsOnlyAReplyThatEchoesItsOwnChallenge)
{
    // The reply's digest is made for the client's own challenge in every case; only the echoed
    // CR differs.
    const QString sr = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    for (const bool own : {true, false}) {
        // A new node per pass starts out unauthenticated, so the first pass cannot influence the
        // second.
        tests::NetNode cid(QStringLiteral("Cid"));
        const QString echoed = own ? cid.net.seats().handshake.ownChallenge : foundation::Security::NewChallenge();
        // With own true the comparison gives false, with own false it gives true, so the two must
        // differ. This guards the test against a new challenge that happens to equal the client's.
        ASSERT_NE(own, echoed != cid.net.seats().handshake.ownChallenge);
        // The message is handed to the stack as if it came from the host, with no socket involved.
        cid.stack.execute(QStringLiteral("=AUTHENTICATE;I=2;VER=1.3.533;RESWIDTH=1152;SR=") + sr
                              + QStringLiteral(";CR=") + echoed + QStringLiteral(";SC=")
                              + cid.security.ServerResponse(sr, cid.net.seats().handshake.ownChallenge),
                          foundation::Origin::FromHost);
        EXPECT_EQ(cid.net.seats().handshake.serverAuthenticated, own);
        EXPECT_EQ(cid.tableLines().contains(QStringLiteral("!Cid does NOT authenticate the server")), !own);
    }
}

// A player's seat outlives the connection and is marked as lost, while a spectator's seat is
// removed from the table.
TEST_F(Auth, ClosingAPlayerMarksItsSeatAndUnloadsItsSpectatorSeats)
{
    auto ann = client(QStringLiteral("Ann"));
    ASSERT_TRUE(joined(*ann));
    auto sam = client(QStringLiteral("Sam"), true);
    ASSERT_TRUE(joined(*sam));
    ann->net.client().stop();
    ASSERT_TRUE(waitUntil([&] { return host.table.Player(1)->tcpClient == model::kConnectionLost; }));
    EXPECT_TRUE(host.view.textIds().contains(9043));
    // Sam hears of it from the host over his own link, so this needs a second wait. The pointer is
    // tested first because the lambda runs repeatedly while his table may still be changing.
    ASSERT_TRUE(waitUntil([&] { return sam->table.Player(1) && sam->table.Player(1)->tcpClient == model::kConnectionLost; }));
    sam->net.client().stop();
    ASSERT_TRUE(waitUntil([&] { return host.table.Spectator(0) == nullptr; }));
}

} // namespace
