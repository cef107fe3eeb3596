// The Connections dialog offscreen over a real main window: a network added through the controls
// with scripted answers for the input boxes, the question when another network is shown, and the
// modal form of the first-run setup with the system's input boxes.
#include "chat/ChatContext.h"
#include "chat/lang/ChatLanguageTexts.h"
#include "chat/tests/test_chatsettings_env.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/ConnectionsDialog.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Texts.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "tests/lib/Shots.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::fileBytes;
using testing::writeBytes;

// Runs the Connections dialog against a real main window and network files written to a temporary
// folder. The constructor writes one folder for each network name, loads them into ctx.networks,
// and then builds the window and the dialog on that shared list. Tests open the dialog through the
// File menu or as a modal box, work its controls, and check the lists, the saved files and the
// menu entries. Answers for input boxes and questions wait in prompts and must be queued before
// the action that asks.
struct ConnectionsDialogTest : ::testing::Test {
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    testing::ChatEnv env;
    platform::ScriptedPrompts prompts{env.dir.filePath(QStringLiteral("answers"))};
    ChatContext ctx{env.data, env.reg, prompts};
    ChatTheme theme;
    IrcColorTable colors = LoadIrcColors();
    ChatWindowContext windows{theme, colors, ctx.settings, env.data, nullptr, nullptr, [](const QUrl&) {}, {}};
    foundation::PlainTexts texts;
    ChatUi ui{prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; }};
    ChatLanguageTexts language{env.data, env.reg, prompts, {}};
    std::unique_ptr<MainWindow> main;
    // Not owned here: the main window is its Qt parent and deletes it.
    ConnectionsDialog* dialog = nullptr;

    // The default argument lets the test framework create the fixture without arguments, while a
    // derived fixture can pass other names.
    explicit ConnectionsDialogTest(const QStringList& names = {QStringLiteral("Local")})
    {
        LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale::c()}, QString());
        ctx.settings.WriteLog = false;
        for (const QString& name : names) {
            const QString dir = env.path(QStringLiteral("Networks/") + name);
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/Settings.QCS"),
                                   "Name\t" + name.toLatin1() + "\r\nPorts\t6667\r\n"));
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/Servers.txt"), "127.0.0.1"));
            EXPECT_TRUE(writeBytes(dir + QStringLiteral("/AutoJoins.lst"), "#tavik"));
        }
        // Has to follow the loop above, which writes the files this reads.
        ctx.networks.load(env.data, QString());
        MainWindowHooks hooks;
        hooks.applyTheme = [](QWidget*) {};
        hooks.mdiBackground = [] { return std::optional<QColor>(); };
        main = std::make_unique<MainWindow>(ctx, windows, ui, hooks);
        // The dialog needs the main window as its parent, and the connections hook needs the
        // dialog. So the window is first built without that hook, and setHooks() passes the
        // completed set before Load().
        dialog = new ConnectionsDialog({ctx.networks, env.data, ui, language, [this] { main->ApplyNetworks(); }}, main.get());
        hooks.connections = [this] { dialog->ShowModeless(main.get()); };
        main->setHooks(hooks);
        main->Load();
        main->show();
    }

    template <class T = QWidget>
    T* control(const char* name) const
    {
        T* c = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void click(const char* name) { QTest::mouseClick(control<lookfeel::GButton>(name), Qt::LeftButton); }
    // An answer for the next box, then the click that opens it.
    void answerAndClick(const char* answer, const char* name)
    {
        // The box opens and takes its answer within the click, so the order of these two lines
        // matters.
        prompts.queueAnswer(QLatin1String(answer));
        click(name);
    }
    QStringList listed(const char* name) const
    {
        QStringList out;
        for (int i = 0; i < control<QListWidget>(name)->count(); ++i)
            out << control<QListWidget>(name)->item(i)->text();
        return out;
    }
    // Expects exactly one row with this name, so a duplicate entry fails too. A failed ASSERT
    // leaves this helper but not the test that called it.
    void select(const QString& network)
    {
        const QList<QTreeWidgetItem*> found = control<QTreeWidget>("lvNetworks")->findItems(network, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        control<QTreeWidget>("lvNetworks")->setCurrentItem(found.front());
    }
    QStringList connectItems() const
    {
        QStringList out;
        for (QAction* a : main->menus().file()->findChildren<QAction*>(QStringLiteral("fileConnectNetwork")))
            if (a->isVisible())
                out << a->text();
        return out;
    }
    QString networkFile(const QString& file) const { return env.path(QStringLiteral("Networks/Test/") + file); }
};

// Starts with two saved networks, Local at position 0 and Test at 1, so that a test can switch
// between them.
struct ConnectionsDialogTwoNetworks : ConnectionsDialogTest {
    ConnectionsDialogTwoNetworks() : ConnectionsDialogTest({QStringLiteral("Local"), QStringLiteral("Test")}) {}
};

TEST_F(ConnectionsDialogTest, ANetworkAddedThroughTheControlsIsSavedAndListedUnderFileConnect)
{
    EXPECT_EQ(connectItems(), QStringList{"Local"});
    QAction* item = main->menuBar()->findChild<QAction*>(QStringLiteral("mnuFileConnections"));
    ASSERT_TRUE(item && item->isEnabled());
    // Goes through the menu and the connections hook, which shows the dialog modeless.
    item->trigger();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->size(), QSize(488, 336));
    EXPECT_EQ(control<QLineEdit>("txtPort")->alignment() & Qt::AlignRight, Qt::AlignRight);

    answerAndClick("Test", "cmdAddNetwork");
    EXPECT_EQ(control<QTreeWidget>("lvNetworks")->currentItem()->text(0), QStringLiteral("Test"));
    EXPECT_EQ(control<QTreeWidget>("lvNetworks")->currentItem()->text(1), QStringLiteral("1"));
    answerAndClick("127.0.0.1", "cmdAddServer");
    // The "x" is not a port number and is dropped on saving: "16667,x,7000" ends up as
    // "16667,7000" in Settings.QCS.
    control<QLineEdit>("txtPort")->setText(QStringLiteral("16667,x,7000"));
    // A name without a channel prefix is not added. Of "chan" and "&chan", only the second shows
    // up in the list and in AutoJoins.lst.
    answerAndClick("chan", "cmdAddJoin");
    answerAndClick("&chan", "cmdAddJoin");
    answerAndClick("/join #p", "cmdAddCommand");
    EXPECT_EQ(listed("lstJoins"), QStringList{"&chan"});
    testlib::saveShot(*dialog, QStringLiteral("connections"));
    click("cmdOk");

    EXPECT_FALSE(dialog->isVisible());
    // The comparison covers the whole file, including the order of the keys, the tabs and the line
    // ends. A new key or a changed default has to be entered here too.
    EXPECT_EQ(fileBytes(networkFile(QStringLiteral("Settings.QCS"))),
              QByteArray("Name\tTest\r\nLastServer\t0\r\nPorts\t16667,7000\r\nLastPort\t0\r\nUseNickServ\tTrue\r\n"
                         "ConnectOnStart\tFalse\r\n"));
    EXPECT_EQ(fileBytes(networkFile(QStringLiteral("Servers.txt"))), QByteArray("127.0.0.1"));
    EXPECT_EQ(fileBytes(networkFile(QStringLiteral("AutoJoins.lst"))), QByteArray("&chan"));
    EXPECT_EQ(fileBytes(networkFile(QStringLiteral("Performs.lst"))), QByteArray("/join #p"));
    EXPECT_EQ(connectItems(), (QStringList{"Local", "Test"}));
    // The new network is at position 1, after Local, and OK has cleared its temp mark.
    EXPECT_FALSE(ctx.networks.at(1)->temp());
}

TEST_F(ConnectionsDialogTwoNetworks, EditingLocalThenShowingTestAsksAndNoDropsTheEdit)
{
    main->menuBar()->findChild<QAction*>(QStringLiteral("mnuFileConnections"))->trigger();
    select(QStringLiteral("Local"));
    // Leaves an unsaved change on Local, which is what makes the next switch ask.
    answerAndClick("&extra", "cmdAddJoin");
    EXPECT_EQ(listed("lstJoins"), (QStringList{"#tavik", "&extra"}));

    // Queued before the switch, because changing the row raises the question at once.
    prompts.queueAnswer(QStringLiteral("No"));
    select(QStringLiteral("Test"));
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), QStringLiteral("Test"));
    EXPECT_FALSE(prompts.takeAnswer().has_value()); // the question took the answer
    EXPECT_TRUE(fileBytes(prompts.logFile()).contains("Would You like to save the Current Network?"));
    // Going back to Local shows the list as it was before the edit: "&extra" is gone and "#tavik"
    // remains.
    select(QStringLiteral("Local"));
    EXPECT_EQ(listed("lstJoins"), QStringList{"#tavik"});

    // Closing the window cancels: the networks lose their marks.
    EXPECT_TRUE(ctx.networks.at(0)->temp());
    dialog->close();
    EXPECT_FALSE(ctx.networks.at(0)->temp());
    EXPECT_FALSE(dialog->editor().isOpen());
}

TEST_F(ConnectionsDialogTest, OpenedByTheSetupItIsModalWithTheSystemInputBoxes)
{
    bool inputWasSystemBox = false;
    bool modal = false;
    // ShowModal() does not return until the dialog closes, so everything done to it happens in the
    // handler, which ends with a click on Cancel.
    const bool acted = lookfeel::testsupport::driveModal<ConnectionsDialog>(
        [this] { dialog->ShowModal(main.get()); },
        [&](ConnectionsDialog& shown) {
            modal = shown.isModal() && shown.property("Tag").toString() == QLatin1String("1");
            // A second modal box opens inside the first, so it needs a driver of its own. No
            // scripted answer is queued, because in this form the dialog asks through a real
            // QInputDialog.
            lookfeel::testsupport::driveModal<QInputDialog>([this] { click("cmdAddServer"); },
                                                            [&](QInputDialog& box) {
                                                                inputWasSystemBox = true;
                                                                box.setTextValue(QStringLiteral("irc.modal"));
                                                                box.accept();
                                                            });
            EXPECT_EQ(listed("lstServers"), (QStringList{"127.0.0.1", "irc.modal"}));
            click("cmdCancel");
        });
    // Without this check a dialog that never appeared would also skip the expectations inside the
    // handler.
    EXPECT_TRUE(acted);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(inputWasSystemBox);
    EXPECT_FALSE(dialog->isVisible());
    // The list showed "irc.modal" while the dialog was open, but Cancel keeps it out of the
    // network itself.
    EXPECT_EQ(ctx.networks.at(0)->servers(), QStringList{"127.0.0.1"});
}

} // namespace
} // namespace tavik::chat
