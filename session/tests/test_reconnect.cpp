// Taking a kept seat back: which seat a request gets, the rebinding on every machine, the
// host's reply, batch and announcement, and the SPECTATOR toggle.
#include "session/apply/Reconnect.h"
#include "session/net/TakeBackExchange.h"
#include "session/apply/SeatLoading.h"
#include "session/proto/MessageParser.h"
#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"
#include "session/tests/TableHarness.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using tests::waitUntil;

namespace {

// Fills a seat directly, without a join. The id is derived from the name, so two seats called Sam
// share the id Sam-id, which the lookup test relies on. A connection of 0 stands for this machine.
model::PlayerSeat* seat(model::TableState& t, qint64 k, const QString& name, qint16 connection)
{
    model::PlayerSeat* p = t.LoadPlayer(k, 17280, 12960);
    p->Name = name;
    p->ID = name + QStringLiteral("-id");
    p->tcpClient = connection;
    return p;
}

TEST(TakeBack, ByIdOrByNameOnlyWhileTheConnectionIsLost)
{
    session::testing::TableHarness h;
    model::TableState& t = h.table;
    t.LocalSeat = 0;
    seat(t, 0, QStringLiteral("Hal"), 0);
    seat(t, 1, QStringLiteral("Ann"), model::kConnectionLost);
    seat(t, 2, QStringLiteral("Sam"), 2);
    seat(t, 3, QStringLiteral("Sam"), model::kConnectionLost);
    // An expected seat of -1 means that no seat may be taken back and the request is for a new
    // one.
    struct Case {
        const char* id;
        const char* name;
        qint64 expected;
    } cases[] = {
        {"Ann-id", "Someone", 1},   // by id, whatever the name
        {"new-id", "Ann", 1},       // by name in another run
        {"new-id", "ann", -1},      // names compare exactly
        {"new-id", "Sam", 3},       // the live Sam is passed over
        {"Sam-id", "x", 3},         // by id: the first lost one
        {"new-id", "Hal", -1},      // never the host's own seat by name
        {"new-id", "Bob", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply::SeatToTakeBack(t, QString::fromLatin1(c.id), QString::fromLatin1(c.name)), c.expected)
            << c.id << " " << c.name;
    // The seat has to be lost first, as a live seat is not offered even when the id matches.
    t.Player(0)->tcpClient = model::kConnectionLost;
    EXPECT_EQ(apply::SeatToTakeBack(t, QStringLiteral("Hal-id"), QString()), 0); // the own seat by its id
}

TEST(TakeBack, RebindingCountsTheSeatAgainAndLogsTheReturn)
{
    session::testing::TableHarness h;
    apply::SeatSpace space;
    seat(h.table, 0, QStringLiteral("Hal"), 0);
    // Narrower than Hal's 17280, so the shared width shows whether this seat is counted.
    seat(h.table, 1, QStringLiteral("Ann"), model::kConnectionLost)->Width = 9000;
    h.table.Player(1)->KickCounter = 500;
    apply::UpdatePlayAreaSize(h.core(), space);
    EXPECT_EQ(space.sharedWidth, 17280); // a lost seat no longer limits the area
    // Binds seat 1 to connection 4 with an area width of 3000.
    apply::ReconnectPlayer(h.core(), space, 1, 4, 3000);
    EXPECT_EQ(h.table.Player(1)->tcpClient, 4);
    EXPECT_EQ(h.table.Player(1)->AreaWidth, 3000);
    EXPECT_EQ(h.table.Player(1)->KickCounter, 0);
    // Both seats count again, and the smaller of 17280 and 9000 wins. It follows the seat's Width,
    // not the area width of 3000 just given.
    EXPECT_EQ(space.sharedWidth, 9000);
    EXPECT_TRUE(h.table.ClientReconnected);
    ASSERT_FALSE(h.view.lines.isEmpty());
    EXPECT_EQ(h.view.lines.last().textId, 9025);
    EXPECT_EQ(h.view.lines.last().args, QStringList{QStringLiteral("Ann")});
    EXPECT_TRUE(h.view.lines.last().playSound);
}

TEST(TakeBack, TheReconnectedApplierBindsToThisMachineWithTheHostsAreaWidth)
{
    session::testing::TableHarness h;
    seat(h.table, 1, QStringLiteral("Ann"), model::kConnectionLost)->AreaWidth = 7710;
    // Parses the text as coming from the host and calls the applier directly. A failed ASSERT
    // leaves only this lambda, not the test.
    const auto receive = [&](const QString& text) {
        auto f = proto::parseMessage(text, foundation::Origin::FromHost, h.stack.parse);
        ASSERT_TRUE(f.has_value());
        apply::ApplyCall call{h.core(), *f, foundation::Origin::FromHost, h.links, h.dealer};
        apply::applyReconnected(call);
    };
    receive(QStringLiteral("=RECONNECTED;I=4;WIDTH=3000"));
    // A message for an empty seat neither creates the seat nor writes a line, so the seat must
    // have been loaded before RECONNECTED arrives.
    EXPECT_FALSE(h.table.Player(4));
    EXPECT_TRUE(h.view.lines.isEmpty());
    receive(QStringLiteral("=RECONNECTED;I=1;WIDTH=4350"));
    // The machine that receives the message is the one that returned, so the seat becomes its own,
    // with connection 0.
    EXPECT_EQ(h.table.Player(1)->tcpClient, 0);
    EXPECT_EQ(h.table.Player(1)->AreaWidth, 4350);
    // No width, or one wider than the play area, leaves the area as it is.
    const QString tooWide = QString::number(h.core().metrics.playAreaWidth() + 1);
    for (const QString& text : {QStringLiteral("=RECONNECTED;I=1;WIDTH=0"), QStringLiteral("=RECONNECTED;I=1;WIDTH=-5"),
                                QStringLiteral("=RECONNECTED;I=1;WIDTH=") + tooWide})
        receive(text);
    EXPECT_EQ(h.table.Player(1)->AreaWidth, 4350);
}

TEST(TakeBack, SpectatorTogglesTheAreaAndSendsShownCardsHome)
{
    session::testing::TableHarness h;
    h.seats(2);
    auto card = h.card(7, 1001, 1);
    // Card 7 belongs to seat 1, so hiding that seat's area has to take it out of play and put it
    // back into the seat's library.
    h.core().PlayPush(card, 500, 500, 0);
    ASSERT_TRUE(card->InPlay);
    apply::ToggleSpectatorSeat(h.core(), 1);
    EXPECT_FALSE(h.table.Player(1)->AreaVisible);
    EXPECT_FALSE(card->InPlay);
    EXPECT_EQ(h.table.Player(1)->Library->GetCount(), 1);
    EXPECT_EQ(h.view.lines.last().textId, 9017);
    // The same call switches back, and each direction writes its own text: 9017 when the area
    // goes, 9014 when it returns.
    apply::ToggleSpectatorSeat(h.core(), 1);
    EXPECT_TRUE(h.table.Player(1)->AreaVisible);
    EXPECT_EQ(h.view.lines.last().textId, 9014);
    apply::ToggleSpectatorSeat(h.core(), 5); // empty seat: nothing
    EXPECT_EQ(h.view.lines.last().textId, 9014);
}

// The host's side over a real connection: the returning peer has passed the handshake and asks
// for a player seat with a new id and the kept name.
class HostTakeBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
    void SetUp() override
    {
        host.flags.set(2, true);
        host.net.hostSettings.password = QStringLiteral("pw");
        ASSERT_TRUE(host.net.startHosting(0));
        host.table.Player(0)->Name = QStringLiteral("Hal");
        model::PlayerSeat* ann = seat(host.table, 1, QStringLiteral("Ann"), model::kConnectionLost);
        ann->CVersion = host.net.ownVersion;
        ann->AreaWidth = 6585; // narrowed here: the area keeps it, whatever the request's seat width
        peer.connectToHost(QStringLiteral("127.0.0.1"), host.net.host().port());
        ASSERT_TRUE(waitUntil([&] { return host.net.host().isConnected(1); }));
        // Stands in for the handshake, which these tests do not run.
        host.net.host().setAuthenticated(1);
    }
    // Hands the request to the seat exchange directly, as if it came from connection 1, so that
    // the result can be examined. What the exchange sends still goes over the real socket and is
    // read with received().
    apply::ApplyResult request(const QString& text)
    {
        auto f = proto::parseMessage(text, 1, host.stack.parse);
        EXPECT_TRUE(f.has_value());
        apply::ApplyCall call{host.stack.core, *f, 1, host.net.links(), host.dealer};
        return host.net.links().seatExchange()->seatRequest(call, false);
    }
    // Gives the time for sent data to arrive, then returns everything since the connection began.
    // The last entry is an unfinished message, or empty.
    QStringList received()
    {
        tests::settle(200);
        buffer += peer.readAll();
        return QString::fromLatin1(buffer).split(QChar(0));
    }

    tests::NetNode host{QStringLiteral("Hal")};
    net::TakeBackExchange& exchange = host.session.takeBack;
    QTcpSocket peer;
    QByteArray buffer;
};

TEST_F(HostTakeBack, AReturningPlayerGetsItsSeatItsOwnStateAndReconnected)
{
    const apply::ApplyResult r = request(
        QStringLiteral("CMD=GETPLAYERINDEX;NAME=Ann;ID=fresh;COLOR=255;WIDTH=17280;HEIGHT=12960;PICW=3000;"
                       "PASSWORD=pw;VER=%1;RESWIDTH=%2")
            .arg(host.net.ownVersion)
            .arg(host.net.virtualWidth));
    // The width is the 6585 that the host kept for the seat, not the 17280 in the request.
    const QString reconnected = QStringLiteral("=RECONNECTED;I=1;WIDTH=6585");
    ASSERT_TRUE(r.forward.has_value());
    EXPECT_EQ(*r.forward, reconnected);
    EXPECT_EQ(host.table.Player(1)->tcpClient, 1);
    // The seat takes over the new id, so a later return can find it by id as well as by name.
    EXPECT_EQ(host.table.Player(1)->ID, QStringLiteral("fresh"));
    EXPECT_EQ(host.table.Player(1)->AreaWidth, 6585);
    EXPECT_TRUE(host.tableLines().contains(QStringLiteral("9025 Ann")));

    const QStringList got = received();
    // Position of the first message with this start, or -1. A missing message therefore fails the
    // order checks below, where reply is already known to be at least 0.
    const auto at = [&](const QString& start) {
        for (int i = 0; i < got.size(); ++i)
            if (got[i].startsWith(start))
                return i;
        return -1;
    };
    const int reply = at(QStringLiteral("=GOTPLAYERINDEX;I=1;WIDTH="));
    // Has to stop the test, since reply is used as an index next.
    ASSERT_GE(reply, 0) << got.join(u'|').toStdString();
    EXPECT_TRUE(got[reply].endsWith(QStringLiteral(";VER=") + host.net.ownVersion));
    const int load = at(QStringLiteral("=LOADPLAYER;I=1;NAME=Ann;"));
    // The order matters to the client: its applier ignores RECONNECTED for a seat it has not
    // loaded, so the reply and the batch with LOADPLAYER must come first.
    const int back = at(reconnected);
    EXPECT_GT(load, reply) << got.join(u'|').toStdString(); // its own seat is in the batch
    EXPECT_GT(back, load);    // and RECONNECTED follows the batch
    EXPECT_GE(at(QStringLiteral("=SETPLAYERNAME;I=1;TEXT=Ann")), 0);
}

TEST_F(HostTakeBack, ANewNameGetsANewSeatAndALiveSeatIsNotTaken)
{
    // Makes Ann's seat live on another connection, so the matching name no longer gives a right to
    // it.
    host.table.Player(1)->tcpClient = 5;
    const apply::ApplyResult r = request(
        QStringLiteral("CMD=GETPLAYERINDEX;NAME=Ann;ID=fresh;COLOR=255;WIDTH=17280;HEIGHT=12960;PICW=3000;"
                       "PASSWORD=pw;VER=%1;RESWIDTH=%2")
            .arg(host.net.ownVersion)
            .arg(host.net.virtualWidth));
    // The request is not refused but treated as a new player: it gets the next free seat, 2, and
    // the name becomes Ann2 because Ann is in use.
    ASSERT_TRUE(r.forward.has_value());
    EXPECT_TRUE(r.forward->startsWith(QStringLiteral("=LOADPLAYER;I=2;NAME=Ann2;"))) << r.forward->toStdString();
    EXPECT_EQ(host.table.Player(1)->tcpClient, 5);
}

TEST_F(HostTakeBack, AWrongPasswordIsRefusedBeforeAnySeatIsTakenBack)
{
    const apply::ApplyResult r = request(
        QStringLiteral("CMD=GETPLAYERINDEX;NAME=Ann;ID=fresh;COLOR=255;WIDTH=17280;HEIGHT=12960;PICW=3000;"
                       "PASSWORD=no;VER=%1;RESWIDTH=%2")
            .arg(host.net.ownVersion)
            .arg(host.net.virtualWidth));
    EXPECT_FALSE(r.forward.has_value());
    // Still lost, so the real owner can take the seat back later with the right password. Nothing
    // is forwarded either, and the peer is told the reason with index -1.
    EXPECT_EQ(host.table.Player(1)->tcpClient, model::kConnectionLost);
    EXPECT_TRUE(received().contains(QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=Wrong password")));
}

} // namespace
