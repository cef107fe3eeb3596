// The main window itself: its parts wired together, Load, links, the resize into and out of the
// tray, and the shutdown.
#include "chat/ui/main/MainWindow.h"

#include "chat/ChatContext.h"
#include "chat/channel/ChannelSettings.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatWindowModel.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/shell/IrcLink.h"
#include "lookfeel/KitServices.h"
#include "foundation/HookList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace tavik::chat {

using lookfeel::twips;

// Members are built in the order the header declares them, whatever the order of this list. The
// area takes the placements, hooks and small icons, and the channel menus and tray take menus
// owned by m_menus, so those must stay declared first.
MainWindow::MainWindow(ChatContext& context, ChatWindowContext& windows, ChatUi& ui, MainWindowHooks hooks,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_ctx(context)
    , m_windows(windows)
    , m_hooks(std::move(hooks))
    , m_placements(context)
    , m_area(*this, context, windows, m_placements, m_hooks, m_smallIcons)
    , m_menus(*this, m_area, m_hooks)
    , m_channelMenus(*m_menus.popup(QStringLiteral("MnuNameList")), *m_menus.popup(QStringLiteral("mnuTopic")), ui)
    , m_status(*this, windows.data)
    , m_serverPanel(*this, context.settings)
    , m_tray(*this, m_area, *m_menus.file(), m_menus.trayItems(), context)
    , m_sink(*this, m_area, ui)
{
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(ChatConnect::kProduct);
    // At 15 twips to the pixel this is 821 by 615 pixels.
    resize(twips(12315), twips(9225));
    m_area.setChannelMenus(&m_channelMenus);
    connect(m_area.mdi(), &QMdiArea::subWindowActivated, this, &MainWindow::showActivatedServer);
}

void MainWindow::showActivatedServer()
{
    // An activation without a chat window, as when the last one closes, leaves the panel's text as
    // it was.
    const ChatWindowModel* model = m_area.modelOf(m_area.activeChatWindow());
    if (!model)
        return;
    const IrcNetwork* net = m_ctx.networks.at(model->Index);
    QString text;
    if (model->isServerMessages() && net && net->connected())
        text = QStringLiteral("Connected: ") + net->currentServer() + QLatin1Char(':')
               + QString::number(net->currentPort());
    else if (model->isChannel())
        text = channelPanelText(*model);
    m_status.setPanel(2, text, text, QString());
}

MainWindow::~MainWindow()
{
    // The area's windows go after the members this window reads.
    disconnect(m_area.mdi(), nullptr, this, nullptr);
}

// The core is made with this window's sink and so can only come after the constructor. Until then
// m_core is null, which is why its uses in the methods below are guarded.
void MainWindow::setCore(ChatCore* core)
{
    m_core = core;
    m_area.setCore(core);
    m_channelMenus.setCore(core);
}

// Replaces the whole set: a hook left empty in the argument becomes unset. To change one hook,
// start from a copy of hooks().
void MainWindow::setHooks(MainWindowHooks hooks)
{
    m_hooks = std::move(hooks);
    m_menus.refreshHookItems();
}

QStringList MainWindow::unsetHooks() const
{
    foundation::HookList list;
    list.owner(QStringLiteral("MainWindowHooks"));
    m_hooks.listHooks(list);
    return list.unset();
}

void MainWindow::Load()
{
    LoadIcons();
    applyChatTheme();
    m_placements.restoreMain(*this);
    ApplyNetworks();
    m_status.reset();
    m_area.clearTabs();
    // Overwrites the pending flag. A link handled before Load still connects, because
    // MDIForm_LinkExecute also turns ConnectOnStart on.
    if (m_core)
        m_core->timer().StartConnectPending = m_ctx.settings.ConnectOnStart;
    m_tray.applySettings();
}

void MainWindow::LoadIcons()
{
    static const char* const large[6] = {"Tavik.ico",      "TavikOffline.ico",     "Ruze.ico",
                                         "DoziOffline.ico", "TavikChat.ico", "TavikChatOffline.ico"};
    static const char* const small[6] = {"TavikSmall.ico",      "TavikOfflineSmall.ico", "DoziSmall.ico",
                                         "DoziOfflineSmall.ico", "TavikChatSmall.ico",    "TavikChatOfflineSmall.ico"};
    m_largeIcons.clear();
    m_smallIcons.clear();
    const auto load = [this](const char* file) {
        const QString path = m_windows.data.resolve(QStringLiteral("Images\\") + QLatin1String(file));
        // A picture that does not load leaves its slot empty.
        return (!path.isEmpty() && QFileInfo(path).isFile()) ? QIcon(path) : QIcon();
    };
    // Each list gets one entry per name, loaded or not, so an index means the same picture in
    // both.
    for (int i = 0; i < 6; ++i) {
        m_largeIcons << load(large[i]);
        m_smallIcons << load(small[i]);
    }
    // The small file is added to the large picture so that Qt can choose by size. If the large one
    // is missing, the small one serves alone; if both are, the window keeps the icon it has.
    QIcon own = m_largeIcons[4];
    if (!m_smallIcons[4].isNull())
        own.addFile(m_windows.data.resolve(QStringLiteral("Images\\TavikChatSmall.ico")));
    if (!own.isNull())
        setWindowIcon(own);
}

void MainWindow::ApplyNetworks()
{
    if (m_core)
        m_core->ApplyNetworks();
    m_menus.applyNetworks(m_ctx.networks);
}

void MainWindow::applyChatTheme()
{
    m_hooks.runApplyTheme(this);
    m_area.mdi()->setBackground(m_hooks.runMdiBackground());
}

bool MainWindow::StartConnectPending() const
{
    return m_core && m_core->timer().StartConnectPending;
}

void MainWindow::MDIForm_LinkExecute(const QString& link)
{
    if (link == m_lastLink)
        return;
    const QString server =
        m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, QStringLiteral("Server"),
                              kDefaultLinkServer);
    const IrcLinkTarget target = parseIrcLink(link, server);
    m_ctx.settings.ConnectOnStart = true;
    const int index = m_ctx.networks.add(makeLinkNetwork(link, target));
    // The core and the menus must take in the new network before its index is used to connect.
    ApplyNetworks();
    if (isVisible() && m_core)
        m_core->fileConnectNetwork_Click(index);
    else if (m_core)
        m_core->timer().StartConnectPending = true;
    // As the program always did: the text stored is the command line, so only a repeat of the
    // command line's own link is ignored.
    m_lastLink = m_commandLine;
}

ShowState MainWindow::showState() const
{
    // Tested first because Qt can keep the maximized flag on a minimized window.
    if (isMinimized())
        return ShowState::Minimized;
    if (isMaximized())
        return ShowState::Maximized;
    return ShowState::Normal;
}

// State changes go to onResize as well, since minimizing need not bring a resize event. Becoming
// the active window ends the blinking.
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

// Both event handlers end here, so one change of state may run it twice; the steps must bear
// repeating.
void MainWindow::onResize()
{
    if (m_shutdown == Shutdown::Done)
        return;
    m_serverPanel.followSettings();
    const ShowState state = showState();
    if (m_core)
        m_core->state().mainMinimised = state == ShowState::Minimized;
    const TrayShell::ResizeStep step = m_tray.shell().resized(state, m_ctx.settings.MinimizeToTray, m_hooks.runTrayAvailable());
    if (step.toTray) {
        m_tray.showIcon(m_status.panel(1)->text());
        // Remembered before the window hides, so that MainTray::openRemembered can find this chat
        // window again.
        if (const ChatWindowModel* active = m_area.modelOf(m_area.activeChatWindow()); active && m_core)
            m_core->state().FileMenuTag = windowTagText(active->Index, active->Tag);
        hide();
        m_tray.showItems(true);
        return;
    }
    if (!step.layout)
        return;
    m_tray.hideIcon();
    m_tray.showItems(false);
    m_area.layoutStrip();
    if (m_core)
        m_core->state().Blink = false;
    if (state == ShowState::Normal) {
        // The rules work in twips, 15 to the pixel. Adding 14 rounds up, so the window is not
        // smaller than the snapped size: 12315 gives 821 pixels, 12316 gives 822. The children are
        // left to the resize event that this resize causes.
        if (const std::optional<QSize> snap = snapMainSize(size() * 15)) {
            resize((snap->width() + 14) / 15, (snap->height() + 14) / 15);
            return;
        }
    }
    m_area.resizeChildren();
}

// Closing takes two passes. The first is refused and starts the shutdown, further ones are refused
// while it waits, and the close() made by finish is accepted.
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
    // Set before anything closes, so that a close event arriving meanwhile cannot start a second
    // shutdown.
    m_shutdown = Shutdown::Waiting;
    // 1. The tray icon goes.
    m_tray.remove();
    // 2. Every other window: chat windows save their placement as they go.
    m_area.closeAll();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w))
            w->close();
    }
    // 3.-6. The networks quit within a bounded wait; the core saves the ignore list and the
    // networks. 4. The placement is saved while the window is still shown.
    if (isVisible())
        m_placements.saveMain(*this, showState(), m_tray.shell().LastWindowState);
    // Done must be set before close(), or closeEvent would refuse it. The core may call this
    // later, once its wait is over, so the window has to live until then.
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
