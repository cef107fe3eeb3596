#include "session/net/HostServer.h"

#include "session/proto/Wire.h"

#include "foundation/crypto/Security.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tavik::session::net {

namespace {

// Seconds a new connection has for the handshake.
constexpr qint64 kAuthSeconds = 3;

QString shownNuls(const QString& text)
{
    QString t = text;
    t.replace(QChar(0), QChar(u'\n'));
    return t;
}

} // namespace

HostServer::HostServer(const platform::Clock& clock, const foundation::SecretMask& mask, TimerSuspend* suspend,
                       QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , mask_(mask)
    , suspend_(suspend)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &HostServer::onNewConnection);
}

HostServer::~HostServer()
{
    for (auto& [i, p] : peers_) {
        if (p->socket) {
            p->socket->disconnect(this);
            p->socket->abort();
        }
    }
}

void HostServer::log(const QString& line) const
{
    if (hooks.log)
        hooks.log(mask_.apply(line));
}

void HostServer::debugLine(const QString& line) const
{
    if (debug && hooks.debugLine)
        hooks.debugLine(mask_.apply(line));
}

bool HostServer::listen(const QString& localIp, quint16 port)
{
    QHostAddress address(QHostAddress::AnyIPv4);
    if (!localIp.isEmpty()) {
        address = QHostAddress(localIp);
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            return false;
    }
    return server_->listen(address, port);
}

void HostServer::stop()
{
    for (auto& [i, p] : peers_) {
        if (p->socket) {
            p->socket->disconnect(this);
            p->socket->abort();
            p->socket->deleteLater();
        }
    }
    peers_.clear();
    socketCount_ = 0;
    server_->close();
}

bool HostServer::serving() const
{
    return server_->isListening();
}

quint16 HostServer::port() const
{
    return server_->serverPort();
}

const Peer* HostServer::peer(int connection) const
{
    const auto it = peers_.find(connection);
    return it == peers_.end() ? nullptr : it->second.get();
}

Peer* HostServer::peer(int connection)
{
    const auto it = peers_.find(connection);
    return it == peers_.end() ? nullptr : it->second.get();
}

bool HostServer::isConnected(int connection) const
{
    const Peer* p = peer(connection);
    return p && p->isOpen();
}

bool HostServer::isAuthenticated(int connection) const
{
    const Peer* p = peer(connection);
    return p && p->authenticated;
}

qint64 HostServer::authDeadline(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->deadline : 0;
}

void HostServer::setAuthenticated(int connection)
{
    if (Peer* p = peer(connection)) {
        p->authenticated = true;
        p->deadline = 0;
        p->framer.setCap(proto::kFrameCapAfterAuth);
    }
}

QString HostServer::challenge(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->challenge : QString();
}

QString HostServer::peerAddress(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->address : QString();
}

quint16 HostServer::peerPort(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->port : 0;
}

qint64 HostServer::sentCount(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->sentCount : 0;
}

qint64 HostServer::receivedCount(int connection) const
{
    const Peer* p = peer(connection);
    return p ? p->receivedCount : 0;
}

void HostServer::serverSend(int connection, const QString& message, bool yield)
{
    Peer* p = peer(connection);
    if (!p || !p->isOpen())
        return;
    p->socket->write(proto::encodeFrame(message));
    p->sentCount += message.size();
    if (hooks.wire)
        hooks.wire(connection, true, mask_.apply(message));
    if (yield)
        p->socket->flush();
}

void HostServer::serverSendBatch(int connection, const QStringList& messages, bool yield)
{
    Peer* p = peer(connection);
    if (!p || !p->isOpen())
        return;
    QByteArray bytes;
    for (const QString& m : messages) {
        bytes += proto::encodeFrame(m);
        p->sentCount += m.size();
        if (hooks.wire)
            hooks.wire(connection, true, mask_.apply(m));
    }
    p->sentCount += messages.isEmpty() ? 0 : messages.size() - 1;
    p->socket->write(bytes);
    if (yield)
        p->socket->flush();
}

int HostServer::chooseIndex()
{
    for (int i = 1; i <= socketCount_; ++i) {
        const Peer* p = peer(i);
        if (!p || !p->socket || p->closing || p->socket->state() == QAbstractSocket::UnconnectedState)
            return i;
    }
    if (socketCount_ < maxConnections_)
        return ++socketCount_;
    return 0;
}

void HostServer::onNewConnection()
{
    SuspendGuard hold(suspend_);
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        debugLine(QStringLiteral("tcpServer_ConnectionRequest I=0,requestID=") + QString::number(socket->socketDescriptor())
                  + QStringLiteral(",tcpMax=") + QString::number(socketCount_));
        const int i = joinInProgress_ ? 0 : chooseIndex();
        if (i == 0) {
            // Qt has accepted it already; close it at once.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto& slot = peers_[i];
        if (slot && slot->socket) {
            slot->socket->disconnect(this);
            slot->socket->deleteLater();
        }
        slot = std::make_unique<Peer>();
        Peer& p = *slot;
        p.socket = socket;
        socket->setParent(this);
        p.authenticated = false;
        p.deadline = clock_.now().toSecsSinceEpoch() + kAuthSeconds;
        p.challenge = foundation::Security::NewChallenge();
        p.address = dottedAddress(socket->peerAddress());
        p.port = socket->peerPort();
        connect(socket, &QTcpSocket::readyRead, this, [this, i] { onReadyRead(i); });
        connect(socket, &QTcpSocket::disconnected, this, [this, i] { onSocketClosed(i); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, i] { onSocketError(i); });
        if (hooks.isBanned && hooks.isBanned(p.address)) {
            p.closing = true;
            socket->abort();
            continue;
        }
        serverSend(i, QStringLiteral("=AUTHENTICATE;I=0;SR=") + p.challenge, false);
    }
}

void HostServer::onReadyRead(int connection)
{
    SuspendGuard hold(suspend_);
    Peer* p = peer(connection);
    if (!p || !p->socket || p->closing)
        return;
    QTcpSocket* socket = p->socket;
    const QByteArray data = socket->readAll();
    p->receivedCount += data.size();
    const proto::Framer::Result cut = p->framer.feed(data);
    debugLine(QStringLiteral("tcpServer_DataArrival I=") + QString::number(connection) + QStringLiteral(",bytesTotal=")
              + QString::number(data.size()) + QStringLiteral(",data=") + shownNuls(proto::decodeFrame(data)));

    bool join = false;
    QStringList messages;
    for (const QByteArray& m : cut.messages) {
        messages.append(proto::decodeFrame(m));
        if (messages.last().contains(QStringLiteral("GETPLAYERINDEX")))
            join = true;
    }
    if (join)
        joinInProgress_ = true;
    bool stopped = false;
    for (const QString& m : messages) {
        // A message may have closed this connection or replaced its socket.
        Peer* now = peer(connection);
        if (!now || now->socket != socket || now->closing)
            break;
        if (hooks.wire)
            hooks.wire(connection, false, mask_.apply(m));
        if (hooks.dispatch && hooks.dispatch(connection, m)) {
            stopped = true;
            break;
        }
    }
    if (join)
        joinInProgress_ = false;
    Peer* now = peer(connection);
    if (!stopped && cut.overflow && now && now->socket == socket && !now->closing)
        disconnectClient(connection, QStringLiteral("Frame too large"));
    else if (!stopped)
        drainHeld(connection, socket);
}

void HostServer::drainHeld(int connection, const QTcpSocket* socket)
{
    for (;;) {
        Peer* now = peer(connection);
        if (!now || now->socket != socket || now->closing || now->held.empty())
            return;
        const QString m = std::move(now->held.front());
        now->held.pop_front();
        if (hooks.wire)
            hooks.wire(connection, false, mask_.apply(m));
        if (hooks.dispatch && hooks.dispatch(connection, m)) {
            if (Peer* after = peer(connection); after && after->socket == socket)
                after->held.clear();
            return;
        }
    }
}

bool HostServer::waitAndRead(int connection, int ms, const std::function<bool(const QString& message)>& accept)
{
    Peer* p = peer(connection);
    if (!p || !p->isOpen())
        return false;
    SuspendGuard hold(suspend_);
    const QPointer<QTcpSocket> socket = p->socket;
    const auto taken = [&accept](const QString& m) { return !accept || accept(m); };
    const auto same = [&]() -> Peer* {
        Peer* now = peer(connection);
        return now && now->socket == socket && socket && !now->closing ? now : nullptr;
    };
    if (std::find_if(p->held.begin(), p->held.end(), taken) == p->held.end()) {
        // Outside this connection's handler its own handler may run here and dispatch what arrives.
        ++waiting_;
        socket->flush();
        if (socket->bytesAvailable() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            socket->waitForReadyRead(std::max(ms, 0));
        --waiting_;
        p = same();
        if (!p || socket->state() != QAbstractSocket::ConnectedState)
            return false;
        const QByteArray data = socket->readAll();
        p->receivedCount += data.size();
        const proto::Framer::Result cut = p->framer.feed(data);
        for (const QByteArray& m : cut.messages)
            p->held.push_back(proto::decodeFrame(m));
        if (cut.overflow) {
            disconnectClient(connection, QStringLiteral("Frame too large"));
            return false;
        }
        if (heldSize(p->held) > heldCap) {
            disconnectClient(connection, QStringLiteral("Too much data held"));
            return false;
        }
    }
    for (;;) {
        p = same();
        if (!p)
            return false;
        const auto it = std::find_if(p->held.begin(), p->held.end(), taken);
        if (it == p->held.end())
            break;
        const QString m = std::move(*it);
        p->held.erase(it);
        if (hooks.wire)
            hooks.wire(connection, false, mask_.apply(m));
        if (hooks.dispatch && hooks.dispatch(connection, m)) {
            if (Peer* after = same())
                after->held.clear();
            return false;
        }
    }
    // What the wait held back goes on once the handler that runs now has returned.
    if (p && !p->held.empty())
        QTimer::singleShot(0, this, [this, connection, socket] {
            if (socket)
                drainHeld(connection, socket);
        });
    return same() != nullptr;
}

void HostServer::disconnectClient(int connection, const QString& reason)
{
    Peer* p = peer(connection);
    if (!p || p->closing)
        return;
    log(QStringLiteral("Connect failed: ip=") + p->address + QStringLiteral(" port=") + QString::number(p->port)
        + QStringLiteral(" reason=") + reason);
    closeHandling(connection);
}

void HostServer::onSocketClosed(int connection)
{
    SuspendGuard hold(suspend_);
    closeHandling(connection);
}

void HostServer::onSocketError(int connection)
{
    SuspendGuard hold(suspend_);
    Peer* p = peer(connection);
    if (!p || !p->socket || p->closing)
        return;
    const auto error = p->socket->error();
    // A bounded wait that ran out is no fault of the connection.
    if (waiting_ > 0 && error == QAbstractSocket::SocketTimeoutError)
        return;
    if (error != QAbstractSocket::RemoteHostClosedError)
        log(QStringLiteral("tcpServer_Error I=") + QString::number(connection) + QStringLiteral(",Number=")
            + QString::number(static_cast<int>(error)) + QStringLiteral(",Description=") + p->socket->errorString());
    closeHandling(connection);
}

void HostServer::closeHandling(int connection)
{
    Peer* p = peer(connection);
    if (!p || p->closing)
        return;
    p->closing = true;
    if (p->socket) {
        // What was written before (a refusal) still goes out before the close.
        p->socket->flush();
        p->socket->disconnectFromHost();
    }
    p->sentCount = 0;
    p->receivedCount = 0;
    debugLine(QStringLiteral("tcpServer_Close I=") + QString::number(connection));
    if (hooks.closed)
        hooks.closed(connection);
    if (Peer* after = peer(connection))
        after->authenticated = false;
}

} // namespace tavik::session::net
