/*
 * Drives each network's connection from the first attempt to shutdown. fileConnectNetwork_Click is
 * both the user's toggle and the step that tries the next server; socket events arrive through
 * onConnected, onClosed and onFailed, and onClosed either ends the connection or calls the click
 * again. Three flags on the network steer this: IRCConnecting marks an attempt, Disconnecting a
 * wanted end, and Reconnecting a call made from here and not by the user. Once the servers have
 * all been tried, scheduleRetry waits on a timer or giveUp stops.
 */
#include "chat/core/ChatConnect.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatParser.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatTicker.h"
#include "chat/core/ChatWindows.h"
#include "chat/irc/IrcCompose.h"
#include "chat/irc/IrcConnection.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/settings/ChatLists.h"
#include "chat/shell/ChatVersion.h"

#include <QDateTime>
#include <QTimer>

#include <iterator>

#include <memory>

namespace tavik::chat {

namespace {

// The signature that ends the QUIT and PART lines.
QString leaveSignature()
{
    return ChatConnect::kWebAddress + QStringLiteral(" :") + ChatConnect::kProduct + QStringLiteral(" : ") + ChatAppVersion() +
           QStringLiteral(":WIN32");
}

} // namespace

ChatConnect::ChatConnect(ChatState& state, ChatWindows& windows, ChatLink& link, ChatParser& parser, ChatTicker& ticker)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
    , m_parser(parser)
    , m_ticker(ticker)
{
}

ChatConnect::~ChatConnect() = default;

QString ChatConnect::quitLine()
{
    return IrcCompose::quit(leaveSignature());
}

QString ChatConnect::partLine(const QString& channel)
{
    return IrcCompose::part(channel, leaveSignature());
}

// Brings the per-network lists up to the number of networks, so that they can be indexed by
// network. They only grow here, and existing entries stay, which lets each click call this again.
void ChatConnect::ApplyNetworks()
{
    ChatContext& ctx = m_state.ctx;
    const int count = ctx.networks.size();
    while (ctx.CurrentNicks.size() < count)
        ctx.CurrentNicks.append(QString());
    while (ctx.AttemptServers.size() < count)
        ctx.AttemptServers.append(QString());
    while (ctx.AttemptPorts.size() < count)
        ctx.AttemptPorts.append(0);
    for (int i = 0; i < count; ++i) {
        m_state.net(i);
        m_link.connection(i);
        m_ticker.ensureTimer(i);
        if (IrcNetwork* n = m_state.network(i))
            m_state.sink.networkState(i, n->connected());
        // Only an empty nick is filled from PlayerName, so a nick already in use on the network
        // survives a repeated call.
        if (ctx.CurrentNicks.at(i).isEmpty())
            ctx.CurrentNicks[i] = ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                                      QStringLiteral("PlayerName"), QString());
    }
}

// Takes the first case that fits: stop a waiting retry, cancel an attempt, disconnect when online,
// else try the next server. The first two are skipped while Reconnecting is set, because then the
// call comes from onClosed or the retry timer and has to go on to the next server.
void ChatConnect::fileConnectNetwork_Click(int index)
{
    IrcNetwork* net = m_state.network(index);
    if (!net)
        return;
    net->TCPIndex = index;
    ApplyNetworks();

    // Waiting for the next round of reconnects: the click ends the waiting.
    if (!net->Reconnecting && cancelRetry(index)) {
        m_windows.showServer(index, QStringLiteral("*** Disconnected"));
        m_state.sink.networkState(index, false);
        m_state.sink.statusPanel(2, QString(), QString(), QString());
        return;
    }

    // Cancel an attempt.
    if (net->IRCConnecting && !net->Reconnecting) {
        // Both flags must be set before onClosed runs: with IRCConnecting off and Disconnecting on
        // it ends the connection, whereas otherwise it could start the next attempt.
        net->Disconnecting = true;
        net->IRCConnecting = false;
        onClosed(index);
        return;
    }
    if (net->connected() && m_link.IsChatConnected(index)) {
        disconnect(index);
        return;
    }
    // Connect: a request from outside the close handler starts a new count of attempts.
    if (!net->Reconnecting)
        net->startCycle();
    net->IRCConnecting = true;
    net->Disconnecting = false;
    m_windows.LoadServerMessages(index);
    m_windows.reveal(m_state.serverWindow(index));
    m_state.sink.networkState(index, true);
    net->cycle();
    if (net->fullCycle()) {
        // The round is over. With AutoReconnect another one follows after a pause; without it the
        // network is given up.
        if (m_state.ctx.settings.AutoReconnect && !net->Disconnecting)
            scheduleRetry(index);
        else
            giveUp(index);
        return;
    }
    IrcConnection& conn = m_link.connection(index);
    // The old socket is closed and the framer emptied before the next server is tried, so that
    // half a line from the last connection is not joined to the first data of the new one.
    conn.closeLocal();
    net->socketConnected = false;
    m_parser.clearFramer(index);
    const qint32 port = net->takePort();
    const QString server = net->takeServer();
    m_state.ctx.AttemptPorts[index] = port;
    m_state.ctx.AttemptServers[index] = server;
    // The range is checked before the cast to 16 bits, where 70000 would turn into 4464.
    if (port > 0 && port <= 65535)
        conn.connectTo(server, quint16(port));
    m_windows.showServer(index, QStringLiteral("Attempting Server:") + server + QLatin1Char(':') + QString::number(port));
}

// Sends QUIT and leaves the socket open for the server to close. The flags are set first, so that
// the close, when it reaches onClosed, is taken as wanted and doesn't lead to a reconnect.
void ChatConnect::disconnect(int index)
{
    IrcNetwork* net = m_state.network(index);
    m_windows.showServer(index, QStringLiteral("*** Disconnecting..."));
    net->IRCConnecting = false;
    net->Disconnecting = true;
    net->reset();
    m_link.SendData(index, quitLine());
    m_link.connection(index).armQuitWait();
}

// Ends the attempts without a timer, so the network stays offline until the next request to
// connect.
void ChatConnect::giveUp(int index)
{
    IrcNetwork* net = m_state.network(index);
    m_windows.showServer(index, QStringLiteral("All Attempts Failed..."));
    m_windows.showServer(index, QStringLiteral("Please Try again Later..."));
    net->IRCConnecting = false;
    net->reset();
    m_link.connection(index).closeLocal();
    net->socketConnected = false;
    m_state.sink.networkState(index, false);
}

// A timer stays in m_retries after it has fired or been stopped, so being in the map isn't enough:
// it must still be active.
bool ChatConnect::retryPending(int index) const
{
    const auto it = m_retries.find(index);
    return it != m_retries.end() && it->second->isActive();
}

// Returns whether a retry was waiting, which tells the click handler that stopping it was the
// whole job.
bool ChatConnect::cancelRetry(int index)
{
    const bool pending = retryPending(index);
    if (pending)
        m_retries[index]->stop();
    return pending;
}

// Closes the socket and starts the pause before the next round. The pause comes from kRetrySeconds
// by the number of rounds failed so far: the first takes entry 0, the second entry 1, and once the
// table is used up its last entry repeats. onClosed sets the number back to 0 after a connection
// that was online.
void ChatConnect::scheduleRetry(int index)
{
    IrcNetwork* net = m_state.network(index);
    NetState& s = m_state.net(index);
    const int round = qMin(s.retryRound, int(std::size(kRetrySeconds)) - 1);
    ++s.retryRound;
    const int seconds = kRetrySeconds[round];
    net->IRCConnecting = false;
    net->reset();
    m_link.connection(index).closeLocal();
    net->socketConnected = false;
    auto& timer = m_retries[index];
    // One timer per network is created on first use and restarted later, so the handler is
    // connected only once.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, index] {
            IrcNetwork* n = m_state.network(index);
            // The network may have gone or come online during the pause.
            if (!n || n->connected())
                return;
            m_state.sink.statusPanel(2, QString(), QString(), QString());
            // The count is restarted here because Reconnecting, set next, makes the click handler
            // skip its own startCycle. Without the restart the new round would begin with the old
            // count.
            n->startCycle();
            n->Reconnecting = true;
            fileConnectNetwork_Click(index);
            if (IrcNetwork* again = m_state.network(index))
                again->Reconnecting = false;
        });
    }
    // m_retryScale changes only the real wait; the time and seconds shown below stay unscaled.
    timer->start(int(seconds * 1000 * m_retryScale));
    const QString at = QDateTime::fromSecsSinceEpoch(m_state.now() + seconds).toString(QStringLiteral("hh:mm:ss"));
    const QString next = QStringLiteral("Next attempt at %1 (in %2 s)").arg(at).arg(seconds);
    m_windows.showServer(index, QStringLiteral("*** Every server was tried. ") + next);
    m_state.sink.networkState(index, true);
    m_state.sink.statusPanel(2, next, next, QString());
}

// The socket is open but the login has yet to be accepted, so NICK and USER go out and
// IRCConnecting stays on. A close during the login therefore counts as a failed attempt and moves
// on to the next server.
void ChatConnect::onConnected(int index)
{
    IrcNetwork* net = m_state.network(index);
    if (!net)
        return;
    net->socketConnected = true;
    m_windows.showServer(index, QStringLiteral("Tavik Chat Connected..."));
    m_windows.showServer(index, QStringLiteral("Tavik Chat Sending login information..."));
    m_link.SendData(index, IrcCompose::nick(m_state.currentNick(index)));
    QString local = m_link.connection(index).localAddress();
    // An IPv6 address would start with ":" and end the USER line's parameters early.
    if (local.isEmpty() || local.startsWith(QLatin1Char(':')))
        local = QStringLiteral("0");
    m_link.SendData(index, IrcCompose::user(QStringLiteral("tavikchat"), local, m_state.ctx.AttemptServers.value(index), kRealName));
    net->IRCConnecting = true;
    m_state.sink.networkState(index, true);
}

// Puts the network's state back to that of a fresh connection, then decides whether to stop or go
// on. It serves a drop, a failed attempt, a cancelled one and a finished QUIT alike; only the
// flags tell them apart.
void ChatConnect::onClosed(int index)
{
    IrcNetwork* net = m_state.network(index);
    if (!net)
        return;
    NetState& s = m_state.net(index);
    // Has to be read before setConnected(false) below. A failed attempt was never online and so
    // keeps its place in the table of pauses.
    if (net->connected())
        s.retryRound = 0; // a drop after being online starts with the shortest pause
    net->ChanTypes.clear();
    net->ChanModes.clear();
    // The hooks run while connected() still has its old value and the channel windows still hold
    // their participants.
    m_state.hooks.runConnectionClosed(index);
    net->ChanTypes.insert(QStringLiteral("#"), QStringLiteral("#"));
    net->setConnected(false);
    net->socketConnected = false;
    net->UserPrefixesM.clear();
    net->UserPrefixesP.clear();
    s.prefixes.reset();
    m_windows.setCaseMapping(index, CaseMapping::Rfc1459);
    net->AvailableCommands.clear();
    net->Identified = false;
    m_state.sink.networkState(index, false);
    s.NickRetryCount = 0;
    s.chanModeGroups.clear();
    // Channel windows stay open, but are marked as not joined and emptied, since their nick lists
    // are no longer kept up to date.
    for (const auto& w : m_windows.all()) {
        if (w->Index != index || !w->isChannel())
            continue;
        w->Joined = false;
        w->ChatParticipants.clear();
        w->clearNicks();
    }
    m_windows.flushNickLists();

    // Stops only when no attempt is under way and the end was wanted or AutoReconnect is off.
    // During an attempt IRCConnecting is on, so the next server is tried even with AutoReconnect
    // off.
    if (!net->IRCConnecting && (net->Disconnecting || !m_state.ctx.settings.AutoReconnect)) {
        m_windows.LoadServerMessages(index);
        if (ChatWindowModel* w = m_state.serverWindow(index))
            m_state.sink.windowRestored(*w);
        m_windows.showServer(index, QStringLiteral("*** Disconnected"));
        m_link.connection(index).closeLocal();
        net->Reconnecting = false;
        net->Disconnecting = false;
        return;
    }
    // IRCConnecting may still be on here, and without Reconnecting the click handler would take
    // this call for the user cancelling the attempt.
    net->Reconnecting = true;
    fileConnectNetwork_Click(index);
    if (IrcNetwork* again = m_state.network(index))
        again->Reconnecting = false;
}

// Reports the error in the server window and leaves the rest to onClosed. During an attempt
// reset() is skipped, so that the run through the servers goes on.
void ChatConnect::onFailed(int index, int error, const QString& description)
{
    IrcNetwork* net = m_state.network(index);
    if (!net)
        return;
    m_windows.LoadServerMessages(index);
    if (ChatWindowModel* w = m_state.serverWindow(index))
        m_state.sink.windowRestored(*w);
    m_windows.showServer(index, QStringLiteral("Disconnected...   "));
    m_windows.showServer(index, QStringLiteral("Error: ") + QString::number(error) + QStringLiteral(": ") + description);
    if (!net->Disconnecting && !net->IRCConnecting)
        net->reset();
    onClosed(index);
}

// Starts closing every network and returns; done is called once no connection is open or
// kShutdownWaitMs has passed. If nothing is open at the first check, that happens before this
// returns.
void ChatConnect::shutdown(std::function<void()> done)
{
    // Stopped first, since a timer firing during the wait would open a new connection.
    for (auto& [index, timer] : m_retries)
        timer->stop();
    for (int i = 0; i < m_state.netCount(); ++i) {
        IrcNetwork* net = m_state.network(i);
        if (!net || !m_state.netIf(i))
            continue;
        // Online: quit; attempting: cancel. A socket still registering has nothing to quit, and a
        // click would start a new attempt, so it is closed here.
        if ((net->connected() && m_link.IsChatConnected(i)) || net->IRCConnecting)
            fileConnectNetwork_Click(i);
        else if (m_link.IsChatConnected(i))
            m_link.connection(i).closeLocal();
    }
    // The sockets are closed and both lists saved before done is called, so the caller may take
    // things down from there.
    auto finish = [this, done = std::move(done)] {
        m_link.closeAll();
        SaveIgnoreList(m_state.ctx.data, m_state.ctx.ignoreList);
        m_state.ctx.networks.saveAndClear(m_state.ctx.data);
        if (done)
            done();
    };
    auto waited = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, waited, poll, finish] {
        bool open = false;
        for (int i = 0; i < m_state.netCount(); ++i)
            open = open || m_link.IsChatConnected(i);
        if (!open || *waited >= kShutdownWaitMs) {
            // Clearing *poll destroys this lambda together with its captured finish, so a local
            // copy has to be the one that is called.
            auto last = finish;
            *poll = nullptr; // breaks the self-reference; nothing captured is used after this
            last();
            return;
        }
        *waited += 50;
        // With m_pollContext as the context object, Qt drops the pending call if that object is
        // destroyed before the 50 ms are over.
        QTimer::singleShot(50, &m_pollContext, [poll] {
            if (*poll)
                (*poll)();
        });
    };
    (*poll)();
}

} // namespace tavik::chat
