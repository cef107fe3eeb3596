#pragma once

#include "chat/irc/IrcText.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace tavik::chat {

class ChatState;
class IrcConnection;

// Takes the place of the sockets for sending (replays of recorded lines without a server,
// benchmarks): every piece SendData would write arrives here at once.
class SendSeam {
public:
    virtual ~SendSeam() = default;
    virtual void sendLine(int index, const QString& line) = 0;
};

// What a network's socket reports.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    virtual void linkConnected(int index) = 0;
    virtual void linkClosed(int index) = 0;
    virtual void linkFailed(int index, int error, const QString& description) = 0;
    virtual void linkReceived(int index, const QByteArray& data) = 0;
    // A text of the user was not sent: too much waits to be sent already.
    virtual void linkRefused(int index, qint64 bytes) = 0;
};

// What a text is to the send queue: the user's own (refused whole when too much waits), or a
// request the client makes on its own (skipped while the queue is long). PONG and QUIT lines
// always go ahead of the queue.
enum class SendKind { Text, Automatic };

// The networks' sockets and the one way out for lines. Every line that leaves reaches the sink
// through here, its secrets masked by the chat's rules, so no sink (trace, log or window) ever
// sees a password. A PRIVMSG or NOTICE too long for the protocol's line leaves in parts.
class ChatLink {
public:
    ChatLink(ChatState& state, LinkEvents& events);
    ~ChatLink();

    // The network's socket, made when missing.
    IrcConnection& connection(int index);
    IrcConnection* connectionIf(int index) const;

    // The encoding is per line: Auto sends Windows-1252 when the line fits it, else UTF-8.
    void SendData(int index, const QString& text, LineEncoding encoding = LineEncoding::Auto,
                  SendKind kind = SendKind::Text);
    bool IsChatConnected(int index) const;
    bool AnyNetworkConnected() const;
    // Closes every socket without running the close handling.
    void closeAll();

    // Test seams: the pause between sent pieces, and the replacement of the sockets for sending
    // (none: the sockets).
    void setPaceMs(int ms);
    void setPace(int burst, int intervalMs);
    void setSendSeam(SendSeam* seam) { m_seam = seam; }

private:
    void traceSent(int index, const QString& line);
    // The text's lines, long messages cut to the line limit.
    QString splitLong(int index, const QString& text) const;

    ChatState& m_state;
    LinkEvents& m_events;
    std::vector<std::unique_ptr<IrcConnection>> m_connections;
    int m_paceMs = -1; // test override of the interval (-1: the settings')
    int m_burst = -1;
    SendSeam* m_seam = nullptr;
};

} // namespace tavik::chat
