#pragma once

#include "session/proto/Framer.h"

#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <deque>
#include <functional>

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

    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState && !closing; }
};

// The dotted IPv4 form of an address (an IPv4-mapped IPv6 address included); other addresses
// keep their own text form.
QString dottedAddress(const class QHostAddress& address);

} // namespace tavik::session::net
