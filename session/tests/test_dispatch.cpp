// Dispatcher: routing by origin, seatless and unknown words, forwarding with the handshake
// deadline, blocks of received messages, and the after rule of every command word.

#include "TableHarness.h"

#include "session/dispatch/Keywords.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;

namespace {

class DispatchTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override { h.seats(4); }
    // Binds a player seat to a host connection.
    void bind(qint16 seat, int connection) { h.table.Player(seat)->tcpClient = static_cast<qint16>(connection); }
    QList<std::optional<int>> dealerOrigins() const
    {
        QList<std::optional<int>> out;
        for (const auto& c : h.dealer.calls)
            out.append(c.origin);
        return out;
    }
};

TEST_F(DispatchTest, HostForwardsAMessageFromASeatedConnectionToEveryOtherConnection)
{
    h.host({1, 2, 3});
    bind(1, 3);
    const QString text = QStringLiteral("=TURN;NB=7");
    EXPECT_FALSE(h.run(text, 3));
    EXPECT_EQ(h.table.TurnNumber, 7);
    EXPECT_EQ(h.links.sentTo(text), (QList<int>{1, 2}));
    EXPECT_EQ(dealerOrigins(), (QList<std::optional<int>>{3}));
}

TEST_F(DispatchTest, ForwardingByOrigin)
{
    struct Case {
        const char* name;
        bool serving;
        bool client;
        proto::Origin origin;
        QList<int> sentTo;
        int toServer;
    };
    const QList<Case> cases = {
        {"client local action goes once to the server", false, true, std::nullopt, {}, 1},
        {"client applies the server's message and sends nothing", false, true, -1, {}, 0},
        {"host local action goes to every connection", true, false, std::nullopt, {1, 2}, 0},
        {"host without clients sends nothing", true, false, std::nullopt, {}, 0},
        {"made here: passed to the clients only", true, false, -5, {1, 2}, 0},
        {"the dealer's own: applied only", true, false, -6, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t;
        t.seats(2);
        t.links.isServing = c.serving;
        t.links.isClient = c.client;
        if (c.serving && !c.sentTo.isEmpty())
            for (int i : c.sentTo)
                t.links.addConnection(i);
        const QString text = QStringLiteral("=Turn;NB=4");
        EXPECT_FALSE(t.run(text, c.origin));
        EXPECT_EQ(t.table.TurnNumber, 4);
        EXPECT_EQ(t.links.sentTo(text), c.sentTo);
        EXPECT_EQ(t.links.toServer.size(), c.toServer);
        ASSERT_EQ(t.dealer.calls.size(), 1);
        EXPECT_EQ(t.dealer.calls[0].origin, c.origin);
    }
}

TEST_F(DispatchTest, SeatlessConnectionSendingATableCommandIsDropped)
{
    h.host({1, 2});
    EXPECT_TRUE(h.run(QStringLiteral("=T;I=5"), 2));
    ASSERT_EQ(h.links.dropped.size(), 1);
    EXPECT_EQ(h.links.dropped[0], qMakePair(2, QStringLiteral("Invalid command: T")));
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.dealer.calls.isEmpty());
}

TEST_F(DispatchTest, SeatlessAdministrationLinkIsNotDropped)
{
    h.host({1, 2});
    EXPECT_FALSE(h.run(QStringLiteral("=SRVCOMMAND;VALUE=abc"), 2));
    EXPECT_TRUE(h.links.dropped.isEmpty());
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(DispatchTest, UnknownWordFromASeatedConnectionDropsIt)
{
    h.host({1, 3});
    bind(1, 3);
    const QString text = QStringLiteral("=FROB;I=1");
    EXPECT_TRUE(h.run(text, 3));
    ASSERT_EQ(h.links.dropped.size(), 1);
    EXPECT_EQ(h.links.dropped[0].second, QStringLiteral("Invalid command: FROB, Data=") + text);
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(DispatchTest, ClientLeavesAServerThatSendsAnUnknownWord)
{
    h.links.isClient = true;
    EXPECT_TRUE(h.run(QStringLiteral("=FROB;I=1"), -1));
    EXPECT_EQ(h.links.leaves, 1);
    ASSERT_EQ(h.view.lines.size(), 1);
    EXPECT_EQ(h.view.lines[0].textId, 8061);
    EXPECT_EQ(h.view.lines[0].args, (QStringList{QStringLiteral("FROB"), QStringLiteral("=FROB;I=1")}));

    TableHarness old;
    old.links.isClient = true;
    EXPECT_TRUE(old.run(QStringLiteral("=ADDCARDINFO;ID=5"), -1));
    EXPECT_EQ(old.view.textIds(), (QList<int>{8060}));
    EXPECT_EQ(old.links.leaves, 1);
}

TEST_F(DispatchTest, UnknownWordWithoutAServerIsOnlyLogged)
{
    for (proto::Origin origin : {proto::Origin(), proto::Origin(-1), proto::Origin(-5), proto::Origin(-6)}) {
        TableHarness t;
        EXPECT_FALSE(t.run(QStringLiteral("=FROB"), origin));
        EXPECT_EQ(t.view.textIds(), (QList<int>{8061}));
        EXPECT_EQ(t.links.leaves, 0);
        EXPECT_TRUE(t.dealer.calls.isEmpty());
    }
}

TEST_F(DispatchTest, ForwardingDropsAConnectionPastItsHandshakeDeadline)
{
    h.host({1});
    const qint64 now = h.clock.now().toSecsSinceEpoch();
    h.links.addConnection(2, false, now - 1); // deadline passed
    h.links.addConnection(3, false, now + 60); // still waiting
    EXPECT_FALSE(h.run(QStringLiteral("=TURN;NB=2")));
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=TURN;NB=2")), (QList<int>{1}));
    ASSERT_EQ(h.links.dropped.size(), 1);
    EXPECT_EQ(h.links.dropped[0], qMakePair(2, QStringLiteral("Authentication Timeout")));
}

TEST_F(DispatchTest, SendsYieldOnlyForReconnectedAfterTheFirstCharacter)
{
    h.host({1});
    h.run(QStringLiteral("=RECONNECTED;I=1"));
    h.run(QStringLiteral("RECONNECTED=1;=TURN;NB=1"));
    h.run(QStringLiteral("=H;T=reconnected"));
    // The word decides, not the text: a table line naming it does not yield.
    h.run(QStringLiteral("=H;T=RECONNECTED"));
    EXPECT_EQ(h.links.yields, (QList<bool>{true, false, false, false}));
}

TEST_F(DispatchTest, TwoAdministrationCommandsOfOneBlockAreBothDispatched)
{
    h.host({2});
    bind(1, 2);
    const QStringList block = {QStringLiteral("=SRVCOMMAND;VALUE=a"), QStringLiteral("=SRVCOMMAND;VALUE=b")};
    EXPECT_EQ(h.stack.dispatcher.executeBlock(block, 2), 2);
    // A message that drops its connection ends the block.
    const QStringList broken = {QStringLiteral("=FROB"), QStringLiteral("=TURN;NB=9")};
    EXPECT_EQ(h.stack.dispatcher.executeBlock(broken, 2), 1);
    EXPECT_NE(h.table.TurnNumber, 9);
}

TEST_F(DispatchTest, DealerMessagesReachTheDealerOnce)
{
    h.host({1, 2});
    bind(1, 2);
    h.run(QStringLiteral("=DEALER;SP=0;DC=TICK"));
    h.run(QStringLiteral("=dealer;SP=1;DC=TICK"), 2);
    EXPECT_EQ(dealerOrigins(), (QList<std::optional<int>>{-1, 2}));
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=DEALER;SP=0;DC=TICK")), (QList<int>{1, 2}));
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=dealer;SP=1;DC=TICK")), (QList<int>{1}));
    // A LOADGAME (any case) goes on before it is applied, still once and to the same connections.
    h.run(QStringLiteral("=DEALER;SP=0;DC=loadgame;GAMENAME=G"));
    h.run(QStringLiteral("=DEALER;SP=1;DC=LoadGame;GAMENAME=G"), 2);
    EXPECT_EQ(dealerOrigins(), (QList<std::optional<int>>{-1, 2, -1, 2}));
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=DEALER;SP=0;DC=loadgame;GAMENAME=G")), (QList<int>{1, 2}));
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=DEALER;SP=1;DC=LoadGame;GAMENAME=G")), (QList<int>{1}));
}

// Every command word of the protocol is known and follows its after rule.
TEST_F(DispatchTest, EveryCommandWordFollowsItsAfterRule)
{
    const QStringList forwarded = {
        u"UNLOADPLAYER"_qs, u"UNLOADSPECTATOR"_qs, u"DISCONNECTED"_qs, u"RECONNECTED"_qs, u"SPECTATOR"_qs,
        u"SETPLAYERNAME"_qs, u"SETSPECTATORNAME"_qs, u"SETPLAYERCOLOR"_qs, u"SETSPECTATORCOLOR"_qs, u"SETDECKNAME"_qs,
        u"ALLOWSAVING"_qs, u"SLAPPLAYER"_qs, u"TARGETPLAYER"_qs, u"MOVEPLAYER"_qs, u"HIDEREMOVED"_qs,
        u"SHOWREMOVED"_qs, u"SHOWTEMPSTACK"_qs, u"SHOWSIDEBOARD"_qs, u"H"_qs, u"TURN"_qs, u"EOT"_qs,
        u"SETACTIVEPLAYER"_qs, u"PHASE"_qs, u"COMBAT"_qs, u"UNTAPALL"_qs, u"UNSTATEALL"_qs, u"SETLIFE"_qs, u"M"_qs,
        u"T"_qs, u"S"_qs, u"O"_qs, u"PLAY"_qs, u"C"_qs, u"A"_qs, u"HAND"_qs, u"LIBRARY"_qs, u"GRAVEYARD"_qs,
        u"REMOVED"_qs, u"TEMPSTACK"_qs, u"SIDEBOARD"_qs, u"LIBRARYSHUFFLED"_qs, u"DECKSHUFFLED"_qs,
        u"UNLOADDECK"_qs, u"PLAYCLEAR"_qs, u"PLAYRESET"_qs, u"SETCOUNTER"_qs, u"SETCARDTEXT"_qs, u"VISIBLE"_qs,
        u"SETHANDVISIBLE"_qs, u"SETLIBRARYVISIBLE"_qs, u"SETTEMPSTACKVISIBLE"_qs, u"SETDECKVISIBLE"_qs,
        u"SETHANDCONTROL"_qs, u"SETCONTROL"_qs, u"REQUESTGIVECONTROLTO"_qs, u"GIVECONTROLTO"_qs,
        u"DENYGIVECONTROLTO"_qs, u"PLAYERALLOWCONTROL"_qs, u"GIVECARDCONTROLTO"_qs, u"GIVECARDTO"_qs, u"L"_qs,
        u"SENDIMAGE"_qs, u"IMAGE"_qs, u"DEALER"_qs, u"MOVEDEALER"_qs, u"ACCEPTSEALED"_qs, u"DENYSEALED"_qs,
        u"STARTSEALED"_qs};
    const QStringList dealerOnly = {u"AUTHENTICATE"_qs, u"LOADPLAYER"_qs, u"LOADSPECTATOR"_qs, u"GOTCARDNUMBER"_qs,
                                    u"GOTCARDNUMBERS"_qs};
    const QStringList ending = {u"GETPLAYERINDEX"_qs, u"GETSPECTATORINDEX"_qs, u"GOTPLAYERINDEX"_qs,
                                u"GOTSPECTATORINDEX"_qs, u"GETPLAYERINDEXSWITCH"_qs, u"GOTPLAYERINDEXSWITCH"_qs,
                                u"GETSPECTATORINDEXSWITCH"_qs, u"GOTSPECTATORINDEXSWITCH"_qs, u"GETCARDINFO"_qs,
                                u"D"_qs, u"GETCARDNUMBER"_qs, u"GETCARDNUMBERS"_qs, u"SRVCOMMAND"_qs,
                                u"REQUESTSEALED"_qs};
    EXPECT_EQ(qsizetype(dispatch::keywords().size()), forwarded.size() + dealerOnly.size() + ending.size());

    auto message = [](const QString& word) {
        QString m = QStringLiteral("=") + word + QStringLiteral(";I=1;P=1;S=1;C=1;B=1;SOURCE=1;NB=1;eot=1;D=HAND;N=1");
        if (word == u"M")
            m += QStringLiteral(";F=LIBRARY;T=HAND");
        else
            m += word == u"VISIBLE" ? QStringLiteral(";F=1;T=HAND") : QStringLiteral(";F=1;T=1");
        return m;
    };
    auto check = [&](const QString& word, bool forwardedWord, bool dealerSees) {
        SCOPED_TRACE(word.toStdString());
        TableHarness t;
        t.seats(4);
        t.host({1});
        const QString text = message(word);
        EXPECT_FALSE(t.run(text));
        EXPECT_EQ(t.view.textIds().contains(8061), false);
        EXPECT_EQ(t.links.sentTo(text).size(), forwardedWord ? 1 : 0);
        // Messages the applier itself dispatches (a turn's UNSTATEALL, an answer) reach the dealer too.
        qsizetype seen = 0;
        for (const auto& call : t.dealer.calls)
            seen += call.raw == text ? 1 : 0;
        EXPECT_EQ(seen, dealerSees ? 1 : 0);
        EXPECT_TRUE(t.log.filter(QStringLiteral("Malformed")).isEmpty()) << t.log.join(u'\n').toStdString();
    };
    for (const QString& w : forwarded)
        check(w, true, true);
    for (const QString& w : dealerOnly)
        check(w, false, true);
    for (const QString& w : ending)
        check(w, false, false);
}

TEST_F(DispatchTest, CommandWordsAreMatchedUpperCased)
{
    h.run(QStringLiteral("=turn;NB=3"));
    EXPECT_EQ(h.table.TurnNumber, 3);
    h.run(QStringLiteral("=EoT;eot=1"));
    h.run(QStringLiteral("=EoT;EOT=1"));
    EXPECT_EQ(h.table.EndOfTurnFlags, 1);
}

} // namespace

// The seatless column decides alone what a connection without a seat may send, written exactly.
TEST_F(DispatchTest, OnlyTheSeatlessWordsPassFromAConnectionWithoutASeat)
{
    for (const dispatch::Keyword& k : dispatch::keywords()) {
        const QString word = QString::fromUtf16(k.word);
        SCOPED_TRACE(word.toStdString());
        TableHarness t;
        t.seats(4);
        t.host({1, 2});
        const bool dropped = t.run(QStringLiteral("=") + word + QStringLiteral(";I=1;VALUE=abc"), 2);
        EXPECT_EQ(dropped, !(k.routes & dispatch::Seatless));
        EXPECT_EQ(t.links.dropped.size(), dropped ? 1 : 0);
    }
    h.host({1, 2});
    EXPECT_TRUE(h.run(QStringLiteral("=srvcommand;VALUE=abc"), 2));
    EXPECT_EQ(h.links.dropped.value(0), qMakePair(2, QStringLiteral("Invalid command: srvcommand")));
}
