#pragma once

// A peer of loopback tests that speaks the wire itself: it connects, sends messages with their
// NUL, collects what the host sends and can answer the handshake as a client does.

#include "session/tests/NetTestLoop.h"

#include "foundation/crypto/Security.h"

#include <QStringList>
#include <QTcpSocket>

namespace tavik::session::tests {

struct Bot {
    QTcpSocket socket;
    QByteArray buffer;
    QStringList got;

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(3000);
    }
    // Every complete message received so far.
    QStringList& messages()
    {
        buffer += socket.readAll();
        qsizetype at;
        while ((at = buffer.indexOf('\0')) >= 0) {
            got.append(QString::fromLatin1(buffer.left(at)));
            buffer.remove(0, at + 1);
        }
        return got;
    }
    void send(const QString& text)
    {
        socket.write(text.toLatin1() + QByteArray(1, '\0'));
        socket.flush();
    }
    // True once the host closed the connection (within the wait's limit).
    bool closed()
    {
        return waitUntil([&] {
            messages();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    // The handshake as a client answers it; true once the host accepted.
    bool authenticate(const foundation::Security& security)
    {
        if (!waitUntil([&] { return messages().size() >= 1; }))
            return false;
        const QString sr = got.at(0).section(QStringLiteral("SR="), 1);
        const QString cr = foundation::Security::NewChallenge();
        send(QStringLiteral("=AUTHENTICATE;I=1;SR=") + sr + QStringLiteral(";CR=") + cr + QStringLiteral(";CC=")
             + security.ClientResponse(sr, cr));
        return waitUntil([&] { return messages().size() >= 2; });
    }
    // Messages after index `from`.
    QStringList since(qsizetype from) { return messages().mid(from); }
};

} // namespace tavik::session::tests
