// The main window itself: menus, tab bar, status bar, server panel, resizing, the tray and the
// shutdown. Its sink side and the placements are in MainWindowSink.cpp.
#include "chat/ui/main/MainWindow.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/widgets/TrayIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTime>
#include <QVBoxLayout>

namespace tavik::chat {

using lookfeel::twips;

namespace {

constexpr int kCloseButtonWidth = 24;

QAction* addItem(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu* addMenu(QMenu* parent, const QString& caption, const QString& name)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QMenu* addMenu(QMenuBar* bar, const QString& caption, const QString& name)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

} // namespace

MainWindow::MainWindow(ChatContext& context, ChatWindowContext& windows, ChatUi& ui, MainWindowHooks hooks,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_ctx(context)
    , m_windows(windows)
    , m_ui(ui)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(ChatConnect::kProduct);
    resize(twips(12315), twips(9225));
    m_windows.host = this;

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mdiClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(64, 64, 64));
    m_mdi->setActivationOrder(QMdiArea::CreationOrder);
    column->addWidget(m_mdi, 1);
    setCentralWidget(central);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);

    buildTabBar();
    column->addWidget(m_picture1);
    buildMenus();
    buildStatusBar();
    buildServerPanel();

    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clock.start();
    updateClock();
}

MainWindow::~MainWindow()
{
    m_windows.host = nullptr;
}

void MainWindow::setCore(ChatCore* core)
{
    m_core = core;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    m_fileMenu = addMenu(bar, QStringLiteral("&File"), QStringLiteral("mnuFile"));
    m_connectMenu = addMenu(m_fileMenu, QStringLiteral("&Connect"), QStringLiteral("mnuFileConnect"));
    // The dialogs are other parts': each item calls its hook as it is when clicked.
    const auto hookItem = [this](const QString& caption, const QString& name,
                                 std::function<void()> MainWindowHooks::*hook, std::function<void()> after = {}) {
        QAction* a = addItem(m_fileMenu, caption, name);
        m_hookItems.push_back({a, hook});
        connect(a, &QAction::triggered, this, [this, hook, after] {
            if (const std::function<void()> run = m_hooks.*hook)
                run();
            if (after)
                after();
        });
    };
    hookItem(QStringLiteral("&Setup.."), QStringLiteral("mnuFileSetup"), &MainWindowHooks::setup);
    hookItem(QStringLiteral("&Connections..."), QStringLiteral("mnuFileConnections"), &MainWindowHooks::connections);
    hookItem(QStringLiteral("&Options..."), QStringLiteral("mnuFileOptions"), &MainWindowHooks::options);
    hookItem(QStringLiteral("&Theme..."), QStringLiteral("mnuFileTheme"), &MainWindowHooks::themeEditor,
             [this] { applyChatTheme(); });
    m_fileMenu->addSeparator();
    m_restore = addItem(m_fileMenu, QStringLiteral("&Restore"), QStringLiteral("mnuFileRestore"));
    connect(m_restore, &QAction::triggered, this, &MainWindow::restoreFromTray);
    m_maximize = addItem(m_fileMenu, QStringLiteral("&Maximize"), QStringLiteral("mnuFileMaximize"));
    connect(m_maximize, &QAction::triggered, this, [this] {
        setWindowState(Qt::WindowMaximized);
        show();
    });
    m_normal = addItem(m_fileMenu, QStringLiteral("&Normal"), QStringLiteral("mnuFileNormal"));
    connect(m_normal, &QAction::triggered, this, [this] {
        setWindowState(Qt::WindowNoState);
        show();
    });
    m_traySep1 = m_fileMenu->addSeparator();
    m_traySep2 = m_fileMenu->addSeparator();
    m_exit = addItem(m_fileMenu, QStringLiteral("E&xit"), QStringLiteral("mnuFileExit"));
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    setTrayItemsVisible(false);

    m_serverCommands = addMenu(bar, QStringLiteral("Server Commands"), QStringLiteral("mnuServerCommands"));
    m_tavikMenu = addMenu(bar, QStringLiteral("Tavik"), QStringLiteral("mnuTavik"));
    setMenuVisibleWhileFilled(m_serverCommands);
    setMenuVisibleWhileFilled(m_tavikMenu);

    QMenu* irc = addMenu(bar, QStringLiteral("IRC Commands"), QStringLiteral("mnuIRCCommands"));
    addItem(irc, QStringLiteral("Chanserv"), QStringLiteral("mnuChanserv"));
    QMenu* nickServ = addMenu(irc, QStringLiteral("NickServ"), QStringLiteral("mnuNickServ"));
    addItem(nickServ, QStringLiteral("Ghost Disconnect"), QStringLiteral("mnuGhost"));
    addItem(nickServ, QStringLiteral("Release Nickname"), QStringLiteral("mnuRelease"));
    addItem(nickServ, QStringLiteral("Recover NickName"), QStringLiteral("mnuRecover"));
    irc->menuAction()->setVisible(false);
    QMenu* scripts = addMenu(bar, QStringLiteral("Custom Scripts"), QStringLiteral("mnuCustomScripts"));
    for (int i = 1; i <= 4; ++i)
        addMenu(scripts, QStringLiteral("Suboptions%1").arg(i), QStringLiteral("mnuSuboptions%1").arg(i));
    scripts->menuAction()->setVisible(false);

    m_windowMenu = addMenu(bar, QStringLiteral("&Window"), QStringLiteral("mnuWindow"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
    fillWindowMenu();

    QMenu* help = addMenu(bar, QStringLiteral("&Help"), QStringLiteral("mnuHelp"));
    QAction* about = addItem(help, QStringLiteral("&About"), QStringLiteral("mnuHelpAbout"));
    m_hookItems.push_back({about, &MainWindowHooks::about});
    connect(about, &QAction::triggered, this, [this] {
        if (const std::function<void()> run = m_hooks.about)
            run();
    });
    refreshHookItems();

    // The pop-up menus of the nick list, the server list and the topic live here, never shown
    // in the bar.
    m_popups = addMenu(bar, QStringLiteral("Popups"), QStringLiteral("mnuPopups"));
    addMenu(m_popups, QStringLiteral("Nick List"), QStringLiteral("mnuNickList"));
    addMenu(m_popups, QStringLiteral("Server List"), QStringLiteral("mnuServerList"));
    QMenu* topic = addMenu(m_popups, QStringLiteral("Topic"), QStringLiteral("mnuTopic"));
    addItem(topic, QStringLiteral("Set Topic"), QStringLiteral("mnuSetTopic"));
    m_popups->menuAction()->setVisible(false);
}

void MainWindow::applyChatTheme()
{
    if (m_hooks.applyTheme)
        m_hooks.applyTheme(this);
    const std::optional<QColor> back = m_hooks.mdiBackground ? m_hooks.mdiBackground() : std::nullopt;
    m_mdi->setBackground(back.value_or(QColor(64, 64, 64)));
}

void MainWindow::setHooks(MainWindowHooks hooks)
{
    m_hooks = std::move(hooks);
    refreshHookItems();
}

void MainWindow::refreshHookItems()
{
    for (const auto& [action, hook] : m_hookItems)
        action->setEnabled(bool(m_hooks.*hook));
}

QMenu* MainWindow::popupMenu(const QString& name) const
{
    return m_popups->findChild<QMenu*>(name);
}

void MainWindow::setMenuVisibleWhileFilled(QMenu* menu)
{
    menu->menuAction()->setVisible(!menu->actions().isEmpty());
    menu->installEventFilter(this);
}

void MainWindow::fillWindowMenu()
{
    m_windowMenu->clear();
    ChatWindow* active = activeChatWindow();
    for (const Child& c : m_children) {
        if (!c.window || !c.sub || !c.sub->isVisible())
            continue;
        QAction* a = m_windowMenu->addAction(c.window->windowTitle());
        a->setCheckable(true);
        a->setChecked(c.window == active);
        QPointer<ChatWindow> w = c.window;
        connect(a, &QAction::triggered, this, [this, w] {
            if (w)
                activateChatWindow(w);
        });
    }
    if (!m_windowMenu->actions().isEmpty())
        m_windowMenu->addSeparator();
    connect(addItem(m_windowMenu, QStringLiteral("Tile &Vertically"), QStringLiteral("mnuTileVertically")),
            &QAction::triggered, this, [this] { tile(true); });
    connect(addItem(m_windowMenu, QStringLiteral("Tile &Horizontally"), QStringLiteral("mnuTileHorizontally")),
            &QAction::triggered, this, [this] { tile(false); });
    connect(addItem(m_windowMenu, QStringLiteral("&Cascade"), QStringLiteral("mnuCascade")), &QAction::triggered, m_mdi,
            &QMdiArea::cascadeSubWindows);
    // Minimised children are hidden here, so there are no icons to arrange.
    addItem(m_windowMenu, QStringLiteral("&Arrange Icons"), QStringLiteral("mnuArrangeIcons"));
}

void MainWindow::tile(bool vertical)
{
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (s->isVisible() && !s->isMinimized())
            subs << s;
    }
    if (subs.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        if (vertical) {
            const int w = area.width() / n;
            subs[i]->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / n;
            subs[i]->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        }
    }
}

void MainWindow::buildTabBar()
{
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(twips(375));
    m_tabs = new QTabBar(m_picture1);
    m_tabs->setObjectName(QStringLiteral("tbWindows"));
    m_tabs->setExpanding(false);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setIconSize(QSize(16, 16));
    m_winClose = new lookfeel::GButton(m_picture1);
    m_winClose->setObjectName(QStringLiteral("cmdWinClose"));
    m_winClose->setCaption(QStringLiteral("X"));
    m_winClose->setFontBold(true);
    m_winClose->resize(kCloseButtonWidth, twips(375) - 8);
    m_picture1->installEventFilter(this);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &MainWindow::onTabClicked);
    connect(m_winClose, &QAbstractButton::clicked, this, &MainWindow::onWinClose);
    layoutTabBar();
}

void MainWindow::layoutTabBar()
{
    if (isMinimized())
        return;
    const int w = m_picture1->width();
    const int h = m_picture1->height();
    const int tabsWidth = qMax(0, w - m_winClose->width() - 8);
    m_tabs->setGeometry(0, 0, tabsWidth, h);
    m_winClose->setGeometry(tabsWidth + 4, 4, m_winClose->width(), qMax(0, h - 8));
}

void MainWindow::buildStatusBar()
{
    m_status = statusBar();
    m_status->setObjectName(QStringLiteral("sbChat1"));
    m_status->setSizeGripEnabled(true);
    m_panelIcon = new QLabel(m_status);
    m_panelIcon->setObjectName(QStringLiteral("SERVERINFOPicture"));
    m_panelIcon->setFixedSize(18, 16);
    m_status->addWidget(m_panelIcon);
    const char* keys[4] = {"SERVERINFO", "CHANNELINFO", "DCCINFO", "TIME"};
    const char* texts[4] = {"Disconnected..", "Channel Stats", "XDCCUP/XDCCDown", ""};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(QString::fromLatin1(texts[i]), m_status);
        m_panels[i]->setObjectName(QString::fromLatin1(keys[i]));
        m_panels[i]->setMinimumWidth(i == 3 ? 64 : 120);
        if (i == 3)
            m_status->addPermanentWidget(m_panels[i]);
        else
            m_status->addWidget(m_panels[i], i == 0 ? 2 : 1);
    }
}

void MainWindow::updateClock()
{
    m_panels[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void MainWindow::buildServerPanel()
{
    m_servers = new QDockWidget(QStringLiteral("Servers"), this);
    m_servers->setObjectName(QStringLiteral("picServers"));
    // Docking follows the drop rule of the shell, not the toolkit's own.
    m_servers->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_serverList = new QListWidget(m_servers);
    m_serverList->setObjectName(QStringLiteral("lvServers"));
    m_servers->setWidget(m_serverList);
    addDockWidget(Qt::BottomDockWidgetArea, m_servers);
    m_servers->setMinimumHeight(twips(1845));
    m_servers->hide();
    if (QWidget* title = m_servers->titleBarWidget())
        title->installEventFilter(this);
    m_servers->installEventFilter(this);
}

void MainWindow::dropServerPanel(QPoint at)
{
    m_servers->hide();
    m_serverList->hide();
    const QSize inner = size();
    m_dockEdge = dockEdge(at.x() * 15.0, at.y() * 15.0, inner.width() * 15.0, inner.height() * 15.0,
                          frameGeometry().width() * 15.0, m_dockEdge);
    const DockLayout layout = dockLayout(m_dockEdge);
    m_ctx.settings.setListViewIcon(layout.iconView);
    m_serverList->setViewMode(layout.iconView ? QListView::IconMode : QListView::ListMode);
    m_serverList->setWordWrap(layout.iconView);
    removeDockWidget(m_servers);
    const Qt::DockWidgetArea area = m_dockEdge == DockEdge::Top      ? Qt::TopDockWidgetArea
                                    : m_dockEdge == DockEdge::Left   ? Qt::LeftDockWidgetArea
                                    : m_dockEdge == DockEdge::Right  ? Qt::RightDockWidgetArea
                                                                     : Qt::BottomDockWidgetArea;
    addDockWidget(area, m_servers);
    if (layout.horizontal) {
        m_servers->setMinimumSize(0, twips(layout.sizeTwips));
        m_servers->setMaximumSize(QWIDGETSIZE_MAX, twips(layout.sizeTwips));
    } else {
        m_servers->setMinimumSize(twips(layout.sizeTwips), 0);
        m_servers->setMaximumSize(twips(layout.sizeTwips), QWIDGETSIZE_MAX);
    }
    m_serverList->show();
    m_servers->show();
}

ShowState MainWindow::showState() const
{
    if (isMinimized())
        return ShowState::Minimized;
    if (isMaximized())
        return ShowState::Maximized;
    return ShowState::Normal;
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        onResize();
    else if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_core)
        m_core->state().Blink = false;
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    onResize();
}

void MainWindow::onResize()
{
    if (m_shutdown == Shutdown::Done)
        return;
    m_serverList->setViewMode(m_ctx.settings.ListViewIcon ? QListView::IconMode : QListView::ListMode);
    m_serverList->setWordWrap(m_ctx.settings.ListViewIcon);
    const ShowState state = showState();
    if (m_core)
        m_core->state().mainMinimised = state == ShowState::Minimized;
    const bool trayHost = m_hooks.trayAvailable ? m_hooks.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    const TrayShell::ResizeStep step = m_shell.resized(state, m_ctx.settings.MinimizeToTray, trayHost);
    if (step.toTray) {
        showTrayIcon();
        if (const ChatWindowModel* active = modelOf(activeChatWindow()); active && m_core)
            m_core->state().FileMenuTag = windowTagText(active->Index, active->Tag);
        hide();
        setTrayItemsVisible(true);
        fillWindowList();
        return;
    }
    if (!step.layout)
        return;
    hideTrayIcon();
    setTrayItemsVisible(false);
    layoutTabBar();
    if (m_core)
        m_core->state().Blink = false;
    if (state == ShowState::Normal) {
        if (const std::optional<QSize> snap = snapMainSize(size() * 15)) {
            resize((snap->width() + 14) / 15, (snap->height() + 14) / 15);
            return;
        }
    }
    for (const Child& c : m_children) {
        if (c.window)
            c.window->Resize();
    }
}

lookfeel::ClsTrayIcon& MainWindow::tray()
{
    if (!m_tray) {
        m_tray = std::make_unique<lookfeel::ClsTrayIcon>(ChatConnect::kProduct);
        m_tray->ShowBalloons = m_ctx.settings.AllowBalloon;
        m_tray->UseSounds = m_ctx.settings.AllowBalloonSound;
        m_tray->Icon(windowIcon());
        connect(m_tray.get(), &lookfeel::ClsTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            for (const int message : lookfeel::trayMessages(r))
                trayMessage(message);
        });
        connect(m_tray.get(), &lookfeel::ClsTrayIcon::messageClicked, this, [this] { trayMessage(1029); });
    }
    return *m_tray;
}

void MainWindow::showTrayIcon()
{
    lookfeel::ClsTrayIcon& t = tray();
    t.Icon(windowIcon());
    t.setToolTipText(m_panels[0]->text());
    t.Show(this);
}

void MainWindow::hideTrayIcon()
{
    if (m_tray)
        m_tray->Hide();
}

void MainWindow::setTrayItemsVisible(bool on)
{
    for (QAction* a : {m_restore, m_maximize, m_normal, m_traySep1, m_traySep2})
        a->setVisible(on);
    // Shown again by fillWindowList.
    if (!on) {
        for (QAction* a : m_windowList)
            a->setVisible(false);
    }
}

void MainWindow::fillWindowList()
{
    int i = 0;
    for (const Child& c : m_children) {
        if (!c.window || !c.model)
            continue;
        if (i >= m_windowList.size()) {
            auto* a = new QAction(m_fileMenu);
            a->setObjectName(QStringLiteral("mnuFileWL"));
            a->setProperty("index", i);
            m_fileMenu->insertAction(m_traySep2, a);
            connect(a, &QAction::triggered, this, [this, a] {
                restoreFromTray();
                QCoreApplication::processEvents();
                const std::optional<WindowTag> tag = parseWindowTag(a->data().toString());
                if (!tag)
                    return;
                if (ChatWindow* w = FindChannel(tag->index, tag->name))
                    activateChatWindow(w);
            });
            m_windowList << a;
        }
        QAction* a = m_windowList[i++];
        a->setText(c.window->windowTitle());
        a->setData(windowTagText(c.model->Index, c.window->Tag));
        a->setVisible(c.sub && c.sub->mdiArea() == m_mdi);
    }
    for (; i < m_windowList.size(); ++i)
        m_windowList[i]->setVisible(false);
}

void MainWindow::restoreFromTray()
{
    switch (m_shell.LastWindowState) {
    case ShowState::Maximized:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
    show();
}

void MainWindow::trayMessage(int message)
{
    switch (m_shell.trayMessage(message, isVisible())) {
    case TrayShell::TrayAction::None:
        break;
    case TrayShell::TrayAction::RestoreLast:
        restoreFromTray();
        break;
    case TrayShell::TrayAction::PopupMenu:
        fillWindowList();
        activateWindow();
        m_fileMenu->setDefaultAction(m_restore);
        m_fileMenu->popup(QCursor::pos());
        break;
    case TrayShell::TrayAction::OpenRemembered:
        openRemembered();
        break;
    }
}

void MainWindow::openRemembered()
{
    if (!m_core)
        return;
    const std::optional<WindowTag> tag = parseWindowTag(m_core->state().FileMenuTag);
    if (!tag)
        return;
    QStringList types;
    if (const IrcNetwork* net = m_ctx.networks.at(tag->index))
        types = net->ChanTypes.keys();
    if (types.isEmpty())
        types << QStringLiteral("#");
    const bool channel = namesChannel(tag->name, types);
    for (const Child& c : children()) {
        if (!c.model || c.model->Index != tag->index || c.model->isChannel() != channel)
            continue;
        if (!channel && c.model->kind != ChatWindowModel::Kind::Query)
            continue;
        if (c.model->Tag.compare(tag->name, Qt::CaseInsensitive) != 0 &&
            c.model->Channel.compare(tag->name, Qt::CaseInsensitive) != 0)
            continue;
        restoreFromTray();
        activateChatWindow(c.window);
    }
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* sub)
{
    if (!sub || m_winTabClick)
        return;
    const int tab = tabOf(qobject_cast<ChatWindow*>(sub->widget()));
    if (tab >= 0) {
        m_winTabClick = true;
        m_tabs->setCurrentIndex(tab);
        m_winTabClick = false;
    }
    m_tabs->setDocumentMode(sub->isMaximized());
}

void MainWindow::onTabClicked(int index)
{
    if (m_winTabClick || index < 0)
        return;
    m_winTabClick = true;
    auto* w = qobject_cast<ChatWindow*>(m_tabs->tabData(index).value<QObject*>());
    QMdiSubWindow* sub = nullptr;
    for (const Child& c : m_children) {
        if (c.window == w)
            sub = c.sub;
    }
    const bool activeShown = m_mdi->currentSubWindow() == sub && sub && sub->isVisible() && !sub->isMinimized();
    if (w && sub && !activeShown) {
        QMdiSubWindow* active = m_mdi->currentSubWindow();
        if (active == sub || (active && !active->isVisible()))
            active = nullptr;
        if (sub->isVisible() && !sub->isMinimized()) {
            m_mdi->setActiveSubWindow(sub);
        } else {
            if (!active)
                RestoreWindowPosition(w);
            else if (!active->isMinimized())
                sub->setWindowState(active->windowState() & ~Qt::WindowActive);
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            sub->raise();
            m_mdi->setActiveSubWindow(sub);
        }
        w->setFocus();
    }
    m_tabs->setCurrentIndex(index);
    if (sub)
        m_tabs->setDocumentMode(sub->isMaximized());
    m_winTabClick = false;
}

void MainWindow::onWinClose()
{
    const int current = m_tabs->currentIndex();
    if (current < 0)
        return;
    const QString caption = m_tabs->tabText(current);
    QList<QPointer<ChatWindow>> closing;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == caption)
            closing << qobject_cast<ChatWindow*>(m_tabs->tabData(i).value<QObject*>());
    }
    for (const QPointer<ChatWindow>& w : closing) {
        if (w)
            closeChild(w);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_picture1 && e->type() == QEvent::Resize) {
        layoutTabBar();
    } else if ((watched == m_serverCommands || watched == m_tavikMenu) &&
               (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionRemoved)) {
        auto* menu = static_cast<QMenu*>(watched);
        const bool removing = e->type() == QEvent::ActionRemoved;
        menu->menuAction()->setVisible(menu->actions().size() > (removing ? 1 : 0));
    } else if (watched == m_servers && e->type() == QEvent::MouseButtonRelease) {
        // The panel dragged by its title and let go: the drop point in the window decides.
        const auto* me = static_cast<QMouseEvent*>(e);
        dropServerPanel(mapFromGlobal(me->globalPosition().toPoint()));
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && e->type() == QEvent::WindowStateChange) {
        // A minimised chat window leaves the area; its tab brings it back.
        if (sub->isMinimized() && m_shutdown == Shutdown::None)
            QMetaObject::invokeMethod(sub, &QWidget::hide, Qt::QueuedConnection);
        m_tabs->setDocumentMode(sub->isMaximized());
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && e->type() == QEvent::Close) {
        if (!m_closingChild && m_shutdown == Shutdown::None) {
            e->ignore();
            QPointer<ChatWindow> w = qobject_cast<ChatWindow*>(sub->widget());
            QMetaObject::invokeMethod(
                this, [this, w] {
                    if (w)
                        closeChild(w);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (m_shutdown == Shutdown::Done) {
        e->accept();
        return;
    }
    e->ignore();
    if (m_shutdown == Shutdown::None)
        startShutdown();
}

void MainWindow::startShutdown()
{
    m_shutdown = Shutdown::Waiting;
    // 1. The tray icon goes.
    hideTrayIcon();
    m_tray.reset();
    // 2. Every other window: chat windows save their placement as they go.
    while (!m_children.empty())
        dropChild(m_children.size() - 1, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w))
            w->close();
    }
    // 3.-6. The networks quit within a bounded wait; the core saves the ignore list and the
    // networks. 4. The placement is saved while the window is still shown.
    if (isVisible())
        SaveWindowPosition(this);
    const auto finish = [this] {
        m_shutdown = Shutdown::Done;
        close();
        Q_EMIT finished();
    };
    if (m_core)
        m_core->shutdown(finish);
    else
        finish();
}

} // namespace tavik::chat
