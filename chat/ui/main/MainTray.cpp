/*
 * Turns the events of the tray icon into actions on the main window. The icon is built on first
 * use by tray(), which joins its signals to message(); there the shell's rules pick a restore, the
 * popup of the File menu or the remembered chat window. Restoring reads the shell's
 * LastWindowState, and the window list is refilled from the chat area whenever the items are shown
 * or the menu pops up. Window entries carry a text tag instead of a pointer, so the window is
 * looked up at the click.
 */
#include "chat/ui/main/MainTray.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatConnect.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/main/ChatArea.h"
#include "chat/ui/main/MainWindow.h"
#include "lookfeel/widgets/TrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMenu>

namespace tavik::chat {

MainTray::MainTray(MainWindow& main, ChatArea& area, QMenu& fileMenu, const MainMenus::TrayItems& items,
                   const ChatContext& context)
    : m_main(main)
    , m_area(area)
    , m_file(fileMenu)
    , m_items(items)
    , m_ctx(context)
{
    connect(m_items.restore, &QAction::triggered, this, &MainTray::restoreMain);
}

// Defined here because the header only forward-declares ClsTrayIcon, and unique_ptr needs the
// complete type to delete it.
MainTray::~MainTray() = default;

lookfeel::ClsTrayIcon& MainTray::tray()
{
    if (!m_tray) {
        m_tray = std::make_unique<lookfeel::ClsTrayIcon>(ChatConnect::kProduct);
        // Has to follow the assignment to m_tray: applySettings returns at once while the pointer
        // is null.
        applySettings();
        m_tray->Icon(m_main.windowIcon());
        // One activation can stand for several messages; they are handled one after the other.
        connect(m_tray.get(), &lookfeel::ClsTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            for (const int m : lookfeel::trayMessages(r))
                message(m);
        });
        connect(m_tray.get(), &lookfeel::ClsTrayIcon::messageClicked, this, [this] { message(1029); });
    }
    return *m_tray;
}

// The flags are copied, so a changed setting reaches the icon only by another call. Without an
// icon nothing is lost, since tray() calls this when it makes one.
void MainTray::applySettings()
{
    if (!m_tray)
        return;
    m_tray->ShowBalloons = m_ctx.settings.AllowBalloon;
    m_tray->UseSounds = m_ctx.settings.AllowBalloonSound;
}

void MainTray::showIcon(const QString& toolTip)
{
    lookfeel::ClsTrayIcon& t = tray();
    // Set again at each show, so a blink picture left by blink() does not stay.
    t.Icon(m_main.windowIcon());
    t.setToolTipText(toolTip);
    t.Show(&m_main);
}

// Tests m_tray instead of calling tray(), which would build an icon just to hide it.
void MainTray::hideIcon()
{
    if (m_tray)
        m_tray->Hide();
}

void MainTray::remove()
{
    hideIcon();
    m_tray.reset();
}

void MainTray::blink(bool blinkPicture, const QIcon& picture)
{
    if (!m_tray)
        return;
    m_tray->Icon(blinkPicture ? picture : m_main.windowIcon());
}

void MainTray::balloon(const QString& title, const QString& text)
{
    tray().InfoBaloon(title, text, 10, 1);
}

void MainTray::showItems(bool on)
{
    for (QAction* a : {m_items.restore, m_items.maximize, m_items.normal, m_items.sep1, m_items.sep2})
        a->setVisible(on);
    if (on) {
        fillWindowList();
        return;
    }
    // Shown again by fillWindowList.
    for (QAction* a : m_windowList)
        a->setVisible(false);
}

// The actions are a pool that grows and is reused. After five windows, a refill with three
// relabels actions 0 to 2 and hides 3 and 4.
void MainTray::fillWindowList()
{
    int i = 0;
    for (const ChatArea::Child& c : m_area.children()) {
        if (!c.model)
            continue;
        if (i >= m_windowList.size()) {
            auto* a = new QAction(&m_file);
            a->setObjectName(QStringLiteral("mnuFileWL"));
            a->setProperty("index", i);
            m_file.insertAction(m_items.sep2, a);
            // The tag is read from the action at the click, not captured, because a refill may
            // give the same action to another window.
            connect(a, &QAction::triggered, this, [this, a] {
                restoreMain();
                // Lets the events queued by the restore run before the chat window is looked up
                // and activated.
                QCoreApplication::processEvents();
                const std::optional<WindowTag> tag = parseWindowTag(a->data().toString());
                if (!tag)
                    return;
                if (ChatWindow* w = m_area.FindChannel(tag->index, tag->name))
                    m_area.activate(w);
            });
            m_windowList << a;
        }
        QAction* a = m_windowList[i++];
        a->setText(c.window->windowTitle());
        a->setData(windowTagText(c.model->Index, c.window->Tag));
        a->setVisible(c.sub && c.sub->mdiArea() == m_area.mdi());
    }
    for (; i < m_windowList.size(); ++i)
        m_windowList[i]->setVisible(false);
}

void MainTray::restoreMain()
{
    // Set before show(), so the window appears in the right state; any last state but Maximized
    // comes back as normal.
    switch (m_shell.LastWindowState) {
    case ShowState::Maximized:
        m_main.setWindowState(Qt::WindowMaximized);
        break;
    default:
        m_main.setWindowState(Qt::WindowNoState);
        break;
    }
    m_main.show();
}

void MainTray::message(int message)
{
    switch (m_shell.trayMessage(message, m_main.isVisible())) {
    case TrayShell::TrayAction::None:
        break;
    case TrayShell::TrayAction::RestoreLast:
        restoreMain();
        break;
    case TrayShell::TrayAction::PopupMenu:
        fillWindowList();
        m_main.activateWindow();
        m_file.setDefaultAction(m_items.restore);
        m_file.popup(QCursor::pos());
        break;
    case TrayShell::TrayAction::OpenRemembered:
        openRemembered();
        break;
    }
}

void MainTray::openRemembered()
{
    ChatCore* core = m_main.core();
    if (!core)
        return;
    const std::optional<WindowTag> tag = parseWindowTag(core->state().FileMenuTag);
    if (!tag)
        return;
    // The network's own channel prefixes decide whether the tag names a channel; an unknown
    // network, or one without prefixes, counts with "#".
    QStringList types;
    if (const IrcNetwork* net = m_ctx.networks.at(tag->index))
        types = net->ChanTypes.keys();
    if (types.isEmpty())
        types << QStringLiteral("#");
    const bool channel = namesChannel(tag->name, types);
    for (const ChatArea::Child& c : m_area.children()) {
        if (!c.model || c.model->Index != tag->index || c.model->isChannel() != channel)
            continue;
        if (!channel && c.model->kind != ChatWindowModel::Kind::Query)
            continue;
        // Either the model's Tag or its Channel may match, without regard to case.
        if (c.model->Tag.compare(tag->name, Qt::CaseInsensitive) != 0 &&
            c.model->Channel.compare(tag->name, Qt::CaseInsensitive) != 0)
            continue;
        restoreMain();
        m_area.activate(c.window);
    }
}

} // namespace tavik::chat
