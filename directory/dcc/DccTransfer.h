#pragma once

#include "foundation/Expected.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tavik::directory {

// One DCC file transfer, without widgets. Receive mode connects to the sender's port and
// acknowledges every arrival with the byte count held (4 bytes, big-endian, modulo 2^32); send
// mode listens on one port of a range, takes one connection and sends a packet whenever the
// acknowledgements have caught up with what was written, at most a rate of bytes per clock second.
// Counters are 64-bit; files up to 4,294,967,295 bytes.
class DccTransfer : public QObject {
    Q_OBJECT

public:
    enum class Mode { Receive = 1, Send = 2 };
    enum class Phase { Idle, AwaitingAccept, Listening, Connecting, Transferring, Completed, Failed };
    // Milliseconds since 1970.
    using Clock = std::function<qint64()>;

    static constexpr quint64 kMaxFileSize = 0xFFFFFFFFull;

    explicit DccTransfer(Mode mode, QObject* parent = nullptr);
    ~DccTransfer() override;

    Mode mode() const { return m_mode; }
    Phase phase() const { return m_phase; }
    bool connected() const;
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Who and what, for the matching of RESUME and ACCEPT and for the labels.
    int id = 0;
    int network = 0;
    QString nick;
    // Receive: the name as offered; send: the chosen file's name (offered with "_" for blanks).
    QString name;
    QString path;

    quint16 port() const { return m_port; }
    quint64 fileSize() const { return m_fileSize; }
    quint64 startByte() const { return m_startByte; }
    // Receive: file bytes held (a resumed part included), acknowledgement bytes sent.
    // Send: file bytes sent (from the start byte on), acknowledgement bytes received.
    quint64 received() const { return m_received; }
    quint64 sent() const { return m_sent; }
    // The last acknowledged count (send mode).
    quint64 acknowledged() const { return m_acked; }
    // Bytes per second measured, and the seconds still to go (-1: not known).
    qint64 rate() const { return m_rate; }
    qint64 secondsLeft() const { return m_secondsLeft; }
    // Why it failed: the socket's error number (-1: not the socket's) and description.
    const foundation::Error& error() const { return m_error; }

    // Send mode.
    foundation::Expected<void> openSource(const QString& filePath);
    void setPacketSize(int bytes) { m_packetSize = qBound(1, bytes, 1 << 20); }
    // Kilobytes per clock second; 0: no limit.
    void setRateLimit(int kilobytes) { m_rateKb = qMax(0, kilobytes); }
    // The first free port of first..last (loopback or any address); an error when none binds.
    foundation::Expected<quint16> listen(quint16 first, quint16 last, bool loopbackOnly = false);
    // A RESUME's position, before the connection: only 0 <= position <= the file's size.
    bool resumeAt(quint64 position);

    // Receive mode. The file is name's last component inside folder, opened without following
    // links; append keeps what is there (and counts it as received).
    foundation::Expected<void> openTarget(const QString& folder, const QString& fileName, bool append);
    void setOffer(const QString& host, quint16 port, quint64 size);
    void connectToSender();
    // After our RESUME: the ACCEPT must come within timeoutMs, naming this position.
    void awaitAccept(int timeoutMs = 60000);
    bool accept(quint64 position);

    // Stops everything; the file stays as it is.
    void cancel();

Q_SIGNALS:
    // Any counter, the phase or the error changed.
    void changed();

private:
    void setPhase(Phase phase);
    void fail(int code, const QString& text);
    void takeConnection();
    void socketError();
    void onReadyRead();
    void receiveData();
    void readAcks();
    void sendNext();
    void sendPacket();
    void onBytesWritten(qint64 bytes);
    void complete();
    void measure(quint64 done);
    qint64 nowMs() const;
    void closeSocket();

    Mode m_mode;
    Phase m_phase = Phase::Idle;
    Clock m_clock;
    std::unique_ptr<QFile> m_file;
    bool m_createdFile = false;
    QString m_host;
    quint16 m_port = 0;
    quint64 m_fileSize = 0;
    quint64 m_startByte = 0;
    quint64 m_received = 0;
    quint64 m_sent = 0;
    quint64 m_acked = 0;
    quint64 m_sendPosition = 0;
    quint64 m_queuedEnd = 0;
    QByteArray m_ackBuffer;
    int m_packetSize = 1024;
    int m_rateKb = 0;
    qint64 m_second = -1;
    qint64 m_secondBytes = 0;
    QByteArray m_pending;
    qint64 m_startMs = -1;
    qint64 m_rate = 0;
    qint64 m_secondsLeft = -1;
    foundation::Error m_error;
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_socket;
    QTimer m_rateTimer;
    QTimer m_acceptTimer;
};

} // namespace tavik::directory
