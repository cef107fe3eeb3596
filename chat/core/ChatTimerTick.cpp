// One tick of a network's one-second timer: the start-up connect, the status bar, temporary
// ignores, the tray blink, the pacing of performs and auto-joins, and the steps other parts
// register.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatCoreState.h"
#include "chat/networks/IrcNetwork.h"

namespace tavik::chat {

// Runs for one network's timer, but the start-up connect, the status panels and the ignore list
// concern all networks and are handled on any valid tick. The pacing steps need an existing
// network, and performStep relies on the check made here, as it uses the pointer without testing
// it.
void ChatCore::ChatTimerTick(int Index)
{
    if (Index < 0 || Index >= m_ctx.networks.size())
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
    if (network(Index)) {
        performStep(Index);
        joinStep(Index);
    }
    ++t.DirectoryTicks;
    ++t.RefreshTicks;
    ++t.InviteTicks;
    if (t.InviteTicks == 60) {
        t.runNetworkDuty(NetworkTimer::Invitation, Index);
        t.InviteTicks = 0;
    }
    // With one network this fires at ticks 5, 10 and so on up to 300, where both conditions hold.
    // The directory count is reset after the duty, which still has to see the high value.
    if (Index == 0 && (t.RefreshTicks >= 5 || t.DirectoryTicks >= 300)) {
        t.RefreshTicks = 0;
        // The duty refreshes the records with updates due, or all of them when DirectoryTicks
        // is above 298.
        t.runNetworkDuty(NetworkTimer::Refresh, Index);
        if (t.DirectoryTicks > 299)
            t.DirectoryTicks = 0;
    }
}

void ChatCore::startupConnect()
{
    if (!m_timer.StartConnectPending)
        return;
    m_timer.StartConnectPending = false;
    for (int i = 0; i < m_ctx.networks.size(); ++i) {
        IrcNetwork* net = network(i);
        if (!net)
            continue;
        if (net->connectOnStart())
            fileConnectNetwork_Click(i);
        // Looked up again because connecting may have changed the networks. The mark is cleared
        // whether or not the network was connected.
        if (IrcNetwork* again = network(i))
            again->setConnectOnStart(false);
    }
}

void ChatCore::statusPanels()
{
    NetworkTimer& t = m_timer;
    const bool online = AnyNetworkConnected();
    const QString text = online ? QStringLiteral("Connected...") : QStringLiteral("Disconnected...");
    QString picture;
    const int shown = online ? 1 : 2;
    // panelPicture holds 1 for the online icon and 2 for the offline one, so the picture name is
    // filled in only when the state flips.
    if (t.panelPicture != shown) {
        t.panelPicture = shown;
        picture = online ? QStringLiteral("Images\\TavikChatSmall.ico") : QStringLiteral("Images\\TavikChatOfflineSmall.ico");
    }
    if (!picture.isEmpty() || t.panelText[1] != text) {
        t.panelText[1] = text;
        m_sink.statusPanel(1, text, text, picture);
    }
    const QString xdcc = NetworkTimer::xdccText(t.totals());
    if (t.panelText[3] != xdcc) {
        t.panelText[3] = xdcc;
        m_sink.statusPanel(3, xdcc, QString(), QString());
    }
}

void ChatCore::expireIgnores(int Index)
{
    const qint64 now = m_now();
    QStringList ended;
    // An expiry of 0 or less marks an entry that does not run out. The comparison is strict: an
    // entry with expiry 1000 is kept at 1000 and ends at 1001.
    for (const IgnoreList::Entry& e : m_ctx.ignoreList.entries())
        if (e.expiry > 0 && e.expiry < now)
            ended.append(e.nick);
    for (const QString& nick : ended) {
        SendData(Index, QStringLiteral("SILENCE -") + nick);
        m_ctx.ignoreList.remove(nick);
    }
}

void ChatCore::trayBlinkStep()
{
    NetworkTimer& t = m_timer;
    if (Blink) {
        // Each step flips the state, so the blink picture shows on every other tick. Only index 0
        // gets here; with more callers the icon would flip several times a second.
        t.blinkState = !t.blinkState;
        t.blinkPictureShown = !t.blinkState;
        m_sink.trayBlink(t.blinkPictureShown);
    } else if (t.blinkPictureShown) {
        // Blink was cleared while the blink picture showed: back to the icon.
        t.blinkPictureShown = false;
        m_sink.trayBlink(false);
    }
}

void ChatCore::performStep(int Index)
{
    IrcNetwork* net = network(Index);
    NetState& s = state(Index);
    NetworkTimer& t = m_timer;
    if (!net->performsLeft() || !(s.MotdDone || t.performPending(Index)))
        return;
    if (s.MotdDone) {
        t.setPerformPending(Index, true);
        t.PerformTicks = 10;
    }
    // After an entry the count goes to 0 and is raised to 1 below, so the next entry leaves ten
    // ticks later. The count is shared, so two networks with performs waiting advance it twice as
    // fast.
    if (t.PerformTicks > 9) {
        t.PerformTicks = 0;
        // A perform due while offline is used up all the same.
        const QString perform = net->takePerformEntry();
        if (IsChatConnected(Index)) {
            LoadServerMessages(Index);
            lineRunner().run(Index, ChatWindowModel::kServerMessages, perform);
        }
    }
    // The line just run may have altered the networks, so the pointer is fetched anew. Pending
    // turns false with the last entry, which ends the pacing.
    if (IrcNetwork* again = network(Index))
        t.setPerformPending(Index, again->performsLeft());
    ++t.PerformTicks;
}

void ChatCore::joinStep(int Index)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    NetState& s = state(Index);
    NetworkTimer& t = m_timer;
    if (!net->joinsLeft() || !(s.MotdDone || t.joinPending(Index)))
        return;
    // The end of the MOTD is used up here and turned into the pending flag, which carries the
    // remaining joins through later ticks.
    if (s.MotdDone) {
        s.MotdDone = false;
        t.setJoinPending(Index, true);
        t.JoinTicks = 10;
    }
    if (t.JoinTicks > 9) {
        t.JoinTicks = 0;
        // The entry is taken even when offline, so it is not tried again. It is sent whole, and a
        // key written after the channel goes along in the JOIN line.
        const QString channel = net->takeJoinEntry();
        if (IsChatConnected(Index))
            SendData(Index, QStringLiteral("JOIN ") + channel);
    }
    if (IrcNetwork* again = network(Index))
        t.setJoinPending(Index, again->joinsLeft());
    ++t.JoinTicks;
}

} // namespace tavik::chat
