/*
 * Builds the main window's menu bar once and afterwards changes only the parts that vary. Menus
 * appear in the order they are added, so the constructor's sequence is the order in the bar. Items
 * for dialogs are paired with a member of the hooks structure, which decides whether they are
 * enabled and what a click runs. The Connect items grow with the network slots and are reused,
 * while the Window menu is thrown away and rebuilt each time it opens.
 */
#include "chat/ui/main/MainMenus.h"

#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/networks/Networks.h"
#include "chat/ui/main/ChatArea.h"
#include "chat/ui/main/MainWindow.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace tavik::chat {

namespace {

QAction* addItem(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Works for the menu bar and for a menu alike. The name goes on both the menu and its action, so
// that either can be looked up.
template <class Parent>
QMenu* addMenu(Parent* parent, const QString& caption, const QString& name)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

} // namespace

// The hooks are kept by reference: the structure must outlive the menus, and hooks set later are
// seen here without being passed again.
MainMenus::MainMenus(MainWindow& main, ChatArea& area, const MainWindowHooks& hooks)
    : m_main(main)
    , m_area(area)
    , m_hooks(hooks)
{
    QMenuBar* bar = main.menuBar();
    buildFile();
    m_serverCommands = addMenu(bar, QStringLiteral("Server Commands"), QStringLiteral("mnuServerCommands"));
    m_tavik = addMenu(bar, QStringLiteral("Tavik"), QStringLiteral("mnuTavik"));
    showWhileFilled(m_serverCommands);
    showWhileFilled(m_tavik);
    buildHidden();

    m_window = addMenu(bar, QStringLiteral("&Window"), QStringLiteral("mnuWindow"));
    connect(m_window, &QMenu::aboutToShow, this, &MainMenus::fillWindowMenu);
    // Filled once now as well, so the tile and cascade items exist before the menu is first
    // opened.
    fillWindowMenu();

    QMenu* help = addMenu(bar, QStringLiteral("&Help"), QStringLiteral("mnuHelp"));
    QAction* about = addItem(help, QStringLiteral("&About"), QStringLiteral("mnuHelpAbout"));
    // Registered by hand because hookItem puts its items into the File menu.
    m_hookItems.push_back({about, &MainWindowHooks::about});
    connect(about, &QAction::triggered, this, [this] {
        if (const std::function<void()> run = m_hooks.about)
            run();
    });
    // Runs after the last hook item is registered, as it covers only the pairs already in the
    // list. A hook set or cleared later needs another call.
    refreshHookItems();

    // The pop-up menus of the nick list, the server list and the topic live here, never shown
    // in the bar.
    m_popups = addMenu(bar, QStringLiteral("Popups"), QStringLiteral("mnuPopups"));
    addMenu(m_popups, QStringLiteral("NameList Menu"), QStringLiteral("MnuNameList"));
    addMenu(m_popups, QStringLiteral("Server List"), QStringLiteral("mnuServerList"));
    QMenu* topic = addMenu(m_popups, QStringLiteral("Topic"), QStringLiteral("mnuTopic"));
    addItem(topic, QStringLiteral("Set Topic"), QStringLiteral("mnuTopicSetTopic"));
    // Hiding the top action keeps the whole branch out of the bar, while the menus below it can
    // still be fetched with popup().
    m_popups->menuAction()->setVisible(false);
}

void MainMenus::buildFile()
{
    m_file = addMenu(m_main.menuBar(), QStringLiteral("&File"), QStringLiteral("mnuFile"));
    m_connect = addMenu(m_file, QStringLiteral("&Connect"), QStringLiteral("mnuFileConnect"));
    hookItem(QStringLiteral("&Setup.."), QStringLiteral("mnuFileSetup"), &MainWindowHooks::setup);
    hookItem(QStringLiteral("&Connections..."), QStringLiteral("mnuFileConnections"), &MainWindowHooks::connections);
    hookItem(QStringLiteral("&Options..."), QStringLiteral("mnuFileOptions"), &MainWindowHooks::options);
    // The theme is applied after the hook returns, so a change made during that call is picked up.
    hookItem(QStringLiteral("&Theme..."), QStringLiteral("mnuFileTheme"), &MainWindowHooks::themeEditor,
             [this] { m_main.applyChatTheme(); });
    m_file->addSeparator();
    TrayItems& t = m_trayItems;
    t.restore = addItem(m_file, QStringLiteral("&Restore"), QStringLiteral("mnuFileRestore"));
    t.maximize = addItem(m_file, QStringLiteral("&Maximize"), QStringLiteral("mnuFileMaximize"));
    connect(t.maximize, &QAction::triggered, this, [this] {
        m_main.setWindowState(Qt::WindowMaximized);
        m_main.show();
    });
    t.normal = addItem(m_file, QStringLiteral("&Normal"), QStringLiteral("mnuFileNormal"));
    connect(t.normal, &QAction::triggered, this, [this] {
        m_main.setWindowState(Qt::WindowNoState);
        m_main.show();
    });
    t.sep1 = m_file->addSeparator();
    t.sep2 = m_file->addSeparator();
    QAction* exit = addItem(m_file, QStringLiteral("E&xit"), QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, &m_main, &QWidget::close);
    // Hidden from the start; trayItems() hands them out to the code that shows them.
    for (QAction* a : {t.restore, t.maximize, t.normal, t.sep1, t.sep2})
        a->setVisible(false);
}

// The dialogs are other parts': each item calls its hook as it is when clicked.
void MainMenus::hookItem(const QString& caption, const QString& name, std::function<void()> MainWindowHooks::*hook,
                         std::function<void()> after)
{
    QAction* a = addItem(m_file, caption, name);
    m_hookItems.push_back({a, hook});
    // The member pointer is captured, not the function, so a hook replaced after the menu was
    // built is the one that runs. The local copy keeps the callable alive even if the hook is
    // reassigned while it runs.
    connect(a, &QAction::triggered, this, [this, hook, after] {
        if (const std::function<void()> run = m_hooks.*hook)
            run();
        if (after)
            after();
    });
}

void MainMenus::buildHidden()
{
    QMenuBar* bar = m_main.menuBar();
    QMenu* irc = addMenu(bar, QStringLiteral("IRC Commands"), QStringLiteral("mnuIRCCommands"));
    addItem(irc, QStringLiteral("Chanserv"), QStringLiteral("mnuChanserv"));
    QMenu* nickServ = addMenu(irc, QStringLiteral("NickServ"), QStringLiteral("mnuNickServ"));
    addItem(nickServ, QStringLiteral("Ghost Disconnect"), QStringLiteral("mnuGhost"));
    addItem(nickServ, QStringLiteral("Release Nickname"), QStringLiteral("mnuRelease"));
    addItem(nickServ, QStringLiteral("Recover NickName"), QStringLiteral("mnuRecover"));
    // One call on the top action is enough, since the submenus are reachable only through it.
    irc->menuAction()->setVisible(false);
    QMenu* scripts = addMenu(bar, QStringLiteral("Custom Scripts"), QStringLiteral("mnuCustomScripts"));
    for (int i = 1; i <= 4; ++i)
        addMenu(scripts, QStringLiteral("Suboptions%1").arg(i), QStringLiteral("mnuSuboptions%1").arg(i));
    scripts->menuAction()->setVisible(false);
}

QMenu* MainMenus::popup(const QString& name) const
{
    // The search goes by object name below Popups and looks only at QMenu objects, so the action
    // with the same name is not a match. An unknown name gives null.
    return m_popups->findChild<QMenu*>(name);
}

void MainMenus::refreshHookItems()
{
    // An empty std::function converts to false, which greys the item out.
    for (const auto& [action, hook] : m_hookItems)
        action->setEnabled(bool(m_hooks.*hook));
}

void MainMenus::applyNetworks(const Networks& networks)
{
    const int count = networks.size();
    // Items are only ever added, so position and slot number stay equal and the index captured by
    // the click handler remains right. With 2 items and 5 slots, the loop adds indexes 2, 3 and 4.
    while (m_connectItems.size() < count) {
        const int index = int(m_connectItems.size());
        QAction* a = m_connect->addAction(QString());
        a->setObjectName(QStringLiteral("fileConnectNetwork"));
        a->setProperty("index", index);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, index] {
            // The core is looked up at the click, and without one the click does nothing more.
            if (ChatCore* core = m_main.core())
                core->fileConnectNetwork_Click(index);
        });
        m_connectItems << a;
    }
    for (int i = 0; i < m_connectItems.size(); ++i) {
        // Slots past the end count as empty too: after a drop from 5 slots to 3, items 3 and 4 are
        // hidden and unchecked, ready for reuse.
        const IrcNetwork* net = i < count ? networks.at(i) : nullptr;
        QAction* a = m_connectItems[i];
        // Empty slots keep their item, hidden.
        a->setVisible(net != nullptr);
        if (net)
            a->setText(net->name());
        if (!net)
            a->setChecked(false);
    }
}

void MainMenus::setNetworkChecked(int index, bool checked)
{
    // An index without an item is ignored, which covers a state reported before applyNetworks has
    // made one.
    if (index >= 0 && index < m_connectItems.size())
        m_connectItems[index]->setChecked(checked);
}

void MainMenus::showWhileFilled(QMenu* menu)
{
    menu->menuAction()->setVisible(!menu->actions().isEmpty());
    menu->installEventFilter(this);
}

bool MainMenus::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == m_serverCommands || watched == m_tavik) &&
        (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionRemoved)) {
        auto* menu = static_cast<QMenu*>(watched);
        const bool removing = e->type() == QEvent::ActionRemoved;
        menu->menuAction()->setVisible(menu->actions().size() > (removing ? 1 : 0));
    }
    // The event is passed on and not swallowed, so the menu still handles its own action changes.
    return QObject::eventFilter(watched, e);
}

void MainMenus::fillWindowMenu()
{
    // Clearing deletes the actions this menu owns, and their connections go with them, so
    // rebuilding does not pile up handlers.
    m_window->clear();
    ChatWindow* active = m_area.activeChatWindow();
    for (const ChatArea::Child& c : m_area.children()) {
        // Only sub-windows now visible are listed.
        if (!c.sub || !c.sub->isVisible())
            continue;
        QAction* a = m_window->addAction(c.window->windowTitle());
        a->setCheckable(true);
        a->setChecked(c.window == active);
        // The chat window may be destroyed while its item still exists; the guarded pointer then
        // turns null and the click does nothing.
        QPointer<ChatWindow> w = c.window;
        connect(a, &QAction::triggered, this, [this, w] {
            if (w)
                m_area.activate(w);
        });
    }
    // The separator is needed only when at least one chat window stands above the fixed items.
    if (!m_window->actions().isEmpty())
        m_window->addSeparator();
    connect(addItem(m_window, QStringLiteral("Tile &Vertically"), QStringLiteral("mnuTileVertically")), &QAction::triggered,
            this, [this] { tile(true); });
    connect(addItem(m_window, QStringLiteral("Tile &Horizontally"), QStringLiteral("mnuTileHorizontally")), &QAction::triggered,
            this, [this] { tile(false); });
    connect(addItem(m_window, QStringLiteral("&Cascade"), QStringLiteral("mnuCascade")), &QAction::triggered, m_area.mdi(),
            &QMdiArea::cascadeSubWindows);
    // Minimised children are hidden here, so there are no icons to arrange.
    addItem(m_window, QStringLiteral("&Arrange Icons"), QStringLiteral("mnuArrangeIcons"));
}

void MainMenus::tile(bool vertical)
{
    QMdiArea* mdi = m_area.mdi();
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::CreationOrder)) {
        // Hidden and minimised windows take no share of the area. Without any left, the return
        // below also avoids dividing by zero.
        if (s->isVisible() && !s->isMinimized())
            subs << s;
    }
    if (subs.isEmpty())
        return;
    const QSize area = mdi->viewport()->size();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // A maximized window has to return to normal before it can take its share of the area.
        subs[i]->showNormal();
        if (vertical) {
            // The last window takes the rounding remainder: 1000 pixels for 3 windows give widths
            // of 333, 333 and 334, so no strip stays empty.
            const int w = area.width() / n;
            subs[i]->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / n;
            subs[i]->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        }
    }
}

} // namespace tavik::chat
