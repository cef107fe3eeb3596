// A saved game loaded on a host with clients at the table: every table ends as the host's, and
// no machine passes the turn while the game is set up again.
#include "session/dump/TableDump.h"
#include "session/saved/SavedGameOps.h"
#include "session/tests/ControlMachine.h"

#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tavik;
using namespace tavik::session;
using tests::Machine;
using tests::settle;
using tests::waitUntil;

namespace {

// One host and two clients, joined through a real listening port, so messages arrive with a delay
// and tests must wait before they compare. Ann acts from her own table and the host passes it on
// to Sam; saving and loading run on the host alone, through games.
class SavedGameNet : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so the application object is there when the machines
    // are constructed.
    static void SetUpTestSuite() { tests::ensureCoreApp(); }

    void SetUp() override
    {
        // Port 0 lets the system pick a free one; the clients then ask the host which it got.
        host.control.settings.localPort = QStringLiteral("0");
        ASSERT_TRUE(host.control.startHosting());
        // What the clients send.
        auto dispatch = host.node.net.host().hooks.dispatch;
        // Wraps the hook that is in place and returns its result, so the host handles messages as
        // before while their texts are kept.
        host.node.net.host().hooks.dispatch = [this, dispatch](int connection, const QString& m) {
            fromClients.append(m);
            return dispatch(connection, m);
        };
        // Ann joins first and gets connection 1 and seat 1, which the commands and checks below
        // rely on.
        ASSERT_TRUE(ann->joinHost(host.control.listeningPort()));
        ASSERT_TRUE(sam.joinHost(host.control.listeningPort(), true));
        ASSERT_TRUE(same());
    }
    // Hosting stops while the whole fixture still exists. fromClients is destroyed before host,
    // yet the dispatch hook refers to it.
    void TearDown() override { host.control.stopHosting(); }

    static QStringList shared(const Machine& m)
    {
        return dump::dumpSection(dump::dumpTable(m.node.table, &m.node.stack.core), QStringLiteral("shared"));
    }
    // Runs until every client holds the host's shared table.
    ::testing::AssertionResult same()
    {
        // Polled and not compared once, because messages may still be on their way. All three
        // tables are printed when the time runs out.
        if (waitUntil([&] { return shared(*ann) == shared(host) && shared(sam) == shared(host); }, 3000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "host:\n" << shared(host).join(u'\n').toStdString() << "\nAnn:\n"
                                             << shared(*ann).join(u'\n').toStdString() << "\nSam:\n"
                                             << shared(sam).join(u'\n').toStdString();
    }
    // Ann acts at her table; the host passes it on to Sam.
    void annDoes(const QStringList& messages)
    {
        for (const QString& m : messages)
            ann->node.stack.execute(m);
    }
    void build()
    {
        // The cards have to exist before the library line can name them, and a card must be drawn
        // before it is played. The result has something in library, hand and play, plus a counter
        // with a line break and a changed life.
        annDoes({QStringLiteral("=C;ID=1001;I=1;P=1"), QStringLiteral("=C;ID=1002;I=2;P=1"),
                 QStringLiteral("=C;ID=1003;I=3;P=1"), QStringLiteral("=LIBRARY;P=1;CONTENTS=1,2,3"),
                 QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2"),
                 QStringLiteral("=M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=3000;Y=3000;B=1"), QStringLiteral("=T;I=2"),
                 QStringLiteral("=SETCOUNTER;I=2;TEXT=a%0D%0Ab"), QStringLiteral("=SETLIFE;I=1;VALUE=17")});
    }

    Machine host{QStringLiteral("Hal")};
    std::unique_ptr<Machine> ann = std::make_unique<Machine>(QStringLiteral("Ann"));
    Machine sam{QStringLiteral("Sam")};
    QStringList fromClients;
    platform::DataFolder folder{host.dir.path()};
    // Declared last, since it is built from the host's stack and the folder. Its owner is the same
    // at each call, so files it saves pass the ownership check.
    saved::SavedGameOps games{
        host.node.stack.core, folder,
        [this] { return saved::SaveOwner{QStringLiteral("1.3.533"), host.dir.path(), QStringLiteral("Hal")}; },
        saved::SavedGameOps::Hooks{[this](const QString& m, proto::Origin o) { host.node.stack.dispatcher.execute(m, o); },
                                   [] { return true; }, [] {}, [] {}, [] {}, [] { return QStringLiteral("now"); },
                                   [] { return true; }, {}}};
};

TEST_F(SavedGameNet, ALoadGivesEveryClientTheSavedTableWithoutPassingTheTurn)
{
    build();
    ASSERT_TRUE(same());
    const QStringList atSave = shared(host);
    // Makes sure the dump really shows the counter with its break; otherwise the later comparisons
    // could pass without having covered it.
    ASSERT_TRUE(atSave.join(u'\n').contains(QStringLiteral("counter=\"a\\r\\nb\"")));
    ASSERT_TRUE(games.saveRemote(QStringLiteral("e2e")));

    annDoes({QStringLiteral("=M;SP=1;F=PLAY;T=GRAVEYARD;P=1;S=2"), QStringLiteral("=SETLIFE;I=1;VALUE=5"),
             QStringLiteral("=SETACTIVEPLAYER;I=1")});
    ASSERT_TRUE(same());
    // If the table had not changed, finding the saved state after the load would prove nothing.
    ASSERT_NE(shared(host), atSave);

    // From here on the list holds what the clients send while the load runs, without the moves
    // made above.
    fromClients.clear();
    ASSERT_TRUE(games.loadRemote(QStringLiteral("e2e")));
    EXPECT_TRUE(same());
    EXPECT_EQ(shared(host), atSave);
    // A late answer from a client could still change the tables after they were equal once, so
    // they are compared again after a pause.
    settle(200);
    EXPECT_EQ(shared(*ann), atSave);
    EXPECT_EQ(shared(sam), atSave);
    for (const QString& m : fromClients) {
        // Either message coming from a client would mean that it took the replayed active seat for
        // a real change of turn.
        EXPECT_FALSE(m.startsWith(QStringLiteral("=UNSTATEALL"))) << m.toStdString();
        EXPECT_FALSE(m.startsWith(QStringLiteral("=PHASE"))) << m.toStdString();
    }
    EXPECT_FALSE(host.table().replaying || ann->table().replaying || sam.table().replaying);
    // Ann's seat kept its live connection (its seat line was skipped).
    EXPECT_EQ(host.table().Player(1)->tcpClient, 1);
}

TEST_F(SavedGameNet, ASeatLoadedForAnAbsentPlayerReachesTheClients)
{
    build();
    ASSERT_TRUE(same());
    ASSERT_TRUE(games.saveRemote(QStringLiteral("e2e")));
    const QStringList atSave = shared(host);

    // Ann gives her seat up and goes.
    ann->control.settings.disconnectSetting = 3;
    // Empty until the answer comes, so a refusal can be told from no answer yet.
    std::optional<bool> left;
    ann->control.leave([&](bool ok) { left = ok; });
    ASSERT_TRUE(waitUntil([&] { return left.has_value(); }, 10000));
    // Sam hears of it through the host, so both tables are waited for. Loading sooner could find
    // Ann still present and skip her seat line.
    ASSERT_TRUE(waitUntil([&] { return !host.table().Player(1) && !sam.table().Player(1) && !host.table().Spectator(1); }));

    ASSERT_TRUE(games.loadRemote(QStringLiteral("e2e")));
    ASSERT_TRUE(waitUntil([&] { return shared(sam) == shared(host); }));
    EXPECT_EQ(shared(host), atSave);
    // Stops the test before the seat is used below.
    ASSERT_NE(host.table().Player(1), nullptr);
    // The loaded seat has no connection on the host.
    EXPECT_EQ(host.table().Player(1)->tcpClient, 0);
}

TEST_F(SavedGameNet, OnlyTheHostsReplayMarksTheActiveSeat)
{
    build();
    ASSERT_TRUE(same());
    // A client that sends the mark itself passes the turn as usual, and the others do too.
    annDoes({QStringLiteral("=SETACTIVEPLAYER;I=1;LOAD=1")});
    ASSERT_TRUE(same());
    EXPECT_EQ(host.table().ActivePlayer, 1);
    // One pass leaves the turn at 1 on the host and on Sam's table, so no machine counted it
    // twice.
    EXPECT_EQ(host.table().TurnNumber, 1);
    EXPECT_EQ(sam.table().TurnNumber, 1);
}

} // namespace
