#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QTimer;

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
    // With AutoReconnect on, a round of attempts that found no server is followed by another
    // after a growing pause (seconds), the last one repeating, until one connects or the user
    // disconnects.
    static constexpr int kRetrySeconds[] = {5, 10, 20, 40, 80, 160, 300};

    ChatConnect(ChatState& state, ChatWindows& windows, ChatLink& link, ChatParser& parser, ChatTicker& ticker);
    ~ChatConnect();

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

    // Test seam: the pauses between rounds are this share of kRetrySeconds (1.0: as they are).
    void setRetryScale(double scale) { m_retryScale = scale; }
    bool retryPending(int index) const;

private:
    void disconnect(int index);
    void giveUp(int index);
    // Every server was tried: the next round after a pause (AutoReconnect on).
    void scheduleRetry(int index);
    // Ends a pending round: false when none was pending.
    bool cancelRetry(int index);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    ChatParser& m_parser;
    ChatTicker& m_ticker;
    // The context of the shutdown's polls: they end with the core.
    QObject m_pollContext;
    std::map<int, std::unique_ptr<QTimer>> m_retries;
    double m_retryScale = 1.0;
};

} // namespace tavik::chat
