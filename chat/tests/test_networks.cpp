/*
 * Checks how an IrcNetwork picks its next server and port, which entries its lists accept, and how
 * it and Networks are written to and read from disk. The rotation tests drive one order of calls:
 * reset, then port and server for each attempt, then setConnected, which records the pair in use.
 * That record is what gets saved and where the next reset starts. The disk tests compare exact
 * bytes, and load files with odd content to see what is kept, dropped or refused.
 */
#include "chat/ChatContext.h"
#include "chat/networks/Networks.h"
#include "chat/settings/LoadChatSettings.h"
#include "chat/tests/test_chatsettings_env.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Gives each test its own program folder, with helpers that address files below Networks.
struct NetworksTest : ::testing::Test {
    ChatEnv env;

    QString networkDir(const QString& name) const { return env.path(QStringLiteral("Networks/") + name); }
    void writeNetworkFile(const QString& name, const QString& file, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeBytes(networkDir(name) + QLatin1Char('/') + file, bytes));
    }
};

// Servers a and b, ports 6667 and 7000.
IrcNetwork twoByTwo()
{
    IrcNetwork n;
    n.addServer(QStringLiteral("a"));
    n.addServer(QStringLiteral("b"));
    n.addPort(6667);
    n.addPort(7000);
    return n;
}

QString attempt(IrcNetwork& n)
{
    // Both calls move a cursor, so their order matters. The port is taken in a statement of its
    // own because C++ leaves open which operand of + is evaluated first.
    const qint32 port = n.takePort();
    return n.takeServer() + QLatin1Char(':') + QString::number(port);
}

} // namespace

TEST(IrcNetworkRotation, PortsTurnFastestAndOnlyWhileDown)
{
    IrcNetwork n = twoByTwo();
    n.reset();
    QStringList seen;
    for (int i = 0; i < 5; ++i)
        seen << attempt(n);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a:6667"), QStringLiteral("a:7000"), QStringLiteral("b:6667"),
                                 QStringLiteral("b:7000"), QStringLiteral("a:6667")}));
    // tries stands at 7 after five attempts, so it must not be read as the number of attempts.
    EXPECT_EQ(n.tries(), 7);

    // While the socket is connected the same server and port are read again.
    n.socketConnected = true;
    // The fifth attempt used a:6667 and left the cursors on a:7000. Both reads return that pair,
    // since nothing advances while socketConnected is set.
    EXPECT_EQ(attempt(n), QStringLiteral("a:7000"));
    EXPECT_EQ(attempt(n), QStringLiteral("a:7000"));

    // A free port slot is tried as 6667.
    IrcNetwork bare;
    bare.addServer(QStringLiteral("irc.example"));
    EXPECT_EQ(attempt(bare), QStringLiteral("irc.example:6667"));
}

TEST(IrcNetworkRotation, FullCycleEveryPeriodAndTheCountWrapsAfterTwenty)
{
    IrcNetwork n;
    n.addServer(QStringLiteral("a"));
    n.addServer(QStringLiteral("b"));
    n.addPort(6667); // period 2 x (1 + 1) + 1 = 5
    QList<int> fullAt;
    // Twenty periods of 5 make 100 calls, with a full cycle at 5, 10, 15 and so on up to 100. The
    // extra call shows the count starting again at 1.
    for (int call = 1; call <= 101; ++call) {
        n.cycle();
        if (n.fullCycle())
            fullAt << call;
    }
    EXPECT_EQ(fullAt.mid(0, 3), (QList<int>{5, 10, 15}));
    EXPECT_EQ(fullAt.size(), 20);
    EXPECT_EQ(n.cycleCount(), 1); // the 101st call
}

TEST(IrcNetworkRotation, ConnectedRecordsTheServerAndPortInUse)
{
    // A login on a:6667 records a and 6667, not the entries before the advanced cursors.
    IrcNetwork n = twoByTwo();
    n.reset();
    EXPECT_EQ(attempt(n), QStringLiteral("a:6667"));
    n.setConnected(true);
    // The attempt has already moved the port cursor on to 7000, so the recorded index must come
    // from what was handed out, here 0 for a and 0 for 6667.
    EXPECT_EQ(n.lastServer(), 0);
    EXPECT_EQ(n.lastPort(), 0);

    n.setConnected(false);
    n.reset();
    // After the reset this takes a:6667 again, the recorded pair; the next attempt then reaches
    // port index 1.
    attempt(n);
    EXPECT_EQ(attempt(n), QStringLiteral("a:7000"));
    n.setConnected(true);
    EXPECT_EQ(n.lastServer(), 0);
    EXPECT_EQ(n.lastPort(), 1);

    // The server names itself once the socket is up; the welcome that follows keeps that name.
    n.setConnected(false);
    n.reset();
    // The recorded pair is now a with port index 1, so this attempt uses a:7000.
    attempt(n);
    n.socketConnected = true;
    // With the socket up, addServer also makes the new entry the server in use. It stands at index
    // 2, behind a and b, and setConnected records that index instead of the 0 that was dialled.
    n.addServer(QStringLiteral("hub.example"));
    n.setConnected(true);
    EXPECT_EQ(n.lastServer(), 2);
    EXPECT_EQ(n.takeServer(), QStringLiteral("hub.example"));

    n.setConnected(false);
    // The flag must be cleared before new attempts, as the cursors stand still while it is set.
    n.socketConnected = false;
    n.reset();
    // The next round starts from the recorded server index 2 and port index 1, not from the top of
    // the lists.
    EXPECT_EQ(attempt(n), QStringLiteral("hub.example:7000"));
}

TEST(IrcNetworkRotation, ASuccessfulConnectStartsTheCycleCountAgain)
{
    // One server, one port: the period is 3; without a reset every third connect gave up.
    IrcNetwork n;
    n.addServer(QStringLiteral("irc.example"));
    n.addPort(6667);
    // Ten rounds go well past the period of 3, so a count carried over from one connect to the
    // next would show up by the third.
    for (int connect = 1; connect <= 10; ++connect) {
        n.reset();
        n.cycle();
        ASSERT_FALSE(n.fullCycle()) << "connect " << connect;
        attempt(n);
        n.socketConnected = true;
        n.setConnected(true);
        n.setConnected(false);
        n.socketConnected = false;
    }

    // Failed attempts count up; a fresh request counts from zero.
    n.cycle();
    n.cycle();
    // Without this call the two failed attempts would still count, and the next one could be the
    // third and complete the period.
    n.startCycle();
    EXPECT_EQ(n.cycleCount(), 0);
    n.cycle();
    EXPECT_FALSE(n.fullCycle());
}

TEST(IrcNetworkLists, CaseRulesAndFreeSlots)
{
    IrcNetwork n;
    n.addServer(QStringLiteral("irc.example"));
    n.addServer(QStringLiteral("IRC.Example"));
    n.addServer(QStringLiteral("   "));
    // Servers are compared ignoring case, and the first spelling is kept. A blank name is not
    // added.
    EXPECT_EQ(n.servers(), QStringList{QStringLiteral("irc.example")});

    n.addJoin(QStringLiteral("#chan"));
    n.addJoin(QStringLiteral("#Chan"));
    n.addJoin(QStringLiteral("#chan"));
    n.addJoin(QStringLiteral(" "));
    // Channel names are compared exactly, unlike servers, so #chan and #Chan are two entries and
    // only the exact repeat is dropped.
    EXPECT_EQ(n.joins(), (QStringList{QStringLiteral("#chan"), QStringLiteral("#Chan")}));

    n.addPerform(QString()); // fills the free slot with nothing
    EXPECT_EQ(n.performs(), QStringList{QString()});
    // An empty entry counts as a free slot, so this line takes its place. The empty one after it
    // finds no free slot and is appended.
    n.addPerform(QStringLiteral("/msg a b"));
    n.addPerform(QString());
    EXPECT_EQ(n.performs(), (QStringList{QStringLiteral("/msg a b"), QString()}));

    n.addPort(7000);
    n.addPort(7000);
    n.addPort(0);
    n.addPort(70000);
    n.addPort(-1);
    // The repeat is dropped, and so are 0, 70000 and -1, which are not usable port numbers.
    EXPECT_EQ(n.ports(), QList<qint32>{7000});

    // Joins hand out in order, then empty.
    EXPECT_TRUE(n.joinEnabled());
    EXPECT_EQ(n.takeJoin(), QStringLiteral("#chan"));
    EXPECT_EQ(n.takeJoin(), QStringLiteral("#Chan"));
    // joinEnabled turns false once the last channel has been handed out, so a caller can use it to
    // end its loop.
    EXPECT_FALSE(n.joinEnabled());
    EXPECT_EQ(n.takeJoin(), QString());

    // Only indexes 1.. up to the last server are taken as the last server.
    n.addServer(QStringLiteral("second"));
    n.setLastServer(0);
    n.setLastServer(5);
    EXPECT_EQ(n.lastServer(), 0);
    n.setLastServer(1);
    EXPECT_EQ(n.lastServer(), 1);
}

TEST(IrcNetworkNames, FolderNamesAreChecked)
{
    // Covers the empty name, the two dot folders, both kinds of slash, a control character, spaces
    // at either end, an embedded null and a length of 65.
    const QString refused[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("a\\b"), QStringLiteral("x\ty"), QStringLiteral(" lead"),
                               QStringLiteral("trail "), QStringLiteral("nul") + QChar(0), QString(65, QLatin1Char('n'))};
    for (const QString& name : refused)
        EXPECT_FALSE(isValidNetworkName(name)) << name.toStdString();
    // Dots are refused only when they are the whole name, so "..x" passes, and 64 characters is
    // the longest length accepted here.
    for (const QString& name : {QStringLiteral("Local"), QStringLiteral("My Net"), QStringLiteral("..x"),
                                QString(64, QLatin1Char('n'))})
        EXPECT_TRUE(isValidNetworkName(name)) << name.toStdString();
}

TEST_F(NetworksTest, RefusedNamesWriteNothing)
{
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("x\ty"),
                                QStringLiteral("../../escape")}) {
        IrcNetwork n = twoByTwo();
        n.setName(name);
        EXPECT_FALSE(n.SaveNetwork(env.data, true)) << name.toStdString();
    }
    // The home folder is still empty, so a refused save does not even create the Networks folder.
    EXPECT_TRUE(QDir(env.home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(env.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("cfg"), QStringLiteral("etc"), QStringLiteral("home")}));

    // A folder the network was loaded from must still lie directly inside Networks.
    IrcNetwork outside;
    // This folder is made only now, because it would show up in the listing checked above.
    ASSERT_TRUE(writeBytes(env.dir.filePath(QStringLiteral("elsewhere/Servers.txt")), "a"));
    outside.LoadNetwork(env.dir.filePath(QStringLiteral("elsewhere")));
    outside.setName(QStringLiteral("Fine"));
    // The name is valid this time, so the refusal comes from the folder the network was loaded
    // from.
    EXPECT_FALSE(outside.SaveNetwork(env.data, false));
    EXPECT_FALSE(QFileInfo::exists(env.dir.filePath(QStringLiteral("elsewhere/Settings.QCS"))));
}

TEST_F(NetworksTest, SavedFilesHaveTheirExactBytes)
{
    IrcNetwork n = twoByTwo();
    n.setName(QStringLiteral("Local"));
    n.UseNickServ = true;
    n.setPConnectOnStart(false);
    n.reset();
    attempt(n);
    // The second attempt makes port index 1 the one recorded by setConnected, so the file has to
    // show a value other than the default.
    attempt(n); // a:7000
    n.setConnected(true);
    ASSERT_EQ(n.lastServer(), 0);
    ASSERT_EQ(n.lastPort(), 1);

    ASSERT_TRUE(n.SaveNetwork(env.data, true));
    const QString dir = networkDir(QStringLiteral("Local"));
    // LastServer and LastPort are positions in the lists, not values: LastPort 1 stands for 7000.
    // Each settings line ends with CR LF, while the list files have no line end after their last
    // entry.
    EXPECT_EQ(fileBytes(dir + QStringLiteral("/Settings.QCS")),
              QByteArray("Name\tLocal\r\nLastServer\t0\r\nPorts\t6667,7000\r\nLastPort\t1\r\nUseNickServ\tTrue\r\n"
                         "ConnectOnStart\tFalse\r\n"));
    EXPECT_EQ(fileBytes(dir + QStringLiteral("/Servers.txt")), QByteArray("a\r\nb"));
    // An empty list gives no file at all rather than an empty one.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/AutoJoins.lst")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Performs.lst")));

    // And read back.
    IrcNetwork back;
    ASSERT_TRUE(back.LoadNetwork(dir));
    EXPECT_EQ(back.name(), QStringLiteral("Local"));
    EXPECT_EQ(back.servers(), n.servers());
    EXPECT_EQ(back.ports(), n.ports());
    back.reset();
    // The stored position survives the round trip, so the first attempt after loading goes to 7000
    // and not to 6667.
    EXPECT_EQ(attempt(back), QStringLiteral("a:7000"));
}

TEST_F(NetworksTest, ReadingClampsCursorsAndSkipsBadValues)
{
    // Keys are matched ignoring case, and unknown keys, blank lines and lines without a tab are
    // passed over. Of the ports only 7000 and 6667 are usable, and they keep their order in the
    // file.
    writeNetworkFile(QStringLiteral("Odd"), QStringLiteral("Settings.QCS"),
                     "name\tOdd\r\nLASTSERVER\t7\r\nPorts\t0,70000,-5,abc,7000,6667\r\nLastPort\t-3\r\n"
                     "UseNickServ\tmaybe\r\nConnectOnStart\ttrue\r\nUnknown\tx\r\n\r\nno tab here\r\n");
    writeNetworkFile(QStringLiteral("Odd"), QStringLiteral("Servers.txt"), "a\r\n\r\nb");
    IrcNetwork n;
    ASSERT_TRUE(n.LoadNetwork(networkDir(QStringLiteral("Odd"))));
    EXPECT_EQ(n.name(), QStringLiteral("Odd"));
    EXPECT_EQ(n.ports(), (QList<qint32>{7000, 6667}));
    // The text "maybe" is neither True nor False and leaves the switch on.
    EXPECT_TRUE(n.UseNickServ);
    EXPECT_TRUE(n.connectOnStart());
    EXPECT_TRUE(n.pConnectOnStart());
    // The blank line between a and b does not become a server.
    EXPECT_EQ(n.servers(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // LastServer 7 and LastPort -3 count as the first entries.
    n.reset();
    EXPECT_EQ(attempt(n), QStringLiteral("a:7000"));
    n.setConnected(true);
    EXPECT_EQ(n.lastServer(), 0);
    EXPECT_EQ(n.lastPort(), 0);
    ASSERT_TRUE(n.SaveNetwork(env.data, false));
    // Saving writes the corrected positions and ports, so the odd values do not survive a load, a
    // connect and a save.
    EXPECT_TRUE(fileBytes(networkDir(QStringLiteral("Odd")) + QStringLiteral("/Settings.QCS"))
                    .startsWith("Name\tOdd\r\nLastServer\t0\r\nPorts\t7000,6667\r\nLastPort\t0\r\n"));

    // Without saving, the stored out-of-range index is still used safely.
    IrcNetwork again;
    writeNetworkFile(QStringLiteral("Odd"), QStringLiteral("Settings.QCS"), "LastServer\t7\r\n");
    // Settings with neither a name nor ports still load. With two servers, index 7 lies past the
    // end and counts as the first.
    ASSERT_TRUE(again.LoadNetwork(networkDir(QStringLiteral("Odd"))));
    again.reset();
    EXPECT_EQ(again.takeServer(), QStringLiteral("a"));
}

TEST_F(NetworksTest, AFailedLoadIsNeverSavedAndAnEmptiedListLeavesNoFile)
{
    writeNetworkFile(QStringLiteral("Broken"), QStringLiteral("Settings.QCS"), "Name\tBroken\r\n");
    writeNetworkFile(QStringLiteral("Broken"), QStringLiteral("Servers.txt"), "");
    IrcNetwork broken;
    // An empty Servers.txt makes the load fail, and the network remembers that.
    EXPECT_FALSE(broken.LoadNetwork(networkDir(QStringLiteral("Broken"))));
    broken.addServer(QStringLiteral("new.example"));
    // True here means that nothing went wrong, not that something was written. The files below are
    // unchanged, so a network that could not be read never overwrites what is on the disk.
    EXPECT_TRUE(broken.SaveNetwork(env.data, false));
    EXPECT_EQ(fileBytes(networkDir(QStringLiteral("Broken")) + QStringLiteral("/Servers.txt")), QByteArray());
    EXPECT_EQ(fileBytes(networkDir(QStringLiteral("Broken")) + QStringLiteral("/Settings.QCS")), QByteArray("Name\tBroken\r\n"));

    writeNetworkFile(QStringLiteral("EmptySettings"), QStringLiteral("Settings.QCS"), "");
    IrcNetwork emptySettings;
    EXPECT_FALSE(emptySettings.LoadNetwork(networkDir(QStringLiteral("EmptySettings"))));

    writeNetworkFile(QStringLiteral("Good"), QStringLiteral("Settings.QCS"), "Name\tGood\r\n");
    writeNetworkFile(QStringLiteral("Good"), QStringLiteral("Servers.txt"), "irc.good");
    writeNetworkFile(QStringLiteral("Good"), QStringLiteral("Performs.lst"), "/join #x\r\n/mode me +i");
    // An empty list of channels is no reason to fail, unlike an empty Servers.txt.
    writeNetworkFile(QStringLiteral("Good"), QStringLiteral("AutoJoins.lst"), "");
    IrcNetwork good;
    ASSERT_TRUE(good.LoadNetwork(networkDir(QStringLiteral("Good"))));
    EXPECT_EQ(good.performs(), (QStringList{QStringLiteral("/join #x"), QStringLiteral("/mode me +i")}));
    good.clearPerforms();
    ASSERT_TRUE(good.SaveNetwork(env.data, false));
    // Saving removes the file of a list that was emptied; otherwise the old performs would return
    // with the next load. The AutoJoins.lst that was empty from the start goes as well.
    EXPECT_FALSE(QFileInfo::exists(networkDir(QStringLiteral("Good")) + QStringLiteral("/Performs.lst")));
    EXPECT_FALSE(QFileInfo::exists(networkDir(QStringLiteral("Good")) + QStringLiteral("/AutoJoins.lst")));
    IrcNetwork reread;
    ASSERT_TRUE(reread.LoadNetwork(networkDir(QStringLiteral("Good"))));
    // Without a file the list reads back as one empty entry, the free slot, and not as an empty
    // list.
    EXPECT_EQ(reread.performs(), QStringList{QString()});

    // Temporary networks are never written.
    IrcNetwork temp = twoByTwo();
    temp.setName(QStringLiteral("Temp"));
    temp.setTemp(true);
    // A temporary network also reports success without writing anything.
    EXPECT_TRUE(temp.SaveNetwork(env.data, true));
    EXPECT_FALSE(QFileInfo::exists(networkDir(QStringLiteral("Temp"))));
}

TEST_F(NetworksTest, StartUpLoadsSubfoldersSortedIgnoringCase)
{
    // The folders are made out of order and in mixed case, so the order found later has to come
    // from the loading.
    for (const char* name : {"gamma", "Alpha", "beta"}) {
        const QString n = QString::fromLatin1(name);
        writeNetworkFile(n, QStringLiteral("Settings.QCS"),
                         "Name\t" + QByteArray(name) + (n == QLatin1String("beta") ? "\r\nConnectOnStart\tTrue\r\n" : "\r\n"));
        writeNetworkFile(n, QStringLiteral("Servers.txt"), "irc." + QByteArray(name));
    }
    env.setUserValue(foundation::kChatSettingsKey, QStringLiteral("PlayerName"), QStringLiteral("Me"));

    ChatContext context(env.data, env.reg, env.prompts);
    LoadChatSettings(context, QString());
    ASSERT_EQ(context.networks.size(), 3);
    QStringList names;
    for (int i = 0; i < context.networks.size(); ++i)
        names << context.networks.at(i)->name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // There is one nick for each network, all taken from PlayerName, and the two lists checked
    // next have the same length. They share the index of networks.
    EXPECT_EQ(context.CurrentNicks, (QStringList{QStringLiteral("Me"), QStringLiteral("Me"), QStringLiteral("Me")}));
    EXPECT_EQ(context.AttemptServers.size(), 3);
    EXPECT_EQ(context.AttemptPorts.size(), 3);
    EXPECT_TRUE(context.settings.ConnectOnStart);
    EXPECT_TRUE(context.networks.at(1)->connectOnStart());

    // A link on the command line: only its network will connect.
    ChatContext linked(env.data, env.reg, env.prompts);
    LoadChatSettings(linked, QStringLiteral("irc://irc.example/#cards"));
    EXPECT_TRUE(linked.settings.ConnectOnStart);
    // Slot 1 is beta, which asks to connect at start. The link turns that off for this run only;
    // pConnectOnStart stays true, so a later save keeps the user's choice.
    EXPECT_FALSE(linked.networks.at(1)->connectOnStart());
    EXPECT_TRUE(linked.networks.at(1)->pConnectOnStart());

    // The owner saves what it drops.
    context.networks.at(0)->addServer(QStringLiteral("second.alpha"));
    // Saving and dropping are one step here, so the server added just before reaches the file
    // without a separate SaveNetwork call.
    context.networks.saveAndClear(env.data);
    EXPECT_EQ(fileBytes(networkDir(QStringLiteral("Alpha")) + QStringLiteral("/Servers.txt")),
              QByteArray("irc.Alpha\r\nsecond.alpha"));
}
