#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

namespace tavik::chat {

// The socket of one network. Attempts start on the next pass of the event loop (never inside a
// signal of the socket itself). A remote close runs closed() once; any other socket error runs
// failed() once; a close made here runs neither. Sending is paced: the pieces of one text leave
// at least kPaceMs apart, without sleeping.
class IrcConnection : public QObject {
    Q_OBJECT

public:
    static constexpr int kPaceMs = 100;
    static constexpr int kQuitWaitMs = 5000;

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
    // dropped. An empty text sends nothing; a trailing CR LF sends a bare CR LF last.
    void sendPaced(const QString& text);

    // Test seam: the socket's pause between pieces.
    void setPaceMs(int ms) { m_paceMs = ms; }

Q_SIGNALS:
    void connected();
    void dataArrived(const QByteArray& data);
    void closed();
    void failed(int error, const QString& description);
    void lineSent(const QString& line);

private:
    void sendPiece(const std::shared_ptr<QStringList>& pieces, qsizetype at);
    void writeLine(QString piece);
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();

    int m_index;
    QTcpSocket* m_socket;
    QTimer* m_quitTimer;
    quint64 m_attempt = 0;
    bool m_handled = true; // the close or error of the current attempt was reported
    int m_paceMs = kPaceMs;
};

} // namespace tavik::chat
