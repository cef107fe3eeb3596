#pragma once

#include "chat/irc/IrcText.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>

class QTcpSocket;
class QTimer;

namespace tavik::chat {

// The socket of one network. Attempts start on the next pass of the event loop (never inside a
// signal of the socket itself). A remote close runs closed() once (after the lines that arrived
// before it); any other socket error runs failed() once; a close made here runs neither.
//
// Receiving is sliced: each pass of the event loop hands on at most kSliceLines lines or what
// kSliceMs allow, then yields; the rest waits here in arrival order and follows on the next pass.
// The socket's own read buffer is capped, so a peer faster than the core waits in TCP.
//
// Sending goes through one queue per network, paced like the servers' flood limits: a burst of
// up to `burst` lines, then one line every `interval` ms. Urgent lines (PONG, QUIT) go ahead of
// the queue and are never refused. Automatic lines (requests the client makes on its own) are
// skipped while the queue is long. A text is refused whole, with the connection kept, when the
// queued text would pass kMaxTextBytes. The connection is dropped only when the server really
// stops reading: bytes wait and none were written for the stall time, or what waits passes the
// hard ceiling kMaxQueuedBytes (urgent answers to a peer that floods and does not read).
class IrcConnection : public QObject {
    Q_OBJECT

public:
    enum class Kind { Text, Urgent, Automatic };

    static constexpr int kBurst = 5;
    static constexpr int kIntervalMs = 2000;
    static constexpr int kQuitWaitMs = 5000;
    static constexpr qint64 kMaxTextBytes = 1 << 20;
    static constexpr qint64 kMaxQueuedBytes = 4 << 20;
    static constexpr int kStallMs = 90000;
    static constexpr int kAutomaticQueueLimit = 8;
    static constexpr int kSliceLines = 2000;
    static constexpr int kSliceMs = 5;
    static constexpr qint64 kReadBufferBytes = 1 << 20;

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

    // Splits at CR LF and queues the pieces; CR, LF and NUL inside a piece are removed. Nothing
    // is queued on an unconnected socket. An empty text sends nothing; a trailing CR LF sends a
    // bare CR LF last. lineSent shows each piece as its bytes read back when it leaves. false: the
    // text was refused (Text over the cap) or skipped (Automatic behind a long queue).
    bool send(const QString& text, LineEncoding encoding = LineEncoding::Auto, Kind kind = Kind::Text);
    // Bytes waiting: queued pieces and the socket's unsent buffer.
    qint64 queuedBytes() const;
    int queuedLines() const { return int(m_queue.size()); }

    // The pace: burst lines at once, then one every intervalMs (0: no pause at all).
    void setPace(int burst, int intervalMs);
    // Test seam: how long bytes may wait unwritten before the connection is dropped.
    void setStallMs(int ms) { m_stallMs = ms; }

Q_SIGNALS:
    void connected();
    // At most one slice of complete lines (and an unfinished tail only when nothing follows).
    void dataArrived(const QByteArray& data);
    void closed();
    void failed(int error, const QString& description);
    void lineSent(const QString& line);
    // A text was refused (its size in bytes); the connection stays.
    void refused(qint64 bytes);

private:
    struct Piece {
        QByteArray bytes; // with CR LF
        QString shown;
    };
    void pump();
    void write(const Piece& piece);
    void drain();
    // The end of the next slice of at most kSliceLines / 8 lines in the inbox.
    qsizetype sliceEnd() const;
    void overflow();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onBytesWritten();

    int m_index;
    QTcpSocket* m_socket;
    QTimer* m_quitTimer;
    QTimer* m_paceTimer;
    QTimer* m_drainTimer;
    QTimer* m_stallTimer;
    quint64 m_attempt = 0;
    bool m_handled = true; // the close or error of the current attempt was reported

    std::deque<Piece> m_queue;
    qint64 m_queuedBytes = 0;
    int m_burst = kBurst;
    int m_intervalMs = kIntervalMs;
    double m_tokens = kBurst;
    QElapsedTimer m_refill;
    int m_stallMs = kStallMs;

    QByteArray m_inbox; // received, not yet handed on
    bool m_draining = false;
};

} // namespace tavik::chat
