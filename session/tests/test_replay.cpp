// Two machines of one table, host and client, joined by their fake links: whatever either side
// does, the shared sections of their dumps stay equal.

#include "TableHarness.h"

#include "session/dump/TableDump.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;
using view::ZoneKind;

namespace {

// Two harnesses start with the same cards and the same libraries, and no message crosses between
// them until relay() is called. Commands that both sides run before a relay therefore act on
// tables that have not yet heard of each other, as happens with real links.
class TwoMachines : public ::testing::Test {
protected:
    TableHarness host;
    TableHarness client;

    void SetUp() override
    {
        for (TableHarness* t : {&host, &client}) {
            t->seats(2);
            // Cards 1 to 3 go to seat 0 and cards 4 to 6 to seat 1, with ids 1001 to 1006. Both
            // tables need the same numbers, because messages name cards by number.
            for (qint32 n = 1; n <= 6; ++n)
                t->card(n, 1000 + n, n <= 3 ? 0 : 1);
        }
        host.host({1});
        // Seat 1 is tied to connection 1, the number relay() gives as the origin of what the
        // client sent.
        host.table.Player(1)->tcpClient = 1;
        client.links.isClient = true;
        client.table.LocalSeat = 1;
        for (TableHarness* t : {&host, &client}) {
            t->run(QStringLiteral("=LIBRARY;P=0;CONTENTS=1,2,3"), -1);
            t->run(QStringLiteral("=LIBRARY;P=1;CONTENTS=4,5,6"), -1);
        }
    }
    // Delivers what each side sent to the other until both are quiet.
    void relay()
    {
        // The bound keeps two sides that go on answering each other from hanging the test; the
        // comparison after the relay then decides.
        for (int round = 0; round < 10; ++round) {
            // Both batches are copied and the records cleared before anything is delivered.
            // Running a message can record new ones, and these must wait for the next round
            // instead of being wiped or sent twice.
            const auto toClient = host.links.sent;
            const auto toHost = client.links.toServer;
            host.links.clearRecords();
            client.links.clearRecords();
            if (toClient.isEmpty() && toHost.isEmpty())
                return;
            // Only the text of each record is used, since the client is the one receiver here. The
            // origin -1 stands for the server's side.
            for (const auto& s : toClient)
                client.run(s.second, -1);
            for (const QString& s : toHost)
                host.run(s, 1);
        }
    }
    QStringList shared(TableHarness& t) { return dump::dumpSection(dump::dumpTable(t.table, &t.core()), u"shared"_qs); }
};

TEST_F(TwoMachines, MovesFromBothSidesLeaveEqualTables)
{
    host.run(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=2"));
    client.run(QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1"));
    relay();
    host.run(QStringLiteral("=M;SP=0;F=HAND;T=PLAY;P=0;S=0;I=1;X=17000;Y=100;B=1"));
    client.run(QStringLiteral("=M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=5000;Y=5000"));
    relay();
    // Writing the field sends nothing, so both tables must be given the link by hand before the
    // next command meets it.
    host.table.GetCardByNumber(4)->LinkTo = 2;
    client.table.GetCardByNumber(4)->LinkTo = 2;
    host.run(QStringLiteral("=O;P=0;S=2;L=2;X=100;Y=12000"));
    relay();
    client.run(QStringLiteral("=M;SP=1;F=PLAY;T=GRAVEYARD;P=1;S=4"));
    host.run(QStringLiteral("=PLAYRESET;I=0"));
    relay();
    EXPECT_EQ(shared(host), shared(client));
    // Card 4 was drawn, played and buried by commands run on the client, so finding it in the
    // host's graveyard shows that they arrived.
    EXPECT_EQ(host.numbers(1, ZoneKind::Graveyard), (QList<qint32>{4}));
    EXPECT_EQ(client.numbers(0, ZoneKind::Library), (QList<qint32>{1, 2, 3}));
    // The hand lists are local: the host sees its own hand, the client only the backs.
    EXPECT_TRUE(host.core().handList(0).isEmpty());
    EXPECT_EQ(client.core().handList(1).size(), 0);
}

TEST_F(TwoMachines, SeatAreaWidthCommandsLeaveEqualAreasWhateverEachMachinesPlayArea)
{
    // Each seat record keeps the play-area size its machine gave, which differs per machine;
    // the seat areas themselves must come out the same everywhere.
    struct Sizes {
        qint32 width, height;
    };
    // The first index is the machine, the second the seat. The rows are swapped, so each seat has
    // a different play area on each machine.
    const Sizes records[2][2] = {{{17280, 12960}, {9000, 6750}}, {{9000, 6750}, {17280, 12960}}};
    int m = 0;
    for (TableHarness* t : {&host, &client}) {
        for (qint16 s : {0, 1}) {
            model::PlayerSeat* p = t->table.Player(s);
            p->Width = records[m][s].width;
            p->Height = records[m][s].height;
            p->AreaWidth = 7710;
            p->AreaHeight = 3300;
            p->Left = 0;
            // 9660 is 12960 - 3300, which puts seat 1 at the lower edge of the larger play area.
            p->Top = s == 0 ? 0 : 9660;
        }
        ++m;
    }
    host.run(QStringLiteral("=HIDEREMOVED;I=0"));
    client.run(QStringLiteral("=SHOWSIDEBOARD;I=1"));
    relay();
    client.run(QStringLiteral("=MOVEPLAYER;P=1;SOURCE=1;X=16000;Y=12000"));
    host.run(QStringLiteral("=SHOWREMOVED;I=0"));
    relay();
    const QStringList h = shared(host);
    EXPECT_EQ(h, shared(client));
    EXPECT_TRUE(h.contains(u"area 0 left=0 top=0 width=5475 height=3300 shown=1 saving=0 targeted=0"_qs)) << h.join(u'\n').toStdString();
    // The requested 16000,12000 is held inside 17280 by 12960: 17280 - 7710 = 9570 and 12960 -
    // 3300 = 9660. Using the host's own record of seat 1, 9000 wide, would give 1290 instead.
    EXPECT_TRUE(h.contains(u"area 1 left=9570 top=9660 width=7710 height=3300 shown=1 saving=0 targeted=0"_qs)) << h.join(u'\n').toStdString();
    // The records' play-area sizes stay as their machines gave them.
    EXPECT_EQ(host.table.Player(0)->Width, 17280);
    EXPECT_EQ(client.table.Player(0)->Height, 6750);
}

TEST_F(TwoMachines, AClientThatAlsoHostsSendsToItsServerAndItsOwnClients)
{
    // The harness now has a server above it and client 1 below it, so one command has to leave by
    // both ways.
    host.links.isClient = true;
    host.run(QStringLiteral("=TURN;NB=3"));
    EXPECT_EQ(host.links.toServer, (QStringList{u"=TURN;NB=3"_qs}));
    EXPECT_EQ(host.links.sentTo(u"=TURN;NB=3"_qs), (QList<int>{1}));
}

TEST(NullView, LogsLinesDeclinesQuestionsAndAnswersDesignMetrics)
{
    QStringList log;
    view::NullView v([&log](const QString& line) { log.append(line); });
    v.tableLog({u"*a\tb"_qs, true, 3, 9038, {}});
    EXPECT_EQ(log, (QStringList{u"Table: [9038] *a b"_qs}));
    // Starting from true makes the check below prove that the callback ran and was given false.
    bool answer = true;
    v.askGiveControl(u"x"_qs, [&answer](bool yes) { answer = yes; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(v.cardWidth(), 1125);
    EXPECT_EQ(v.cardHeight(), 1575);
    QList<qint32> lefts;
    for (view::ZoneKind k : {ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed, ZoneKind::TempStack,
                             ZoneKind::Sideboard}) {
        lefts.append(v.pile(0, k).left);
        EXPECT_EQ(v.pile(0, k).width, 1125);
    }
    // Sideboard ends at 6585 + 1125 = 7710, the area width that the seats in the other tests are
    // given.
    EXPECT_EQ(lefts, (QList<qint32>{0, 1125, 4350, 5460, 6585}));
}

} // namespace
