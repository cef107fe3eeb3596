// The batch a newcomer receives and the announcement for the others.
#include "session/apply/SeatLoading.h"
#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;

namespace {

// Fills a host's table directly, asks the host for the messages that would bring a newcomer up to
// date, and checks them as text. Each test first puts seats, spectators or cards into the table,
// because the batch reflects the table at the moment it is requested. The messages are only
// returned as a list and compared here, never executed by a second table. Where order is part of
// the contract, positions are compared; elsewhere a line only has to occur, or to occur a given
// number of times.
class JoinState : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    // Takes the connection as given, so a test can choose 0 for the host's own seat, a positive
    // number for a guest or kConnectionLost for a seat whose player dropped out.
    void seat(qint64 k, const QString& name, qint16 connection)
    {
        apply::SeatLoad l;
        l.seat = k;
        l.name = name;
        l.id = name + QStringLiteral("-id");
        l.connection = connection;
        l.width = 17280;
        l.height = 12960;
        apply::LoadPlayer(host.stack.core, host.net.seatSpace(), l);
        // Set after LoadPlayer, because the seat object dereferenced here comes from that call.
        host.table.Player(k)->CVersion = QStringLiteral("1.3.533");
    }
    QStringList batch(qint64 k, bool spectator) { return host.net.seats().joinState.messages(k, spectator); }
    // Cuts each message down to its first two fields, so "=MOVEPLAYER;P=2;SOURCE=2;X=5;Y=6"
    // becomes "=MOVEPLAYER;P=2". Tests can then look for a command and its seat without fixing the
    // rest of the line. It relies on the seat being the second field.
    static QStringList words(const QStringList& messages)
    {
        QStringList out;
        for (const QString& m : messages)
            out.append(m.section(u';', 0, 1));
        return out;
    }

    // Googletest builds a new fixture for each test, so seats and cards never carry over from one
    // test to the next.
    tests::NetNode host{QStringLiteral("Hal")};
};

TEST_F(JoinState, ANewPlayerGetsEveryOtherSeatAndOnlyTheAreaOfItsOwn)
{
    // All three are seated before the batch is made, the newcomer on seat 2 included: the host
    // already holds a seat for whoever it is about to inform.
    seat(0, QStringLiteral("Hal"), 0);
    seat(1, QStringLiteral("Ann"), 1);
    seat(2, QStringLiteral("Bob"), 2);
    const QStringList b = batch(2, false);
    const QStringList w = words(b);
    // The order within a seat matters here: the seat is loaded first, and the lines that refer to
    // it follow.
    EXPECT_EQ(w.mid(0, 4), (QStringList{QStringLiteral("=LOADPLAYER;I=0"), QStringLiteral("=MOVEPLAYER;P=0"),
                                        QStringLiteral("=SETDECKNAME;I=0"), QStringLiteral("=ALLOWSAVING;I=0")}));
    EXPECT_EQ(w.count(QStringLiteral("=LOADPLAYER;I=1")), 1);
    EXPECT_EQ(w.count(QStringLiteral("=LOADPLAYER;I=2")), 0);
    EXPECT_EQ(w.count(QStringLiteral("=SETLIFE;I=2")), 0);
    // Of its own seat only the area's width and then its place, as the host has them.
    const model::PlayerSeat* own = host.table.Player(2);
    const auto width = b.indexOf(QStringLiteral("=SHOWSIDEBOARD;I=2"));
    // A fatal check, because a missing line gives -1 and the next check would then compare the
    // batch's first message. The search matches whole messages, so the line may carry nothing
    // after the seat.
    ASSERT_GE(width, 0) << b.join(u'\n').toStdString();
    EXPECT_EQ(b.value(width + 1), QStringLiteral("=MOVEPLAYER;P=2;SOURCE=2;X=%1;Y=%2").arg(own->Left).arg(own->Top));
    EXPECT_EQ(w.count(QStringLiteral("=MOVEPLAYER;P=2")), 1);
    // Seats without a player are cleared explicitly, once each, instead of being left out.
    for (int k = 3; k <= 5; ++k)
        EXPECT_EQ(w.count(QStringLiteral("=UNLOADPLAYER;I=%1").arg(k)), 1);
    EXPECT_FALSE(b.join(u'\n').contains(QStringLiteral("DISCONNECTED")));
    EXPECT_TRUE(b.contains(QStringLiteral("=ALLOWSAVING;I=0;C=0")));
    // The table-wide state closes the batch, after the lines of the seats.
    EXPECT_EQ(b.mid(b.size() - 4),
              (QStringList{QStringLiteral("=Turn;NB=0"), QStringLiteral("=SETACTIVEPLAYER;I=0"), QStringLiteral("=PHASE;I=0"),
                           QStringLiteral("=COMBAT;I=0")}));
}

TEST_F(JoinState, ADisconnectedSeatIsFollowedByDisconnected)
{
    seat(0, QStringLiteral("Hal"), 0);
    seat(1, QStringLiteral("Ann"), model::kConnectionLost);
    const QStringList w = words(batch(2, false));
    const auto at = w.indexOf(QStringLiteral("=ALLOWSAVING;I=1"));
    ASSERT_GE(at, 0);
    // The loss is reported right after the seat's own lines, so the seat is already loaded when it
    // is marked.
    EXPECT_EQ(w.value(at + 1), QStringLiteral("=DISCONNECTED;I=1"));
}

TEST_F(JoinState, ASpectatorGetsEveryPlayerSeatAndTheOtherSpectators)
{
    seat(0, QStringLiteral("Hal"), 0);
    apply::SeatLoad s;
    // Spectators have their own numbering: this seat 0 exists beside player seat 0.
    s.seat = 0;
    s.name = QStringLiteral("Sam");
    s.width = 16000;
    s.height = 9000;
    apply::LoadSpectator(host.stack.core, host.net.seatSpace(), s, QStringLiteral("1.3.533"));
    // The same load is used again with a new seat and name; width and height carry over.
    s.seat = 1;
    s.name = QStringLiteral("Sue");
    apply::LoadSpectator(host.stack.core, host.net.seatSpace(), s, QStringLiteral("1.3.533"));
    // The 1 is a spectator index here, so Sue is the newcomer. Sam's line is expected and hers is
    // not.
    const QStringList b = batch(1, true);
    EXPECT_TRUE(words(b).contains(QStringLiteral("=LOADPLAYER;I=0")));
    EXPECT_TRUE(b.contains(QStringLiteral("=LOADSPECTATOR;I=0;NAME=Sam;COLOR=0;WIDTH=16000;HEIGHT=9000;VER=1.3.533")));
    EXPECT_FALSE(words(b).contains(QStringLiteral("=LOADSPECTATOR;I=1")));
}

TEST_F(JoinState, CardsZonesAndLifeOfOccupiedSeats)
{
    seat(0, QStringLiteral("Hal"), 0);
    auto c1 = std::make_shared<model::Card>(1001, 1, 0);
    c1->Tapped = true;
    // The semicolon separates fields in a message, so it has to travel as %3B; unescaped, the
    // counter would break into two fields.
    c1->Counter = QStringLiteral("+1;+1");
    auto c2 = std::make_shared<model::Card>(1002, 2, 0);
    host.table.Cards.Add(c1);
    host.table.Cards.Add(c2);
    host.table.Player(0)->Library->AddCard(c1);
    host.table.Player(0)->Library->AddCard(c2);
    host.table.Player(0)->Life = QStringLiteral("17");
    host.table.TurnNumber = 4;
    const QStringList b = batch(1, false);
    EXPECT_TRUE(b.contains(QStringLiteral("=L;DATA=1001,1002")));
    EXPECT_TRUE(b.contains(QStringLiteral("=C;ID=1001;I=1;P=0;TAP=1;CNT=+1%3B+1")));
    // The whole message is compared, so this also shows that an untapped card without counters is
    // sent without TAP and CNT.
    EXPECT_TRUE(b.contains(QStringLiteral("=C;ID=1002;I=2;P=0")));
    EXPECT_TRUE(b.contains(QStringLiteral("=SETLIFE;I=0;VALUE=17")));
    // The turn line is expected twice; the test fixes the count and not the places.
    EXPECT_EQ(b.count(QStringLiteral("=Turn;NB=4")), 2);
    // Zone contents travel as card numbers (not the ids), top first.
    EXPECT_TRUE(b.contains(QStringLiteral("=LIBRARY;P=0;CONTENTS=1,2"))) << b.join(u'\n').toStdString();
}

TEST_F(JoinState, RecordsAreListedSixtyAtATimeWithoutColourX)
{
    seat(0, QStringLiteral("Hal"), 0);
    foundation::CardInfo token;
    // The lower-case x must be recognised as colour X too. The record is cached before the batch
    // is made, so that its colour can be looked up.
    token.CardID = 9001;
    token.ColorCode = QStringLiteral("x");
    host.records.CacheCardInfo(token);
    // 61 ids of their own (one card twice) and one of colour X.
    qint32 number = 0;
    // Numbers 1 to 61 go to ids 2001 to 2061. The two cards added next get numbers 62 and 63 and
    // must not add an id to the lists.
    for (qint32 id = 2001; id <= 2061; ++id)
        host.table.Cards.Add(std::make_shared<model::Card>(id, ++number, 0));
    host.table.Cards.Add(std::make_shared<model::Card>(2001, ++number, 0));
    host.table.Cards.Add(std::make_shared<model::Card>(9001, ++number, 0));
    QStringList lists;
    for (const QString& m : batch(1, false))
        if (m.startsWith(QStringLiteral("=L;DATA=")))
            lists.append(m.mid(8));
    // Sixty ids fill the first list and 2061 is left for the second. If the repeated 2001 or the
    // 9001 were listed as well, the second would hold more than one id.
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].split(u',').size(), 60);
    EXPECT_EQ(lists[0].section(u',', 0, 0), QStringLiteral("2001"));
    EXPECT_EQ(lists[1], QStringLiteral("2061"));
    EXPECT_FALSE(lists.join(u',').contains(QStringLiteral("9001")));
}

TEST_F(JoinState, ZoneLinesListCardNumbersTopFirst)
{
    seat(0, QStringLiteral("Hal"), 0);
    seat(1, QStringLiteral("Ann"), 1);
    const auto add = [&](qint32 id, qint32 number, qint16 owner) {
        auto c = std::make_shared<model::Card>(id, number, owner);
        host.table.Cards.Add(c);
        return c;
    };
    // AddCard puts a card underneath and AddCardTop above: 103, then 101,103, then 101,103,104.
    // Numbers 101 and 104 share the id 1001, so only the numbers tell the two copies apart.
    host.table.Player(1)->Library->AddCard(add(1003, 103, 1));
    host.table.Player(1)->Library->AddCardTop(add(1001, 101, 1));
    host.table.Player(1)->Library->AddCard(add(1001, 104, 1)); // a second copy of one record
    host.table.Player(1)->Graveyard->AddCard(add(1002, 102, 1));
    const QStringList b = batch(2, false);
    EXPECT_TRUE(b.contains(QStringLiteral("=LIBRARY;P=1;CONTENTS=101,103,104"))) << b.join(u'\n').toStdString();
    EXPECT_TRUE(b.contains(QStringLiteral("=GRAVEYARD;P=1;CONTENTS=102")));
}

TEST_F(JoinState, AnEmptyTableStillSendsTurnActiveSeatPhaseAndCombat)
{
    const QStringList b = batch(0, false);
    // The last four are the closing lines spelled out in the first test; of the six before them
    // only the count is checked.
    EXPECT_EQ(b.size(), 6 + 4);
    EXPECT_EQ(b.last(), QStringLiteral("=COMBAT;I=0"));
}

} // namespace
