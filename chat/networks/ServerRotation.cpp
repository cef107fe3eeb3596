/*
 * Steps through a list of servers and a list of ports, giving the address for each connection
 * attempt. takePort() is to be called before takeServer(), which moves on only when the port
 * cursor is back at the start, so a server is tried on its ports before the next one comes. A
 * successful connection records the pair in use, and resetRotation() returns to it. Both lists
 * keep at least one element, a free slot when nothing is set.
 */
#include "chat/networks/ServerRotation.h"

#include <algorithm>

namespace tavik::chat {

void ServerRotation::setConnected(bool on)
{
    m_connected = on;
    if (on) {
        m_lastServer = m_serverInUse;
        m_lastPort = m_portInUse;
        m_cycleCount = 0;
    }
}

void ServerRotation::addServer(const QString& server)
{
    if (server.trimmed().isEmpty())
        return;
    qsizetype at = -1;
    // Stops at a server already listed, ignoring case, or fills the first free slot; only
    // otherwise does the list grow.
    for (qsizetype i = 0; i < m_serverList.size(); ++i) {
        if (m_serverList.at(i).compare(server, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
        if (m_serverList.at(i).isEmpty()) {
            m_serverList[i] = server;
            at = i;
            break;
        }
    }
    if (at < 0) {
        m_serverList.append(server);
        at = m_serverList.size() - 1;
    }
    if (moveCursorOnAdd())
        m_serverCursor = m_lastServer = m_serverInUse = qint32(at);
}

void ServerRotation::addPort(qint32 port)
{
    if (port < 1 || port > 65535)
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_portList.size(); ++i) {
        if (m_portList.at(i) == port) {
            at = i;
            break;
        }
        if (m_portList.at(i) == 0) {
            m_portList[i] = port;
            at = i;
            break;
        }
    }
    if (at < 0) {
        m_portList.append(port);
        at = m_portList.size() - 1;
    }
    if (moveCursorOnAdd())
        m_portCursor = m_lastPort = m_portInUse = qint32(at);
}

qint32 ServerRotation::takePort()
{
    const qint32 at = inRange(m_portCursor, m_portList.size());
    // A free slot stands for the default IRC port.
    const qint32 port = m_portList.at(at) == 0 ? 6667 : m_portList.at(at);
    m_portInUse = at;
    m_portCursor = at;
    if (down()) {
        ++m_portCursor;
        ++m_tries;
    }
    if (m_portCursor >= m_portList.size())
        m_portCursor = 0;
    return port;
}

QString ServerRotation::takeServer()
{
    const qint32 at = inRange(m_serverCursor, m_serverList.size());
    const QString server = m_serverList.at(at);
    m_serverInUse = at;
    m_serverCursor = at;
    // With two ports, takePort() leaves the cursor at 1 and then 0, so the server advances after
    // the second attempt.
    if (inRange(m_portCursor, m_portList.size()) == 0 && down()) {
        ++m_serverCursor;
        ++m_tries;
    }
    if (m_serverCursor >= m_serverList.size())
        m_serverCursor = 0;
    return server;
}

void ServerRotation::cycle()
{
    const qint64 period = qint64(m_serverList.size()) * (m_portList.size() + 1) + 1;
    ++m_cycleCount;
    // Restarting at 1 keeps the rhythm: two servers and two ports give period 7, and count 141 has
    // the same remainder as 1.
    if (m_cycleCount > 20 * period)
        m_cycleCount = 1;
}

bool ServerRotation::fullCycle() const
{
    // One round adds a try per port of each server and one per server: 2 * (2 + 1) = 6 for two of
    // each.
    const qint64 attempts = qint64(m_serverList.size()) * (m_portList.size() + 1);
    if (m_cycleCount != 0 && m_cycleCount % (attempts + 1) == 0)
        return true;
    if (m_tries >= attempts)
        return m_connected;
    return false;
}

void ServerRotation::setLastServer(qint32 index)
{
    // Index 0 and indexes past the end leave the old value in place.
    if (index >= 1 && index <= m_serverList.size() - 1)
        m_lastServer = index;
}

void ServerRotation::clearServers()
{
    // One free slot remains, as takeServer() reads an element without checking for an empty list.
    m_serverList = QStringList{QString()};
}

void ServerRotation::clearPorts()
{
    m_portList = QList<qint32>{0};
}

void ServerRotation::resetRotation()
{
    m_serverCursor = m_lastServer;
    m_portCursor = m_lastPort;
    m_serverInUse = inRange(m_lastServer, m_serverList.size());
    m_portInUse = inRange(m_lastPort, m_portList.size());
    m_tries = 0;
}

void ServerRotation::clampCursors()
{
    m_serverCursor = std::min<qint32>(m_serverCursor, qint32(m_serverList.size() - 1));
    m_portCursor = std::min<qint32>(m_portCursor, qint32(m_portList.size() - 1));
}

} // namespace tavik::chat
