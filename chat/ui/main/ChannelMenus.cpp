/*
 * Builds the nick menu once, then adjusts and opens it for whichever channel window asks, and runs
 * the chosen command on the nick it was opened for. attach() joins a window's signals to these
 * methods, and setCore() supplies the core and the NickActions that carry out most commands.
 * Because menus pop up without waiting, the target is kept in members between opening and click.
 * Input boxes, the wait for channel modes and the options window can all outlast the core or the
 * channel, so both are looked up again after such a pause.
 */
#include "chat/ui/main/ChannelMenus.h"

#include "chat/ChatContext.h"
#include "chat/channel/ChannelSettings.h"
#include "chat/core/ChatCore.h"
#include "chat/irc/IrcCompose.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/ChannelWindow.h"
#include "foundation/Check.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

namespace tavik::chat {

ChannelMenus::ChannelMenus(QMenu& nameList, QMenu& topic, ChatUi& ui)
    : m_nameList(nameList)
    , m_topic(topic)
    , m_ui(ui)
{
    build();
}

ChannelMenus::~ChannelMenus() = default;

// Core and actions change together, since the actions are built on this very core. With a null
// core both are empty, and the menu entries then do nothing when clicked.
void ChannelMenus::setCore(ChatCore* core)
{
    m_core = core;
    m_actions = core ? std::make_unique<NickActions>(*core) : nullptr;
}

// The index is fixed at this call, while the channel name is read from the window each time a
// signal arrives. Each call adds a fresh set of connections, so attaching a window twice would run
// every request twice. Qt drops the connections when the window is destroyed.
void ChannelMenus::attach(ChannelWindow& window, int index, std::function<void(const QString& nick)> openQuery)
{
    ChannelWindow* w = &window;
    connect(w, &ChannelWindow::nickMenuRequested, this, [this, w, index](const QString& entry, const QPoint& pos) {
        openNickMenu(index, w->Channel(), entry, pos);
    });
    connect(w, &ChannelWindow::topicMenuRequested, this,
            [this, w, index](const QPoint& pos) { openTopicMenu(index, w->Channel(), pos); });
    connect(w, &ChannelWindow::setTopicRequested, this, [this, w, index] { setTopic(index, w->Channel()); });
    connect(w, &ChannelWindow::optionsRequested, this, [this, w, index] { channelOptions(index, w->Channel()); });
    connect(w, &ChannelWindow::queryRequested, this, std::move(openQuery));
}

void ChannelMenus::channelActivated(ChannelWindow& window, const ChatWindowModel* model)
{
    // The model passed in is const and serves only as a key; the settings are written to the
    // core's own window found by it. No core, no model, a window that is not a channel or an
    // unknown network leaves HideNotices as it was.
    ChatWindowModel* m = m_core && model ? m_core->findWindow(model->Index, model->Channel) : nullptr;
    const IrcNetwork* net = m ? m_core->context().networks.at(m->Index) : nullptr;
    if (!m || !m->isChannel() || !net)
        return;
    // The stored settings must be read into the model first, because the next line copies
    // HideNotices from it.
    readChannelSettings(m_core->context().reg, net->name(), *m);
    window.HideNotices = m->HideNotices;
}

QAction* ChannelMenus::item(QMenu* menu, const QString& caption, const QString& name,
                            std::function<void(const NickTarget&)> run)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] {
        // The target was captured when the menu opened.
        if (m_target && m_actions)
            run(*m_target);
    });
    return a;
}

// The hook is named by a pointer to a member and looked up at the click, not here, so a function
// assigned after build() still works. The entry is remembered too, so that openNickMenu() can
// enable it according to its hook.
QAction* ChannelMenus::hookItem(QMenu* menu, const QString& caption, const QString& name,
                                std::function<void(int, const QString&)> NickMenuHooks::*hook)
{
    QAction* a = item(menu, caption, name, [this, hook](const NickTarget& t) {
        // The function is copied before the call, so it stays alive even if the hook is reassigned
        // while it runs.
        if (const auto run = m_ui.nickMenu.*hook)
            run(t.index, t.nick);
    });
    m_hookItems.push_back({a, hook});
    return a;
}

void ChannelMenus::build()
{
    const auto sub = [](QMenu* parent, const QString& caption, const QString& name) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    m_title = m_nameList.addAction(QString());
    m_title->setObjectName(QStringLiteral("mnuNameListName"));
    m_title->setEnabled(false);
    QMenu* game = sub(&m_nameList, QStringLiteral("Game"), QStringLiteral("mnuNameListGame"));
    m_game = game->menuAction();
    hookItem(game, QStringLiteral("Invite to Selected Server"), QStringLiteral("mnuNameListGameInvite"),
             &NickMenuHooks::gameInvite);
    hookItem(game, QStringLiteral("Allow Admin"), QStringLiteral("mnuNameListAdmin"), &NickMenuHooks::gameAllowAdmin);

    QMenu* irc = sub(&m_nameList, QStringLiteral("Chat Commands"), QStringLiteral("mnuNameListIRC"));
    QMenu* ctcp = sub(irc, QStringLiteral("CTCP"), QStringLiteral("mnuNameListIRCCTCP"));
    // The first word is the caption and the CTCP word sent; the second ends the object name.
    // USERINFO thus becomes mnuNameListIRCCTCPUserinfo.
    const std::pair<const char*, const char*> words[] = {{"PING", "Ping"},
                                                         {"TIME", "Time"},
                                                         {"CLIENTINFO", "ClientInfo"},
                                                         {"USERINFO", "Userinfo"},
                                                         {"SOURCE", "Source"}};
    for (const auto& [word, name] : words)
        item(ctcp, QString::fromLatin1(word), QStringLiteral("mnuNameListIRCCTCP") + QLatin1String(name),
             [this, w = QString::fromLatin1(word)](const NickTarget& t) { m_actions->ctcp(t, w); });
    // VERSION stands outside the loop because its hook is told of the request before the request
    // is sent.
    QAction* version =
        item(ctcp, QStringLiteral("VERSION"), QStringLiteral("mnuNameListIRCCTCPVersion"), [this](const NickTarget& t) {
            if (const auto asked = m_ui.nickMenu.versionAsked)
                asked(t.index, withoutStatus(t.nick));
            m_actions->ctcp(t, QStringLiteral("VERSION"));
        });
    // The handler can do without the hook, but through this line the entry is disabled as long as
    // the hook is empty.
    m_hookItems.push_back({version, &NickMenuHooks::versionAsked});

    QMenu* dcc = sub(irc, QStringLiteral("DCC/XDCC"), QStringLiteral("mnuNameListIRCDCC"));
    hookItem(dcc, QStringLiteral("Send"), QStringLiteral("mnuNameListIRCDCCSend"), &NickMenuHooks::dccSend);
    hookItem(dcc, QStringLiteral("Chat"), QStringLiteral("mnuNameListIRCDCCChat"), &NickMenuHooks::dccChat);
    item(dcc, QStringLiteral("List"), QStringLiteral("mnuNameListIRCDCCList"),
         [this](const NickTarget& t) { m_actions->xdccList(t); });
    item(dcc, QStringLiteral("Get"), QStringLiteral("mnuNameListIRCDCCGet"),
         [this](const NickTarget& t) { xdccGet(t); });

    item(irc, QStringLiteral("Info"), QStringLiteral("mnuNameListIRCWhois"),
         [this](const NickTarget& t) { m_actions->info(t); });
    m_kick = item(irc, QStringLiteral("Kick"), QStringLiteral("mnuNameListIRCKick"),
                  [this](const NickTarget& t) { m_actions->kick(t); });
    m_ban = item(irc, QStringLiteral("Ban"), QStringLiteral("mnuNameListIRCBan"),
                 [this](const NickTarget& t) { m_actions->ban(t); });
    m_kickBan = item(irc, QStringLiteral("Kick /& Ban"), QStringLiteral("mnuNameListIRCBanKick"),
                     [this](const NickTarget& t) { m_actions->kickBan(t); });
    item(irc, QStringLiteral("Ignore"), QStringLiteral("mnuNameListIRCIgnore"),
         [this](const NickTarget& t) { m_actions->ignore(t); });
    item(irc, QStringLiteral("Temp Ignore"), QStringLiteral("mnuNameListIRCTempIgnore"),
         [this](const NickTarget& t) { tempIgnore(t); });
    m_voice = item(irc, QStringLiteral("Voice"), QStringLiteral("mnuNameListIRCVoice"),
                   [this](const NickTarget& t) { m_actions->toggleStatus(t, QLatin1Char('v')); });
    m_op = item(irc, QStringLiteral("Operator"), QStringLiteral("mnuNameListIRCOP"),
                [this](const NickTarget& t) { m_actions->toggleStatus(t, QLatin1Char('o')); });
    m_halfOp = item(irc, QStringLiteral("Half Op"), QStringLiteral("mnuNameListIRCHOP"),
                    [this](const NickTarget& t) { m_actions->toggleStatus(t, QLatin1Char('h')); });
    // Qt flips the check mark by itself on a click, whatever becomes of the request;
    // openNickMenu() sets it from the real state at the next opening.
    for (QAction* a : {m_voice, m_op, m_halfOp})
        a->setCheckable(true);

    // The topic menu arrives already filled, so its entry must exist under this name before
    // construction. If it is absent, nothing is connected.
    for (QAction* a : m_topic.actions()) {
        if (a->objectName() == QLatin1String("mnuTopicSetTopic"))
            connect(a, &QAction::triggered, this, [this] { setTopic(m_topicChannel.first, m_topicChannel.second); });
    }
}

bool ChannelMenus::openNickMenu(int index, const QString& channel, const QString& entry, const QPoint& pos)
{
    TAVIK_CHECK(m_actions, return false);
    const NickTarget t{index, channel, withoutStatus(entry)};
    // With no invitePending function set, no invite counts as pending.
    const bool pending = m_ui.nickMenu.invitePending && m_ui.nickMenu.invitePending();
    const NickMenuState s = m_actions->state(t, pending);
    // Leaving before m_target is assigned keeps the earlier target when the menu does not open.
    if (!s.opens)
        return false;
    m_target = t;
    m_title->setText(t.nick);
    m_game->setVisible(s.gameVisible);
    m_op->setChecked(s.opChecked);
    m_halfOp->setChecked(s.halfOpChecked);
    m_voice->setChecked(s.voiceChecked);
    m_ban->setEnabled(s.banEnabled);
    m_kick->setEnabled(s.kickEnabled);
    m_kickBan->setEnabled(s.kickBanEnabled);
    m_voice->setEnabled(s.voiceEnabled);
    m_op->setEnabled(s.opEnabled);
    m_halfOp->setEnabled(s.halfOpEnabled);
    // Tested at each opening, so an entry becomes usable as soon as its hook has been set.
    for (const auto& [action, hook] : m_hookItems)
        action->setEnabled(bool(m_ui.nickMenu.*hook));
    // popup() returns at once and the click comes later, so every state and m_target must be in
    // place before it.
    m_nameList.popup(pos);
    return true;
}

void ChannelMenus::openTopicMenu(int index, const QString& channel, const QPoint& pos)
{
    // Kept for the Set Topic entry, which is clicked after popup() has returned and has no other
    // way to know the channel.
    m_topicChannel = {index, channel};
    m_topic.popup(pos);
}

void ChannelMenus::setTopic(int index, const QString& channel)
{
    TAVIK_CHECK(m_core, return );
    const ChatWindowModel* w = m_core->findWindow(index, channel);
    if (!w || !w->isChannel())
        return;
    // The user asked: the box may wait in its own loop, so everything is looked up again after.
    const QString answer =
        m_ui.ShowInputBox(QStringLiteral("Please Enter a new Topic:"), QStringLiteral("Change Topic"), w->Topic);
    // w is not used again after the box, since its window may have gone in the meantime; the
    // channel is found anew by index and name.
    if (m_actions && m_core->findWindow(index, channel))
        m_actions->setTopic(index, channel, answer);
}

void ChannelMenus::tempIgnore(const NickTarget& t)
{
    // This runs before the question is asked, and its result is handed to finishTempIgnore()
    // together with the answer.
    const std::optional<qint64> previous = m_actions->beginTempIgnore(t);
    const QString answer = m_ui.ShowInputBox(QStringLiteral("Seconds To Ignore: (300 = 5 minutes) "),
                                             QStringLiteral("Ignore Timeout In Seconds"), QStringLiteral("300"));
    // The core may have been unset while the box waited, which would have emptied m_actions.
    if (m_actions)
        m_actions->finishTempIgnore(t, previous, answer);
}

void ChannelMenus::xdccGet(const NickTarget& t)
{
    const QString answer = m_ui.ShowInputBox(QStringLiteral("Enter the Filename to Get from user ") + t.nick,
                                             QStringLiteral("Get File Name/File Number"));
    if (m_actions)
        m_actions->xdccGet(t, answer);
}

void ChannelMenus::channelOptions(int index, const QString& channel)
{
    TAVIK_CHECK(m_core, return );
    ChatWindowModel* w = m_core->findWindow(index, channel);
    // Rmodes marks a request still under way, so asking again during the wait sends nothing and
    // starts no second timer.
    if (!w || !w->isChannel() || !w->Joined || w->Rmodes)
        return;
    // Emptied before the request, so that the bans the server lists are not added to those of an
    // earlier request.
    w->BanList.clear();
    m_core->SendData(index, IrcCompose::mode(channel));
    // In IRC, +b without a mask changes nothing and asks for the ban list.
    m_core->SendData(index, IrcCompose::mode(channel, QStringLiteral("+b")));
    w->Rmodes = true;
    // The replies are awaited on a timer, never in a nested loop.
    auto* wait = new QTimer(this);
    wait->setInterval(20);
    // Shared with the handler, which goes on reading the clock after this method has returned.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    connect(wait, &QTimer::timeout, this, [this, wait, started, index, channel] {
        // Looked up at every tick, because the channel or the whole core can disappear between two
        // ticks.
        ChatWindowModel* now = m_core ? m_core->findWindow(index, channel) : nullptr;
        // Waiting goes on only while the channel exists, the flag is set, time is left and the
        // connection holds. With a limit of 1000 ms that would be about 50 ticks of 20 ms.
        if (now && now->Rmodes && started->elapsed() < m_optionsWaitMs && m_core->IsChatConnected(index))
            return;
        // deleteLater() takes effect only back in the event loop, so the stop keeps a further tick
        // from coming if the options window runs a loop of its own.
        wait->stop();
        wait->deleteLater();
        if (!now)
            return;
        // A flag still set means that time ran out or the connection was lost. It is cleared here,
        // or the test at the top of channelOptions() would turn down every later request.
        if (now->Rmodes) {
            now->Rmodes = false;
            m_core->windows().show(now, QStringLiteral("*** No answer from the server"), 19);
            return;
        }
        openOptions(index, channel);
    });
    wait->start();
}

void ChannelMenus::openOptions(int index, const QString& channel)
{
    // The step is handed over to be run when no options window is open, which may be later, so it
    // checks the core and the channel again before it opens anything.
    m_ui.whenChannelOptionsClosed([this, index, channel] {
        if (!m_core || !m_core->findWindow(index, channel))
            return;
        // Tested before the flag is set, so an empty function cannot leave ChannelOptionsOpen true
        // with no window to clear it.
        TAVIK_CHECK(m_ui.openChannelOptions, return );
        // Set ahead of the call, so that code run while the window opens already sees it as open.
        m_ui.ChannelOptionsOpen = true;
        m_ui.openChannelOptions(index, channel);
    });
}

} // namespace tavik::chat
