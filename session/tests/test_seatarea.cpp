// Seat areas over loopback: every machine of a table holds the same area (place and size) for
// every seat, whatever each machine's own play area, after joins, zone show/hide, moves and a
// seat taken back.
#include "session/dump/TableDump.h"
#include "session/tests/ControlMachine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace tavik;
using namespace tavik::session;
using tests::Machine;
using tests::waitUntil;

namespace {

class SeatArea : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        host.control.settings.localPort = QStringLiteral("0");
        ASSERT_TRUE(host.control.startHosting());
        // Seat 1 at the left edge and seat 2 at the right one, whose place depends on its width.
        ASSERT_TRUE(ann->joinHost(host.control.listeningPort()));
        ASSERT_TRUE(bob.joinHost(host.control.listeningPort()));
        ASSERT_TRUE(sam.joinHost(host.control.listeningPort(), true));
        ASSERT_EQ(bob.table().LocalSeat, 2);
    }
    void TearDown() override { host.control.stopHosting(); }

    // The shared section without the seats' identity tokens (a returning user brings a new one
    // that only the host learns).
    static QStringList shared(const Machine& m)
    {
        static const QRegularExpression id(QStringLiteral(" id=\"[^\"]*\""));
        QStringList lines = dump::dumpSection(dump::dumpTable(m.node.table, &m.node.stack.core), QStringLiteral("shared"));
        for (QString& l : lines)
            l.remove(id);
        return lines;
    }
    static QStringList areas(const Machine& m) { return shared(m).filter(QRegularExpression(QStringLiteral("^area "))); }
    void expectAllEqual(const char* when)
    {
        tests::settle(150);
        const QStringList h = shared(host);
        for (const Machine* m : {ann.get(), &bob, &sam})
            EXPECT_EQ(shared(*m), h) << when << ": " << m->node.net.own.name.toStdString() << "\n"
                                     << h.join(u'\n').toStdString();
    }
    void act(Machine& m, const QString& text) { m.node.stack.dispatcher.execute(text); }

    Machine host{QStringLiteral("Hal")};
    std::unique_ptr<Machine> ann = std::make_unique<Machine>(QStringLiteral("Ann"));
    Machine bob{QStringLiteral("Bob")};
    Machine sam{QStringLiteral("Sam")};
};

TEST_F(SeatArea, JoinsZoneCommandsAndMovesLeaveEqualAreasEverywhere)
{
    expectAllEqual("after the joins");
    // A joined player's area lost its removed pile; seat 2 sits flush with the right edge.
    const model::PlayerSeat* b = host.table().Player(2);
    ASSERT_TRUE(b);
    EXPECT_LT(b->AreaWidth, host.node.net.seatSpace().seatWidth);
    EXPECT_EQ(b->Left + b->AreaWidth, host.node.stack.core.metrics.playAreaWidth());
    // The records keep each machine's play area apart from the area.
    EXPECT_EQ(b->Width, bob.node.net.seatSpace().myWidth);

    act(*ann, QStringLiteral("=SHOWSIDEBOARD;I=1"));
    act(bob, QStringLiteral("=SHOWTEMPSTACK;I=2"));
    act(host, QStringLiteral("=HIDEREMOVED;I=0"));
    expectAllEqual("after the zone commands");
    act(bob, QStringLiteral("=MOVEPLAYER;P=2;SOURCE=2;X=99999;Y=5000"));
    act(*ann, QStringLiteral("=MOVEPLAYER;P=1;SOURCE=1;X=-50;Y=99999"));
    expectAllEqual("after the moves");
    const QStringList a = areas(host);
    EXPECT_TRUE(a.contains(QStringLiteral("area 2 left=%1 top=5000 width=%2 height=%3 shown=1 saving=0 targeted=0")
                               .arg(host.node.stack.core.metrics.playAreaWidth() - b->AreaWidth)
                               .arg(b->AreaWidth)
                               .arg(b->AreaHeight)))
        << a.join(u'\n').toStdString();
}

TEST_F(SeatArea, ASeatTakenBackKeepsItsAreaOnEveryMachine)
{
    act(*ann, QStringLiteral("=SHOWTEMPSTACK;I=1"));
    act(*ann, QStringLiteral("=MOVEPLAYER;P=1;SOURCE=1;X=3000;Y=4000"));
    expectAllEqual("before the connection broke");
    const QStringList before = shared(host);

    // Ann's connection breaks; a new Ann (new id, same name) takes seat 1 back.
    ann->node.net.client().stop();
    ann.reset();
    ASSERT_TRUE(waitUntil([&] { return host.table().Player(1)->tcpClient == model::kConnectionLost; }, 5000));
    ann = std::make_unique<Machine>(QStringLiteral("Ann"));
    ASSERT_TRUE(ann->joinHost(host.control.listeningPort()));
    ASSERT_TRUE(waitUntil([&] { return sam.logged(QStringLiteral("9025 Ann")); }, 5000));
    EXPECT_EQ(ann->table().LocalSeat, 1);
    expectAllEqual("after the seat was taken back");
    EXPECT_EQ(shared(host), before);
}

} // namespace
