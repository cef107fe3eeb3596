#pragma once

#include "session/proto/Framer.h"

#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <deque>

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
    // Messages read by a bounded wait and not taken by it, dispatched after the messages
    // received before them.
    std::deque<QString> held;

    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState && !closing; }
};

// The dotted IPv4 form of an address (an IPv4-mapped IPv6 address included); other addresses
// keep their own text form.
QString dottedAddress(const class QHostAddress& address);

} // namespace tavik::session::net
