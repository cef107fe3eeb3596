/*
 * Forwards the dispatcher's link calls to the host server or to the client link, and keeps no
 * connection state of its own. Calls that name a connection go to the server, while those about
 * the link to a host go to the client. Only the batch send chooses between the two at run time.
 */
#include "session/net/NetLinks.h"

#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"

namespace tavik::session::net {

bool NetLinks::serving() const
{
    return host_.serving();
}

bool NetLinks::connected() const
{
    return client_.connected();
}

void NetLinks::clientSend(const QString& message)
{
    client_.send(message);
}

void NetLinks::serverSend(int connection, const QString& message, bool yield)
{
    host_.serverSend(connection, message, yield);
}

void NetLinks::sendBatch(int connection, const QStringList& messages)
{
    // Server connections count from 1, so 0 or a negative number means the client's link to its
    // host.
    if (connection < 1)
        client_.sendBatch(messages);
    else
        host_.serverSendBatch(connection, messages, false);
}

int NetLinks::highestConnectionIndex() const
{
    return host_.highestConnectionIndex();
}

bool NetLinks::isConnected(int connection) const
{
    return host_.isConnected(connection);
}

bool NetLinks::isAuthenticated(int connection) const
{
    return host_.isAuthenticated(connection);
}

qint64 NetLinks::authDeadline(int connection) const
{
    return host_.authDeadline(connection);
}

void NetLinks::disconnectClient(int connection, const QString& reason)
{
    host_.disconnectClient(connection, reason);
}

void NetLinks::leaveServer()
{
    client_.stop();
}

} // namespace tavik::session::net
