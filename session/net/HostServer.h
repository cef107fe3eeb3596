#pragma once

#include "session/net/HeldMessages.h"
#include "session/net/OutputPressure.h"
#include "session/net/Peer.h"
#include "session/net/TimerSuspend.h"

#include "foundation/HookList.h"
#include "foundation/TableServices.h"

#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;

namespace tavik::platform {
class Clock;
}
namespace tavik::foundation {
class SecretMask;
}

namespace tavik::session::net {

// The host's listening socket and its peer connections (1 up). Received data is cut at NULs and
// each message goes to the dispatch hook with the connection as origin; the send paths write a
// message and its NUL. Every line it logs passes the secret mask.
class HostServer : public QObject {
public:
    struct Hooks {
        // Dispatches one received message; true ends the connection's block.
        std::function<bool(int connection, const QString& message)> dispatch;
        // The close handling of the session for a connection (table log lines, DISCONNECTED,
        // UNLOADSPECTATOR); runs while the connection's handshake flag still holds.
        std::function<void(int connection)> closed;
        // The ban list; empty until administration fills it.
        std::function<bool(const QString& address)> isBanned;
        // The program log (Connect failed lines, errors).
        foundation::LogLine log;
        // Debug lines for the table log (only called while debug is on).
        foundation::LogLine debugLine;
        // Every message sent (out) or received on a connection, already masked.
        std::function<void(int connection, bool out, const QString& message)> wire;

        void listHooks(foundation::HookList& list) const
        {
            list.required("dispatch", dispatch);
            list.required("closed", closed);
            // No ban list without administration.
            list.optional("isBanned", isBanned);
            list.required("log", log);
            list.required("debugLine", debugLine);
            list.optional("wire", wire);
        }
    };

    HostServer(const platform::Clock& clock, const foundation::SecretMask& mask, TimerSuspend* suspend,
               QObject* parent = nullptr);
    ~HostServer() override;

    Hooks hooks;
    bool debug = false;
    // Characters a bounded wait may hold back for one connection before it is closed.
    qsizetype heldCap = kHeldCapOnHost;
    // Output back-pressure: its marks, the read budget and the stall time after which a peer's
    // connection is closed as "Too much data unsent"; active while it holds reading back.
    OutputPressure pressure;
    // True while received data holding GETPLAYERINDEX is dispatched.
    bool joinInProgress() const { return joinInProgress_; }

    // Listens on IPv4: any address when localIp is empty. Returns false when it cannot.
    bool listen(const QString& localIp, quint16 port);
    // Closes every peer and the listening socket.
    void stop();
    bool serving() const;
    quint16 port() const;

    // MaxPlayerIndex + MaxSpectatorIndex + 3; Qt's queue of accepted connections holds as many.
    void setMaxConnections(int n);
    int maxConnections() const { return maxConnections_; }

    // Sends the message and its NUL when the connection is open; yield flushes the socket's
    // write buffer (the order on the wire stays, no event runs).
    void serverSend(int connection, const QString& message, bool yield);
    // Several messages in one write (each with its NUL), as one send.
    void serverSendBatch(int connection, const QStringList& messages, bool yield);
    // Logs "Connect failed: ..." with the reason and runs the close handling.
    void disconnectClient(int connection, const QString& reason);

    // A wait for one connection's answer holds that connection: from now on its messages that
    // answer takes are dispatched as they arrive, the others are kept in order (at most heldCap
    // characters, else the connection is closed as "Too much data held") until every hold on it
    // is released; then they are dispatched from the event loop. Other connections go on as ever.
    void hold(int connection, const std::function<bool(const QString& message)>& answer);
    void release(int connection);
    bool isHeld(int connection) const;
    // A bounded wait on one connection: holds it with accept (every message when unset), reads
    // its socket for at most ms milliseconds without running the event loop, then releases it,
    // so what accept did not take is dispatched, in order, from the event loop. A connection
    // whose own handler runs now is not read (its handler goes on with what it read). A close
    // seen meanwhile is handled from the event loop. False when the connection is not open.
    bool waitAndRead(int connection, int ms, const std::function<bool(const QString& message)>& accept = {});

    int highestConnectionIndex() const { return peers_.highest(); }
    bool isConnected(int connection) const;
    bool isAuthenticated(int connection) const;
    qint64 authDeadline(int connection) const;
    // Marks the handshake as passed: no deadline, the larger frame cap.
    void setAuthenticated(int connection);
    // The host challenge (SR) given to a connection; empty when there is none.
    QString challenge(int connection) const;
    QString peerAddress(int connection) const;
    quint16 peerPort(int connection) const;
    qint64 sentCount(int connection) const;
    qint64 receivedCount(int connection) const;
    // Bytes written to the connection that its socket has not handed to the system yet.
    qint64 unsentCount(int connection) const;

private:
    void onNewConnection();
    void onReadyRead(int connection);
    void onSocketClosed(int connection);
    void onSocketError(int connection);
    // Inside a bounded wait a close is handled from the event loop (true: it was put off).
    bool closeAfterWait(int connection, void (HostServer::*handler)(int));
    // Dispatches the messages a wait held back, while the connection keeps its socket and no
    // hold is on it.
    void drainHeld(int connection, const QTcpSocket* socket);
    // Keeps a message behind a hold; false when the connection went over heldCap (it is closed).
    bool keep(int connection, Peer& p, const QString& message);
    void closeHandling(int connection);
    // The session's hooks; an unset one is a wiring fault, reported once.
    bool dispatch(int connection, const QString& message);
    void closed(int connection);
    // After a write or a write's progress: the pressure begins over the high mark, and ends, with
    // the paused connections read again from the event loop, below the low mark.
    void updatePressure();
    void log(const QString& line) const;
    void debugLine(const QString& line) const;

    const platform::Clock& clock_;
    const foundation::SecretMask& mask_;
    TimerSuspend* suspend_;
    QTcpServer* server_;
    PeerTable peers_;
    int maxConnections_ = 6 + 16 + 3;
    bool joinInProgress_ = false;
    int waiting_ = 0; // bounded waits running now
    class QTimer* stallTimer_;
};

static_assert(sizeof(HostServer::Hooks) == foundation::hookStructSize(6), "a new hook is listed in listHooks");

} // namespace tavik::session::net
