// The life of a network's connection: attempts through the server rotation, login, the close
// and error handling with their reconnect rules.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatCoreState.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/shell/ChatVersion.h"

namespace tavik::chat {

namespace {

// The signature that ends the QUIT and PART lines.
QString leaveSignature()
{
    return ChatCore::kWebAddress + QStringLiteral(" :") + ChatCore::kProduct + QStringLiteral(" : ") + ChatAppVersion() +
           QStringLiteral(":WIN32");
}

} // namespace

QString ChatCore::quitLine() const
{
    return QStringLiteral("QUIT :") + leaveSignature();
}

QString ChatCore::partLine(const QString& channel) const
{
    return QStringLiteral("PART ") + channel + QStringLiteral(" :") + leaveSignature();
}

void ChatCore::fileConnectNetwork_Click(int Index)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    NetState& s = state(Index);
    net->TCPIndex = Index;
    ApplyNetworks();

    // Cancel an attempt.
    if (net->IRCConnecting && !net->Reconnecting) {
        net->Disconnecting = true;
        net->IRCConnecting = false;
        onClosed(Index);
        return;
    }
    // Disconnect.
    if (net->connected() && IsChatConnected(Index)) {
        showServer(Index, QStringLiteral("*** Disconnecting..."));
        net->IRCConnecting = false;
        net->Disconnecting = true;
        net->reset();
        SendData(Index, quitLine());
        s.conn->armQuitWait();
        return;
    }
    // Connect: a request from outside the close handler starts a new count of attempts.
    if (!net->Reconnecting)
        net->startCycle();
    net->IRCConnecting = true;
    net->Disconnecting = false;
    LoadServerMessages(Index);
    if (ChatWindowModel* w = serverWindow(Index); w && !w->visible) {
        w->visible = true;
        m_sink.windowShown(*w);
    }
    setNetworkCheck(Index, true);
    net->cycle();
    if (net->fullCycle()) {
        showServer(Index, QStringLiteral("All Attempts Failed..."));
        showServer(Index, QStringLiteral("Please Try again Later..."));
        net->IRCConnecting = false;
        net->reset();
        s.conn->closeLocal();
        net->socketConnected = false;
        setNetworkCheck(Index, false);
        return;
    }
    s.conn->closeLocal();
    net->socketConnected = false;
    s.framer.clear();
    const qint32 port = net->takePort();
    const QString server = net->takeServer();
    m_ctx.AttemptPorts[Index] = port;
    m_ctx.AttemptServers[Index] = server;
    if (port > 0 && port <= 65535)
        s.conn->connectTo(server, quint16(port));
    showServer(Index, QStringLiteral("Attempting Server:") + server + QLatin1Char(':') + QString::number(port));
}

void ChatCore::onConnected(int Index)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    net->socketConnected = true;
    showServer(Index, QStringLiteral("Tavik Chat Connected..."));
    showServer(Index, QStringLiteral("Tavik Chat Sending login information..."));
    SendData(Index, QStringLiteral("NICK ") + currentNick(Index));
    QString local = state(Index).conn->localAddress();
    // An IPv6 address would start with ":" and end the USER line's parameters early.
    if (local.isEmpty() || local.startsWith(QLatin1Char(':')))
        local = QStringLiteral("0");
    SendData(Index, QStringLiteral("USER tavikchat ") + local + QLatin1Char(' ') + m_ctx.AttemptServers.value(Index) +
                        QStringLiteral(" :") + kRealName);
    net->IRCConnecting = true;
    setNetworkCheck(Index, true);
}

void ChatCore::onClosed(int Index)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    NetState& s = state(Index);
    net->ChanTypes.clear();
    net->ChanModes.clear();
    if (m_hooks.connectionClosed)
        m_hooks.connectionClosed(Index);
    net->ChanTypes.insert(QStringLiteral("#"), QStringLiteral("#"));
    net->setConnected(false);
    net->socketConnected = false;
    net->UserPrefixesM.clear();
    net->UserPrefixesP.clear();
    s.prefixes.reset();
    setCaseMapping(Index, CaseMapping::Rfc1459);
    net->AvailableCommands.clear();
    net->Identified = false;
    setNetworkCheck(Index, false);
    s.NickRetryCount = 0;
    s.chanModeGroups.clear();
    for (const auto& w : m_windows) {
        if (w->Index != Index || !w->isChannel())
            continue;
        w->Joined = false;
        w->ChatParticipants.clear();
        w->clearNicks();
    }
    flushNickLists();

    if (!net->IRCConnecting && (net->Disconnecting || !m_ctx.settings.AutoReconnect)) {
        LoadServerMessages(Index);
        if (ChatWindowModel* w = serverWindow(Index))
            m_sink.windowRestored(*w);
        showServer(Index, QStringLiteral("*** Disconnected"));
        s.conn->closeLocal();
        net->Reconnecting = false;
        net->Disconnecting = false;
        return;
    }
    net->Reconnecting = true;
    fileConnectNetwork_Click(Index);
    if (IrcNetwork* again = network(Index))
        again->Reconnecting = false;
}

void ChatCore::onFailed(int Index, int error, const QString& description)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    LoadServerMessages(Index);
    if (ChatWindowModel* w = serverWindow(Index))
        m_sink.windowRestored(*w);
    showServer(Index, QStringLiteral("Disconnected...   "));
    showServer(Index, QStringLiteral("Error: ") + QString::number(error) + QStringLiteral(": ") + description);
    if (!net->Disconnecting && !net->IRCConnecting)
        net->reset();
    onClosed(Index);
}

} // namespace tavik::chat
