// The connections editor without widgets: what it asks, what it stores and saves, what Delete
// removes from the disk, and the shape Networks takes after Save, Apply and Cancel.
#include "chat/networks/NetworkEditor.h"
#include "chat/tests/test_chatsettings_env.h"

#include <deque>
#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Answers from lists; every question is noted as "title: text".
struct ScriptPrompts final : NetworkEditorPrompts {
    // One answer is taken from the front for each question, so a test must queue them in the order
    // the editor asks.
    std::deque<QString> texts;
    std::deque<bool> yesNo;
    QStringList asked;

    bool askYesNo(const QString& question, const QString& title) override
    {
        asked << title + QStringLiteral(": ") + question;
        // Without a queued answer the reply is No, and askText likewise gives an empty text, which
        // the editor takes as cancelled. An unexpected question therefore never blocks a test, but
        // it still shows up in asked.
        if (yesNo.empty())
            return false;
        const bool yes = yesNo.front();
        yesNo.pop_front();
        return yes;
    }
    QString askText(const QString& question, const QString& title) override
    {
        asked << title + QStringLiteral(": ") + question;
        if (texts.empty())
            return {};
        const QString t = texts.front();
        texts.pop_front();
        return t;
    }
    // Messages go into the same list as the questions, so a test can check that a refusal followed
    // its question.
    void tell(const QString& message, const QString& title) override { asked << title + QStringLiteral(": ") + message; }
    QStringList titles() const
    {
        // Cuts each note at its first ": ", so "Save Network?: Would You like..." becomes "Save
        // Network?".
        QStringList out;
        for (const QString& a : asked)
            out << a.section(QStringLiteral(": "), 0, 0);
        return out;
    }
};

// Gives each test two stored networks, Local in slot 0 and Other in slot 1, and an editor over
// them. The editor is built from the members above it and must stay declared after them, because
// members are initialised in declaration order and destroyed in reverse. The callback counts in
// applied how often the editor reports a change to its owner.
struct NetworkEditorTest : ::testing::Test {
    ChatEnv env;
    Networks networks;
    ScriptPrompts prompts;
    int applied = 0;
    NetworkEditor editor{networks, env.data, prompts, [this] { ++applied; }};

    NetworkEditorTest()
    {
        // "Local" and "Other" as chat-env writes them.
        for (const char* name : {"Local", "Other"}) {
            const QString dir = folder(QLatin1String(name));
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/Settings.QCS"),
                                   QByteArray("Name\t") + name + "\r\nLastServer\t0\r\nPorts\t6667\r\nLastPort\t0\r\n"
                                                                 "UseNickServ\tFalse\r\nConnectOnStart\tFalse\r\n"));
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/Servers.txt"), "127.0.0.1\r\n"));
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/AutoJoins.lst"), "#tavik\r\n"));
        }
        // The folders must be complete before this call, since it reads them into the slots the
        // tests rely on.
        networks.load(env.data, QString());
    }

    QString folder(const QString& name) const { return env.path(QStringLiteral("Networks/") + name); }
    QStringList folders() const
    {
        return QDir(env.path(QStringLiteral("Networks"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList itemNames() const
    {
        // Gives "name@index", where the index is the slot in Networks and not the row in the list.
        // Once Local is deleted, Other stands in row 0 but is still "Other@1".
        QStringList out;
        for (const NetworkItem& item : editor.items())
            out << item.name + QLatin1Char('@') + QString::number(item.index);
        return out;
    }
    // Finds the row by name, as rows move up when an entry above them is deleted; -1 when there is
    // none.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < editor.items().size(); ++row)
            if (editor.items().at(row).name == name)
                return row;
        return -1;
    }
};

TEST_F(NetworkEditorTest, OpeningMarksEveryStoredNetworkAndCancelClearsTheMarks)
{
    // The mark is set before opening, so cancel has to tell this network from those the editor
    // marked itself.
    networks.at(1)->setTemp(true); // a link network
    editor.open(false);
    EXPECT_EQ(itemNames(), (QStringList{"Local@0", "Other@1"}));
    EXPECT_EQ(editor.CurrentIndex(), 0);
    EXPECT_EQ(editor.fields().name, QStringLiteral("Local"));
    EXPECT_EQ(editor.fields().ports, QStringLiteral("6667"));
    EXPECT_EQ(editor.fields().joins, QStringList{"#tavik"});
    EXPECT_FALSE(editor.Changed());
    EXPECT_TRUE(networks.at(0)->temp());

    // Cancel: the stored network is saved at shutdown as before, the link network stays marked.
    editor.cancel();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(networks.at(0)->temp());
    EXPECT_TRUE(networks.at(1)->temp());
    // With the file gone, only a real write at shutdown can bring it back. A mark left on Local
    // would stop that write, since temporary networks are not saved.
    QFile::remove(folder(QStringLiteral("Local")) + QStringLiteral("/AutoJoins.lst"));
    networks.saveAndClear(env.data);
    // Lines are joined by CR LF with none after the last, so the "#tavik\r\n" of the fixture comes
    // back shorter.
    EXPECT_EQ(fileBytes(folder(QStringLiteral("Local")) + QStringLiteral("/AutoJoins.lst")), QByteArray("#tavik"));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(applied, 0);
}

TEST_F(NetworkEditorTest, ShowingAnotherNetworkAsksOnlyAfterAnEdit)
{
    editor.open(false);
    editor.showRow(1);
    editor.showRow(0);
    EXPECT_TRUE(prompts.asked.isEmpty());

    // Only a channel added: "Save Network?"; No drops the edit.
    prompts.texts = {QStringLiteral("&new")};
    editor.addEntry(NetworkEditor::List::Joins);
    EXPECT_TRUE(editor.Changed());
    // addEntry asks for the channel through the same prompts, so its question is cleared to leave
    // only what showRow asks.
    prompts.asked.clear();
    editor.showRow(1);
    EXPECT_EQ(prompts.asked, QStringList{"Save Network?: Would You like to save the Current Network?"});
    EXPECT_EQ(editor.fields().name, QStringLiteral("Other"));
    editor.showRow(0);
    EXPECT_EQ(editor.fields().joins, QStringList{"#tavik"});
    // The edit lived in the editor's fields alone; the stored network never saw "&new".
    EXPECT_EQ(networks.at(0)->joins(), QStringList{"#tavik"});

    // Yes stores and writes the network's folder; it stays marked.
    prompts.texts = {QStringLiteral("&new")};
    prompts.yesNo = {true};
    editor.addEntry(NetworkEditor::List::Joins);
    prompts.asked.clear();
    editor.showRow(1);
    EXPECT_EQ(networks.at(0)->joins(), (QStringList{"#tavik", "&new"}));
    // The file is written as soon as the question is answered with Yes, before any save or apply.
    EXPECT_EQ(fileBytes(folder(QStringLiteral("Local")) + QStringLiteral("/AutoJoins.lst")), QByteArray("#tavik\r\n&new"));
    EXPECT_TRUE(networks.at(0)->temp());
    EXPECT_EQ(prompts.titles(), QStringList{"Save Network?"});
}

TEST_F(NetworkEditorTest, StoringKeepsWholePortsAndChannelNamesInListOrder)
{
    editor.open(false);
    // Each addEntry below takes one text, in this order: a server, three channels, then two
    // performs, the last one empty.
    prompts.texts = {QStringLiteral("second.example"), QStringLiteral("chan"), QStringLiteral("&chan"),
                     QStringLiteral("#b"), QStringLiteral("/join #p"), QString()};
    editor.addEntry(NetworkEditor::List::Servers);
    editor.addEntry(NetworkEditor::List::Joins); // no channel character: nothing
    editor.addEntry(NetworkEditor::List::Joins);
    editor.addEntry(NetworkEditor::List::Joins);
    editor.addEntry(NetworkEditor::List::Performs);
    editor.addEntry(NetworkEditor::List::Performs); // cancelled: nothing
    // The list is now #tavik, &chan, #b; removing row 0 leaves the two added channels in their
    // order.
    editor.removeEntry(NetworkEditor::List::Joins, 0);
    editor.removeEntry(NetworkEditor::List::Joins, 9); // no such row
    // Parts that are not numbers are dropped and spaces do no harm, so 16667 and 7000 remain and
    // are written as "16667,7000".
    editor.setPorts(QStringLiteral("16667, x ,7000,,-"));
    editor.setConnectOnStart(true);
    editor.setUseNickServ(true);
    EXPECT_EQ(editor.fields().joins, (QStringList{"&chan", "#b"}));
    ASSERT_TRUE(editor.apply());

    const IrcNetwork* local = networks.at(0);
    EXPECT_EQ(local->servers(), (QStringList{"127.0.0.1", "second.example"}));
    EXPECT_EQ(local->joins(), (QStringList{"&chan", "#b"}));
    EXPECT_EQ(local->performs(), QStringList{"/join #p"});
    EXPECT_EQ(local->ports(), (QList<qint32>{16667, 7000}));
    // pConnectOnStart is the stored choice that goes to the file. connectOnStart is the value in
    // force for this run, and editing leaves it as it was loaded.
    EXPECT_TRUE(local->pConnectOnStart());
    EXPECT_FALSE(local->connectOnStart());
    EXPECT_EQ(fileBytes(folder(QStringLiteral("Local")) + QStringLiteral("/Settings.QCS")),
              QByteArray("Name\tLocal\r\nLastServer\t0\r\nPorts\t16667,7000\r\nLastPort\t0\r\nUseNickServ\tTrue\r\n"
                         "ConnectOnStart\tTrue\r\n"));
    // Apply: marked again, still open, the main window told.
    EXPECT_TRUE(local->temp());
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(applied, 1);
}

TEST_F(NetworkEditorTest, ARenamedNetworkKeepsItsFolderAndDeleteRemovesThatFolder)
{
    editor.open(false);
    editor.setName(QStringLiteral("Home"));
    ASSERT_TRUE(editor.apply());
    EXPECT_EQ(itemNames(), (QStringList{"Home@0", "Other@1"}));
    EXPECT_EQ(folders(), (QStringList{"Local", "Other"}));
    // The new name goes into the settings, while the folder stays the one the network was loaded
    // from. Name and folder can therefore differ, and code that needs the folder must not build it
    // from the name.
    EXPECT_TRUE(fileBytes(folder(QStringLiteral("Local")) + QStringLiteral("/Settings.QCS")).startsWith("Name\tHome\r\n"));

    // Delete takes the network's own folder at once, and Save takes the network out of its slot.
    editor.deleteNetwork();
    // The folder goes before any save, and it is Local that goes although the network is called
    // Home by now.
    EXPECT_EQ(folders(), QStringList{"Other"});
    EXPECT_EQ(itemNames(), QStringList{"Other@1"});
    EXPECT_EQ(editor.fields().name, QStringLiteral("Other"));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(networks.size(), 2);
    // The slot is emptied and not closed up, so the size stays 2 and Other keeps index 1. Code
    // that walks the slots must expect null here.
    EXPECT_EQ(networks.at(0), nullptr);
    EXPECT_FALSE(networks.at(1)->temp());
    // One call from apply and one from save; deleteNetwork alone does not report.
    EXPECT_EQ(applied, 2);
    networks.saveAndClear(env.data);
    // Shutdown passes over the empty slot and does not write the deleted network back.
    EXPECT_EQ(folders(), QStringList{"Other"});
}

TEST_F(NetworkEditorTest, DeleteThenCancelLeavesTheFolderGoneUntilShutdownWritesIt)
{
    editor.open(false);
    editor.deleteNetwork();
    EXPECT_EQ(folders(), QStringList{"Other"});
    editor.cancel();
    // Delete removed the folder and the row, but the network object stays in its slot until a
    // save. Cancel only takes the mark off, so shutdown writes the object out again, folder and
    // all.
    ASSERT_NE(networks.at(0), nullptr);
    EXPECT_FALSE(networks.at(0)->temp());
    EXPECT_TRUE(prompts.asked.isEmpty());
    networks.saveAndClear(env.data);
    EXPECT_EQ(folders(), (QStringList{"Local", "Other"}));
    EXPECT_EQ(fileBytes(folder(QStringLiteral("Local")) + QStringLiteral("/Servers.txt")), QByteArray("127.0.0.1"));
}

TEST_F(NetworkEditorTest, AnAddedNetworkIsWrittenOnlyBySaveAndTakesANewIndex)
{
    editor.open(false);
    prompts.texts = {QStringLiteral("Test"), QStringLiteral("irc.test")};
    editor.addNetwork();
    EXPECT_EQ(itemNames(), (QStringList{"Local@0", "Other@1", "Test@2"}));
    // The new network has no slot yet; 2 is the next free index, counted from the two stored ones.
    EXPECT_EQ(editor.CurrentIndex(), 2);
    editor.addEntry(NetworkEditor::List::Servers);

    // Yes to "Save Network?" writes nothing for a network never loaded.
    prompts.yesNo = {true};
    editor.showRow(0);
    EXPECT_EQ(folders(), (QStringList{"Local", "Other"}));
    // The answer keeps the edit inside the editor only. The network gets its slot and its folder
    // with the save below, which also writes the server added before the question.
    EXPECT_EQ(networks.size(), 2);

    ASSERT_TRUE(editor.save());
    ASSERT_EQ(networks.size(), 3);
    EXPECT_EQ(networks.at(2)->name(), QStringLiteral("Test"));
    EXPECT_FALSE(networks.at(2)->temp());
    EXPECT_EQ(fileBytes(folder(QStringLiteral("Test")) + QStringLiteral("/Servers.txt")), QByteArray("irc.test"));
    EXPECT_FALSE(editor.isOpen());

    // Deleting a network added and never saved drops it; its name's folder is not another's.
    editor.open(false);
    prompts.texts = {QStringLiteral("Gone")};
    editor.addNetwork();
    editor.deleteNetwork();
    // The unsaved entry leaves no empty slot behind, as it never had one in Networks.
    EXPECT_EQ(itemNames(), (QStringList{"Local@0", "Other@1", "Test@2"}));
    editor.cancel();
    EXPECT_EQ(networks.size(), 3);
}

TEST_F(NetworkEditorTest, NamesThatCannotBeAFolderOrThatAnotherNetworkHasAreRefused)
{
    editor.open(false);
    // The first two cannot be folder names. The last two match Local and Other when case is
    // ignored, so names are compared that way.
    for (const char* name : {"..", "a/b", "local", "OTHER"}) {
        prompts.asked.clear();
        prompts.texts = {QLatin1String(name)};
        editor.addNetwork();
        // The first title is the question for the name, the second the message that refuses it.
        EXPECT_EQ(prompts.titles(), (QStringList{"Enter Network Name", "Network Name"})) << name;
        EXPECT_EQ(editor.items().size(), 2) << name;
    }

    // Save refuses a rename into another network's name or folder; nothing is written.
    editor.showRow(1);
    for (const char* name : {"LOCAL", "a/b", ""}) {
        prompts.asked.clear();
        editor.setName(QLatin1String(name));
        EXPECT_FALSE(editor.save()) << name;
        EXPECT_EQ(prompts.titles(), QStringList{"Network Name"}) << name;
        EXPECT_TRUE(editor.isOpen());
        // After a refusal the dialog stays open with the typed name still in its field, so the
        // user can correct it.
        EXPECT_EQ(editor.fields().name, QLatin1String(name));
    }
    EXPECT_TRUE(fileBytes(folder(QStringLiteral("Other")) + QStringLiteral("/Settings.QCS")).startsWith("Name\tOther\r\n"));
    EXPECT_EQ(applied, 0);

    // A new network may not take the folder a renamed one keeps.
    editor.setName(QStringLiteral("Other"));
    // This Yes is for the question that leaving the edited row may raise.
    prompts.yesNo = {true};
    editor.showRow(0);
    editor.setName(QStringLiteral("Home"));
    ASSERT_TRUE(editor.apply());
    prompts.asked.clear();
    // No listed network is called Local any more, but Home still lives in that folder, so the name
    // must be checked against folders as well as names.
    prompts.texts = {QStringLiteral("Local")};
    editor.addNetwork();
    EXPECT_EQ(prompts.titles(), (QStringList{"Enter Network Name", "Network Name"}));
}

TEST_F(NetworkEditorTest, DeleteRemovesNothingOutsideNetworksNorThroughALink)
{
    const QString outside = env.dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(writeBytes(outside + QStringLiteral("/Servers.txt"), "a"));
    // Networks/Linked now points at a folder outside Networks, which a recursive delete could
    // follow.
    ASSERT_TRUE(QFile::link(outside, folder(QStringLiteral("Linked"))));
    // Loading again replaces the earlier list, so with Away added below there are four entries and
    // not six.
    networks.load(env.data, QString()); // Linked, Local, Other
    auto away = std::make_unique<IrcNetwork>();
    // Loading from this path ties the network to a folder outside Networks, the second way a
    // delete could reach foreign files.
    away->LoadNetwork(outside);
    away->setName(QStringLiteral("Away"));
    networks.add(std::move(away));

    editor.open(false);
    ASSERT_EQ(editor.items().size(), 4);
    editor.showRow(0); // Linked
    editor.deleteNetwork();
    // The row is looked up again because deleting Linked moved the later rows up.
    editor.showRow(rowOf(QStringLiteral("Away")));
    editor.deleteNetwork();
    // Both entries leave the list even though their files stay on the disk.
    EXPECT_EQ(editor.items().size(), 2);
    EXPECT_EQ(fileBytes(outside + QStringLiteral("/Servers.txt")), QByteArray("a"));
    // The link itself is kept too, not only the folder behind it.
    EXPECT_TRUE(QFileInfo(folder(QStringLiteral("Linked"))).isSymLink());
}

TEST_F(NetworkEditorTest, ALinkNetworkStaysMarkedAndUnwrittenAndKeepsItsSlot)
{
    editor.open(false);
    // A link arrives while the dialog is open, and a link network was there before it opened.
    auto link = std::make_unique<IrcNetwork>();
    link->setTemp(true);
    link->setName(QStringLiteral("Link"));
    // The link network takes slot 2, the same index the editor gives to its own new network below.
    const int linkIndex = networks.add(std::move(link));
    prompts.texts = {QStringLiteral("Test")};
    editor.addNetwork();
    EXPECT_EQ(editor.CurrentIndex(), 2);

    ASSERT_TRUE(editor.apply());
    ASSERT_EQ(networks.size(), 4);
    EXPECT_EQ(networks.at(linkIndex)->name(), QStringLiteral("Link"));
    EXPECT_TRUE(networks.at(linkIndex)->temp());
    EXPECT_EQ(networks.at(3)->name(), QStringLiteral("Test"));
    // Slot 2 was taken, so applying puts Test into slot 3 and the editor corrects its index from 2
    // to 3. An index read before apply must not be used after it.
    EXPECT_EQ(itemNames(), (QStringList{"Local@0", "Other@1", "Test@3"}));
    EXPECT_EQ(editor.CurrentIndex(), 3);
    EXPECT_EQ(folders(), (QStringList{"Local", "Other", "Test"}));
    editor.cancel();
    // Apply made Test a stored network, so cancel clears its mark like that of the others, while
    // the link network keeps the one it came with.
    EXPECT_FALSE(networks.at(3)->temp());
    EXPECT_TRUE(networks.at(linkIndex)->temp());
}

TEST_F(NetworkEditorTest, ALinkNetworkListedAtOpeningIsNeverSaved)
{
    auto link = std::make_unique<IrcNetwork>();
    link->setTemp(true);
    link->setName(QStringLiteral("Linked"));
    link->addServer(QStringLiteral("irc.example"));
    networks.add(std::move(link));
    editor.open(false);
    // A network that is already temporary when the editor opens is listed and can be shown, but
    // saving must leave both its mark and the disk alone.
    ASSERT_EQ(editor.items().size(), 3);
    ASSERT_TRUE(editor.save());
    EXPECT_TRUE(networks.at(2)->temp());
    EXPECT_FALSE(networks.at(0)->temp());
    EXPECT_EQ(folders(), (QStringList{"Local", "Other"}));
}

TEST_F(NetworkEditorTest, FirstRunSavesWithoutTheMainWindow)
{
    editor.open(true);
    editor.setPorts(QStringLiteral("7000"));
    ASSERT_TRUE(editor.save());
    // Opened with true, the editor stores the change but does not call the callback, unlike a save
    // after open(false).
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(networks.at(0)->ports(), QList<qint32>{7000});
}

} // namespace
