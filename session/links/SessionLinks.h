#pragma once

#include <QString>
#include <QStringList>

namespace tavik::session::apply {
class SeatExchange;
}

namespace tavik::session::exchange {
class CardExchange;
class ImageExchange;
} // namespace tavik::session::exchange

namespace tavik::session::links {

class AdminPort;

// The network side as the dispatcher sees it: whether this machine hosts or is a client, the
// host's connections with their handshake state, and the send paths. The connection code
// implements it on sockets; tests use FakeSessionLinks.
class SessionLinks {
public:
    virtual ~SessionLinks() = default;

    // The listening socket is listening (this machine hosts a table).
    virtual bool serving() const = 0;
    // The client socket is connected to a host.
    virtual bool connected() const = 0;

    // Sends a message (and its NUL) to the host.
    virtual void clientSend(const QString& message) = 0;
    // Sends a message to connection i when it is connected; with yield, queued window and
    // socket events run once after sending.
    virtual void serverSend(int connection, const QString& message, bool yield) = 0;

    // Several messages in one send: to the host for a connection below 1, else to that
    // connection. By default one send each.
    virtual void sendBatch(int connection, const QStringList& messages)
    {
        for (const QString& m : messages) {
            if (connection < 1)
                clientSend(m);
            else
                serverSend(connection, m, false);
        }
    }

    // The highest loaded connection index (0 is the listening socket).
    virtual int highestConnectionIndex() const = 0;
    virtual bool isConnected(int connection) const = 0;
    // AuthFlags: the handshake of the connection succeeded.
    virtual bool isAuthenticated(int connection) const = 0;
    // AuthDeadlines: the Unix second after which an unauthenticated connection is dropped.
    virtual qint64 authDeadline(int connection) const = 0;

    // Logs "Connect failed: ip=..., port=..., reason=" + reason and closes the connection.
    virtual void disconnectClient(int connection, const QString& reason) = 0;
    // The client leaves its server and the table is reset.
    virtual void leaveServer() = 0;

    // The handshake and seat-request side of the connection code (AUTHENTICATE and the seat
    // requests and replies); none where no connection code is bound.
    virtual apply::SeatExchange* seatExchange() { return nullptr; }

    // The card-record, card-number and picture exchange of the session; none where not bound.
    exchange::CardExchange* cardExchange = nullptr;
    exchange::ImageExchange* imageExchange = nullptr;
    // The administration commands and ban list of the session; none where not bound.
    AdminPort* adminCommands = nullptr;
};

} // namespace tavik::session::links
