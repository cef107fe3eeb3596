#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tavik::chat {

class ChatLink;
class ChatParser;
class ChatState;
class ChatTicker;
class ChatWindows;

// The life of a network's connection: attempts through the server rotation, the login, the
// close and error handling with their reconnect rules, and the headless shutdown.
class ChatConnect {
public:
    static inline const QString kWebAddress = QStringLiteral("http://www.tavik.example/");
    static inline const QString kRealName = QStringLiteral("tavikchat@tavik.example");
    static inline const QString kProduct = QStringLiteral("Tavik Chat");
    static constexpr int kShutdownWaitMs = 2000;

    ChatConnect(ChatState& state, ChatWindows& windows, ChatLink& link, ChatParser& parser, ChatTicker& ticker);

    // The per-network entries, sockets and timers follow the network list; the networks' menu
    // check marks follow their connected state.
    void ApplyNetworks();
    // File, Connect of a network: connect, cancel the attempt, or disconnect.
    void fileConnectNetwork_Click(int index);
    // What the socket reports.
    void onConnected(int index);
    void onClosed(int index);
    void onFailed(int index, int error, const QString& description);

    // The QUIT line, and the PART line with the same signature (sent when a joined channel's
    // window closes).
    static QString quitLine();
    static QString partLine(const QString& channel);

    // Disconnect every connected network, wait at most kShutdownWaitMs for the sockets to
    // close, save the ignore list and the networks, then call done.
    void shutdown(std::function<void()> done);

private:
    void disconnect(int index);
    void giveUp(int index);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    ChatParser& m_parser;
    ChatTicker& m_ticker;
    // The context of the shutdown's polls: they end with the core.
    QObject m_pollContext;
};

} // namespace tavik::chat
