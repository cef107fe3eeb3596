// What a seated connection may send: host-only words and acting-seat fields that name another
// seat are refused, malformed fields are dropped without harm.

#include "FakeParseContext.h"
#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

// Host with the local user at seat 0, seat 1 on connection 3, spectator seat 0 on connection 4.
class PolicyTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        h.seats(3);
        h.host({1, 3, 4});
        h.table.Player(1)->tcpClient = 3;
        h.table.Player(2)->tcpClient = 1;
        h.table.LoadSpectator(0)->tcpClient = 4;
        h.table.LoadSpectator(1)->tcpClient = 1;
        h.fill(0, ZoneKind::Library, {1, 2, 3});
        h.fill(1, ZoneKind::Library, {11, 12});
    }
    void expectRefused(const QString& text, int connection = 3)
    {
        SCOPED_TRACE(text.toStdString());
        TableHarness& t = h;
        const int before = t.links.dropped.size();
        const int turn = t.table.TurnNumber;
        EXPECT_TRUE(t.run(text, connection));
        ASSERT_EQ(t.links.dropped.size(), before + 1);
        EXPECT_EQ(t.links.dropped.last().first, connection);
        EXPECT_TRUE(t.links.dropped.last().second.startsWith(QStringLiteral("Refused: ")));
        EXPECT_TRUE(t.links.sent.isEmpty());
        EXPECT_TRUE(t.dealer.calls.isEmpty());
        EXPECT_EQ(t.table.TurnNumber, turn);
        EXPECT_EQ(t.numbers(0, ZoneKind::Library), (QList<qint32>{1, 2, 3}));
        // The connection comes back for the next case.
        t.links.addConnection(connection);
    }
};

TEST_F(PolicyTest, HostOnlyWordsAreRefusedFromAConnection)
{
    for (const char* text :
         {"=LOADPLAYER;I=1;NAME=x", "=LOADSPECTATOR;I=1;NAME=x", "=DISCONNECTED;I=1", "=RECONNECTED;I=1;WIDTH=9",
          "CMD=GOTPLAYERINDEX;I=1", "CMD=GOTSPECTATORINDEX;I=0", "=GOTPLAYERINDEXSWITCH;I=2",
          "=GOTSPECTATORINDEXSWITCH;I=2", "=GOTCARDNUMBER;I=40", "=GOTCARDNUMBERS;TEXT=40", "=AUTHENTICATE;I=1;SR=x",
          "=TURN;NB=5;VER=1.3.533", "=H;T=x;MAXPLAYER=1;MAXSPECTATOR=0", "=H;T=x;MAXSPECTATOR=0"})
        expectRefused(QString::fromLatin1(text));
}

TEST_F(PolicyTest, ActingSeatFieldsMustNameTheSender)
{
    for (const char* text : {
             "=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0",
             "=GIVECARDCONTROLTO;F=0;P=1;S=1",
             "=GIVECARDTO;F=0;P=1;S=1",
             "=UNTAPALL;SOURCE=0",
             "=REQUESTGIVECONTROLTO;I=0;C=1;B=1",
             "=REQUESTGIVECONTROLTO;I=1;C=0;B=0",
             "=GIVECONTROLTO;I=0;C=1;B=1",
             "=PLAYERALLOWCONTROL;I=0;C=1;B=1",
             "=DENYGIVECONTROLTO;I=1;C=0;B=0",
             "=REQUESTSEALED;I=0",
             "=STARTSEALED;I=0",
             "=SETPLAYERNAME;I=0;TEXT=x",
             "=SETPLAYERNAME;TEXT=x", // a missing I is 1, the sender's seat on connection 3 only
             "=SETPLAYERCOLOR;I=0;VALUE=1",
             "=ALLOWSAVING;I=0;C=1",
             "=UNLOADPLAYER;I=0",
             "=IMAGE;I=0;ID=AVATAR;DATA=x",
             "=ACCEPTSEALED;I=1;S=0",
             "=DENYSEALED;I=1;S=0",
             "=SETSPECTATORNAME;I=1;TEXT=x",
             "=SETSPECTATORCOLOR;I=1;VALUE=1",
             "=UNLOADSPECTATOR;I=1",
         }) {
        const QString t = QString::fromLatin1(text);
        // SETPLAYERNAME without I is checked from seat 2's connection, whose seat is not 1.
        expectRefused(t, t == u"=SETPLAYERNAME;TEXT=x" ? 1 : (t.contains(u"SPECTATOR") ? 4 : 3));
    }
    // A spectator word needs a spectator seat of the sender's own: a player without one is
    // refused whichever seat the word names, -1 included.
    for (const char* text : {"=UNLOADSPECTATOR;I=-1", "=SETSPECTATORNAME;I=-1;TEXT=x", "=UNLOADSPECTATOR;I=0",
                             "=SETSPECTATORNAME;I=0;TEXT=x"})
        expectRefused(QString::fromLatin1(text), 3);
    // A switch asks for the other kind of seat.
    expectRefused(QStringLiteral("=GETPLAYERINDEXSWITCH;NAME=x;COLOR=0;WIDTH=9;HEIGHT=9"), 3);
    expectRefused(QStringLiteral("=GETSPECTATORINDEXSWITCH;NAME=x;COLOR=0;WIDTH=9;HEIGHT=9"), 4);
    // A peer may hide only its own seat area.
    expectRefused(QStringLiteral("=SPECTATOR;I=0"), 3);
    expectRefused(QStringLiteral("=SPECTATOR;I=1"), 4);
}

// A DEALER message speaks for its SP: the sender's own seat, or any seat and the dealer when the
// sender owns the dealer. A refused one is logged and dropped, and the connection stays: a
// former owner's messages may still be under way after a hand-over.
TEST_F(PolicyTest, DealerMessagesSpeakForTheSenderOrTheOwner)
{
    h.dealer.ownerSeat = 2; // seat 2 is on connection 1
    struct Case {
        const char* text;
        int connection;
        bool passes;
    };
    for (const Case& c : {
             Case{"=DEALER;SP=0;DC=CLEARDEALER", 3, false},  // another seat
             Case{"=DEALER;DC=CLEARDEALER", 3, false},       // an absent SP counts 0
             Case{"=DEALER;SP=-1;DC=CLEARDEALER", 3, false}, // the dealer, from a non-owner
             Case{"=DEALER;SP=-1;DC=SETDEALEROWNER;I=1", 3, false},
             Case{"=DEALER;SP=-1;DC=setdealerowner;I=2", 1, false}, // from the owner too
             Case{"=DEALER;SP=1;DC=CLEARDEALER", 3, true},
             Case{"=DEALER;SP=-1;DC=CLEARDEALER", 1, true},
             Case{"=DEALER;SP=0;DC=CLEARDEALER", 1, true},
         }) {
        SCOPED_TRACE(c.text);
        h.links.sent.clear();
        h.dealer.calls.clear();
        h.log.clear();
        EXPECT_FALSE(h.run(QString::fromLatin1(c.text), c.connection));
        EXPECT_TRUE(h.links.dropped.isEmpty());
        EXPECT_EQ(h.dealer.calls.size(), c.passes ? 1 : 0);
        EXPECT_EQ(h.links.sent.isEmpty(), !c.passes);
        EXPECT_EQ(h.log.join(u'\n').contains(u"Refused DEALER"), !c.passes);
    }
}

TEST_F(PolicyTest, AllowedActingFieldsPass)
{
    // A missing SP, the own seat, a seat the sender controls, an avatar of the own seat.
    EXPECT_FALSE(h.run(QStringLiteral("=M;F=LIBRARY;T=HAND;P=1;S=1"), 3));
    EXPECT_FALSE(h.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1"), 3));
    h.table.Player(0)->Controller = 1;
    EXPECT_FALSE(h.run(QStringLiteral("=UNTAPALL;SOURCE=0"), 3));
    EXPECT_FALSE(h.run(QStringLiteral("=IMAGE;I=1;ID=AVATAR;DATA=x"), 3));
    EXPECT_FALSE(h.run(QStringLiteral("=IMAGE;I=0;ID=1234;DATA=x"), 3));
    EXPECT_FALSE(h.run(QStringLiteral("=SETSPECTATORNAME;I=0;TEXT=x"), 4));
    EXPECT_TRUE(h.links.dropped.isEmpty());
    EXPECT_EQ(h.numbers(1, ZoneKind::Hand), (QList<qint32>{12, 11}));
    EXPECT_EQ(h.dealer.calls.size(), 6);
}

TEST_F(PolicyTest, ASpectatorChangesNoPlayersTable)
{
    // Connection 4 holds spectator seat 0 only. Every word that would change a player's cards,
    // zones, life, counters or turn is dropped with a line of its own; the connection stays.
    h.table.Player(1)->Life = QStringLiteral("20");
    const int turn = h.table.TurnNumber;
    const QStringList words = {
        QStringLiteral("=SETLIFE;I=1;VALUE=3"),         QStringLiteral("=M;F=LIBRARY;T=HAND;P=1;S=1"),
        QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1"), QStringLiteral("=T;I=11"),
        QStringLiteral("=SETCOUNTER;I=11;TEXT=x"),      QStringLiteral("=TURN;NB=9"),
        QStringLiteral("=SETACTIVEPLAYER;I=1"),         QStringLiteral("=UNSTATEALL;i=0"),
        QStringLiteral("=PHASE;I=2"),                   QStringLiteral("=PLAYCLEAR;I=1"),
        // The dealer's words: SP=-1 names the dealer, not the spectator's own seat.
        QStringLiteral("=DEALER;SP=-1;DC=M;F=HAND;T=VOID;P=1;S=1;C=1"), QStringLiteral("=DEALER;SP=-1;DC=CLEARPLAY"),
        QStringLiteral("=DEALER;SP=-1;DC=A;D=0;P=-1;I=500;L=7"),
        QStringLiteral("=DEALER;SP=-1;DC=LOADGAME;GAMENAME=x;FILESIZE=1;CHK=x"),
    };
    for (const QString& text : words) {
        SCOPED_TRACE(text.toStdString());
        const int logged = h.log.filter(QStringLiteral("Dropped from connection 4: ")).size();
        EXPECT_FALSE(h.run(text, 4));
        EXPECT_EQ(h.log.filter(QStringLiteral("Dropped from connection 4: ")).size(), logged + 1);
    }
    EXPECT_TRUE(h.links.dropped.isEmpty());
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.dealer.calls.isEmpty());
    EXPECT_EQ(h.table.Player(1)->Life, QStringLiteral("20"));
    EXPECT_EQ(h.table.TurnNumber, turn);
    EXPECT_EQ(h.numbers(1, ZoneKind::Library), (QList<qint32>{11, 12}));
    EXPECT_EQ(h.table.Cards.Count(), 5u);

    // A player may change another player's life; a spectator's own words still go through.
    EXPECT_FALSE(h.run(QStringLiteral("=SETLIFE;I=0;VALUE=12"), 3));
    EXPECT_EQ(h.table.Player(0)->Life, QStringLiteral("12"));
    EXPECT_FALSE(h.run(QStringLiteral("=SETSPECTATORNAME;I=0;TEXT=Sam"), 4));
    EXPECT_FALSE(h.run(QStringLiteral("=H;T=hello"), 4));
    EXPECT_TRUE(h.links.dropped.isEmpty());
}

TEST(SpectatorClient, KeepsWhatItMakesOfPlayersTablesToItself)
{
    // A spectator's machine passes the turn as everyone does (UNSTATEALL and PHASE follow), and
    // sends none of it to its host; its own seat words still go.
    TableHarness h;
    h.seats(2);
    h.table.LocalSeat = -1;
    h.table.LoadSpectator(0);
    h.table.LocalSpectatorSeat = 0;
    h.links.isClient = true;
    EXPECT_FALSE(h.run(QStringLiteral("=SETACTIVEPLAYER;I=1"), tavik::foundation::Origin::FromHost));
    EXPECT_EQ(h.table.ActivePlayer, 1);
    EXPECT_FALSE(h.run(QStringLiteral("=SETLIFE;I=1;VALUE=3")));
    EXPECT_EQ(h.links.toServer, QStringList());
    EXPECT_FALSE(h.run(QStringLiteral("=SETSPECTATORNAME;I=0;TEXT=Sam")));
    EXPECT_EQ(h.links.toServer, QStringList{QStringLiteral("=SETSPECTATORNAME;I=0;TEXT=Sam")});

    // A player's machine sends the same words.
    h.table.LocalSeat = 0;
    h.links.toServer.clear();
    EXPECT_FALSE(h.run(QStringLiteral("=SETLIFE;I=1;VALUE=4")));
    EXPECT_EQ(h.links.toServer, QStringList{QStringLiteral("=SETLIFE;I=1;VALUE=4")});
}

TEST_F(PolicyTest, ARefusedMessageNegotiatesNoVersion)
{
    // The dispatcher reads the version effects through a context that records them.
    tavik::session::testing::FakeParseContext ctx;
    ctx.hosting = true;
    QStringList log;
    dispatch::Dispatcher d(h.core(), h.links, h.dealer, ctx, h.clock, [&](const QString& l) { log.append(l); });

    // A player may not switch to a player seat: refused before its version counts.
    EXPECT_TRUE(d.execute(QStringLiteral("=GETPLAYERINDEXSWITCH;NAME=x;COLOR=0;WIDTH=9;HEIGHT=9;VER=1.0.0"), 3));
    ASSERT_EQ(h.links.dropped.size(), 1);
    h.links.addConnection(3);
    // A word with a malformed field and one no peer may send with a version.
    EXPECT_FALSE(d.execute(QStringLiteral("=SRVCOMMAND;VER=1.0.0;X=a%00b"), 3));
    EXPECT_TRUE(d.execute(QStringLiteral("=SETLIFE;I=1;VALUE=3;VER=1.0.0"), 3));
    EXPECT_TRUE(ctx.versionCalls.isEmpty());
    EXPECT_EQ(h.table.Player(1)->Life, QStringLiteral("20"));
}

// Seat sizes come with the host's own words only: a peer's text the host forwards resizes nothing.
TEST(ParseEffects, AMessageFromTheHostResizesTheSeatsOnlyOnceAccepted)
{
    TableHarness h;
    h.seats(3);
    h.links.isClient = true;
    const int players = h.table.MaxPlayerIndex();
    // Malformed, then an unknown word: neither resizes anything.
    EXPECT_FALSE(h.run(QStringLiteral("=SETLIFE;I=99;VALUE=1;MAXPLAYER=2"), tavik::foundation::Origin::FromHost));
    EXPECT_EQ(h.table.MaxPlayerIndex(), players);
    EXPECT_TRUE(h.run(QStringLiteral("=X;MAXPLAYER=2;MAXSPECTATOR=3"), tavik::foundation::Origin::FromHost));
    EXPECT_EQ(h.table.MaxPlayerIndex(), players);
    EXPECT_EQ(h.links.leaves, 1);
    // Accepted: a forwarded peer's text resizes nothing, a host's own word resizes.
    h.links.isClient = true;
    EXPECT_FALSE(h.run(QStringLiteral("=H;T=x;MAXPLAYER=2;MAXSPECTATOR=0"), tavik::foundation::Origin::FromHost));
    EXPECT_EQ(h.table.MaxPlayerIndex(), players);
    EXPECT_FALSE(h.run(QStringLiteral("=LOADPLAYER;I=1;NAME=x;MAXPLAYER=2"), tavik::foundation::Origin::FromHost));
    EXPECT_EQ(h.table.MaxPlayerIndex(), 2);
}

TEST_F(PolicyTest, BannedServerNoticeIsLoggedAndKeepsTheConnection)
{
    EXPECT_FALSE(h.run(QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=Host 1.2.3 is a Banned Server"), 3));
    EXPECT_TRUE(h.links.dropped.isEmpty());
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.dealer.calls.isEmpty());
    EXPECT_FALSE(h.log.filter(QStringLiteral("banned server")).isEmpty());
}

TEST_F(PolicyTest, MalformedFieldsDropTheMessageOnly)
{
    for (const char* text : {
             "=HIDEREMOVED;I=99",
             "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=-7",
             "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=-1",
             "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=40000",
             "=M;SP=1;F=XYZ;T=HAND;P=1;S=1",
             "=M;SP=1;F=LIBRARY;T=XYZ;P=1;S=1",
             "=M;SP=1;F=library;T=HAND;P=1;S=1",
             "=PLAYCLEAR;I=x",
             "=PLAY;I=0;X=1;Y=1",
             "=M;SP=1;F=PLAY;T=HAND;P=1;S=40000",
             "=VISIBLE;P=1;T=GRAVE;F=-1",
             "=VISIBLE;P=1;T=99;F=-1",
             "=VISIBLE;P=1;T=-1;F=-1",
             "=SETPLAYERNAME;I=1;TEXT=A%00n",
             "=SETPLAYERNAME;I=1;TEXT=%zz",
             "=SETLIFE;I=1;VALUE=3;CMD=UNLOADPLAYER",
             "=SETLIFE;=PLAYCLEAR;I=1;VALUE=4",
         }) {
        SCOPED_TRACE(text);
        const int logged = h.log.size();
        EXPECT_FALSE(h.run(QString::fromLatin1(text), 3));
        EXPECT_EQ(h.log.size(), logged + 1);
        EXPECT_TRUE(h.log.last().startsWith(QStringLiteral("Malformed ")));
    }
    EXPECT_TRUE(h.links.dropped.isEmpty());
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.dealer.calls.isEmpty());
    EXPECT_EQ(h.table.Cards.Count(), 5u);
    EXPECT_EQ(h.numbers(1, ZoneKind::Library), (QList<qint32>{11, 12}));
    EXPECT_TRUE(h.numbers(1, ZoneKind::Hand).isEmpty());
}

TEST_F(PolicyTest, PictureBytesMayHoldANul)
{
    const QString text = QStringLiteral("=IMAGE;I=1;ID=AVATAR;DATA=%00%FFab");
    const int logged = h.log.filter(QStringLiteral("Malformed ")).size();
    h.run(text, 3);
    EXPECT_EQ(h.log.filter(QStringLiteral("Malformed ")).size(), logged);
    EXPECT_TRUE(h.links.dropped.isEmpty());
}

TEST_F(PolicyTest, AValueThatNamesNothingIsAppliedAsNothingAndForwarded)
{
    // Seat 4 is inside the table but empty.
    const QString text = QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=4;S=1");
    EXPECT_FALSE(h.run(text, 3));
    EXPECT_EQ(h.numbers(1, ZoneKind::Library), (QList<qint32>{11, 12}));
    EXPECT_EQ(h.links.sentTo(text), (QList<int>{1, 4}));
}

} // namespace
