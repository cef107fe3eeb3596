// The main window as the core's sink and the chat windows' host: chat windows follow the core's
// models, tabs follow the windows; Load, links and placements.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/shell/IrcLink.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/main/MainWindow.h"
#include "chat/util/BoxButtons.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/TrayIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QWindow>

namespace tavik::chat {

namespace {

// A model that is neither a channel nor a DCC chat logs as a query.
ChatLog::Kind logKindOf(const ChatWindowModel& model)
{
    switch (model.kind) {
    case ChatWindowModel::Kind::Channel:
        return ChatLog::Kind::Channel;
    case ChatWindowModel::Kind::DccChat:
        return ChatLog::Kind::DccChat;
    case ChatWindowModel::Kind::Query:
        break;
    }
    return ChatLog::Kind::Query;
}

// A pixel is 15 twips, so 800 by 600 pixels become 12000 by 9000.
QRect toTwips(const QRect& px)
{
    return QRect(px.x() * 15, px.y() * 15, px.width() * 15, px.height() * 15);
}

// Integer division drops the remainder: 100 twips give 6 pixels. Rectangles made by toTwips are
// multiples of 15 and come back unchanged.
QRect toPixels(const QRect& tw)
{
    return QRect(tw.x() / 15, tw.y() / 15, tw.width() / 15, tw.height() / 15);
}

} // namespace

// --- Load ---------------------------------------------------------------------------------------

void MainWindow::Load()
{
    // Icons come first because the tabs, the chat windows and the tray take their pictures from
    // what is loaded here.
    LoadIcons();
    applyChatTheme();
    RestoreWindowPosition(this);
    ApplyNetworks();
    ResetStatusBar();
    ClearWindowTabs();
    if (m_core)
        m_core->timer().StartConnectPending = m_ctx.settings.ConnectOnStart;
    if (m_tray) {
        m_tray->ShowBalloons = m_ctx.settings.AllowBalloon;
        m_tray->UseSounds = m_ctx.settings.AllowBalloonSound;
    }
}

void MainWindow::LoadIcons()
{
    // The position in these tables is the index used elsewhere: slot 4 is the picture of the
    // window, its chat windows and tabs, slot 5 the tray's blink picture.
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
    for (int i = 0; i < 6; ++i) {
        m_largeIcons << load(large[i]);
        m_smallIcons << load(small[i]);
    }
    QIcon own = m_largeIcons[4];
    if (!m_smallIcons[4].isNull())
        own.addFile(m_windows.data.resolve(QStringLiteral("Images\\TavikChatSmall.ico")));
    if (!own.isNull())
        setWindowIcon(own);
}

void MainWindow::ResetStatusBar()
{
    // Panel 1 gets its own text and tool tip back, so only the picture changes; going through
    // statusPanel also records the key.
    statusPanel(1, m_panels[0]->text(), m_panels[0]->toolTip(), QStringLiteral("Images\\TavikChatOfflineSmall.ico"));
    m_panels[1]->clear();
    m_panels[2]->clear();
}

void MainWindow::ClearWindowTabs()
{
    // Tabs move down as one is removed, hence index 0 each time. The chat windows in m_children
    // are not touched.
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
}

// Menu items are added but not removed: item i stands for network slot i for good, which is why
// its handler can capture the index. With five items and three slots in use, items 3 and 4 are
// hidden and unchecked.
void MainWindow::ApplyNetworks()
{
    if (m_core)
        m_core->ApplyNetworks();
    const int count = m_ctx.networks.size();
    while (m_connectItems.size() < count) {
        const int index = int(m_connectItems.size());
        QAction* a = m_connectMenu->addAction(QString());
        a->setObjectName(QStringLiteral("fileConnectNetwork"));
        a->setProperty("index", index);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, index] {
            if (m_core)
                m_core->fileConnectNetwork_Click(index);
        });
        m_connectItems << a;
    }
    for (int i = 0; i < m_connectItems.size(); ++i) {
        const IrcNetwork* net = i < count ? m_ctx.networks.at(i) : nullptr;
        QAction* a = m_connectItems[i];
        // Empty slots keep their item, hidden.
        a->setVisible(net != nullptr);
        if (net)
            a->setText(net->name());
        if (!net)
            a->setChecked(false);
    }
}

bool MainWindow::StartConnectPending() const
{
    return m_core && m_core->timer().StartConnectPending;
}

// --- Links --------------------------------------------------------------------------------------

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
    ApplyNetworks();
    // A visible window connects at once; a hidden one leaves the request to the core's timer.
    if (isVisible() && m_core)
        m_core->fileConnectNetwork_Click(index);
    else if (m_core)
        m_core->timer().StartConnectPending = true;
    // As the program always did: the text stored is the command line, so only a repeat of the
    // command line's own link is ignored.
    m_lastLink = m_commandLine;
}

void MainWindow::linkReceived(const QString& link)
{
    MDIForm_LinkExecute(link);
}

// --- Children -----------------------------------------------------------------------------------

std::vector<MainWindow::Child> MainWindow::children() const
{
    // The result is a copy without the entries whose window is gone, so a caller may close windows
    // while walking through it.
    std::vector<Child> out;
    for (const Child& c : m_children) {
        if (c.window)
            out.push_back(c);
    }
    return out;
}

ChatWindow* MainWindow::chatWindow(const ChatWindowModel* model) const
{
    for (const Child& c : m_children) {
        if (c.model == model)
            return c.window;
    }
    return nullptr;
}

const ChatWindowModel* MainWindow::modelOf(const ChatWindow* window) const
{
    // Without this test a null argument would match an entry whose window is already gone.
    if (!window)
        return nullptr;
    for (const Child& c : m_children) {
        if (c.window == window)
            return c.model;
    }
    return nullptr;
}

ChatWindow* MainWindow::FindChannel(int index, const QString& channel) const
{
    // Compares the window's Tag exactly, case included, and only within the given network index.
    for (const Child& c : m_children) {
        if (c.window && c.model && c.model->Index == index && c.window->Tag == channel)
            return c.window;
    }
    return nullptr;
}

ChatWindow* MainWindow::activeChatWindow() const
{
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return sub ? qobject_cast<ChatWindow*>(sub->widget()) : nullptr;
}

int MainWindow::tabOf(const ChatWindow* window) const
{
    if (!window)
        return -1;
    // Tabs are found by the window stored in their data, so their order need not follow
    // m_children.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject*>() == window)
            return i;
    }
    return -1;
}

// A minimized sub-window is restored and a hidden one shown before it becomes active, and the
// focus then goes to the chat window inside.
void MainWindow::activateChatWindow(ChatWindow* window)
{
    for (const Child& c : m_children) {
        if (c.window != window || !c.sub)
            continue;
        if (c.sub->isMinimized())
            c.sub->showNormal();
        c.sub->show();
        m_mdi->setActiveSubWindow(c.sub);
        window->setFocus();
    }
}

void MainWindow::closeChild(ChatWindow* window)
{
    const ChatWindowModel* model = modelOf(window);
    if (m_core && model) {
        // The core drops the model and tells windowClosed, which removes the window.
        m_core->closeWindow(const_cast<ChatWindowModel*>(model));
        return;
    }
    // Without a core or a model there is no windowClosed to wait for, so the entry is dropped
    // directly.
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].window == window) {
            dropChild(i, nullptr);
            return;
        }
    }
}

// Takes one child apart; i must be a valid index. The order matters: the placement is saved while
// the model can still be named, then the tab goes, then the entry, and the sub-window last.
void MainWindow::dropChild(size_t i, const ChatWindowModel* model)
{
    // A copy, because the entry is erased below while its sub-window is still needed.
    const Child c = m_children[i];
    if (c.window) {
        // The name needs the model: saved before the window leaves the list.
        SaveWindowPosition(c.window, model ? model : c.model);
        if (const int tab = tabOf(c.window); tab >= 0)
            m_tabs->removeTab(tab);
    }
    m_children.erase(m_children.begin() + qsizetype(i));
    if (c.sub) {
        // The flag spans hide() and removeSubWindow(), whose events arrive while they run.
        // Deletion is left to the event loop, so a close that began in the sub-window's own
        // handler can still return into it; the chat window inside goes with it.
        m_closingChild = true;
        c.sub->hide();
        m_mdi->removeSubWindow(c.sub);
        c.sub->deleteLater();
        m_closingChild = false;
    }
}

void MainWindow::windowOpened(ChatWindowModel& model, bool shown)
{
    // The last lines of a shutdown open no windows.
    if (m_shutdown != Shutdown::None)
        return;
    auto* w = new ChatWindow(m_windows, logKindOf(model));
    w->Index = qint16(model.Index);
    w->setChannel(model.Channel);
    if (!model.caption.isEmpty())
        w->setWindowTitle(model.caption);
    w->setObjectName(QStringLiteral("chat:%1:%2").arg(model.Index).arg(model.Channel));
    if (m_hooks.applyTheme)
        m_hooks.applyTheme(w);
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setObjectName(w->objectName());
    // The chat windows' design size, until a stored placement says otherwise.
    sub->resize(lookfeel::twips(6300), lookfeel::twips(4320));
    // Cascaded from the top left, inside the area, until a stored placement says otherwise.
    const QSize area = m_mdi->viewport()->size();
    // Each window starts 24 pixels further along, wrapped by the free space in each direction. In
    // a 900 by 600 area a 420 by 288 window has 480 by 312 to spare, so the fifteenth, with a step
    // of 336, lands at 336, 24. The minimum of 1 keeps the modulo from dividing by zero when the
    // area is too small.
    const int step = 24 * int(m_children.size());
    const int spanX = qMax(1, area.width() - sub->width());
    const int spanY = qMax(1, area.height() - sub->height());
    sub->move(step % spanX, step % spanY);
    sub->setWindowIcon(m_smallIcons.value(4));
    sub->installEventFilter(this);
    // The entry has to exist before RestoreWindowPosition below, which finds the model, and with
    // it the placement's name, through modelOf.
    m_children.push_back(Child{&model, w, sub});
    const int tab = m_tabs->addTab(m_smallIcons.value(4), w->Channel());
    m_tabs->setTabData(tab, QVariant::fromValue<QObject*>(w));
    if (shown)
        sub->show();
    else
        sub->hide();
    RestoreWindowPosition(w);
}

void MainWindow::windowShown(ChatWindowModel& model)
{
    for (const Child& c : m_children) {
        if (c.model == &model && c.sub)
            c.sub->show();
    }
}

void MainWindow::windowHidden(ChatWindowModel& model)
{
    for (const Child& c : m_children) {
        if (c.model == &model && c.sub)
            c.sub->hide();
    }
}

// showNormal also brings back a hidden sub-window, and undoes a maximized one as well as a
// minimized one.
void MainWindow::windowRestored(ChatWindowModel& model)
{
    for (const Child& c : m_children) {
        if (c.model == &model && c.sub)
            c.sub->showNormal();
    }
}

void MainWindow::captionChanged(ChatWindowModel& model)
{
    ChatWindow* w = chatWindow(&model);
    if (!w)
        return;
    // A model without a caption is titled with its channel name. The server-messages tab is left
    // out below because addText puts the server's name on it.
    w->setWindowTitle(model.caption.isEmpty() ? model.Channel : model.caption);
    // The tab keeps the window's Channel (the unread marker changes the caption, not the tab).
    if (const int tab = tabOf(w); tab >= 0 && !model.isServerMessages())
        m_tabs->setTabText(tab, w->Channel());
}

void MainWindow::addText(ChatWindowModel& model, const QString& text, int type, bool topic)
{
    ChatWindow* w = chatWindow(&model);
    if (!w)
        return;
    // AddText takes the topic flag before the type, the reverse of this method's own order.
    w->AddText(text, topic, type);
    // The server-messages window's tab names the server being tried.
    if (model.isServerMessages()) {
        const QString server = m_ctx.AttemptServers.value(model.Index);
        const int tab = tabOf(w);
        if (!server.isEmpty() && tab >= 0 && m_tabs->tabText(tab) != server)
            m_tabs->setTabText(tab, server);
    }
}

void MainWindow::nickListChanged(ChatWindowModel&) {}

// setChecked does not emit triggered, so showing a state here cannot start a connection through
// the item's handler. An index without an item is ignored.
void MainWindow::networkState(int index, bool checked)
{
    if (index >= 0 && index < m_connectItems.size())
        m_connectItems[index]->setChecked(checked);
}

ChatWindowModel* MainWindow::activeWindow()
{
    return const_cast<ChatWindowModel*>(modelOf(activeChatWindow()));
}

// Notes the question in m_asks until it is answered. Entries are removed by id, not by position,
// because questions may be answered in another order than they were asked.
void MainWindow::ask(const ChatAsk& question, std::function<void(bool, const QString&)> answer)
{
    const int id = m_nextAsk++;
    m_asks.append(OpenAsk{id, question.title, question.text});
    // The answer may come after this window is gone; then the list is left alone, but the asker
    // still gets the answer.
    QPointer<MainWindow> self(this);
    const auto done = [self, id] {
        if (!self)
            return;
        for (qsizetype i = 0; i < self->m_asks.size(); ++i) {
            if (self->m_asks[i].id == id) {
                self->m_asks.removeAt(i);
                break;
            }
        }
    };
    if (question.kind == ChatAsk::Kind::YesNo) {
        m_ui.askMessageBox(question.text, 4, question.title, 0, [done, answer](int code) {
            done();
            answer(code == kBoxYes, QString());
        });
    } else {
        // For an input question, empty text is reported as false, so an asker cannot tell an empty
        // entry from a refusal.
        m_ui.askInput(question.text, question.title, QString(), 0, [done, answer](const QString& text) {
            done();
            answer(!text.isEmpty(), text);
        });
    }
}

void MainWindow::lineSent(int, const QString&) {}

void MainWindow::windowClosed(ChatWindowModel& model)
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].model == &model) {
            // The model is passed on because the placement's name is built from it; a model
            // without an entry is ignored.
            dropChild(i, &model);
            return;
        }
    }
}

void MainWindow::notify(int, const QString&, const QString& title, const QString& text)
{
    // The core has set the File menu's tag and Blink.
    if (m_hooks.alert)
        m_hooks.alert(this);
    else
        QApplication::alert(this);
    // The balloon follows in both cases, whichever way the alert was raised.
    tray().InfoBaloon(title, text, 10, 1);
}

void MainWindow::statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey)
{
    QLabel* label = statusPanelLabel(n);
    if (!label)
        return;
    label->setText(text);
    label->setToolTip(tooltip);
    // Only panel 1 has a picture, and an empty key keeps the present one. A key whose file is
    // missing clears the picture, yet is still recorded.
    if (n == 1 && !pictureKey.isEmpty()) {
        m_statusPicture = pictureKey;
        const QString path = m_windows.data.resolve(pictureKey);
        m_panelIcon->setPixmap(QFileInfo(path).isFile() ? QIcon(path).pixmap(16, 16) : QPixmap());
    }
}

void MainWindow::trayBlink(bool blinkPicture)
{
    if (!m_tray)
        return;
    m_tray->Icon(blinkPicture ? m_smallIcons.value(5) : windowIcon());
}

void MainWindow::echoActive(const QString& line)
{
    // With no active chat window the line is dropped.
    if (ChatWindow* w = activeChatWindow())
        w->AddText(line);
}

bool MainWindow::isActiveChild(const ChatWindow& window) const
{
    const QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return sub && sub->widget() == &window;
}

void MainWindow::showUnread(ChatWindow& window, bool unread)
{
    const int tab = tabOf(&window);
    if (tab < 0)
        return;
    // An invalid QColor gives the tab back its default text colour.
    m_tabs->setTabTextColor(tab, unread ? QColor(200, 0, 0) : QColor());
}

// --- Placements ---------------------------------------------------------------------------------

QString MainWindow::placementName(QWidget* window, const ChatWindowModel* model) const
{
    // Windows other than chat windows are stored under their title.
    auto* chat = qobject_cast<ChatWindow*>(window);
    if (!chat)
        return placementValueName(PlacementOwner::Other, {}, {}, window->windowTitle());
    // A caller that holds the model passes it; otherwise it is looked up, which works only while
    // the window is still in m_children. Failing that, the title is used.
    if (!model)
        model = modelOf(chat);
    if (!model)
        return placementValueName(PlacementOwner::Other, {}, {}, chat->windowTitle());
    const IrcNetwork* net = m_ctx.networks.at(model->Index);
    const QString netName = net ? net->name() : QString();
    // Server messages are tested first, so such a window gets its own kind of name whatever its
    // other properties; what matches no test is a query.
    PlacementOwner owner = PlacementOwner::Query;
    if (model->isServerMessages())
        owner = PlacementOwner::ServerMessages;
    else if (model->isChannel())
        owner = PlacementOwner::Channel;
    else if (model->kind == ChatWindowModel::Kind::DccChat)
        owner = PlacementOwner::DccChat;
    return placementValueName(owner, netName, chat->Channel(), chat->windowTitle());
}

QSize MainWindow::innerTwips() const
{
    return m_mdi->viewport()->size() * 15;
}

// Stores position, state and visibility under the window's placement name. The old value goes into
// placementToSave along with the new snapshot, so it must be read before the write.
void MainWindow::SaveWindowPosition(QWidget* window, const ChatWindowModel* model)
{
    if (!window)
        return;
    const QString name = placementName(window, model);
    const QString old = m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name);
    PlacementSnapshot snap;
    if (window == this) {
        // The outer rectangle, frame included; RestoreWindowPosition takes the frame off again.
        snap.twips = toTwips(frameGeometry());
        snap.state = showState();
        snap.visible = isVisible();
        snap.storedState = m_shell.LastWindowState;
    } else {
        // A chat window sits inside an MDI sub-window, and it is that frame the user moves, so its
        // geometry and state are the ones to store.
        QWidget* frame = window;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame = sub;
        snap.twips = toTwips(frame->geometry());
        snap.state = frame->isMinimized() ? ShowState::Minimized
                     : frame->isMaximized() ? ShowState::Maximized
                                            : ShowState::Normal;
        // isVisible() is false as soon as a parent is hidden. During the shutdown a sub-window
        // therefore counts as visible unless it was itself hidden.
        snap.visible = frame->isVisible() || (m_shutdown != Shutdown::None && !frame->isHidden());
        snap.storedState = snap.state;
    }
    m_ctx.reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name,
                          placementToSave(old, snap));
}

// Reads the stored value back and applies it within limits in twips: the available screen for the
// main window, the MDI viewport for a chat window.
void MainWindow::RestoreWindowPosition(QWidget* window)
{
    if (!window)
        return;
    const QString value = m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                                placementName(window, nullptr));
    QWidget* frame = window;
    QSize limits;
    if (window == this) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // Without a screen, 1024 by 768 pixels are assumed, which is 15360 by 11520 twips.
        limits = (screen ? screen->availableGeometry().size() : QSize(1024, 768)) * 15;
    } else {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame = sub;
        limits = innerTwips();
    }
    const PlacementPlan plan = planPlacement(value, limits);
    switch (plan.kind) {
    case PlacementPlan::Kind::Nothing:
        return;
    case PlacementPlan::Kind::Maximize:
        frame->setWindowState(Qt::WindowMaximized);
        return;
    case PlacementPlan::Kind::Minimize:
        frame->setWindowState(Qt::WindowMinimized);
        return;
    case PlacementPlan::Kind::Place:
        break;
    }
    // The state is made normal before the rectangle is set and the stored state applied last, so
    // that leaving the maximized or minimized state returns to this rectangle.
    frame->setWindowState(Qt::WindowNoState);
    const QRect px = toPixels(plan.twips);
    if (frame == this) {
        // The stored rectangle is the outer one: the client area is what lies inside the frame
        // the window system gives (known once the native window exists, even before the first show;
        // else the stored rectangle would grow by the frame at every start).
        winId();
        const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // setGeometry takes the client area: a stored width of 12000 twips is 800 pixels outside,
        // and with margins of 8 on both sides 784 inside.
        setGeometry(px.marginsRemoved(margins));
    } else {
        frame->setGeometry(px);
    }
    if (plan.state == ShowState::Maximized)
        frame->setWindowState(Qt::WindowMaximized);
    else if (plan.state == ShowState::Minimized)
        frame->setWindowState(Qt::WindowMinimized);
}

} // namespace tavik::chat
