#pragma once

#include "session/net/TimerSuspend.h"
#include "session/proto/Framer.h"

#include "foundation/TableServices.h"

#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

namespace tavik::foundation {
class SecretMask;
}

namespace tavik::session::net {

// A client's connection to its host. Received data is cut at NULs (at most 64 MiB without a NUL)
// and each message goes to the dispatch hook, which dispatches it with origin -1.
class ClientLink : public QObject {
public:
    struct Hooks {
        // Dispatches one message from the host; true ends the block.
        std::function<bool(const QString& message)> dispatch;
        // The host closed the connection (after the negotiated version was emptied and text
        // 9011 logged by this hook's owner): the leave handling of the session.
        std::function<void()> hostClosed;
        // The host sent more than the cap without a NUL: the client leaves its host.
        std::function<void()> overflow;
        foundation::LogLine log;
        foundation::LogLine debugLine;
        // Every message sent (out) or received, already masked.
        std::function<void(bool out, const QString& message)> wire;
    };

    ClientLink(const foundation::SecretMask& mask, TimerSuspend* suspend, QObject* parent = nullptr);

    Hooks hooks;
    bool debug = false;

    void connectTo(const QString& host, quint16 port);
    // Socket state as the table counts it: 0 closed, 3 to 6 lookup and connecting, 7 connected.
    int state() const;
    bool connected() const { return state() == 7; }
    // Sends the message and its NUL; a failed send is ignored.
    void send(const QString& message);
    // Closes the connection (or cancels a pending one) without any clean-up.
    void stop();
    QTcpSocket* socket() const { return socket_; }
    // Counts for tests and the status line.
    qint64 receivedCount() const { return received_; }

private:
    void onReadyRead();
    void onDisconnected();
    void onError();
    void log(const QString& line) const;

    const foundation::SecretMask& mask_;
    TimerSuspend* suspend_;
    QTcpSocket* socket_;
    proto::Framer framer_{proto::kFrameCapFromHost};
    qint64 received_ = 0;
    bool stopping_ = false;
};

} // namespace tavik::session::net
