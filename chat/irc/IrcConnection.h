#pragma once

#include "chat/irc/IrcText.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTcpSocket;
class QTimer;

namespace tavik::chat {

// The socket of one network. Attempts start on the next pass of the event loop (never inside a
// signal of the socket itself). A remote close runs closed() once; any other socket error runs
// failed() once; a close made here runs neither. Sending is paced: the pieces of one text leave
// at least kPaceMs apart, without sleeping. What waits to be sent (paced pieces and the socket's
// own buffer) is capped at kMaxQueuedBytes: a server that stops reading gets its connection closed
// with a log line, and closed() runs on the next event-loop pass.
class IrcConnection : public QObject {
    Q_OBJECT

public:
    static constexpr int kPaceMs = 100;
    static constexpr int kQuitWaitMs = 5000;
    static constexpr qint64 kMaxQueuedBytes = 1 << 20;

    explicit IrcConnection(int index, QObject* parent = nullptr);
    ~IrcConnection() override;

    int index() const { return m_index; }
    bool isConnected() const;
    QString localAddress() const;

    // Closes what is open (silently) and connects on the next event-loop pass.
    void connectTo(const QString& host, quint16 port);
    // Closes the socket without running the close or error handling.
    void closeLocal();
    // After the quit line: a socket the server has not closed within the wait is closed here,
    // and closed() runs.
    void armQuitWait(int ms = kQuitWaitMs);

    // Splits at CR LF; the first piece leaves now, each further one kPaceMs after the one before.
    // CR, LF and NUL inside a piece are removed. A piece that meets an unconnected socket is
    // dropped. An empty text sends nothing; a trailing CR LF sends a bare CR LF last. lineSent
    // shows each piece as its bytes read back.
    void sendPaced(const QString& text, LineEncoding encoding = LineEncoding::Auto);
    // Bytes waiting: paced pieces not yet written and the socket's unsent buffer.
    qint64 queuedBytes() const;

    // Test seam: the socket's pause between pieces.
    void setPaceMs(int ms) { m_paceMs = ms; }

Q_SIGNALS:
    void connected();
    void dataArrived(const QByteArray& data);
    void closed();
    void failed(int error, const QString& description);
    void lineSent(const QString& line);

private:
    struct Piece {
        QByteArray bytes; // with CR LF
        QString shown;
    };
    using Pieces = std::shared_ptr<std::vector<Piece>>;
    void sendPiece(const Pieces& pieces, size_t at, quint64 attempt);
    void overflow();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();

    int m_index;
    QTcpSocket* m_socket;
    QTimer* m_quitTimer;
    quint64 m_attempt = 0;
    bool m_handled = true; // the close or error of the current attempt was reported
    int m_paceMs = kPaceMs;
    qint64 m_pacedBytes = 0; // paced pieces of the current attempt not yet written
};

} // namespace tavik::chat
