#pragma once

#include "session/proto/Framer.h"

#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace tavik::session::net {

// One peer connection of the host: its socket and handshake state, its framer and its
// traffic counters (characters of sent messages without their NUL, bytes received).
struct Peer {
    QPointer<QTcpSocket> socket;
    bool authenticated = false; // AuthFlags
    qint64 deadline = 0;        // AuthDeadlines: Unix second; 0 after success
    QString challenge;          // the host challenge (SR) given to this connection
    proto::Framer framer{proto::kFrameCapBeforeAuth};
    qint64 sentCount = 0;
    qint64 receivedCount = 0;
    QString address;            // dotted IPv4
    quint16 port = 0;
    bool closing = false;       // the close handling runs or ran for this connection
    bool cutOff = false;        // over the output cap; its close handling is queued
    // While a wait holds the connection (holds above 0) its messages that `answer` takes are
    // dispatched as they arrive; the others are kept here, in order, until the last hold ends.
    int holds = 0;
    std::function<bool(const QString& message)> answer;
    std::deque<QString> held;
    qsizetype heldChars = 0; // the characters in held, each message one more for its NUL
    int reading = 0;         // handlers of this connection's received data running now
    // Back-pressure: bytes read since the host's output pressure began, whether reading waits for
    // it to end, and the clock tick of the last progress of the unsent output.
    qint64 readUnderPressure = 0;
    bool paused = false;
    qint64 lastProgress = 0;

    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState && !closing; }
    // Drops the socket of a closed connection (its signals to receiver first) and the buffers.
    void dropBuffers(const QObject* receiver);
};

// The host's peers by connection index (1 up). A closed connection keeps its record until a new
// connection takes the index.
class PeerTable {
public:
    Peer* find(int connection);
    const Peer* find(int connection) const;
    // The index for a new connection: the lowest whose connection has ended (one cut off for its
    // output keeps its index until its close handling ran), else the next one up to limit; 0
    // when every index is taken.
    int chooseIndex(int limit);
    // The record of a new connection at an index; the record it replaces is returned.
    std::unique_ptr<Peer> renew(int connection);
    // The highest index handed out.
    int highest() const { return highest_; }
    void clear();
    template <class F>
    void forEach(F f)
    {
        for (auto& [connection, peer] : peers_)
            f(*peer);
    }

private:
    std::map<int, std::unique_ptr<Peer>> peers_;
    int highest_ = 0;
};

// The dotted IPv4 form of an address (an IPv4-mapped IPv6 address included); other addresses
// keep their own text form.
QString dottedAddress(const class QHostAddress& address);

} // namespace tavik::session::net
