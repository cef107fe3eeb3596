#include "session/net/ClientLink.h"

#include "session/proto/Wire.h"

#include "foundation/log/SecretMask.h"

#include <QTcpSocket>

namespace tavik::session::net {

ClientLink::ClientLink(const foundation::SecretMask& mask, TimerSuspend* suspend, QObject* parent)
    : QObject(parent)
    , mask_(mask)
    , suspend_(suspend)
    , socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::readyRead, this, &ClientLink::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &ClientLink::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &ClientLink::onError);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        if (debug && hooks.debugLine)
            hooks.debugLine(QStringLiteral("tcpClient_Connect"));
    });
}

void ClientLink::log(const QString& line) const
{
    if (hooks.log)
        hooks.log(mask_.apply(line));
}

void ClientLink::connectTo(const QString& host, quint16 port)
{
    stop();
    framer_.reset();
    framer_.setCap(proto::kFrameCapFromHost);
    received_ = 0;
    socket_->connectToHost(host, port);
}

int ClientLink::state() const
{
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return 7;
    case QAbstractSocket::BoundState:
        return 3;
    case QAbstractSocket::ListeningState:
        return 2;
    case QAbstractSocket::ClosingState:
        return 8;
    }
    return 0;
}

void ClientLink::send(const QString& message)
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return;
    socket_->write(proto::encodeFrame(message));
    if (hooks.wire)
        hooks.wire(true, mask_.apply(message));
}

void ClientLink::stop()
{
    stopping_ = true;
    socket_->abort();
    stopping_ = false;
}

void ClientLink::onReadyRead()
{
    SuspendGuard hold(suspend_);
    const QByteArray data = socket_->readAll();
    received_ += data.size();
    if (debug && hooks.debugLine) {
        QString shown = proto::decodeFrame(data);
        shown.replace(QChar(0), QChar(u'\n'));
        hooks.debugLine(mask_.apply(QStringLiteral("tcpClient_DataArrival bytesTotal=") + QString::number(data.size())
                                    + QStringLiteral(",data=") + shown));
    }
    const proto::Framer::Result cut = framer_.feed(data);
    for (const QByteArray& m : cut.messages) {
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        const QString text = proto::decodeFrame(m);
        if (hooks.wire)
            hooks.wire(false, mask_.apply(text));
        if (hooks.dispatch && hooks.dispatch(text))
            break;
    }
    if (cut.overflow && socket_->state() == QAbstractSocket::ConnectedState) {
        log(QStringLiteral("tcpClient_Error Description=Frame too large"));
        stop();
        if (hooks.overflow)
            hooks.overflow();
    }
}

void ClientLink::onDisconnected()
{
    if (stopping_)
        return;
    SuspendGuard hold(suspend_);
    if (hooks.hostClosed)
        hooks.hostClosed();
}

void ClientLink::onError()
{
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    log(QStringLiteral("tcpClient_Error Number=") + QString::number(static_cast<int>(socket_->error()))
        + QStringLiteral(",Description=") + socket_->errorString());
}

} // namespace tavik::session::net
