/*
 * Accepts TCP clients, gives each an index in peers_, sends it the handshake challenge and cuts
 * what it sends into messages for the dispatch hook. Sending and reading are coupled through
 * pressure: unsent output can pause reading until it has drained. A hold keeps messages back in
 * order, except an awaited answer, and a bounded wait is built on such a hold. Dispatching can
 * close a connection or give its index to another socket, so code that continues afterwards looks
 * the peer up again and compares sockets. Ordinary closes end in closeHandling, which acts once
 * per connection.
 */
#include "session/net/HostServer.h"

#include "session/proto/Wire.h"

#include "foundation/Check.h"
#include "foundation/crypto/Security.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tavik::session::net {

namespace {

// Seconds a new connection has for the handshake.
constexpr qint64 kAuthSeconds = 3;
// Room in the connection queues beyond the connection cap, for a burst of refused connections.
constexpr int kSpareConnections = 256;
// How long a closed connection may take to send what was written to it before the close.
constexpr int kCloseGraceMs = 5000;

// Makes message boundaries visible in the trace: two messages "A" and "B", each with its NUL, are
// shown on two lines.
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
    , stallTimer_(new QTimer(this))
{
    // A connection whose unsent output made no progress for the stall time is cut off at once
    // (its socket goes with everything it holds); its close handling follows from the event loop,
    // so that nothing is sent to it again meanwhile.
    connect(stallTimer_, &QTimer::timeout, this, [this] {
        for (int connection : pressure.stalled(peers_, clock_.tick())) {
            Peer& p = *peers_.find(connection);
            // closeHandling reads this mark later to drop the buffers, and the deferred call below
            // uses it to recognise the connection it was queued for.
            p.cutOff = true;
            log(QStringLiteral("Too much data unsent: I=") + QString::number(connection) + QStringLiteral(" ip=")
                + p.address + QStringLiteral(" port=") + QString::number(p.port) + QStringLiteral(" unsent=")
                + QString::number(p.socket->bytesToWrite()));
            // Without this, abort would emit disconnected and run onSocketClosed in the middle of
            // the loop. The log line above comes earlier because abort discards the unsent bytes
            // it reports.
            p.socket->disconnect(this);
            p.socket->abort();
            const QPointer<QTcpSocket> socket = p.socket;
            QTimer::singleShot(0, this, [this, connection, socket] {
                Peer* now = peers_.find(connection);
                // By the time this runs the index may belong to a new client; the socket
                // comparison keeps that client from being closed.
                if (now && now->socket == socket && now->cutOff) {
                    SuspendGuard hold(suspend_);
                    closeHandling(connection);
                }
            });
        }
        // The connections just cut off may have been what kept the pressure up, so paused ones can
        // be resumed here.
        updatePressure();
    });
    connect(server_, &QTcpServer::newConnection, this, &HostServer::onNewConnection);
    connect(server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        // Qt stops accepting after an error (out of descriptors); connections would wait unseen
        // in the system's queue, so accepting starts again a little later.
        log(QStringLiteral("tcpServer_Error I=0,Number=") + QString::number(static_cast<int>(error))
            + QStringLiteral(",Description=") + server_->errorString());
        server_->pauseAccepting();
        QTimer::singleShot(100, this, [this] {
            // stop may have closed the server during the 100 ms.
            if (server_->isListening())
                server_->resumeAccepting();
        });
    });
    setMaxConnections(maxConnections_);
}

// Connections already open are not touched; the new limit counts when onNewConnection next chooses
// an index. A limit of 10 gives queues of 266, and 0 still gives 257.
void HostServer::setMaxConnections(int n)
{
    maxConnections_ = n;
    // Every connection Qt accepts is taken from its queue at once and challenged or closed; the
    // queues are long enough that a burst is never left waiting in them.
    server_->setMaxPendingConnections(std::max(n, 1) + kSpareConnections);
    // The system takes the backlog size when listen is called, so a change on a listening server
    // applies from the next listen.
    server_->setListenBacklogSize(std::max(n, 1) + kSpareConnections);
}

// Signals are cut before abort, because its disconnected signal would otherwise call back into an
// object that is being destroyed. The closed hook does not run.
HostServer::~HostServer()
{
    peers_.forEach([this](Peer& p) {
        if (p.socket) {
            p.socket->disconnect(this);
            p.socket->abort();
        }
    });
}

void HostServer::log(const QString& line) const
{
    TAVIK_CHECK(hooks.log, return);
    hooks.log(mask_.apply(line));
}

// The early return spares the masking, but callers have already built the text; a costly line
// needs its own check of debug, as in onReadyRead.
void HostServer::debugLine(const QString& line) const
{
    if (!debug)
        return;
    TAVIK_CHECK(hooks.debugLine, return);
    hooks.debugLine(mask_.apply(line));
}

// An empty localIp listens on all IPv4 interfaces. Text that is no IPv4 address, IPv6 included,
// returns false before the port is touched.
bool HostServer::listen(const QString& localIp, quint16 port)
{
    QHostAddress address(QHostAddress::AnyIPv4);
    if (!localIp.isEmpty()) {
        address = QHostAddress(localIp);
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            return false;
    }
    if (!server_->listen(address, port))
        return false;
    // The stall check runs at an eighth of the stall time, kept within 10 to 250 ms: 400 ms gives
    // 50, while 30000 gives 3750 and so 250. A stalled peer can therefore outlive its limit by
    // about one interval.
    stallTimer_->start(std::clamp(pressure.stallMs / 8, 10, 250));
    return true;
}

// Drops all connections at once, without closeHandling or the closed hook and without sending what
// is still buffered. Sockets go through deleteLater because stop may be called from one of their
// own signal handlers. Peer pointers obtained earlier are invalid afterwards.
void HostServer::stop()
{
    peers_.forEach([this](Peer& p) {
        if (p.socket) {
            p.socket->disconnect(this);
            p.socket->abort();
            p.socket->deleteLater();
        }
    });
    peers_.clear();
    pressure.reset();
    stallTimer_->stop();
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

bool HostServer::isConnected(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p && p->isOpen();
}

bool HostServer::isAuthenticated(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p && p->authenticated;
}

// Unix seconds, three after the accept. 0 means no deadline: the handshake is done or the index is
// unknown.
qint64 HostServer::authDeadline(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->deadline : 0;
}

// The new cap applies to data fed from now on; the block being dispatched was already cut under
// the earlier one.
void HostServer::setAuthenticated(int connection)
{
    if (Peer* p = peers_.find(connection)) {
        p->authenticated = true;
        p->deadline = 0;
        p->framer.setCap(proto::kFrameCapAfterAuth);
    }
}

// Empty for an unknown index, which Handshake::checkClient must refuse as a challenge.
QString HostServer::challenge(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->challenge : QString();
}

QString HostServer::peerAddress(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->address : QString();
}

quint16 HostServer::peerPort(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->port : 0;
}

// Counts characters of the messages, while receivedCount counts raw bytes including the NULs, so
// the two are not directly comparable.
qint64 HostServer::sentCount(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->sentCount : 0;
}

qint64 HostServer::receivedCount(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p ? p->receivedCount : 0;
}

qint64 HostServer::unsentCount(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p && p->socket ? p->socket->bytesToWrite() : 0;
}

// Queues one message with its NUL and does nothing when the connection is not open. With yield the
// socket is flushed now instead of when the event loop next runs.
void HostServer::serverSend(int connection, const QString& message, bool yield)
{
    Peer* p = peers_.find(connection);
    if (!p || !p->isOpen())
        return;
    // The stall time starts with the first unsent byte. Without this, a peer idle for 60 seconds
    // would look stalled for 60 seconds as soon as something is written to it.
    if (p->socket->bytesToWrite() == 0)
        p->lastProgress = clock_.tick();
    p->socket->write(proto::encodeFrame(message));
    p->sentCount += message.size();
    if (hooks.wire)
        hooks.wire(connection, true, mask_.apply(message));
    debugLine(QStringLiteral("tcpServer_SendData I=") + QString::number(connection) + QStringLiteral(",data=") + message);
    if (yield)
        p->socket->flush();
    updatePressure();
}

void HostServer::serverSendBatch(int connection, const QStringList& messages, bool yield)
{
    Peer* p = peers_.find(connection);
    if (!p || !p->isOpen())
        return;
    QByteArray bytes;
    for (const QString& m : messages) {
        bytes += proto::encodeFrame(m);
        p->sentCount += m.size();
        if (hooks.wire)
            hooks.wire(connection, true, mask_.apply(m));
        debugLine(QStringLiteral("tcpServer_SendData I=") + QString::number(connection) + QStringLiteral(",data=") + m);
    }
    // Adds the separators between messages but not the last NUL: three messages of 5 characters
    // count 17. A batch of one counts the same as serverSend.
    p->sentCount += messages.isEmpty() ? 0 : messages.size() - 1;
    if (p->socket->bytesToWrite() == 0)
        p->lastProgress = clock_.tick();
    p->socket->write(bytes);
    if (yield)
        p->socket->flush();
    updatePressure();
}

// Has to run after whatever changes the unsent output, so that pressure begins and ends on current
// numbers. It is called from within sends, hence possibly inside a dispatch, which is why resumed
// connections are read through the event loop and not here.
void HostServer::updatePressure()
{
    const bool before = pressure.active();
    const QList<int> resumed = pressure.update(peers_);
    if (pressure.active() != before)
        debugLine(pressure.active() ? QStringLiteral("Output pressure begins") : QStringLiteral("Output pressure ends"));
    // The paused connections are read again from the event loop, each as its data arrived.
    for (int i : resumed) {
        const QPointer<QTcpSocket> socket = peers_.find(i)->socket;
        QTimer::singleShot(0, this, [this, i, socket] {
            const Peer* now = peers_.find(i);
            // The data that was left unread has already had its readyRead, so the handler is
            // called directly. It is skipped if the index has a new socket or the peer was paused
            // again meanwhile.
            if (socket && now && now->socket == socket && !now->paused && socket->bytesAvailable() > 0)
                onReadyRead(i);
        });
    }
}

void HostServer::onNewConnection()
{
    SuspendGuard hold(suspend_);
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        debugLine(QStringLiteral("tcpServer_ConnectionRequest I=0,requestID=") + QString::number(socket->socketDescriptor())
                  + QStringLiteral(",tcpMax=") + QString::number(peers_.highest()));
        // Index 0 means refused: either no index is available under the limit, or a block with a
        // seat request is being dispatched.
        const int i = joinInProgress_ ? 0 : peers_.chooseIndex(maxConnections_);
        if (i == 0) {
            // Qt has accepted it already; close it at once.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The previous peer's socket is cut from this object first, since its handlers carry only
        // the index and would otherwise act on the new client.
        if (const std::unique_ptr<Peer> old = peers_.renew(i); old && old->socket) {
            old->socket->disconnect(this);
            old->socket->deleteLater();
        }
        Peer& p = *peers_.find(i);
        p.socket = socket;
        // Ownership moves from the QTcpServer to this object, so the socket's life no longer hangs
        // on the server's.
        socket->setParent(this);
        // Messages are small and answered at once: no waiting to coalesce them.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // What the host has not read stays with the system, and so with the sender, under
        // back-pressure.
        socket->setReadBufferSize(kPeerReadBuffer);
        p.authenticated = false;
        p.deadline = clock_.unixSeconds() + kAuthSeconds;
        p.challenge = foundation::Security::NewChallenge();
        p.address = dottedAddress(socket->peerAddress());
        p.port = socket->peerPort();
        connect(socket, &QTcpSocket::readyRead, this, [this, i] { onReadyRead(i); });
        connect(socket, &QTcpSocket::disconnected, this, [this, i] { onSocketClosed(i); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, i] { onSocketError(i); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, i, socket] {
            if (Peer* now = peers_.find(i); now && now->socket == socket) {
                // Any bytes the system takes count as progress, so a slow reader is not cut off as
                // long as it keeps reading.
                now->lastProgress = clock_.tick();
                updatePressure();
            }
        });
        if (hooks.isBanned && hooks.isBanned(p.address)) {
            // Set before abort, so the disconnected signal finds the peer closing and
            // closeHandling returns without running the closed hook for a client that was never
            // announced.
            p.closing = true;
            socket->abort();
            continue;
        }
        // Opens the handshake: the client's checkHost answers this with I=1, which
        // Handshake::checkClient compares with the same stored challenge.
        serverSend(i, QStringLiteral("=AUTHENTICATE;I=0;SR=") + p.challenge, false);
    }
}

void HostServer::onReadyRead(int connection)
{
    SuspendGuard hold(suspend_);
    Peer* p = peers_.find(connection);
    if (!p || !p->socket || p->closing)
        return;
    // Unread data stays in the socket, whose buffer is limited to 256 KiB; after that the sender
    // itself is slowed.
    if (!pressure.mayRead(*p)) {
        // Read again once the pressure ends.
        p->paused = true;
        return;
    }
    QTcpSocket* socket = p->socket;
    // Tells waitAndRead that this connection's handler is on the stack. The guard lowers the count
    // only on the same socket, because a renewed peer has its own.
    ++p->reading;
    const auto done = qScopeGuard([this, connection, socket] {
        if (Peer* now = peers_.find(connection); now && now->socket == socket)
            --now->reading;
    });
    const QByteArray data = socket->readAll();
    p->receivedCount += data.size();
    if (pressure.active())
        p->readUnderPressure += data.size();
    const proto::Framer::Result cut = p->framer.feed(data);
    // The debug line costs two copies of what arrived: only built when it is written.
    if (debug)
        debugLine(QStringLiteral("tcpServer_DataArrival I=") + QString::number(connection) + QStringLiteral(",bytesTotal=")
                  + QString::number(data.size()) + QStringLiteral(",data=") + shownNuls(proto::decodeFrame(data)));

    // The whole block is searched before its first message is dispatched, so new connections are
    // refused from the start. The text may stand anywhere in a message.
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
        Peer* now = peers_.find(connection);
        if (!now || now->socket != socket || now->closing)
            break;
        // Behind a hold (or behind what a hold kept) a message waits its turn; an awaited
        // answer goes at once.
        const bool answer = now->holds > 0 && now->answer && now->answer(m);
        // Held messages count even when no hold is left: between release and the queued drain, a
        // new message would otherwise overtake older ones.
        if (!answer && (now->holds > 0 || !now->held.empty())) {
            if (!keep(connection, *now, m)) {
                stopped = true;
                break;
            }
            continue;
        }
        if (hooks.wire)
            hooks.wire(connection, false, mask_.apply(m));
        // True ends the block: the messages cut from it but not yet dispatched are dropped.
        if (dispatch(connection, m)) {
            stopped = true;
            break;
        }
    }
    if (join)
        joinInProgress_ = false;
    Peer* now = peers_.find(connection);
    // An oversized frame closes the connection only after the complete messages before it have
    // been dispatched. Otherwise the queue is drained here, in case a hold was released during
    // this block.
    if (!stopped && cut.overflow && now && now->socket == socket && !now->closing)
        disconnectClient(connection, QStringLiteral("Frame too large"));
    else if (!stopped)
        drainHeld(connection, socket);
}

// Checks everything again before each message, since the one just dispatched may have closed the
// connection, placed a new hold or led to a new socket under this index.
void HostServer::drainHeld(int connection, const QTcpSocket* socket)
{
    for (;;) {
        Peer* now = peers_.find(connection);
        if (!now || now->socket != socket || now->closing || now->holds > 0 || now->held.empty())
            return;
        const QString m = std::move(now->held.front());
        // Removed before the dispatch, because a wait inside the handler can append to the same
        // queue. heldChars must stay the sum of the queued sizes plus one each.
        now->held.pop_front();
        now->heldChars -= m.size() + 1;
        if (hooks.wire)
            hooks.wire(connection, false, mask_.apply(m));
        if (dispatch(connection, m)) {
            if (Peer* after = peers_.find(connection); after && after->socket == socket) {
                // The handler ended the block, so the remaining messages are discarded; swapping
                // with an empty deque also frees their memory.
                std::deque<QString>().swap(after->held);
                after->heldChars = 0;
            }
            return;
        }
    }
}

// A message of 9 characters counts 10, for its NUL. Reaching heldCap exactly is allowed; passing
// it closes the connection and returns false, after which the caller must not rely on the peer.
bool HostServer::keep(int connection, Peer& p, const QString& message)
{
    p.held.push_back(message);
    p.heldChars += message.size() + 1;
    if (p.heldChars <= heldCap)
        return true;
    disconnectClient(connection, QStringLiteral("Too much data held"));
    return false;
}

// Holds nest by count, but there is one answer test and the newest replaces the one before;
// waitAndRead saves and restores the outer one for that reason. On a closed connection no hold is
// placed, and the matching release then does nothing.
void HostServer::hold(int connection, const std::function<bool(const QString& message)>& answer)
{
    Peer* p = peers_.find(connection);
    if (!p || !p->isOpen())
        return;
    ++p->holds;
    p->answer = answer;
}

void HostServer::release(int connection)
{
    Peer* p = peers_.find(connection);
    if (!p || p->holds == 0)
        return;
    if (--p->holds > 0)
        return;
    p->answer = nullptr;
    // What the hold kept goes on once the handler that runs now has returned.
    const QPointer<QTcpSocket> socket = p->socket;
    if (!p->held.empty())
        QTimer::singleShot(0, this, [this, connection, socket] {
            if (socket) {
                SuspendGuard hold(suspend_);
                drainHeld(connection, socket);
            }
        });
}

// Places a temporary hold whose answer test is accept, so accepted messages are dispatched during
// the wait and others are queued. True means the connection is still open, not that something
// arrived.
bool HostServer::waitAndRead(int connection, int ms, const std::function<bool(const QString& message)>& accept)
{
    Peer* p = peers_.find(connection);
    if (!p || !p->isOpen())
        return false;
    // Qt does not emit readyRead again from within its own handler, so waiting here could bring
    // nothing through it; the call returns at once.
    if (p->reading > 0)
        return true;
    const QPointer<QTcpSocket> socket = p->socket;
    SuspendGuard suspend(suspend_);
    // A hold of the card exchange may be on the connection already: its answer comes back after.
    auto before = std::exchange(p->answer, accept ? accept : [](const QString&) { return true; });
    ++p->holds;
    // While this is above zero, closes reported by sockets are put off by closeAfterWait.
    ++waiting_;
    // Pushes out the request first, so the peer can answer it within the wait.
    socket->flush();
    // The socket's handler runs inside the wait when data arrives and keeps what the hold keeps.
    if (socket->bytesAvailable() == 0 && socket->state() == QAbstractSocket::ConnectedState)
        socket->waitForReadyRead(std::max(ms, 0));
    // Data that was there before the wait brings no new signal, so it is read explicitly.
    if (socket && socket->bytesAvailable() > 0)
        onReadyRead(connection);
    --waiting_;
    Peer* now = peers_.find(connection);
    // A hold count of zero here means closeHandling ran during the wait and cleared the hold.
    if (!now || now->socket != socket || now->holds == 0)
        return false;
    // With an outer hold left, its answer test returns and the queue stays held; otherwise release
    // schedules the drain.
    if (now->holds > 1) {
        --now->holds;
        now->answer = std::move(before);
    } else {
        release(connection);
    }
    return now->isOpen();
}

bool HostServer::isHeld(int connection) const
{
    const Peer* p = peers_.find(connection);
    return p && p->holds > 0;
}

// The closing check keeps a second call from logging another reason for the same close.
void HostServer::disconnectClient(int connection, const QString& reason)
{
    Peer* p = peers_.find(connection);
    if (!p || p->closing)
        return;
    log(QStringLiteral("Connect failed: ip=") + p->address + QStringLiteral(" port=") + QString::number(p->port)
        + QStringLiteral(" reason=") + reason);
    closeHandling(connection);
}

void HostServer::onSocketClosed(int connection)
{
    if (closeAfterWait(connection, &HostServer::onSocketClosed))
        return;
    SuspendGuard hold(suspend_);
    closeHandling(connection);
}

// Returns true when it has taken over the close. The counter is shared, so a wait on one
// connection defers the closes of all. The handler runs again from the event loop and, if another
// wait is running then, queues itself once more.
bool HostServer::closeAfterWait(int connection, void (HostServer::*handler)(int))
{
    if (waiting_ == 0)
        return false;
    const Peer* p = peers_.find(connection);
    const QPointer<QTcpSocket> socket = p ? p->socket : nullptr;
    QTimer::singleShot(0, this, [this, connection, socket, handler] {
        const Peer* now = peers_.find(connection);
        if (socket && now && now->socket == socket)
            (this->*handler)(connection);
    });
    return true;
}

void HostServer::onSocketError(int connection)
{
    Peer* p = peers_.find(connection);
    // A bounded wait that ran out is no fault of the connection.
    if (!p || !p->socket || p->closing || p->socket->error() == QAbstractSocket::SocketTimeoutError)
        return;
    // Deferred before anything is logged, so the error is written once, when the handler runs for
    // real.
    if (closeAfterWait(connection, &HostServer::onSocketError))
        return;
    SuspendGuard hold(suspend_);
    const auto error = p->socket->error();
    // The peer closing its end is a normal end of the connection and is not logged as an error.
    if (error != QAbstractSocket::RemoteHostClosedError)
        log(QStringLiteral("tcpServer_Error I=") + QString::number(connection) + QStringLiteral(",Number=")
            + QString::number(static_cast<int>(error)) + QStringLiteral(",Description=") + p->socket->errorString());
    closeHandling(connection);
}

bool HostServer::dispatch(int connection, const QString& message)
{
    TAVIK_CHECK(hooks.dispatch, return false);
    return hooks.dispatch(connection, message);
}

void HostServer::closed(int connection)
{
    TAVIK_CHECK(hooks.closed, return);
    hooks.closed(connection);
}

void HostServer::closeHandling(int connection)
{
    Peer* p = peers_.find(connection);
    if (!p || p->closing)
        return;
    // Set before the socket is touched, because flushing and disconnecting can emit signals that
    // lead back here.
    p->closing = true;
    const QPointer<QTcpSocket> socket = p->socket;
    if (socket) {
        // What was written before (a refusal) still goes out before the close, for a while: a
        // peer that reads nothing loses the socket and its buffer all the same.
        socket->flush();
        socket->disconnectFromHost();
        // A connection with output left lingers until it is sent, for at most 5 seconds. The timer
        // belongs to the socket and vanishes with it.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
    }
    p->sentCount = 0;
    p->receivedCount = 0;
    debugLine(QStringLiteral("tcpServer_Close I=") + QString::number(connection));
    closed(connection);
    // The closed hook may have cleared or renewed the peer, so the old pointer is not used and a
    // new client's state is left alone.
    if (Peer* after = peers_.find(connection); after && after->socket == socket) {
        after->authenticated = false;
        // Clearing the count lets a wait still on the stack return false and makes a later release
        // do nothing.
        after->holds = 0;
        after->answer = nullptr;
        after->framer.reset();
        std::deque<QString>().swap(after->held);
        after->heldChars = 0;
        if (after->cutOff)
            after->dropBuffers(this);
    }
}

} // namespace tavik::session::net
