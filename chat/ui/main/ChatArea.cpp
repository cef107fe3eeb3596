/*
 * Keeps three things in step for each chat model: an entry in m_children, a frame in the MDI area
 * and a tab whose data points at the window. Core events enter through open, addText,
 * captionChanged and closed. User actions arrive through the tab strip, the input lines and the
 * event filter, and a close goes to the core first, coming back as closed and ending in drop.
 * Lines for visible windows wait in m_queued and are rendered in short timed passes. The flags
 * m_tabClick, m_dropping and m_closed tell handlers which changes the class is making itself.
 */
#include "chat/ui/main/ChatArea.h"

#include "chat/ChatContext.h"
#include "chat/channel/ChannelLayout.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/ChannelWindow.h"
#include "chat/ui/ChatInputLine.h"
#include "chat/ui/PrivateMessageLayout.h"
#include "chat/ui/PrivateMessageWindow.h"
#include "chat/ui/main/ChannelMenus.h"
#include "chat/ui/main/ChatPlacements.h"
#include "chat/ui/main/MainWindowHooks.h"
#include "foundation/Check.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavik::chat {

using lookfeel::twips;

namespace {

// In pixels. layoutStrip reads the width back from the button and keeps 8 more pixels free for the
// gaps around it.
constexpr int kCloseButtonWidth = 24;

// Query leaves the switch by break, so a value outside the three cases also ends as a query log.
// Channel windows choose their own kind, as open passes them none.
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

// A newly active chat window takes the window state (maximised or normal) of the one that was
// active before it.
void takeWindowState(QMdiSubWindow* sub, const QMdiSubWindow* previous)
{
    // A hidden or minimised predecessor hands nothing on. Otherwise a window opened after
    // minimising another would come up minimised too.
    if (!sub || !previous || previous == sub || !previous->isVisible() || previous->isMinimized())
        return;
    // Acts on a difference alone: two maximised or two normal windows cause no call, and so no
    // extra state-change event through the filter.
    if (previous->isMaximized() && !sub->isMaximized())
        sub->showMaximized();
    else if (!previous->isMaximized() && sub->isMaximized())
        sub->showNormal();
}

} // namespace

// The context, placements, hooks and icon list are kept as references, so they must outlive the
// area.
ChatArea::ChatArea(QMainWindow& main, ChatContext& context, ChatWindowContext& windows, ChatPlacements& placements,
                   const MainWindowHooks& hooks, const QList<QIcon>& icons)
    : m_ctx(context)
    , m_windows(windows)
    , m_placements(placements)
    , m_hooks(hooks)
    , m_icons(icons)
{
    // From here the chat windows reach isActiveChild and showUnread through the shared context.
    // The destructor takes the pointer out again.
    m_windows.host = this;
    auto* central = new QWidget(&main);
    central->setObjectName(QStringLiteral("mdiClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(64, 64, 64));
    // Stepping to the next or previous window then follows the order of opening, which is also the
    // order of the tabs, not the order of last use.
    m_mdi->setActivationOrder(QMdiArea::CreationOrder);
    // The window state passes from window to window by takeWindowState alone.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    column->addWidget(m_mdi, 1);
    main.setCentralWidget(central);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &ChatArea::onSubWindowActivated);

    m_strip = new QWidget(&main);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setFixedHeight(twips(375));
    m_tabs = new QTabBar(m_strip);
    m_tabs->setObjectName(QStringLiteral("tbWindows"));
    m_tabs->setExpanding(false);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setIconSize(QSize(16, 16));
    m_winClose = new lookfeel::GButton(m_strip);
    m_winClose->setObjectName(QStringLiteral("cmdWinClose"));
    m_winClose->setCaption(QStringLiteral("X"));
    m_winClose->setFontBold(true);
    m_winClose->resize(kCloseButtonWidth, twips(375) - 8);
    // The strip is a plain widget with no resize handler of its own, so its Resize events are
    // caught in eventFilter and passed to layoutStrip.
    m_strip->installEventFilter(this);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &ChatArea::onTabClicked);
    connect(m_winClose, &QAbstractButton::clicked, this, &ChatArea::onWinClose);
    layoutStrip();
    column->addWidget(m_strip);
    // Single shot with no delay: it fires when the event loop next comes round, and flushSome
    // starts it again as long as windows remain queued. Input and painting get their turn between
    // passes.
    m_flush = new QTimer(this);
    m_flush->setSingleShot(true);
    m_flush->setInterval(0);
    connect(m_flush, &QTimer::timeout, this, &ChatArea::flushSome);
}

ChatArea::~ChatArea()
{
    // The context is not owned here, so it must not keep a pointer to a host that is gone.
    m_windows.host = nullptr;
}

void ChatArea::layoutStrip()
{
    // A minimised main window gives no useful width, so the last layout stays.
    if (m_strip->window()->isMinimized())
        return;
    const int w = m_strip->width();
    const int h = m_strip->height();
    // With a strip 800 wide and the button 24, the tabs get 768 and the button starts at 772,
    // leaving 4 pixels on either side of it. qMax keeps a very narrow strip from giving a negative
    // width.
    const int tabsWidth = qMax(0, w - m_winClose->width() - 8);
    m_tabs->setGeometry(0, 0, tabsWidth, h);
    m_winClose->setGeometry(tabsWidth + 4, 4, m_winClose->width(), qMax(0, h - 8));
}

// Returns a copy, so a caller may close windows while walking it. The frame pointer of an entry is
// not checked here and can be null.
std::vector<ChatArea::Child> ChatArea::children() const
{
    std::vector<Child> out;
    for (const Child& c : m_children) {
        if (c.window)
            out.push_back(c);
    }
    return out;
}

// Compares addresses and does not read the model. The result is null for an unknown model and also
// when the window was destroyed before its entry was removed.
ChatWindow* ChatArea::chatWindow(const ChatWindowModel* model) const
{
    for (const Child& c : m_children) {
        if (c.model == model)
            return c.window;
    }
    return nullptr;
}

const ChatWindowModel* ChatArea::modelOf(const ChatWindow* window) const
{
    // Without this check a null argument would match an entry whose window is already destroyed,
    // and return that entry's model.
    if (!window)
        return nullptr;
    for (const Child& c : m_children) {
        if (c.window == window)
            return c.model;
    }
    return nullptr;
}

// Matches the window's Tag, not the model's Channel. The model is read here, so it must stay alive
// as long as its entry is listed.
ChatWindow* ChatArea::FindChannel(int index, const QString& channel) const
{
    for (const Child& c : m_children) {
        if (c.window && c.model && c.model->Index == index && c.window->Tag == channel)
            return c.window;
    }
    return nullptr;
}

ChatWindow* ChatArea::activeChatWindow() const
{
    // The current subwindow, unlike the active one, is still reported while another application
    // has the focus.
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return sub ? qobject_cast<ChatWindow*>(sub->widget()) : nullptr;
}

// Tab numbers shift when a tab is removed, so none are stored. The window pointer in the tab's
// data is searched for each time.
int ChatArea::tabOf(const ChatWindow* window) const
{
    if (!window)
        return -1;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject*>() == window)
            return i;
    }
    return -1;
}

void ChatArea::activate(ChatWindow* window)
{
    for (const Child& c : m_children) {
        if (c.window != window || !c.sub)
            continue;
        // A minimised frame has also been hidden by eventFilter, so it needs its state reset as
        // well as being shown before it can become active.
        if (c.sub->isMinimized())
            c.sub->showNormal();
        c.sub->show();
        m_mdi->setActiveSubWindow(c.sub);
        focusInput(window);
    }
}

void ChatArea::focusInput(ChatWindow* window)
{
    if (auto* p = qobject_cast<PrivateMessageWindow*>(window))
        p->txtOutgoing->setFocus();
    else if (auto* c = qobject_cast<ChannelWindow*>(window))
        c->txtOutgoing->setFocus();
    else
        window->setFocus();
}

// The index is fixed when the window opens, but the channel is read at the moment of sending, so
// lines typed after a partner's nick change go to the new nick. The raw window pointer is usable
// because the line belongs to that window.
void ChatArea::sendFrom(ChatWindow* w, ChatInputLine* line, int index)
{
    line->setSend([this, w, index](const QString& text) {
        TAVIK_CHECK(m_core, return);
        if (!m_core->IsChatConnected(index)) {
            // The typed text goes no further: the notice takes the place of sending.
            w->AddText(QStringLiteral("*** You are Disconnected, Please connect or reconnect ***"), false, 19);
            return;
        }
        m_core->lineRunner().run(index, w->Channel(), text);
    });
}

void ChatArea::openQuery(int index, const QString& nick)
{
    TAVIK_CHECK(m_core, return);
    // The network's query window of that nick, made when missing, comes up in the normal state.
    ChatWindow* w = chatWindow(m_core->windows().openQuery(index, nick, Qt::CaseInsensitive));
    for (const Child& c : m_children)
        if (c.window == w && c.sub)
            c.sub->showNormal();
    if (w)
        activate(w);
}

void ChatArea::open(ChatWindowModel& model, bool shown)
{
    // The last lines of a shutdown open no windows.
    if (m_closed)
        return;
    // Read before the new frame is added, since adding and showing it can change which one is
    // current.
    const QPointer<QMdiSubWindow> before = m_mdi->currentSubWindow();
    ChatWindow* w = nullptr;
    const int index = model.Index;
    if (model.kind == ChatWindowModel::Kind::Query) {
        auto* p = new PrivateMessageWindow(m_windows, logKindOf(model));
        sendFrom(p, p->txtOutgoing, index);
        w = p;
    } else if (model.isChannel()) {
        auto* c = new ChannelWindow(m_windows);
        sendFrom(c, c->txtOutgoing, index);
        // Asked for at each use instead of stored, so the symbols follow the network's present
        // state.
        c->prefixSymbols = [this, index] { return m_core ? m_core->state().net(index).prefixes.symbols() : QString(); };
        // Without the menus the window shows its channel, but its clicks do nothing.
        TAVIK_CHECK(m_channelMenus, (void)0);
        if (m_channelMenus)
            m_channelMenus->attach(*c, index, [this, index](const QString& nick) { openQuery(index, nick); });
        c->setNicks(model.nickList());
        w = c;
    } else {
        w = new ChatWindow(m_windows, logKindOf(model));
    }
    w->Index = qint16(model.Index);
    w->setChannel(model.Channel);
    if (!model.caption.isEmpty())
        w->setWindowTitle(model.caption);
    const QString name = QStringLiteral("chat:%1:%2").arg(model.Index).arg(model.Channel);
    auto* priv = qobject_cast<PrivateMessageWindow*>(w);
    auto* channel = qobject_cast<ChannelWindow*>(w);
    // Replaces the plain caption set just above with the one that carries the network's name.
    if (priv || channel)
        w->setWindowTitle(privateCaption(model));
    // The query kinds are themed always, the channel window with UseThemes (their own object
    // names); the others follow UseThemes too.
    if (!priv && !channel)
        w->setObjectName(name);
    m_hooks.runApplyTheme(w);
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setObjectName(name);
    // The chat windows' design size (a channel window's is larger), until a stored placement says
    // otherwise.
    sub->resize(channel ? QSize(twips(11565), twips(7425)) : QSize(twips(6300), twips(4320)));
    // Cascaded from the top left, inside the area, until a stored placement says otherwise.
    const QSize area = m_mdi->viewport()->size();
    // The offset grows by 24 per open window and wraps separately on each axis. With nine windows
    // open and spans of 300 and 200, step is 216 and the new frame lands at 216, 16. The minimum
    // span of 1 avoids a division by zero when the area is no larger than the frame, and places it
    // at 0, 0.
    const int step = 24 * int(m_children.size());
    const int spanX = qMax(1, area.width() - sub->width());
    const int spanY = qMax(1, area.height() - sub->height());
    sub->move(step % spanX, step % spanY);
    sub->setWindowIcon(m_icons.value(4));
    sub->installEventFilter(this);
    // The entry and its tab must exist before the frame is shown: showing can activate it, and
    // onSubWindowActivated then looks up both the model and the tab.
    m_children.push_back(Child{&model, w, sub});
    const int tab = m_tabs->addTab(m_icons.value(4), w->Channel());
    m_tabs->setTabData(tab, QVariant::fromValue<QObject*>(w));
    if (shown)
        sub->show();
    else
        sub->hide();
    m_placements.restoreChild(*w, &model, m_mdi->viewport()->size() * 15);
    // A query window starts in the normal state, unless it is one of the services'.
    if (priv && !keepsRestoredState(w->Channel()))
        sub->setWindowState(sub->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (model.isServerMessages())
        updateServerTab(model);
    // The placement above gave it its own state; activated, it takes the state of the window
    // active before it.
    if (m_mdi->currentSubWindow() == sub)
        takeWindowState(sub, before);
}

// For a network named Net and channel #a this gives "Net: #a". With nothing to show, such as a
// server window before a server is known, it falls back to the bare channel name, and without a
// network the prefix is left out.
QString ChatArea::privateCaption(const ChatWindowModel& model) const
{
    const IrcNetwork* net = m_ctx.networks.at(model.Index);
    const QString shown = model.isServerMessages()  ? serverCaption(model.Index)
                          : model.caption.isEmpty() ? model.Channel
                                                    : model.caption;
    if (shown.isEmpty())
        return model.Channel;
    return net ? net->name() + QStringLiteral(": ") + shown : shown;
}

QString ChatArea::serverCaption(int index) const
{
    const IrcNetwork* net = m_ctx.networks.at(index);
    // Connected but with no server name yet counts as still trying, so the attempted server is
    // shown.
    if (m_core && net && m_core->IsChatConnected(index) && !net->currentServer().isEmpty())
        return net->currentServer();
    return m_ctx.AttemptServers.value(index);
}

void ChatArea::updateServerTab(const ChatWindowModel& model)
{
    ChatWindow* w = chatWindow(&model);
    const QString server = serverCaption(model.Index);
    const int tab = tabOf(w);
    if (!w || server.isEmpty() || tab < 0)
        return;
    // This runs after every line of a server window, so text and title are written only when they
    // differ.
    if (m_tabs->tabText(tab) != server)
        m_tabs->setTabText(tab, server);
    const QString caption = privateCaption(model);
    m_tabs->setTabToolTip(tab, caption);
    // While Blink is set the title is left alone. The tab text and tooltip change regardless.
    if (!w->Blink && w->windowTitle() != caption)
        w->setWindowTitle(caption);
}

// The tab stays when the frame is hidden, so a click on it can bring the window back.
void ChatArea::setShown(ChatWindowModel& model, bool shown)
{
    for (const Child& c : m_children) {
        if (c.model == &model && c.sub)
            c.sub->setVisible(shown);
    }
}

void ChatArea::restore(ChatWindowModel& model)
{
    for (const Child& c : m_children) {
        if (c.model == &model && c.sub)
            c.sub->showNormal();
    }
}

// The window's channel is updated first because the tab text below is read from it. Server windows
// are left out of that last step, as updateServerTab names their tabs.
void ChatArea::captionChanged(ChatWindowModel& model)
{
    ChatWindow* w = chatWindow(&model);
    if (!w)
        return;
    // A query window follows its partner's new nick: Channel, Tag and tab.
    if (w->Channel() != model.Channel)
        w->setChannel(model.Channel);
    if (qobject_cast<PrivateMessageWindow*>(w) || qobject_cast<ChannelWindow*>(w))
        w->setWindowTitle(privateCaption(model));
    else
        w->setWindowTitle(model.caption.isEmpty() ? model.Channel : model.caption);
    // The tab keeps the window's Channel (the unread marker changes the caption, not the tab).
    if (const int tab = tabOf(w); tab >= 0 && !model.isServerMessages())
        m_tabs->setTabText(tab, w->Channel());
}

void ChatArea::addText(ChatWindowModel& model, const QString& text, int type, bool topic)
{
    ChatWindow* w = chatWindow(&model);
    if (!w)
        return;
    // Lines already waiting are older, so they are rendered first to keep the order of arrival.
    if (topic || w->isHidden()) {
        // A topic goes to its own box at once; so does any line of a window not yet laid out.
        w->flushPending();
        w->AddText(text, topic, type);
    } else {
        // Pending lines mean the window is already in m_queued, so it is added just with its first
        // one and not listed twice.
        if (!w->hasPending())
            m_queued.emplace_back(w);
        w->queueText(text, type);
        // A running timer is not restarted, so a steady stream of lines cannot keep putting the
        // pass off.
        if (!m_flush->isActive())
            m_flush->start();
    }
    // The server-messages window's tab names the server in use, or the one being tried.
    if (model.isServerMessages())
        updateServerTab(model);
}

// Shares one time budget among the queued windows. With A, B and C queued, if A finishes and time
// runs out in B, the next queue is C, B: C was not reached and goes first, so one busy window
// cannot starve the others.
void ChatArea::flushSome()
{
    const QDeadlineTimer deadline(kFlushMs);
    std::vector<QPointer<ChatWindow>> left;
    QPointer<ChatWindow> cut; // the window the time ran out in goes last next time
    for (const QPointer<ChatWindow>& w : m_queued) {
        if (!w)
            continue;
        if (deadline.hasExpired() || cut)
            left.push_back(w);
        else if (!w->flushPending(deadline))
            cut = w;
    }
    if (cut)
        left.push_back(cut);
    m_queued = std::move(left);
    if (!m_queued.empty())
        m_flush->start();
}

// Has no time limit. A timer still running then finds an empty queue and stops by itself.
void ChatArea::flushText()
{
    for (const QPointer<ChatWindow>& w : m_queued)
        if (w)
            w->flushPending();
    m_queued.clear();
}

// Returns straight after drop, which erases the entry and so invalidates the position being
// walked.
void ChatArea::closed(ChatWindowModel& model)
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].model == &model) {
            drop(i, &model);
            return;
        }
    }
}

void ChatArea::close(ChatWindow* window)
{
    const ChatWindowModel* model = modelOf(window);
    // With a core the entry is not touched here, since removal comes back through closed. Calling
    // drop as well would take the window out before the core has let go of its model.
    if (m_core && model) {
        // The core drops the model and tells the sink, which removes the window.
        m_core->closeWindow(const_cast<ChatWindowModel*>(model));
        return;
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].window == window) {
            drop(i, nullptr);
            return;
        }
    }
}

void ChatArea::drop(size_t i, const ChatWindowModel* model)
{
    // A copy, because erasing from the vector below would leave a reference pointing at another
    // entry.
    const Child c = m_children[i];
    if (c.window) {
        // The name needs the model: saved before the window leaves the list.
        m_placements.saveChild(*c.window, model ? model : c.model, m_closed);
        if (const int tab = tabOf(c.window); tab >= 0)
            m_tabs->removeTab(tab);
    }
    // Taken off the list before the frame is hidden, so handlers that run during hiding or removal
    // no longer find it.
    m_children.erase(m_children.begin() + qsizetype(i));
    if (c.sub) {
        // Lets a Close event caused by the removal pass eventFilter, which would otherwise refuse
        // it and ask for the window to be closed again.
        m_dropping = true;
        c.sub->hide();
        m_mdi->removeSubWindow(c.sub);
        // Deletion waits for the event loop, so an event handler of this frame or its window that
        // is still running can finish. The chat window goes with its frame.
        c.sub->deleteLater();
        m_dropping = false;
    }
}

void ChatArea::closeAll()
{
    // Set first and not reset: open refuses new windows from now on, the filter stops snapping,
    // hiding and refusing closes, and saveChild is told that this is the shutdown.
    m_closed = true;
    // No activation, tab or area layout per window while thousands may go.
    m_flush->stop();
    m_queued.clear();
    disconnect(m_mdi, &QMdiArea::subWindowActivated, this, &ChatArea::onSubWindowActivated);
    m_mdi->setUpdatesEnabled(false);
    m_tabs->setUpdatesEnabled(false);
    // Taking the last entry each time means the erase has nothing to move.
    while (!m_children.empty())
        drop(m_children.size() - 1, nullptr);
}

void ChatArea::clearTabs()
{
    // Removes tabs alone. Frames and entries in m_children stay.
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
}

void ChatArea::resizeChildren()
{
    for (const Child& c : m_children) {
        if (c.window)
            c.window->Resize();
    }
}

bool ChatArea::isActiveChild(const ChatWindow& window) const
{
    const QMdiSubWindow* sub = m_mdi->currentSubWindow();
    return sub && sub->widget() == &window;
}

void ChatArea::showUnread(ChatWindow& window, bool unread)
{
    const int tab = tabOf(&window);
    if (tab < 0)
        return;
    // An invalid colour puts the tab back to the style's own text colour.
    m_tabs->setTabTextColor(tab, unread ? QColor(200, 0, 0) : QColor());
}

void ChatArea::onSubWindowActivated(QMdiSubWindow* sub)
{
    // Qt reports null when no subwindow is active, for instance when the application loses the
    // focus. m_lastActive is kept, so coming back to the same window changes no state.
    if (!sub)
        return;
    // Copied before it is overwritten, as a guarded pointer because that frame may have been
    // deleted since.
    const QPointer<QMdiSubWindow> previous = m_lastActive;
    m_lastActive = sub;
    takeWindowState(sub, previous);
    if (auto* channel = qobject_cast<ChannelWindow*>(sub->widget()); channel && m_channelMenus)
        m_channelMenus->channelActivated(*channel, modelOf(channel));
    // onTabClicked is then in control and sets the current tab and document mode itself.
    if (m_tabClick)
        return;
    const int tab = tabOf(qobject_cast<ChatWindow*>(sub->widget()));
    if (tab >= 0) {
        m_tabClick = true;
        m_tabs->setCurrentIndex(tab);
        m_tabClick = false;
    }
    m_tabs->setDocumentMode(sub->isMaximized());
}

void ChatArea::onTabClicked(int index)
{
    // A click on the strip beside the tabs arrives as -1.
    if (m_tabClick || index < 0)
        return;
    m_tabClick = true;
    auto* w = qobject_cast<ChatWindow*>(m_tabs->tabData(index).value<QObject*>());
    QMdiSubWindow* sub = nullptr;
    for (const Child& c : m_children) {
        if (c.window == w)
            sub = c.sub;
    }
    // Clicking the tab of the window already in view skips the activation below and leaves its
    // state alone.
    const bool activeShown = m_mdi->currentSubWindow() == sub && sub && sub->isVisible() && !sub->isMinimized();
    if (w && sub && !activeShown) {
        QMdiSubWindow* active = m_mdi->currentSubWindow();
        // The clicked window itself, or a hidden one, is no model for the state to take over.
        if (active == sub || (active && !active->isVisible()))
            active = nullptr;
        if (sub->isVisible() && !sub->isMinimized()) {
            m_mdi->setActiveSubWindow(sub);
        } else {
            // With no usable active window the stored placement decides. Otherwise the frame
            // copies the active one's state, so it comes up maximised beside a maximised window.
            // The active bit is masked out, as setActiveSubWindow below handles activation.
            if (!active)
                m_placements.restoreChild(*w, modelOf(w), m_mdi->viewport()->size() * 15);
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
    m_tabClick = false;
}

void ChatArea::onWinClose()
{
    const int current = m_tabs->currentIndex();
    if (current < 0)
        return;
    // Tabs are matched by text, so with #chat open on two networks one press closes both windows.
    const QString caption = m_tabs->tabText(current);
    // Collected before closing, since each close can remove a tab and shift the numbers. The
    // guarded pointers skip windows that an earlier close in the loop has already destroyed.
    QList<QPointer<ChatWindow>> closing;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == caption)
            closing << qobject_cast<ChatWindow*>(m_tabs->tabData(i).value<QObject*>());
    }
    for (const QPointer<ChatWindow>& w : closing) {
        if (w)
            close(w);
    }
}

bool ChatArea::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_strip && e->type() == QEvent::Resize) {
        layoutStrip();
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && e->type() == QEvent::Resize) {
        // A query window dragged below its least size in the normal state snaps back.
        const bool normal = !(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        // The resize sends a new Resize event through this same filter, so the size returned must
        // itself need no snapping, or the calls would not end.
        if (normal && !m_closed && qobject_cast<PrivateMessageWindow*>(sub->widget()))
            if (const auto snapped = snappedPrivateSize(sub->size()))
                sub->resize(*snapped);
        if (normal && !m_closed && qobject_cast<ChannelWindow*>(sub->widget()))
            if (const auto snapped = snappedChannelSize(sub->size()))
                sub->resize(*snapped);
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && e->type() == QEvent::WindowStateChange) {
        // A minimised chat window leaves the area; its tab brings it back.
        if (sub->isMinimized() && !m_closed)
            QMetaObject::invokeMethod(sub, &QWidget::hide, Qt::QueuedConnection);
        m_tabs->setDocumentMode(sub->isMaximized());
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && e->type() == QEvent::Close) {
        // A close asked for by the user is refused here and handed to close, so the core can drop
        // the model first. Closes during drop or the shutdown pass through.
        if (!m_dropping && !m_closed) {
            e->ignore();
            QPointer<ChatWindow> w = qobject_cast<ChatWindow*>(sub->widget());
            // Queued so the frame is not removed inside its own Close event. The guarded pointer
            // covers a window that goes before the call runs.
            QMetaObject::invokeMethod(
                this, [this, w] {
                    if (w)
                        close(w);
                },
                Qt::QueuedConnection);
            // Returning true keeps the event from the frame, which would otherwise carry out its
            // own closing.
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace tavik::chat
