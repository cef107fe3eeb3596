// The main window offscreen, driven by a real chat core: tabs follow the chat windows, the tray
// and its File menu, notifications, the size snap, placements and links.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/tests/test_chatsettings_env.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Texts.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/widgets/TrayIcon.h"
#include "tests/lib/Shots.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

// Each test gets a fresh window, core and settings environment. C++ builds members in the order
// they are declared, and later ones borrow earlier ones: ctx takes env, windows takes theme,
// colors and ctx.settings, wire takes sent. Moving a member above one it uses would hand it a
// reference to an object not yet built.
struct MainWindowTest : ::testing::Test {
    // Widgets need an application object first, and gtest runs this once before the first fixture
    // of the suite is constructed.
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    testing::ChatEnv env;
    ChatContext ctx{env.data, env.reg, env.prompts};
    ChatTheme theme;
    IrcColorTable colors = LoadIrcColors();
    ChatWindowContext windows{theme, colors, ctx.settings, env.data, nullptr, nullptr, [](const QUrl&) {}, {}};
    foundation::PlainTexts texts;
    ChatUi ui{env.prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; }};
    // The trayAvailable hook reads this through the fixture at each call, so a test can still
    // change it after the constructor has run.
    bool trayHost = true;
    int alerts = 0;
    QStringList sent;
    // Stands where the core hands over its outgoing lines and records them as network index,
    // space, line: sendLine(1, "JOIN #a") appends "1 JOIN #a".
    struct Wire : SendSeam {
        QStringList& sent;
        explicit Wire(QStringList& to) : sent(to) {}
        void sendLine(int index, const QString& line) override { sent << QString::number(index) + QLatin1Char(' ') + line; }
    } wire{sent};
    std::unique_ptr<MainWindow> main;
    // The core is built on main's sink, so it must not outlive main.
    std::unique_ptr<ChatCore> core;

    // The order is a circle closed in steps: the window exists first because the core's
    // constructor needs its sink, then setCore gives the window its core, and only then does Load
    // run with both sides in place.
    MainWindowTest()
    {
        LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale::c()}, QString());
        ctx.settings.WriteLog = false;
        ctx.settings.AllowBalloon = true;
        // The order fixes the indexes the tests use: "Zero" is network 0 and "One" is network 1,
        // so a network added later gets index 2.
        for (const char* name : {"Zero", "One"}) {
            auto net = std::make_unique<IrcNetwork>();
            net->setName(QLatin1String(name));
            ctx.networks.add(std::move(net));
        }
        // One nick for each network. It is the nick in the prefix that join() writes, which makes
        // those JOIN lines the user's own and opens a channel window.
        ctx.CurrentNicks = {QStringLiteral("alice"), QStringLiteral("alice")};
        MainWindowHooks hooks;
        hooks.trayAvailable = [this] { return trayHost; };
        hooks.alert = [this](QWidget*) { ++alerts; };
        // The two theme hooks are set to do nothing rather than left empty, since an empty one
        // gives its check message just once per process and EachEmptiedHookShows has to be the
        // test that gets it.
        hooks.applyTheme = [](QWidget*) {};
        hooks.mdiBackground = [] { return std::optional<QColor>(); };
        main = std::make_unique<MainWindow>(ctx, windows, ui, hooks);
        core = std::make_unique<ChatCore>(ctx, main->sink());
        // With the timers off the core does no timed work, so a test sees just the effects of the
        // lines it feeds in.
        core->setTimersRunning(false);
        core->setSendSeam(&wire);
        main->setCore(core.get());
        main->Load();
        main->resize(800, 600);
        main->show();
        // EXPECT, not ASSERT: a fatal gtest assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    ~MainWindowTest() override
    {
        // The window goes first: it is the core's sink.
        core.reset();
        main.reset();
    }

    // Feeds the core a raw server line, line end included, as if network net had just sent it. No
    // socket takes part, so the result is there when the call returns.
    void join(int net, const char* channel)
    {
        core->ChatExecute(net, QByteArray(":alice!a@h JOIN ") + channel + "\r\n");
    }
    QStringList tabTexts() const
    {
        QStringList out;
        for (int i = 0; i < main->area().tabs()->count(); ++i)
            out << main->area().tabs()->tabText(i);
        return out;
    }
    // The active window's Channel (a channel window's caption names the network too).
    QString activeTitle() const
    {
        const ChatWindow* w = main->area().activeChatWindow();
        return w ? w->Channel() : QString();
    }
    // Gives the core's own window list as "index:channel", to compare with the tabs: both must
    // lose the same windows when one is closed.
    QStringList coreWindows() const
    {
        QStringList out;
        for (const auto& w : core->windows().all())
            out << QString::number(w->Index) + QLatin1Char(':') + w->Channel;
        return out;
    }
    // An item that carries data is listed by it, so a window entry reads "0|#a"; the others are
    // listed by their text with the ampersand, such as "&Restore". Hidden items are skipped
    // because the menu keeps them and just switches their visibility.
    QStringList visibleFileItems() const
    {
        QStringList out;
        for (QAction* a : main->menus().file()->actions()) {
            if (a->isVisible() && !a->isSeparator())
                out << (a->data().isValid() ? a->data().toString() : a->text());
        }
        return out;
    }
};

// Three joins give five tabs, because the first line on each network also opens its SERVERMESSAGES
// window. Tabs 0 and 1 belong to Zero, 2 and 3 to One, and 4 is Zero's "#other".
TEST_F(MainWindowTest, TabsFollowWindowsAndXClosesEveryNetworksNamesake)
{
    join(0, "#cards");
    join(1, "#cards");
    join(0, "#other");
    const QString server = QStringLiteral("SERVERMESSAGES");
    EXPECT_EQ(tabTexts(), (QStringList{server, "#cards", server, "#cards", "#other"}));

    // A click on the first "#cards" tab brings its window up.
    QTabBar* tabs = main->area().tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(main->area().activeChatWindow(), main->area().FindChannel(0, QStringLiteral("#cards")));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // A minimised child leaves the area; its tab brings it back, normal.
    QMdiSubWindow* other = main->area().mdi()->subWindowList().last();
    other->showMinimized();
    // The child need not be hidden by the time showMinimized returns, so the test polls for up to
    // a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !other->isVisible(); }, 1000));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    EXPECT_TRUE(other->isVisible());
    EXPECT_FALSE(other->isMinimized());
    EXPECT_EQ(activeTitle(), QStringLiteral("#other"));
    // The close button works on the active window, so "#cards" has to be in front again before it
    // is clicked.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());

    // "X" on "#cards" closes it on both networks and leaves "#other".
    QTest::mouseClick(main->area().winClose(), Qt::LeftButton);
    EXPECT_EQ(tabTexts(), (QStringList{server, server, "#other"}));
    EXPECT_EQ(coreWindows(), (QStringList{"0:SERVERMESSAGES", "1:SERVERMESSAGES", "0:#other"}));
    EXPECT_EQ(main->area().mdi()->subWindowList().size(), 3);
    // Each closed window stored its placement under its network's name.
    EXPECT_TRUE(env.stored(foundation::kChatSettingsKey, QStringLiteral("Zero:C:#cards_Position")));
    EXPECT_TRUE(env.stored(foundation::kChatSettingsKey, QStringLiteral("One:C:#cards_Position")));
    testlib::saveShot(*main, QStringLiteral("chat-main-tabs"));
}

// The window starts maximised so that the way back can be checked: setWindowState replaces the
// whole state, so the maximised flag is gone while minimised and the window has to bring it back
// itself.
TEST_F(MainWindowTest, MinimisingIntoTheTrayAndBack)
{
    ctx.settings.MinimizeToTray = true;
    join(0, "#a");
    join(0, "#b");
    main->showMaximized();
    // Lets the pending window events of the maximising run before the next state change.
    QTest::qWait(20);
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->tray().shell().inTray());
    EXPECT_TRUE(core->state().mainMinimised);
    // The File menu serves as the tray's menu: the state items and the window list.
    const QStringList items = visibleFileItems();
    for (const char* item : {"&Restore", "&Maximize", "&Normal", "0|#a", "0|#b"})
        EXPECT_TRUE(items.contains(QLatin1String(item))) << item;
    // The active child is remembered for the balloon.
    EXPECT_EQ(core->state().FileMenuTag, QStringLiteral("0|#b"));

    // This message brings the window back from the tray. The state items and the window list then
    // leave the File menu, as they are shown there just while it serves the tray.
    main->tray().message(515);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_FALSE(visibleFileItems().contains(QStringLiteral("&Restore")));
    EXPECT_FALSE(visibleFileItems().contains(QStringLiteral("0|#a")));
}

// With no tray to click on, a hidden window could not be brought back, so the setting alone must
// not hide it. A minimised window still counts as visible in Qt, hence the check on isVisible.
TEST_F(MainWindowTest, WithoutATrayHostMinimisingKeepsTheWindow)
{
    ctx.settings.MinimizeToTray = true;
    trayHost = false;
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->tray().shell().inTray());
    EXPECT_FALSE(visibleFileItems().contains(QStringLiteral("&Restore")));
}

// "#u" is joined last and is therefore the active child, so the tag has to move from "0|#u" to
// "0|#t" when the message arrives, and the balloon click has to open "#t" instead of the active
// window.
TEST_F(MainWindowTest, NotificationWhileMinimisedAndTheBalloonClick)
{
    ctx.settings.MinimizeToTray = true;
    join(0, "#t");
    join(0, "#u");
    main->setWindowState(Qt::WindowMinimized);
    ASSERT_FALSE(main->isVisible());
    // The text names the user's own nick, alice. The one line sets the tag, starts the blinking,
    // raises one alert and shows the balloon.
    core->ChatExecute(0, ":obs!o@h PRIVMSG #t :alice: are you there?\r\n");
    EXPECT_EQ(core->state().FileMenuTag, QStringLiteral("0|#t"));
    EXPECT_TRUE(core->state().Blink);
    EXPECT_EQ(alerts, 1);
    // The icon is dereferenced in the next checks, so the test stops here if there is none.
    ASSERT_TRUE(main->tray().icon());
    EXPECT_EQ(main->tray().icon()->lastBalloon().title.trimmed(), QStringLiteral("Message From User: obs"));
    EXPECT_EQ(main->tray().icon()->lastBalloon().text, QStringLiteral("alice: are you there?"));

    main->tray().message(1029);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(activeTitle(), QStringLiteral("#t"));
    EXPECT_FALSE(core->state().Blink);
}

// Both sides are below the limit and each is raised by itself: 300 becomes 498 and 200 becomes
// 314. The size is read without waiting, so the snap must be done when resize returns.
TEST_F(MainWindowTest, SizeSnapsToTheSmallestWindow)
{
    main->showNormal();
    main->resize(300, 200);
    EXPECT_EQ(main->size(), QSize(498, 314));
}

// The value must be stored before the join, as the window reads it when it opens. Positions are
// kept at 15 units to the pixel, so 1500;3000 becomes the point 100,200, and the two -1 sizes mean
// the whole inner area.
TEST_F(MainWindowTest, StoredChannelPlacementFillsTheInnerSize)
{
    env.setUserValue(foundation::kChatSettingsKey, QStringLiteral("Zero:C:#p_Position"), QStringLiteral("1500;3000;-1;-1;0"));
    join(0, "#p");
    QMdiSubWindow* sub = main->area().mdi()->currentSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->geometry(), QRect(QPoint(100, 200), main->area().mdi()->viewport()->size()));
}

// The stored value has to survive a full round: the first window saves it on closing, a second one
// loads it and saves again, and both texts must be equal. An offset counted in saving but not in
// loading would shift the second.
TEST_F(MainWindowTest, MainPlacementSavedAtShutdownAndRestored)
{
    main->showNormal();
    main->setGeometry(40, 50, 700, 500);
    QTest::qWait(20);
    bool finished = false;
    // Closing goes on after close() returns, so the test waits for this signal before it reads the
    // stored placement.
    QObject::connect(main.get(), &MainWindow::finished, [&] { finished = true; });
    main->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    const std::optional<QString> value = env.stored(foundation::kChatSettingsKey, QStringLiteral("Tavik Chat_Position"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->split(QLatin1Char(';')).size(), 5);
    EXPECT_TRUE(value->endsWith(QLatin1String(";0")));
    EXPECT_FALSE(main->isVisible());

    // The next start's Load puts the window back where it was, frame and all: the stored value
    // does not creep from start to start.
    MainWindow next(ctx, windows, ui, main->hooks());
    // This window never gets a core, so its Load, show and close have to manage without one.
    next.Load();
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.geometry(), QRect(40, 50, 700, 500));
    bool nextFinished = false;
    QObject::connect(&next, &MainWindow::finished, [&] { nextFinished = true; });
    next.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextFinished; }, 5000));
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("Tavik Chat_Position")), value);
}

// The link's path "/cards" becomes the channel "#cards", and the new network lands at index 2
// behind Zero and One. The connection is just marked as pending here.
TEST_F(MainWindowTest, LinkMakesATemporaryNetworkThatConnectsLater)
{
    main->hide();
    // Must come before the link is handed over, so that the window knows the link as the one from
    // its own command line.
    main->setCommandLine(QStringLiteral("irc://127.0.0.1:7/cards"));
    core->handOverLink(QStringLiteral("irc://127.0.0.1:7/cards"));
    ASSERT_EQ(ctx.networks.size(), 3);
    const IrcNetwork* net = ctx.networks.at(2);
    EXPECT_EQ(net->name(), QStringLiteral("Link: irc://127.0.0.1:7/cards"));
    EXPECT_TRUE(net->temp());
    EXPECT_EQ(net->joins().first(), QStringLiteral("#cards"));
    EXPECT_TRUE(main->StartConnectPending());
    EXPECT_TRUE(ctx.settings.ConnectOnStart);
    // The File, Connect menu has the new network.
    const QList<QAction*> items = main->menus().file()->findChildren<QAction*>(QStringLiteral("fileConnectNetwork"));
    QStringList names;
    // The network entries share one object name, so they are told apart by their text.
    for (QAction* a : items)
        names << a->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Link: irc://127.0.0.1:7/cards")));
    // The command line's link again is ignored.
    core->handOverLink(QStringLiteral("irc://127.0.0.1:7/cards"));
    EXPECT_EQ(ctx.networks.size(), 3);
}

// The drop points are read against an 800 by 600 window: 10,300 lies by the left edge and 400,595
// lies 5 pixels above the bottom. The edge also picks the list's look, icons on the left and no
// icon view at the bottom.
TEST_F(MainWindowTest, ServerPanelDocksByTheDropPoint)
{
    main->showNormal();
    main->resize(800, 600);
    main->serverPanel().drop(QPoint(10, 300));
    EXPECT_EQ(main->serverPanel().edge(), DockEdge::Left);
    EXPECT_TRUE(ctx.settings.ListViewIcon);
    EXPECT_TRUE(main->serverPanel().dock()->isVisible());
    EXPECT_EQ(main->dockWidgetArea(main->serverPanel().dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(main->serverPanel().dock()->width(), 80);
    // The icon view survives a resize.
    main->resize(820, 600);
    EXPECT_EQ(main->serverPanel().list()->viewMode(), QListView::IconMode);
    main->serverPanel().drop(QPoint(400, 595));
    EXPECT_EQ(main->serverPanel().edge(), DockEdge::Bottom);
    EXPECT_FALSE(ctx.settings.ListViewIcon);
}

// A message sent to alice herself opens a query named after its sender, "obs". It is activated by
// hand so that the result does not depend on whether a new query comes to the front.
TEST_F(MainWindowTest, EchoGoesToTheActiveChildOfAnyKind)
{
    core->ChatExecute(0, ":obs!o@h PRIVMSG alice :hi\r\n");
    ChatWindow* query = main->area().FindChannel(0, QStringLiteral("obs"));
    ASSERT_TRUE(query);
    main->area().activate(query);
    main->sink().echoActive(QStringLiteral("echoed"));
    EXPECT_TRUE(query->txtIncoming->toPlainText().contains(QStringLiteral("echoed")));
}

} // namespace
} // namespace tavik::chat

namespace tavik::chat {
namespace {

// The fixture sets no dialog hooks, so both items start grey. Hooks are replaced as a whole set:
// the test takes the current ones, adds one and sets them again, and the items must follow at
// once.
TEST_F(MainWindowTest, DialogItemsFollowTheirHooks)
{
    QAction* setup = main->menus().file()->findChild<QAction*>(QStringLiteral("mnuFileSetup"));
    QAction* theme = main->menus().file()->findChild<QAction*>(QStringLiteral("mnuFileTheme"));
    ASSERT_TRUE(setup && theme);
    EXPECT_FALSE(setup->isEnabled());
    EXPECT_FALSE(theme->isEnabled());
    QStringList opened;
    MainWindowHooks hooks = main->hooks();
    hooks.setup = [&] { opened << QStringLiteral("setup"); };
    main->setHooks(hooks);
    EXPECT_TRUE(setup->isEnabled());
    EXPECT_FALSE(theme->isEnabled());
    setup->trigger();
    EXPECT_EQ(opened, QStringList{"setup"});
    // Empty Server Commands and Tavik menus stay out of the bar until the server panel fills them.
    EXPECT_FALSE(main->menus().serverCommands()->menuAction()->isVisible());
    main->menus().serverCommands()->addAction(QStringLiteral("Refresh"));
    EXPECT_TRUE(main->menus().serverCommands()->menuAction()->isVisible());
    EXPECT_FALSE(main->menus().tavik()->menuAction()->isVisible());
}


namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture anything.
QStringList g_checks;

// Keeps the texts of the check category and drops other messages while it is installed. Wrapping
// the category in a QByteArray compares its characters, not the pointers.
void keepChecks(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QByteArray(context.category) == "tavik.check")
        g_checks.append(text);
}

} // namespace

// Emptying any one of the window's hooks is never silent: a dialog's menu item turns grey, a
// desktop service falls back to the toolkit's own, and the theme's two hooks give a check
// message (once per process: no other test leaves them empty).
TEST_F(MainWindowTest, EachEmptiedHookShows)
{
    const auto item = [this](const char* name) { return main->menuBar()->findChild<QAction*>(QLatin1String(name)); };
    const auto checked = [](const char* hook) {
        return std::any_of(g_checks.cbegin(), g_checks.cend(),
                           [hook](const QString& line) { return line.startsWith(QStringLiteral("check failed: ") + QLatin1String(hook)); });
    };
    MainWindowHooks full = main->hooks();
    // The dialog hooks are filled first so that each item starts enabled; a grey one can then come
    // just from the hook its case empties. One loop serves all five because they share a type.
    for (std::function<void()> MainWindowHooks::*dialog :
         {&MainWindowHooks::setup, &MainWindowHooks::connections, &MainWindowHooks::options, &MainWindowHooks::themeEditor,
          &MainWindowHooks::about})
        full.*dialog = [] {};
    // Each case clears one hook in the set it is given, then tells whether the loss can be seen.
    // The name goes into the failure message.
    const struct {
        const char* name;
        std::function<void(MainWindowHooks&)> empty;
        std::function<bool()> shows;
    } cases[] = {
        {"setup", [](MainWindowHooks& h) { h.setup = {}; }, [&] { return !item("mnuFileSetup")->isEnabled(); }},
        {"connections", [](MainWindowHooks& h) { h.connections = {}; }, [&] { return !item("mnuFileConnections")->isEnabled(); }},
        {"options", [](MainWindowHooks& h) { h.options = {}; }, [&] { return !item("mnuFileOptions")->isEnabled(); }},
        {"themeEditor", [](MainWindowHooks& h) { h.themeEditor = {}; }, [&] { return !item("mnuFileTheme")->isEnabled(); }},
        {"about", [](MainWindowHooks& h) { h.about = {}; }, [&] { return !item("mnuHelpAbout")->isEnabled(); }},
        {"applyTheme", [](MainWindowHooks& h) { h.applyTheme = {}; },
         [&] {
             main->applyChatTheme();
             return checked("applyTheme");
         }},
        {"mdiBackground", [](MainWindowHooks& h) { h.mdiBackground = {}; },
         [&] {
             main->applyChatTheme();
             // Besides the message, the area has to fall back to this grey.
             return checked("mdiBackground") && main->area().mdi()->background().color() == QColor(64, 64, 64);
         }},
        // The toolkit's answers: minimising goes to the tray only where the desktop has one.
        {"trayAvailable", [](MainWindowHooks& h) { h.trayAvailable = {}; },
         [&] {
             ctx.settings.MinimizeToTray = true;
             main->setWindowState(Qt::WindowMinimized);
             // Whether a tray exists depends on the machine, so the result is compared with Qt's
             // own answer, not with a fixed value. The two calls after it bring the window back
             // for the next case.
             const bool shown = main->tray().shell().inTray() == QSystemTrayIcon::isSystemTrayAvailable();
             main->tray().message(515);
             main->showNormal();
             return shown;
         }},
        // The toolkit's alert; the balloon still comes.
        {"alert", [](MainWindowHooks& h) { h.alert = {}; },
         [&] {
             main->sink().notify(0, QStringLiteral("0|#t"), QStringLiteral("title"), QStringLiteral("text"));
             // The counter belongs to the fixture's own hook, so it must still be 0 here; a case
             // added earlier that raises an alert would break this.
             return alerts == 0 && main->tray().icon() && main->tray().icon()->lastBalloon().text == QStringLiteral("text");
         }},
    };
    // Counts the hooks by size, which works while the struct holds nothing but std::function
    // members of equal size. With nine cases listed, a tenth hook without a case fails here.
    EXPECT_EQ(std::size(cases), sizeof(MainWindowHooks) / sizeof(std::function<void()>)) << "a case for every hook";
    for (const auto& c : cases) {
        MainWindowHooks hooks = full;
        c.empty(hooks);
        main->setHooks(hooks);
        // Messages left from the case before must not satisfy this one.
        g_checks.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepChecks);
        const bool shows = c.shows();
        // The old handler is back before the expectation, so a failing case cannot leave
        // keepChecks installed for later tests.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(shows) << c.name;
        main->setHooks(full);
    }
    // The two the program must set are named when missing; the others have their fallbacks.
    MainWindowHooks none;
    main->setHooks(none);
    EXPECT_EQ(main->unsetHooks(), (QStringList{"MainWindowHooks.applyTheme", "MainWindowHooks.mdiBackground"}));
}

} // namespace
} // namespace tavik::chat
