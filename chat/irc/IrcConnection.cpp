#include "chat/irc/IrcConnection.h"

#include "chat/irc/IrcLog.h"
#include "platform/Cp1252.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace tavik::chat {

Q_LOGGING_CATEGORY(lcIrc, "tavik.chat.irc")

IrcConnection::IrcConnection(int index, QObject* parent)
    : QObject(parent)
    , m_index(index)
    , m_socket(new QTcpSocket(this))
    , m_quitTimer(new QTimer(this))
{
    m_quitTimer->setSingleShot(true);
    connect(m_quitTimer, &QTimer::timeout, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            return;
        closeLocal();
        Q_EMIT closed();
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] { Q_EMIT connected(); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (!isConnected())
            return;
        const QByteArray data = m_socket->readAll();
        if (!data.isEmpty())
            Q_EMIT dataArrived(data);
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, &IrcConnection::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &IrcConnection::onDisconnected);
}

IrcConnection::~IrcConnection()
{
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
        m_handled = false;
        m_socket->connectToHost(host, port);
    });
}

void IrcConnection::closeLocal()
{
    ++m_attempt;
    m_handled = true;
    m_pacedBytes = 0;
    m_quitTimer->stop();
    m_socket->abort();
}

void IrcConnection::armQuitWait(int ms)
{
    m_quitTimer->start(ms);
}

void IrcConnection::onError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError || m_handled)
        return; // the disconnected signal follows a remote close
    m_handled = true;
    m_quitTimer->stop();
    const QString text = m_socket->errorString();
    Q_EMIT failed(int(error), text);
}

void IrcConnection::onDisconnected()
{
    if (m_handled)
        return;
    m_handled = true;
    m_quitTimer->stop();
    Q_EMIT closed();
}

qint64 IrcConnection::queuedBytes() const
{
    return m_pacedBytes + m_socket->bytesToWrite();
}

void IrcConnection::sendPaced(const QString& text, LineEncoding encoding)
{
    if (text.isEmpty())
        return;
    auto pieces = std::make_shared<std::vector<Piece>>();
    for (QString piece : text.split(QStringLiteral("\r\n"))) {
        piece.remove(QLatin1Char('\r'));
        piece.remove(QLatin1Char('\n'));
        piece.remove(QChar(0));
        QByteArray bytes = IrcText::encode(piece, encoding);
        QString shown = encoding == LineEncoding::Auto ? piece : platform::Cp1252::decode(bytes);
        bytes += "\r\n";
        m_pacedBytes += bytes.size();
        pieces->push_back({std::move(bytes), std::move(shown)});
    }
    if (queuedBytes() > kMaxQueuedBytes) {
        overflow();
        return;
    }
    sendPiece(pieces, 0, m_attempt);
}

void IrcConnection::sendPiece(const Pieces& pieces, size_t at, quint64 attempt)
{
    if (attempt != m_attempt)
        return; // closed meanwhile: the rest of the text is lost
    const Piece& p = pieces->at(at);
    if (isConnected()) {
        // The piece still counts in m_pacedBytes: the check is on what the buffer would hold.
        if (queuedBytes() > kMaxQueuedBytes) {
            overflow();
            return;
        }
        m_pacedBytes -= p.bytes.size();
        m_socket->write(p.bytes);
        Q_EMIT lineSent(p.shown);
    } else {
        m_pacedBytes -= p.bytes.size();
    }
    if (at + 1 < pieces->size())
        QTimer::singleShot(m_paceMs, Qt::PreciseTimer, this, [this, pieces, at, attempt] { sendPiece(pieces, at + 1, attempt); });
}

void IrcConnection::overflow()
{
    qCWarning(lcIrc).noquote() << QStringLiteral("network %1: closing the connection, the server has stopped reading (%2 bytes wait to be sent)")
                                      .arg(m_index)
                                      .arg(queuedBytes());
    const bool wasOpen = m_socket->state() != QAbstractSocket::UnconnectedState;
    closeLocal();
    if (!wasOpen)
        return;
    const quint64 attempt = m_attempt;
    QTimer::singleShot(0, this, [this, attempt] {
        if (attempt == m_attempt)
            Q_EMIT closed();
    });
}

} // namespace tavik::chat
