/*
 * Paces the background work of all networks from one-second timers. Each timer passes its own
 * index to the tick, yet the ticks share one NetworkTimer, so its counters and last shown panel
 * texts belong to all networks together. A tick runs registered duties, brings the status bar and
 * the ignore list up to date, then lets at most one perform and one auto-join out for its network.
 * performStep has to run before joinStep, because both start from MotdDone and joinStep is the one
 * that clears it.
 */
#include "chat/core/ChatTicker.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/TypedLineRunner.h"
#include "chat/irc/IrcCompose.h"
#include "chat/networks/IrcNetwork.h"

namespace tavik::chat {

ChatTicker::ChatTicker(ChatState& state, ChatWindows& windows, ChatLink& link, NetworkSwitch& networks,
                       TypedLineRunner& ownRunner)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
    , m_networks(networks)
    , m_ownRunner(ownRunner)
{
}

ChatTicker::~ChatTicker() = default;

// Fills every gap up to index, so a timer's position in the list is its network's index: asking
// for 2 on an empty list makes timers 0, 1 and 2. A negative index makes none.
void ChatTicker::ensureTimer(int index)
{
    while (index >= int(m_tickTimers.size())) {
        const int i = int(m_tickTimers.size());
        auto t = std::make_unique<QTimer>();
        t->setInterval(1000);
        // The index is captured by value because i changes with each round of the loop. The timer
        // is also the context object, so the connection ends with it.
        QObject::connect(t.get(), &QTimer::timeout, t.get(), [this, i] { ChatTimerTick(i); });
        if (m_timersRunning)
            t->start();
        m_tickTimers.push_back(std::move(t));
    }
}

void ChatTicker::setTimersRunning(bool on)
{
    // Remembered as well as applied, so that ensureTimer leaves later timers stopped while the
    // others are stopped.
    m_timersRunning = on;
    for (auto& t : m_tickTimers) {
        if (on)
            t->start();
        else
            t->stop();
    }
}

void ChatTicker::ChatTimerTick(int Index)
{
    // Timers are not taken away when the list of networks shrinks, so one may fire for an index
    // that is gone.
    if (Index < 0 || Index >= m_state.ctx.networks.size())
        return;
    NetworkTimer& t = m_timer;
    t.runNetworkDuty(NetworkTimer::HiddenSenders, Index);
    startupConnect();
    statusPanels();
    t.runNetworkDuty(NetworkTimer::CardRequests, Index);
    if (Index == 0)
        t.runNetworkDuty(NetworkTimer::ServerInfo, Index);
    expireIgnores(Index);
    if (Index == 0)
        trayBlinkStep();
    if (m_state.network(Index)) {
        performStep(Index);
        joinStep(Index);
    }
    // Each network's tick advances these shared counters, so they count ticks rather than seconds:
    // with three networks ticking, InviteTicks reaches 60 after about 20 seconds. The duty then
    // gets the index of whichever network made the sixtieth tick.
    ++t.DirectoryTicks;
    ++t.RefreshTicks;
    ++t.InviteTicks;
    if (t.InviteTicks == 60) {
        t.runNetworkDuty(NetworkTimer::Invitation, Index);
        t.InviteTicks = 0;
    }
    if (Index == 0 && (t.RefreshTicks >= 5 || t.DirectoryTicks >= 300)) {
        t.RefreshTicks = 0;
        // The duty refreshes the records with updates due, or all of them when DirectoryTicks
        // is above 298.
        t.runNetworkDuty(NetworkTimer::Refresh, Index);
        if (t.DirectoryTicks > 299)
            t.DirectoryTicks = 0;
    }
}

void ChatTicker::startupConnect()
{
    if (!m_timer.StartConnectPending)
        return;
    // Cleared before connecting, so a tick that arrives during a connect does not start the round
    // again.
    m_timer.StartConnectPending = false;
    for (int i = 0; i < m_state.ctx.networks.size(); ++i) {
        IrcNetwork* net = m_state.network(i);
        if (!net)
            continue;
        if (net->connectOnStart())
            m_networks.fileConnectNetwork_Click(i);
        if (IrcNetwork* again = m_state.network(i))
            again->setConnectOnStart(false);
    }
}

void ChatTicker::statusPanels()
{
    NetworkTimer& t = m_timer;
    const bool online = m_link.AnyNetworkConnected();
    const QString text = online ? QStringLiteral("Connected...") : QStringLiteral("Disconnected...");
    QString picture;
    const int shown = online ? 1 : 2;
    if (t.panelPicture != shown) {
        t.panelPicture = shown;
        picture = online ? QStringLiteral("Images\\TavikChatSmall.ico") : QStringLiteral("Images\\TavikChatOfflineSmall.ico");
    }
    // An empty picture means the icon stays as it is. Comparing with the last shown values keeps
    // the sink quiet on ticks that change nothing.
    if (!picture.isEmpty() || t.panelText[1] != text) {
        t.panelText[1] = text;
        m_state.sink.statusPanel(1, text, text, picture);
    }
    const QString xdcc = NetworkTimer::xdccText(t.totals());
    if (t.panelText[3] != xdcc) {
        t.panelText[3] = xdcc;
        m_state.sink.statusPanel(3, xdcc, QString(), QString());
    }
}

void ChatTicker::expireIgnores(int Index)
{
    const qint64 now = m_state.now();
    QStringList ended;
    for (const IgnoreList::Entry& e : m_state.ctx.ignoreList.entries())
        if (e.expiry > 0 && e.expiry < now)
            ended.append(e.nick);
    // Removal waits for this second loop because removing inside the first would change the list
    // being walked.
    for (const QString& nick : ended) {
        m_link.SendData(Index, IrcCompose::silence(nick, false));
        m_state.ctx.ignoreList.remove(nick);
    }
}

void ChatTicker::trayBlinkStep()
{
    NetworkTimer& t = m_timer;
    if (m_state.Blink) {
        t.blinkState = !t.blinkState;
        t.blinkPictureShown = !t.blinkState;
        m_state.sink.trayBlink(t.blinkPictureShown);
    } else if (t.blinkPictureShown) {
        // Blink was cleared while the blink picture showed: back to the icon.
        t.blinkPictureShown = false;
        m_state.sink.trayBlink(false);
    }
}

void ChatTicker::performStep(int Index)
{
    IrcNetwork* net = m_state.network(Index);
    NetState& s = m_state.net(Index);
    NetworkTimer& t = m_timer;
    if (!net->performsLeft() || !(s.MotdDone || t.performPending(Index)))
        return;
    // Setting the count to 10 sends the first entry in this same tick. MotdDone stays set here
    // because joinStep still has to see it.
    if (s.MotdDone) {
        t.setPerformPending(Index, true);
        t.PerformTicks = 10;
    }
    if (t.PerformTicks > 9) {
        t.PerformTicks = 0;
        // A perform due while offline is used up all the same.
        const QString perform = net->takePerformEntry();
        if (m_link.IsChatConnected(Index)) {
            m_windows.LoadServerMessages(Index);
            lineRunner().run(Index, ChatWindowModel::kServerMessages, perform);
        }
    }
    if (IrcNetwork* again = m_state.network(Index))
        t.setPerformPending(Index, again->performsLeft());
    ++t.PerformTicks;
}

void ChatTicker::joinStep(int Index)
{
    IrcNetwork* net = m_state.network(Index);
    if (!net)
        return;
    NetState& s = m_state.net(Index);
    NetworkTimer& t = m_timer;
    if (!net->joinsLeft() || !(s.MotdDone || t.joinPending(Index)))
        return;
    if (s.MotdDone) {
        s.MotdDone = false;
        t.setJoinPending(Index, true);
        t.JoinTicks = 10;
    }
    if (t.JoinTicks > 9) {
        // "#room secret" gives the channel "#room" and the key "secret"; for "#room" alone,
        // value(1) is an empty string.
        t.JoinTicks = 0;
        // An entry may give the channel's key after it.
        const QStringList words = net->takeJoinEntry().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (m_link.IsChatConnected(Index))
            m_link.SendData(Index, IrcCompose::join(words.value(0), words.value(1)));
    }
    if (IrcNetwork* again = m_state.network(Index))
        t.setJoinPending(Index, again->joinsLeft());
    ++t.JoinTicks;
}

} // namespace tavik::chat
