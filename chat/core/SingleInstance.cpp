/*
 * Decides at start-up whether this process listens on the local socket or passes its command line
 * to the copy that already does. The starting side connects, writes one line and waits for it to
 * leave; the listening side gathers bytes per connection until a line end and then emits the line.
 * Both sides share the same size limit and the same waiting time.
 */
#include "chat/core/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace tavik::chat {

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& user, const QString& dataRoot, const QString& configDir)
{
    // The line feeds keep the parts apart, so "ab" with "c" and "a" with "bc" give different keys.
    // Hashing keeps the name at 34 characters however long the folders are.
    const QByteArray key = (user + QLatin1Char('\n') + dataRoot + QLatin1Char('\n') + configDir).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("TavikChat-") + QString::fromLatin1(digest);
}

SingleInstance::Result SingleInstance::start(const QString& name, const QString& commandLine)
{
    // Must come before the removal below, which would otherwise take the socket away from a
    // running copy.
    if (const Result r = handOver(name, commandLine); r != Result::First)
        return r;
    // Nobody answers: whatever socket file is left belongs to a copy that is gone.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    // Set before listening, because the access rights are applied when the socket is created.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name))
        return Result::Failed;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Result::First;
}

SingleInstance::Result SingleInstance::handOver(const QString& name, const QString& commandLine)
{
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kWaitMs)) {
            const QString line = commandLine.trimmed();
            if (line.isEmpty())
                return Result::AlreadyRunning;
            // At most 4095 bytes plus the closing line feed, which just fits the receiver's limit.
            // Line ends inside the text become spaces, as the receiver stops at the first one.
            QByteArray bytes = line.toUtf8().left(kMaxLine - 1);
            bytes.replace('\n', ' ');
            bytes.replace('\r', ' ');
            probe.write(bytes + '\n');
            const bool sent = probe.waitForBytesWritten(kWaitMs);
            probe.disconnectFromServer();
            if (probe.state() != QLocalSocket::UnconnectedState)
                probe.waitForDisconnected(kWaitMs);
            return sent ? Result::Forwarded : Result::Failed;
        }
    }
    return Result::First;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        // A child of the socket, so it goes with it; a peer that sends no complete line in time is
        // cut off.
        auto* timer = new QTimer(s);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, s, [s] { s->abort(); });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // The line may arrive in several pieces, so the bytes are kept between signals, shared
        // with the handler for as long as the connection lasts.
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QLocalSocket::readyRead, this, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                // A full buffer without a line end cannot come from a valid hand-over, so the
                // connection is dropped rather than left to grow.
                if (buffer->size() >= kMaxLine)
                    s->abort();
                return;
            }
            const QString line = QString::fromUtf8(buffer->left(end)).trimmed();
            buffer->clear();
            s->disconnectFromServer();
            if (!line.isEmpty())
                Q_EMIT received(line);
        });
        timer->start(kWaitMs);
    }
}

} // namespace tavik::chat
