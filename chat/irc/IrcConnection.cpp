/*
 * Carries one network's traffic over a QTcpSocket. Received bytes go from the socket through
 * m_inbox to dataArrived in slices; outgoing text goes from send() into m_queue, where pump()
 * releases pieces as tokens allow and write() passes them to the socket. Slots run inside these
 * signals and may close or reconnect, so closeLocal() and connectTo() raise m_attempt, and loops
 * and deferred calls compare it with the number they noted. m_handled keeps the socket's late
 * error and disconnect signals from being reported again.
 */
#include "chat/irc/IrcConnection.h"

#include "chat/irc/IrcLog.h"
#include "platform/Cp1252.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cstring>
#include <utility>
#include <vector>

namespace tavik::chat {

Q_LOGGING_CATEGORY(lcIrc, "tavik.chat.irc")

namespace {

QTimer* singleShotTimer(QObject* parent)
{
    auto* t = new QTimer(parent);
    t->setSingleShot(true);
    return t;
}

} // namespace

IrcConnection::IrcConnection(int index, QObject* parent)
    : QObject(parent)
    , m_index(index)
    , m_socket(new QTcpSocket(this))
    , m_quitTimer(singleShotTimer(this))
    , m_paceTimer(singleShotTimer(this))
    , m_drainTimer(singleShotTimer(this))
    , m_stallTimer(singleShotTimer(this))
{
    m_socket->setReadBufferSize(kReadBufferBytes);
    m_refill.start();
    // closeLocal() mutes the socket's own disconnect handling, so closed() has to be emitted by
    // hand here.
    connect(m_quitTimer, &QTimer::timeout, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            return;
        closeLocal();
        Q_EMIT closed();
    });
    connect(m_paceTimer, &QTimer::timeout, this, &IrcConnection::pump);
    connect(m_drainTimer, &QTimer::timeout, this, &IrcConnection::drain);
    connect(m_stallTimer, &QTimer::timeout, this, [this] {
        if (m_socket->bytesToWrite() > 0)
            overflow();
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] { Q_EMIT connected(); });
    // m_draining keeps a readyRead raised while a dataArrived slot runs from starting a second
    // drain inside the first, which would hand on later data before the slot has finished with its
    // slice.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (isConnected() && !m_draining)
            drain();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &IrcConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &IrcConnection::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &IrcConnection::onDisconnected);
}

IrcConnection::~IrcConnection()
{
    // abort() can emit disconnected at once, so this object is muted and unhooked first; otherwise
    // closed() could be emitted during destruction.
    m_handled = true;
    m_socket->disconnect(this);
    m_socket->abort();
}

bool IrcConnection::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QString IrcConnection::localAddress() const
{
    QHostAddress a = m_socket->localAddress();
    bool isV4 = false;
    // A dual-stack socket can report an IPv4 address in its IPv6-mapped form; the conversion
    // succeeds for that too, and the plain dotted form is returned.
    const quint32 v4 = a.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    return a.toString();
}

void IrcConnection::connectTo(const QString& host, quint16 port)
{
    closeLocal();
    const quint64 attempt = ++m_attempt;
    QTimer::singleShot(0, this, [this, attempt, host, port] {
        if (attempt != m_attempt)
            return; // superseded or cancelled meanwhile
        // Errors and closes are reported again from here on; the new connection starts with a full
        // burst.
        m_handled = false;
        m_tokens = m_burst;
        m_refill.restart();
        m_socket->connectToHost(host, port);
    });
}

void IrcConnection::closeLocal()
{
    // The counter and m_handled must change before abort(), which emits disconnected synchronously
    // and would otherwise lead to closed().
    ++m_attempt;
    m_handled = true;
    m_queue.clear();
    m_queuedBytes = 0;
    m_inbox.clear();
    m_quitTimer->stop();
    m_paceTimer->stop();
    m_drainTimer->stop();
    m_stallTimer->stop();
    m_socket->abort();
}

void IrcConnection::armQuitWait(int ms)
{
    m_quitTimer->start(ms);
}

void IrcConnection::setPace(int burst, int intervalMs)
{
    // A burst of 0 would cap m_tokens below the 1.0 that pump() needs, and the queue would never
    // move.
    m_burst = qMax(1, burst);
    m_intervalMs = qMax(0, intervalMs);
    m_tokens = qMin(m_tokens, double(m_burst));
    if (!m_queue.empty())
        pump();
}

void IrcConnection::onError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError || m_handled)
        return; // the disconnected signal follows a remote close
    // Set before the signal, so the disconnected that may follow an error does not add a closed()
    // to the failed().
    m_handled = true;
    m_quitTimer->stop();
    const QString text = m_socket->errorString();
    Q_EMIT failed(int(error), text);
}

void IrcConnection::onDisconnected()
{
    if (m_handled)
        return;
    // What arrived before the close is handled before it (an ERROR line says why).
    const quint64 attempt = m_attempt;
    // The inbox holds the older bytes, so the socket's remainder goes behind it. All of it leaves
    // as one piece, since drain() stops on a socket that is no longer connected.
    m_inbox += m_socket->readAll();
    if (!m_inbox.isEmpty()) {
        const QByteArray rest = std::exchange(m_inbox, QByteArray());
        m_drainTimer->stop();
        Q_EMIT dataArrived(rest);
        // The slot may have closed or reconnected; the lines below would then mark the new attempt
        // as finished.
        if (attempt != m_attempt)
            return;
    }
    m_handled = true;
    m_quitTimer->stop();
    m_paceTimer->stop();
    m_stallTimer->stop();
    Q_EMIT closed();
}

qsizetype IrcConnection::sliceEnd() const
{
    // Small slices, so the time check between them comes often.
    constexpr int kLines = kSliceLines / 8;
    const char* data = m_inbox.constData();
    const qsizetype size = m_inbox.size();
    qsizetype pos = 0;
    // Stops behind the 250th line feed (2000 / 8). With fewer in the inbox, the end is the whole
    // size, unfinished tail included: "a\nb" gives 3.
    for (int n = 0; n < kLines; ++n) {
        const void* lf = std::memchr(data + pos, '\n', size_t(size - pos));
        if (!lf)
            return size;
        pos = static_cast<const char*>(lf) - data + 1;
        if (pos >= size)
            return size;
    }
    return pos;
}

void IrcConnection::drain()
{
    const quint64 attempt = m_attempt;
    m_draining = true;
    QElapsedTimer spent;
    spent.start();
    int lines = 0;
    while (attempt == m_attempt && isConnected()) {
        // The inbox is topped up only below 256 KiB and by at most 256 KiB, so it stays under 512
        // KiB. What is left in the socket fills its capped buffer and holds the peer back.
        if (m_inbox.size() < kReadBufferBytes / 4 && m_socket->bytesAvailable() > 0)
            m_inbox += m_socket->read(kReadBufferBytes / 4);
        if (m_inbox.isEmpty())
            break;
        // Tested before a slice is cut, so the line limit can be overshot by one slice: full
        // slices count 251 each, seven make 1757 and the eighth 2008, which ends the pass.
        if (lines >= kSliceLines || spent.elapsed() >= kSliceMs) {
            // The rest follows on the next pass, after whatever else waits (input, paint).
            m_drainTimer->start(0);
            break;
        }
        const qsizetype end = sliceEnd();
        const QByteArray slice = m_inbox.left(end);
        // Taken out before the signal, so that a slot which closes the connection and clears the
        // inbox leaves nothing half removed.
        m_inbox.remove(0, end);
        lines += int(slice.count('\n')) + 1;
        Q_EMIT dataArrived(slice);
    }
    m_draining = false;
}

qint64 IrcConnection::queuedBytes() const
{
    return m_queuedBytes + m_socket->bytesToWrite();
}

bool IrcConnection::send(const QString& text, LineEncoding encoding, Kind kind)
{
    if (text.isEmpty() || !isConnected())
        return true; // nothing to send, or lost as a line on an unconnected socket is
    if (kind == Kind::Automatic && int(m_queue.size()) > kAutomaticQueueLimit)
        return false;
    std::vector<Piece> pieces;
    qint64 bytes = 0;
    for (QString piece : text.split(QStringLiteral("\r\n"))) {
        // A lone CR, LF or NUL could end the line early at the server, and the rest would be read
        // as a command of its own.
        piece.remove(QLatin1Char('\r'));
        piece.remove(QLatin1Char('\n'));
        piece.remove(QChar(0));
        QByteArray encoded = IrcText::encode(piece, encoding);
        QString shown = encoding == LineEncoding::Auto ? piece : platform::Cp1252::decode(encoded);
        encoded += "\r\n";
        bytes += encoded.size();
        pieces.push_back({std::move(encoded), std::move(shown)});
    }
    if (kind == Kind::Urgent) {
        // This ceiling also counts the socket's unsent bytes, whereas the text cap below looks at
        // m_queue alone. Urgent pieces take no token.
        if (queuedBytes() + bytes > kMaxQueuedBytes) {
            overflow();
            return false;
        }
        for (const Piece& p : pieces)
            write(p);
        return true;
    }
    // With 1,048,000 bytes queued, a text of 1,000 would pass the cap of 1,048,576 and is refused
    // before any piece is queued, so no half of it is sent.
    if (m_queuedBytes + bytes > kMaxTextBytes) {
        qCWarning(lcIrc).noquote() << QStringLiteral(
                                          "network %1: a text of %2 bytes was not sent, %3 bytes wait already")
                                          .arg(m_index)
                                          .arg(bytes)
                                          .arg(m_queuedBytes);
        Q_EMIT refused(bytes);
        return false;
    }
    for (Piece& p : pieces) {
        m_queuedBytes += p.bytes.size();
        m_queue.push_back(std::move(p));
    }
    pump();
    return true;
}

void IrcConnection::pump()
{
    if (m_intervalMs > 0) {
        // A token bucket: 3000 ms at an interval of 2000 add 1.5 tokens, capped at the burst.
        // restart() also begins the next measurement, so no time is counted twice.
        m_tokens = qMin(double(m_burst), m_tokens + double(m_refill.restart()) / m_intervalMs);
    }
    while (!m_queue.empty() && (m_intervalMs == 0 || m_tokens >= 1.0)) {
        // Checked for each piece, since a lineSent slot may have closed the connection.
        if (!isConnected()) {
            m_queue.clear();
            m_queuedBytes = 0;
            return;
        }
        // The piece leaves the queue and the byte count before write(), whose signal may lead back
        // into send() or closeLocal().
        const Piece p = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= p.bytes.size();
        if (m_intervalMs > 0)
            m_tokens -= 1.0;
        write(p);
    }
    // At 0.25 tokens and 2000 ms the wait is 1500 + 1 ms; the extra one makes up for the
    // truncation, so the timer does not fire just short of a whole token.
    if (!m_queue.empty() && !m_paceTimer->isActive())
        m_paceTimer->start(qMax(1, int((1.0 - m_tokens) * m_intervalMs) + 1));
}

void IrcConnection::write(const Piece& piece)
{
    // The stall clock starts only when nothing was waiting. Restarting it for each piece would let
    // a busy sender put off the timeout for ever; later restarts come from onBytesWritten(), on
    // real progress.
    if (m_socket->bytesToWrite() == 0)
        m_stallTimer->start(m_stallMs);
    m_socket->write(piece.bytes);
    Q_EMIT lineSent(piece.shown);
}

void IrcConnection::onBytesWritten()
{
    if (m_socket->bytesToWrite() > 0)
        m_stallTimer->start(m_stallMs);
    else
        m_stallTimer->stop();
}

void IrcConnection::overflow()
{
    qCWarning(lcIrc).noquote() << QStringLiteral("network %1: closing the connection, the server has stopped reading (%2 bytes wait to be sent)")
                                      .arg(m_index)
                                      .arg(queuedBytes());
    // Read before closeLocal(), after which the socket is always unconnected.
    const bool wasOpen = m_socket->state() != QAbstractSocket::UnconnectedState;
    closeLocal();
    if (!wasOpen)
        return;
    const quint64 attempt = m_attempt;
    // closed() is put off to the next pass so that its slots do not run inside send() or a timer
    // call. It is dropped when a new attempt or close has come in between.
    QTimer::singleShot(0, this, [this, attempt] {
        if (attempt == m_attempt)
            Q_EMIT closed();
    });
}

} // namespace tavik::chat
