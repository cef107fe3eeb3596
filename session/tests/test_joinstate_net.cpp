// Joining a running table over loopback: whoever joins or comes back holds the host's shared
// table, revealed and hidden zones included, and replays none of it into its table log.
#include "session/dump/TableDump.h"
#include "session/tests/ControlMachine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tavik;
using namespace tavik::session;
using tests::Machine;
using tests::waitUntil;

namespace {

// Runs whole machines against each other over a real listening port and compares their tables as
// text dumps. SetUp starts Alice as host and brings Bob in on seat 1; the tests then change the
// host's table by executing messages, wait until the guests agree, and let somebody join late. A
// latecomer was absent when the changes were made, so an equal dump shows that joining itself
// carried them over. Comparisons wait because messages between machines take time to arrive.
class JoinedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        // Has to be set before hosting starts. Port 0 lets the operating system pick a free one,
        // which is why guests ask for listeningPort() instead of using a fixed number.
        host.control.settings.localPort = QStringLiteral("0");
        ASSERT_TRUE(host.control.startHosting());
        ASSERT_TRUE(bob.joinHost(host.control.listeningPort()));
        // The messages in the tests name Alice as seat 0 and Bob as seat 1, so any other seat
        // would make them act on the wrong player.
        ASSERT_EQ(bob.table().LocalSeat, 1);
    }
    // Runs while all machines still exist, and also when SetUp stopped at a failed assertion.
    void TearDown() override { host.control.stopHosting(); }

    // Compares one section of the dump only; differences between machines in its other sections do
    // not count.
    static QStringList shared(const Machine& m)
    {
        return dump::dumpSection(dump::dumpTable(m.node.table, &m.node.stack.core), QStringLiteral("shared"));
    }
    ::testing::AssertionResult sameAsHost(const std::vector<const Machine*>& machines)
    {
        // Both dumps are taken anew at every poll, so a host that is itself still receiving
        // changes is compared in its current state.
        const auto equal = [&] {
            for (const Machine* m : machines)
                if (shared(*m) != shared(host))
                    return false;
            return true;
        };
        if (waitUntil(equal, 3000))
            return ::testing::AssertionSuccess();
        // On a timeout the message holds the host's dump and that of every machine compared, so
        // the differing line can be found from the test output.
        auto failure = ::testing::AssertionFailure() << "host:\n" << shared(host).join(u'\n').toStdString();
        for (const Machine* m : machines)
            failure << "\n" << m->node.net.own.name.toStdString() << ":\n" << shared(*m).join(u'\n').toStdString();
        return failure;
    }
    // Alice's table: two cards in her hand revealed to Bob, one in her hidden sideboard, one face
    // down in play, her life down to 15; Bob's graveyard handed to everyone's control.
    void build()
    {
        // The order matters: the C lines create the cards that the zone lines then name by number.
        // Card 4 is the only one in the library, so I=1 picks it, and B=1 lays it face down.
        for (const QString& m :
             {QStringLiteral("=C;ID=1001;I=1;P=0"), QStringLiteral("=C;ID=1002;I=2;P=0"),
              QStringLiteral("=C;ID=1003;I=3;P=0"), QStringLiteral("=C;ID=1004;I=4;P=0"),
              QStringLiteral("=HAND;P=0;CONTENTS=1,2"), QStringLiteral("=SIDEBOARD;P=0;CONTENTS=3"),
              QStringLiteral("=LIBRARY;P=0;CONTENTS=4"),
              QStringLiteral("=M;SP=0;F=LIBRARY;T=PLAY;P=0;S=0;I=1;X=3000;Y=3000;B=1"),
              QStringLiteral("=SETHANDVISIBLE;I=0;C=1"), QStringLiteral("=VISIBLE;T=SIDEBOARD;P=0;F=-2"),
              QStringLiteral("=SETLIFE;I=0;VALUE=15")})
            host.node.stack.execute(m);
        // Executed on Bob's machine and not on the host's, so the table is also changed from a
        // guest's side.
        bob.node.stack.execute(QStringLiteral("=SETCONTROL;D=GRAVEYARD;I=1;C=-1"));
    }
    // An empty hand counts as not shown; otherwise a machine that holds no cards for the seat
    // would pass as seeing them all.
    static bool handShown(const Machine& m, qint16 seat)
    {
        const auto& list = m.node.stack.core.handList(seat);
        if (list.isEmpty())
            return false;
        for (const auto& item : list)
            if (!item.faceShown)
                return false;
        return true;
    }
    // The blank after the number keeps longer line numbers that start with the same digits out of
    // the result.
    static QStringList lifeLines(const Machine& m) { return m.node.tableLines().filter(QRegularExpression(QStringLiteral("^9022 "))); }

    // Members are destroyed in reverse order, so the guests go before the host they were connected
    // to.
    Machine host{QStringLiteral("Alice")};
    Machine bob{QStringLiteral("Bob")};
    std::unique_ptr<Machine> sam;
};

TEST_F(JoinedTables, ASpectatorAndAReturningPlayerHoldTheHostsSharedTable)
{
    build();
    ASSERT_TRUE(sameAsHost({&bob}));
    ASSERT_TRUE(handShown(bob, 0));
    // Taken only after Bob agrees with the host, so it is a settled state to compare with at the
    // end.
    const QStringList before = shared(host);
    // These three checks make sure the table really holds a revealed hand, a hidden sideboard and
    // a face-down card. Without them, equal dumps could prove nothing about such states.
    ASSERT_TRUE(before.join(u'\n').contains(QStringLiteral("zone 0 HAND name=\"Hand\" visible=0 reveal=1")))
        << before.join(u'\n').toStdString();
    ASSERT_TRUE(before.join(u'\n').contains(QStringLiteral("zone 0 SIDEBOARD name=\"Sideboard\" visible=-2")));
    ASSERT_TRUE(before.join(u'\n').contains(QRegularExpression(QStringLiteral("card 4 .* state=16 .* inplay=1"))));

    // Bob leaves and keeps his seat; a spectator joins meanwhile, on the connection Bob left.
    const int bobsConnection = host.table().Player(1)->tcpClient;
    bob.control.settings.disconnectSetting = 5;
    // An optional tells "no answer yet" from "answered no"; the wait below is for any answer.
    std::optional<bool> left;
    bob.control.leave([&](bool ok) { left = ok; });
    ASSERT_TRUE(waitUntil([&] { return left.has_value(); }, 10000));
    // Sam may join only after the host has noticed the loss, or he would not take over Bob's old
    // connection.
    ASSERT_TRUE(waitUntil([&] { return host.table().Player(1)->tcpClient == model::kConnectionLost; }, 5000));
    sam = std::make_unique<Machine>(QStringLiteral("Sam"));
    ASSERT_TRUE(sam->joinHost(host.control.listeningPort(), true));
    EXPECT_TRUE(sameAsHost({sam.get()}));
    // The shared state says that the hand is revealed to Bob, and holding that state must not show
    // the cards to a spectator.
    EXPECT_FALSE(handShown(*sam, 0));

    // Bob comes back to his seat on another connection: Alice's hand is shown to him again.
    ASSERT_TRUE(bob.joinHost(host.control.listeningPort()));
    ASSERT_EQ(bob.table().LocalSeat, 1);
    // A lost seat has no positive connection, so this waits until Bob's new one is entered. Sam
    // holds the old number, hence the check that it differs.
    ASSERT_TRUE(waitUntil([&] { return host.table().Player(1)->tcpClient > 0; }, 5000));
    EXPECT_NE(host.table().Player(1)->tcpClient, bobsConnection);
    EXPECT_TRUE(sameAsHost({&bob, sam.get()}));
    // The host's table is as before, but for the spectator's seat.
    const QStringList after = shared(host).filter(QRegularExpression(QStringLiteral("^(?!spectator )")));
    EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_TRUE(handShown(bob, 0));

    // What the batches restored is no news in the newcomers' logs.
    EXPECT_EQ(lifeLines(host).size(), 1);
    EXPECT_TRUE(lifeLines(*sam).isEmpty()) << sam->node.tableLines().join(u'\n').toStdString();
    EXPECT_EQ(lifeLines(bob).size(), 1) << bob.node.tableLines().join(u'\n').toStdString();
}

TEST_F(JoinedTables, SeatControlTargetsHiddenAreasHandedCardsAndTheEndOfTurnReachANewcomer)
{
    // Card 5 is created, put in the library and played before control of it passes to seat 1; each
    // step needs the one before.
    for (const QString& m :
         {QStringLiteral("=C;ID=1005;I=5;P=0"), QStringLiteral("=LIBRARY;P=0;CONTENTS=5"),
          QStringLiteral("=M;SP=0;F=LIBRARY;T=PLAY;P=0;S=0;I=1;X=4000;Y=3000;B=0"),
          QStringLiteral("=GIVECARDCONTROLTO;F=0;P=1;S=5"), QStringLiteral("=PLAYERALLOWCONTROL;I=0;C=-1;B=0"),
          QStringLiteral("=TARGETPLAYER;I=1"), QStringLiteral("=SPECTATOR;I=1"), QStringLiteral("=EOT;eot=1")})
        host.node.stack.execute(m);
    ASSERT_TRUE(sameAsHost({&bob}));
    const QString table = shared(host).join(u'\n');
    // Proves that the states are in the dump before a newcomer is measured against it. The blanks
    // after "eot=1" and "controller=1" prevent a match with a longer number.
    for (const char* state : {"eot=1 ", "controller=-1 life=", "shown=0 saving=0 targeted=1",
                              "card 5 id=1005 owner=0 controller=1 "})
        ASSERT_TRUE(table.contains(QLatin1String(state))) << state << "\n" << table.toStdString();

    // Sam joins after all the changes, so he can have them only from what joining sends him.
    sam = std::make_unique<Machine>(QStringLiteral("Sam"));
    ASSERT_TRUE(sam->joinHost(host.control.listeningPort(), true));
    EXPECT_TRUE(sameAsHost({sam.get()}));
}

} // namespace
