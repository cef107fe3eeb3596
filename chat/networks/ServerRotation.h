#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::chat {

// A network's servers and ports and the rotation through them when connecting: every attempt
// takes a port and a server, the ports turning fastest, and only while the network is down; a
// connection that comes up records the server and port in use as the last good ones, where the
// next reset starts. A temporary network (a link's, or any network while the connections dialog
// is open) is never saved and its socket moves no cursors.
class ServerRotation {
public:
    // Kept by the connection: the network's socket is connected (set before the server's welcome).
    bool socketConnected = false;

    bool temp() const { return m_temp; }
    void setTemp(bool on) { m_temp = on; }

    // Connected: on True the server and port in use become the last good ones and the cycle
    // count starts again.
    bool connected() const { return m_connected; }
    void setConnected(bool on);

    // Adding entries. Servers compare ignoring case, ports as numbers (only 1..65535 are taken).
    // While the network is up, a server or port added moves the cursor and the last good index
    // to it (the server naming itself after the welcome).
    void addServer(const QString& server);
    void addPort(qint32 port);

    // The server and port to try; while the network is down each call advances the rotation,
    // the port turning fastest. A free port slot is tried as 6667.
    QString takeServer();
    // The server in use (the one takeServer() last gave, or the one the server named itself),
    // without moving the rotation.
    QString currentServer() const { return m_serverList.value(m_serverInUse); }
    qint32 currentPort() const { return m_portList.value(m_portInUse); }
    qint32 takePort();

    // Counting connect attempts: the connect procedure calls cycle(), then gives up when
    // fullCycle() is True, else takes a port and a server.
    void cycle();
    bool fullCycle() const;
    // A fresh connect request (the user's, or a link's) starts counting again.
    void startCycle() { m_cycleCount = 0; }

    // The last good server index, when it names a server other than the first.
    void setLastServer(qint32 index);
    qint32 lastServer() const { return m_lastServer; }
    qint32 lastPort() const { return m_lastPort; }
    qint32 tries() const { return m_tries; }
    qint32 cycleCount() const { return m_cycleCount; }

    void clearServers();
    void clearPorts();
    QStringList servers() const { return m_serverList; }
    QList<qint32> ports() const { return m_portList; }

protected:
    // The cursors back to the last good server and port, the attempts to none.
    void resetRotation();
    // Read from a network's settings: a last good index, the cursor with it; once all are read
    // the cursors are lowered to the lists' highest indexes.
    void restoreLastServer(qint32 index) { m_serverCursor = m_lastServer = index; }
    void restoreLastPort(qint32 index) { m_portCursor = m_lastPort = index; }
    void clampCursors();
    static qint32 inRange(qint32 index, qsizetype count) { return index >= 0 && index < count ? index : 0; }

private:
    bool down() const { return !m_connected && !socketConnected; }
    bool moveCursorOnAdd() const { return m_connected || (socketConnected && !m_temp); }

    QStringList m_serverList{QString()};
    QList<qint32> m_portList{0};
    qint32 m_serverCursor = 0;
    qint32 m_portCursor = 0;
    qint32 m_lastServer = 0;
    qint32 m_lastPort = 0;
    // The indexes last handed out by takeServer()/takePort() or moved to by addServer()/
    // addPort(): what the connection is using now.
    qint32 m_serverInUse = 0;
    qint32 m_portInUse = 0;
    qint32 m_tries = 0;
    qint32 m_cycleCount = 0;
    bool m_connected = false;
    bool m_temp = false;
};

} // namespace tavik::chat
