#include "session/net/ClientLink.h"

#include "session/proto/Wire.h"

#include "foundation/Check.h"
#include "foundation/log/SecretMask.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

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
        // Messages are small and answered at once: no waiting to coalesce them (Nagle's wait on
        // the peer's delayed acknowledgement stalled a joining batch by about 40 ms).
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        debugLine(QStringLiteral("tcpClient_Connect"));
    });
}

void ClientLink::log(const QString& line) const
{
    TAVIK_CHECK(hooks.log, return);
    hooks.log(mask_.apply(line));
}

void ClientLink::debugLine(const QString& line) const
{
    if (!debug)
        return;
    TAVIK_CHECK(hooks.debugLine, return);
    hooks.debugLine(mask_.apply(line));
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
    traceSent(message);
    checkOutput();
}

void ClientLink::sendBatch(const QStringList& messages)
{
    if (socket_->state() != QAbstractSocket::ConnectedState || messages.isEmpty())
        return;
    QByteArray bytes;
    for (const QString& m : messages)
        bytes += proto::encodeFrame(m);
    socket_->write(bytes);
    if (hooks.wire)
        for (const QString& m : messages)
            hooks.wire(true, mask_.apply(m));
    for (const QString& m : messages)
        traceSent(m);
    checkOutput();
}

void ClientLink::traceSent(const QString& message) const
{
    debugLine(QStringLiteral("tcpClient_SendData data=") + message);
}

void ClientLink::checkOutput()
{
    if (socket_->bytesToWrite() <= outputCap)
        return;
    log(QStringLiteral("Too much data unsent: I=0 unsent=") + QString::number(socket_->bytesToWrite()));
    // The host reads nothing: leave it as after an overflow, the buffer dropped with the socket.
    // A send runs inside some dispatch, so leaving (which resets the table) waits for the loop.
    stop();
    QTimer::singleShot(0, this, [this] { overflowed(); });
}

void ClientLink::stop()
{
    stopping_ = true;
    socket_->abort();
    stopping_ = false;
    pending_.clear();
    overflow_ = false;
}

bool ClientLink::readSocket()
{
    const QByteArray data = socket_->readAll();
    if (data.isEmpty())
        return !overflow_;
    received_ += data.size();
    // The debug line costs two copies of what arrived: only built when it is written.
    if (debug) {
        QString shown = proto::decodeFrame(data);
        shown.replace(QChar(0), QChar(u'\n'));
        debugLine(QStringLiteral("tcpClient_DataArrival bytesTotal=") + QString::number(data.size())
                  + QStringLiteral(",data=") + shown);
    }
    const proto::Framer::Result cut = framer_.feed(data);
    for (const QByteArray& m : cut.messages)
        pending_.push_back(proto::decodeFrame(m));
    if (cut.overflow)
        overflow_ = true;
    return !overflow_;
}

void ClientLink::handleOverflow()
{
    if (!overflow_)
        return;
    overflow_ = false;
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return;
    log(QStringLiteral("tcpClient_Error Description=Frame too large"));
    stop();
    // Leaving resets the table: never inside a dispatch that runs now.
    if (depth_ > 0)
        QTimer::singleShot(0, this, [this] { overflowed(); });
    else
        overflowed();
}

void ClientLink::overflowed()
{
    TAVIK_CHECK(hooks.overflow, return);
    hooks.overflow();
}

bool ClientLink::dispatchOne(const QString& text)
{
    if (hooks.wire)
        hooks.wire(false, mask_.apply(text));
    ++depth_;
    const bool stop = dispatch(text);
    --depth_;
    // A message that ends the block drops the rest of what was received with it.
    if (stop)
        pending_.clear();
    return stop;
}

void ClientLink::drain()
{
    while (!pending_.empty()) {
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            pending_.clear();
            return;
        }
        const QString text = std::move(pending_.front());
        pending_.pop_front();
        if (dispatchOne(text))
            return;
    }
}

void ClientLink::onReadyRead()
{
    SuspendGuard hold(suspend_);
    readSocket();
    // Inside a bounded wait (run from a timer, so the socket's handler runs inside it) nothing is
    // dispatched: the wait takes what it accepts, the rest goes after it.
    if (waiting_ > 0)
        return;
    drain();
    handleOverflow();
}

void ClientLink::drainLater()
{
    if (pending_.empty() || drainQueued_)
        return;
    drainQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        drainQueued_ = false;
        if (waiting_ > 0)
            return drainLater();
        SuspendGuard hold(suspend_);
        drain();
        handleOverflow();
    });
}

bool ClientLink::waitAndRead(int ms, const std::function<bool(const QString& message)>& accept)
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    SuspendGuard hold(suspend_);
    const auto taken = [&accept](const QString& m) { return !accept || accept(m); };
    const auto queued = [&] {
        return std::find_if(pending_.begin(), pending_.end(), taken) != pending_.end();
    };
    if (!queued()) {
        // Sends what is written and waits for data; outside a readyRead handler the socket's own
        // handler may run here and dispatch what arrives.
        ++waiting_;
        socket_->flush();
        if (socket_->bytesAvailable() == 0 && socket_->state() == QAbstractSocket::ConnectedState)
            socket_->waitForReadyRead(std::max(ms, 0));
        --waiting_;
        if (!readSocket() || heldSize(pending_) > heldCap) {
            overflow_ = true;
            handleOverflow();
            return false;
        }
    }
    for (;;) {
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return false;
        const auto it = std::find_if(pending_.begin(), pending_.end(), taken);
        if (it == pending_.end())
            break;
        const QString text = std::move(*it);
        pending_.erase(it);
        if (dispatchOne(text))
            return false;
    }
    // What it did not take goes on after the code that waits: at once when that is a dispatch of
    // this link (its drain goes on), else from the event loop.
    if (depth_ == 0)
        drainLater();
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void ClientLink::onDisconnected()
{
    if (stopping_)
        return;
    pending_.clear();
    // The leave handling resets the table: never inside a dispatch or wait that runs now.
    if (depth_ > 0 || waiting_ > 0) {
        QTimer::singleShot(0, this, [this] {
            if (socket_->state() == QAbstractSocket::UnconnectedState) {
                SuspendGuard hold(suspend_);
                hostClosed();
            }
        });
        return;
    }
    SuspendGuard hold(suspend_);
    hostClosed();
}

bool ClientLink::dispatch(const QString& text)
{
    TAVIK_CHECK(hooks.dispatch, return false);
    return hooks.dispatch(text);
}

void ClientLink::hostClosed()
{
    TAVIK_CHECK(hooks.hostClosed, return);
    hooks.hostClosed();
}

void ClientLink::onError()
{
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // A bounded wait that ran out is no fault of the link.
    if (waiting_ > 0 && socket_->error() == QAbstractSocket::SocketTimeoutError)
        return;
    log(QStringLiteral("tcpClient_Error Number=") + QString::number(static_cast<int>(socket_->error()))
        + QStringLiteral(",Description=") + socket_->errorString());
}

} // namespace tavik::session::net
