/*
 * Moves one file over one TCP connection, in either direction, driven by socket and timer signals.
 * A sender goes through openSource and listen; takeConnection then starts a cycle in which
 * sendNext prepares a packet, sendPacket writes it and readAcks asks for the next. A receiver
 * needs setOffer and openTarget first, then connects at once or after awaitAccept and accept, and
 * receiveData writes and acknowledges each chunk. File positions count from the start of the file,
 * so a resumed part is included. complete, fail and cancel end a transfer and release its file and
 * socket.
 */
#include "directory/dcc/DccTransfer.h"

#include "directory/DirectoryLog.h"
#include "directory/dcc/DccOffer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tavik::directory {

namespace {

// The rate wait looks at the clock again at least this often.
constexpr int kRatePollMs = 50;
// A receiver reads at most this much per pass.
constexpr qint64 kReadChunk = 1 << 16;

} // namespace

DccTransfer::DccTransfer(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{
    m_rateTimer.setSingleShot(true);
    // When the rate limit holds a packet back, this timer tries the same packet again.
    connect(&m_rateTimer, &QTimer::timeout, this, &DccTransfer::sendPacket);
    m_acceptTimer.setSingleShot(true);
    connect(&m_acceptTimer, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::AwaitingAccept)
            fail(-1, QStringLiteral("No answer to the resume request"));
    });
}

DccTransfer::~DccTransfer()
{
    closeSocket();
}

bool DccTransfer::connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 DccTransfer::nowMs() const
{
    // Times for the rate limit and the speed come from here, so a clock that has been set governs
    // both.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void DccTransfer::setPhase(Phase phase)
{
    m_phase = phase;
    // The signal goes out even when the phase stays the same.
    Q_EMIT changed();
}

void DccTransfer::closeSocket()
{
    m_rateTimer.stop();
    m_acceptTimer.stop();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (m_socket) {
        QTcpSocket* socket = m_socket;
        // The member is cleared and the signals are cut before abort(), which can emit signals
        // itself; otherwise socketError could run in the middle of the teardown. Deletion is
        // deferred because this may be running inside a slot of that same socket.
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void DccTransfer::fail(int code, const QString& text)
{
    // The first outcome stands: a late error neither replaces an earlier one nor spoils a
    // completed transfer.
    if (m_phase == Phase::Completed || m_phase == Phase::Failed)
        return;
    m_error = foundation::Error{text, code};
    if (m_file) {
        const QString filePath = path;
        m_file->close();
        // The file is closed before it may be removed. m_createdFile also covers an existing file
        // that was opened for overwriting.
        m_file.reset();
        // A new file that got nothing goes again; a resumed or partly received one stays.
        if (m_mode == Mode::Receive && m_createdFile && m_received == 0 && !filePath.isEmpty())
            QFile::remove(filePath);
    }
    closeSocket();
    // Error, file and socket are settled before the phase changes, so a slot on changed() sees the
    // final state.
    qCInfo(lcDirectory).noquote() << QStringLiteral("DCC %1 with %2 failed: %3").arg(name, nick, text);
    setPhase(Phase::Failed);
}

void DccTransfer::cancel()
{
    // Unlike a failure, this leaves a received file on disk even when it is empty. A completed or
    // failed transfer keeps its phase.
    if (m_file)
        m_file->close();
    m_file.reset();
    closeSocket();
    if (m_phase != Phase::Completed && m_phase != Phase::Failed)
        setPhase(Phase::Idle);
}

// ---- send mode ----

foundation::Expected<void> DccTransfer::openSource(const QString& filePath)
{
    QFileInfo info(filePath);
    if (!info.isFile())
        return foundation::fail(QStringLiteral("File not found"));
    if (quint64(info.size()) > kMaxFileSize)
        return foundation::fail(QStringLiteral("File too large for DCC"));
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        return foundation::fail(file->errorString());
    // The members change only once the file is open, so a failed call leaves the earlier state as
    // it was.
    path = filePath;
    m_fileSize = quint64(info.size());
    m_file = std::move(file);
    return {};
}

foundation::Expected<quint16> DccTransfer::listen(quint16 first, quint16 last, bool loopbackOnly)
{
    closeSocket();
    auto* server = new QTcpServer(this);
    const QHostAddress address = loopbackOnly ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    // The counter is wider than a port so that it can pass 65535; a 16-bit one would wrap to 0 and
    // never leave a range that ends there. An empty range goes straight to the error.
    for (quint32 p = first; p <= last && p <= 65535; ++p) {
        if (server->listen(address, quint16(p))) {
            m_server = server;
            // For port 0 the system picks a free port, so the real number has to be read back.
            m_port = server->serverPort();
            connect(server, &QTcpServer::newConnection, this, &DccTransfer::takeConnection);
            setPhase(Phase::Listening);
            return m_port;
        }
        // Port 0 already stands for any free port, so a failure there ends the search.
        if (p == 0)
            break;
    }
    delete server;
    return foundation::fail(QStringLiteral("You have exceded the number of DCC ports available. Now Closing"));
}

bool DccTransfer::resumeAt(quint64 position)
{
    // The start can move only before a partner connects, since takeConnection seeks to it once.
    if (m_mode != Mode::Send || position > m_fileSize || (m_phase != Phase::Listening && m_phase != Phase::Idle))
        return false;
    m_startByte = position;
    Q_EMIT changed();
    return true;
}

void DccTransfer::takeConnection()
{
    if (!m_server)
        return;
    QTcpSocket* socket = m_server->nextPendingConnection();
    // One partner is served, so listening ends with the first connection.
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
    if (!socket)
        return;
    m_socket = socket;
    // The socket is born as a child of the server and would be deleted along with it, so it gets a
    // new parent before the deferred deletion runs.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &DccTransfer::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &DccTransfer::onBytesWritten);
    connect(socket, &QTcpSocket::errorOccurred, this, &DccTransfer::socketError);
    m_received = m_sent = m_acked = 0;
    m_ackBuffer.clear();
    if (!m_file || !m_file->seek(qint64(m_startByte))) {
        fail(-1, QStringLiteral("The file cannot be read"));
        return;
    }
    // Both are file positions: after a resume at 1024 they start at 1024, while m_sent starts at 0
    // and counts this connection alone.
    m_sendPosition = m_queuedEnd = m_startByte;
    m_startMs = nowMs();
    setPhase(Phase::Transferring);
    sendNext();
}

void DccTransfer::sendNext()
{
    // The transfer is done when the partner has acknowledged the last byte, not when that byte was
    // written.
    if (m_acked == m_fileSize && m_fileSize > 0 && m_acked >= m_startByte) {
        complete();
        return;
    }
    // An empty file has nothing to acknowledge, so it completes as soon as the partner connects.
    if (m_fileSize == 0) {
        complete();
        return;
    }
    // This method is called from several places, so it must do nothing while a packet is waiting
    // for the rate timer or the whole file is queued.
    if (m_queuedEnd >= m_fileSize || !m_pending.isEmpty() || m_rateTimer.isActive())
        return;
    // Stop and wait: the next packet only once the last one is acknowledged.
    if (m_queuedEnd > m_startByte && m_acked < m_queuedEnd)
        return;
    // A packet of the packet size, filled by reads of at most 512 bytes.
    QByteArray packet;
    // The last packet is shorter: with a packet size of 4096, a file of 10000 bytes goes out as
    // 4096, 4096 and 1808.
    const qint64 want = qint64(qMin<quint64>(quint64(m_packetSize), m_fileSize - m_queuedEnd));
    while (packet.size() < want) {
        const QByteArray piece = m_file->read(qMin<qint64>(512, want - packet.size()));
        if (piece.isEmpty())
            break;
        packet.append(piece);
    }
    // Nothing could be read although the size taken at opening promised more.
    if (packet.isEmpty()) {
        fail(-1, QStringLiteral("The file ended early"));
        return;
    }
    m_pending = packet;
    sendPacket();
}

void DccTransfer::sendPacket()
{
    if (m_pending.isEmpty() || !m_socket)
        return;
    if (m_rateKb > 0) {
        const qint64 now = nowMs();
        const qint64 second = now / 1000;
        // The budget belongs to one second of the clock and starts again with the next.
        if (second != m_second) {
            m_second = second;
            m_secondBytes = 0;
        }
        const qint64 limit = qint64(m_rateKb) * 1024;
        // The first packet of a second goes out even if it exceeds the limit. At 1 KB per second a
        // packet of 4096 bytes could otherwise never leave.
        if (m_secondBytes > 0 && m_secondBytes + m_pending.size() > limit) {
            // The wait runs to the next full second but is capped: at 980 ms into a second it is
            // 20 ms, at 200 ms it is 50 ms and then another look.
            m_rateTimer.start(int(std::clamp<qint64>(1000 - now % 1000, 1, kRatePollMs)));
            return;
        }
        m_secondBytes += m_pending.size();
    }
    const QByteArray packet = std::exchange(m_pending, {});
    m_queuedEnd += quint64(packet.size());
    m_sent += quint64(packet.size());
    m_socket->write(packet);
    Q_EMIT changed();
}

void DccTransfer::onBytesWritten(qint64 bytes)
{
    // This position follows m_queuedEnd as the socket reports its writes. A surplus call of
    // sendNext does no harm, because it checks again whether a packet is still unacknowledged.
    m_sendPosition += quint64(bytes);
    // An acknowledgement that came before the write was reported.
    if (m_acked >= m_sendPosition)
        sendNext();
}

void DccTransfer::readAcks()
{
    const QByteArray data = m_socket->readAll();
    // In send mode this counts raw acknowledgement bytes, not file data.
    m_received += quint64(data.size());
    m_ackBuffer.append(data);
    // With 10 bytes buffered, whole is 8: the value is read from the second group of four, and 2
    // bytes stay for the next call.
    qsizetype whole = m_ackBuffer.size() / 4 * 4;
    if (whole == 0)
        return;
    // Only the last complete value counts; a split remainder waits for its rest.
    const quint32 value = qFromBigEndian<quint32>(m_ackBuffer.constData() + whole - 4);
    m_ackBuffer.remove(0, whole);
    // A total beyond the file's end cannot be right and is ignored.
    if (quint64(value) > m_fileSize)
        return;
    // A total below what was written, say 1024 of a 4096 byte packet, is only a step on the way;
    // m_acked stays and no new packet starts.
    if (quint64(value) < m_sendPosition && quint64(value) < m_fileSize) {
        Q_EMIT changed();
        return;
    }
    m_acked = value;
    measure(m_acked);
    Q_EMIT changed();
    sendNext();
}

// ---- receive mode ----

foundation::Expected<void> DccTransfer::openTarget(const QString& folder, const QString& fileName, bool append)
{
    const QString safe = safeReceivedName(fileName);
    if (safe.isEmpty())
        return foundation::fail(QStringLiteral("Unusable file name"));
    const QDir dir(folder);
    const QString target = dir.absoluteFilePath(safe);
    const QString canonicalDir = dir.canonicalPath();
    // The folder must exist, since its canonical path is empty otherwise, and the target's parent
    // must resolve to that same folder.
    if (canonicalDir.isEmpty() || QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath() != canonicalDir)
        return foundation::fail(QStringLiteral("The file is not inside the downloads folder"));
    // This has to be known before the open creates the file. exists() follows links and is false
    // for a dangling one, hence the second test.
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
#ifdef Q_OS_UNIX
    // O_NOFOLLOW makes the open itself refuse a link as the last path component, so no separate
    // check is needed on this branch.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(QFile::encodeName(target).constData(), flags, 0644);
    if (fd < 0)
        return foundation::fail(QStringLiteral("The file cannot be written: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    auto file = std::make_unique<QFile>();
    // After a successful open the QFile owns the descriptor and closes it; after a failed one it
    // has to be closed by hand.
    if (!file->open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::NotOpen),
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return foundation::fail(file->errorString());
    }
#else
    if (QFileInfo(target).isSymLink())
        return foundation::fail(QStringLiteral("The file is a link"));
    auto file = std::make_unique<QFile>(target);
    if (!file->open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)))
        return foundation::fail(file->errorString());
#endif
    path = target;
    m_createdFile = !existed || !append;
    // Appending to a file of 1000 bytes sets both counts to 1000: the position accept() expects,
    // and the point from which measure() counts.
    m_received = append ? quint64(file->size()) : 0;
    m_startByte = m_received;
    m_file = std::move(file);
    Q_EMIT changed();
    return {};
}

void DccTransfer::setOffer(const QString& host, quint16 port, quint64 size)
{
    m_host = host;
    m_port = port;
    m_fileSize = qMin(size, kMaxFileSize);
}

void DccTransfer::awaitAccept(int timeoutMs)
{
    setPhase(Phase::AwaitingAccept);
    // No connection exists yet. Either accept() is called in time or the timer fails the transfer.
    m_acceptTimer.start(timeoutMs);
}

bool DccTransfer::accept(quint64 position)
{
    // The file is open for appending, so data from any other position would land in the wrong
    // place. A refused position leaves the wait and its timer running.
    if (m_mode != Mode::Receive || m_phase != Phase::AwaitingAccept || position != m_received)
        return false;
    m_acceptTimer.stop();
    connectToSender();
    return true;
}

void DccTransfer::connectToSender()
{
    closeSocket();
    // m_received is left alone because it may hold the size of the part already on disk.
    m_sent = 0;
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this] {
        // Timing starts with the connection, so the time spent connecting does not lower the rate.
        m_startMs = nowMs();
        setPhase(Phase::Transferring);
    });
    connect(socket, &QTcpSocket::readyRead, this, &DccTransfer::onReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &DccTransfer::socketError);
    // The phase is set before the call, so that signals the attempt raises find it in place.
    setPhase(Phase::Connecting);
    socket->connectToHost(m_host, m_port);
}

void DccTransfer::receiveData()
{
    // The conditions are tested again on each pass, because a slot on changed() may have cancelled
    // the transfer and cleared the socket.
    while (m_socket && m_socket->bytesAvailable() > 0 && m_phase == Phase::Transferring) {
        const QByteArray data = m_socket->read(kReadChunk);
        const quint64 room = m_fileSize - m_received;
        // Bytes beyond the offered size are never written: with room for 100 and 150 read, 100 are
        // stored and the transfer then fails.
        const qint64 take = qint64(qMin<quint64>(room, quint64(data.size())));
        if (take > 0 && m_file->write(data.constData(), take) != take) {
            fail(-1, m_file->errorString());
            return;
        }
        m_received += quint64(take);
        if (take < data.size()) {
            m_file->flush();
            fail(-1, QStringLiteral("More data than the offered size"));
            return;
        }
        quint8 ack[4];
        // The acknowledgement is the total so far, resumed part included, with the most
        // significant byte first: 70000 goes out as the bytes 00 01 11 70 in hexadecimal.
        qToBigEndian<quint32>(quint32(m_received & 0xFFFFFFFFu), ack);
        m_socket->write(reinterpret_cast<const char*>(ack), 4);
        m_sent += 4;
        measure(m_received);
        // The check comes after the acknowledgement is queued, so the last one is already on its
        // way when complete() closes the connection.
        if (m_received == m_fileSize) {
            complete();
            return;
        }
        Q_EMIT changed();
    }
}

// ---- both ----

void DccTransfer::onReadyRead()
{
    if (!m_socket)
        return;
    if (m_mode == Mode::Receive)
        receiveData();
    else
        readAcks();
}

void DccTransfer::socketError()
{
    // A partner closing the connection arrives here as an error too, and often does so right after
    // the last byte.
    if (!m_socket || m_phase == Phase::Completed)
        return;
    // What is still buffered counts before the close does.
    if (m_mode == Mode::Receive && m_socket->bytesAvailable() > 0)
        receiveData();
    else if (m_mode == Mode::Send && m_socket->bytesAvailable() > 0)
        readAcks();
    // Reading the rest may have finished or failed the transfer already; only an unfinished one
    // fails with the socket's error.
    if (!m_socket || m_phase == Phase::Completed || m_phase == Phase::Failed)
        return;
    fail(int(m_socket->error()), m_socket->errorString());
}

void DccTransfer::complete()
{
    // Closing writes out what is buffered, so the file is whole on disk before the phase says so.
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    m_secondsLeft = 0;
    if (m_socket) {
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        // From here on the partner's close no longer reaches socketError. The socket lives on by
        // itself until its data is out.
        socket->disconnect(this);
        // The last acknowledgement still leaves before the close.
        socket->disconnectFromHost();
        // The socket is its own receiver, since its links to this object are cut. If it is already
        // unconnected, the signal may not come again, so it is deleted directly.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    }
    setPhase(Phase::Completed);
}

void DccTransfer::measure(quint64 done)
{
    const qint64 elapsed = nowMs() - m_startMs;
    // The part from before a resume does not count as speed, and qMin keeps the unsigned
    // difference from wrapping when done is below the start.
    const quint64 moved = done - qMin(done, m_startByte);
    // The first second gives no figures, which also rules out a division by zero.
    if (m_startMs < 0 || elapsed < 1000 || moved == 0)
        return;
    // With a start of 1000, done at 5000 and 2000 ms elapsed, the rate is 2000 bytes per second; a
    // file of 11000 bytes then has 3 seconds left. A rate that rounds down to 0 gives -1, meaning
    // unknown.
    m_rate = qint64(moved * 1000 / quint64(elapsed));
    m_secondsLeft = m_rate > 0 ? qint64((m_fileSize - qMin(done, m_fileSize)) / quint64(m_rate)) : -1;
}

} // namespace tavik::directory
