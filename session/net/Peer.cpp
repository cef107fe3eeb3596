/*
 * Keeps the host's connection records in a map by index. chooseIndex picks the index, and renew
 * puts a fresh record there and passes ownership of the old one to the caller.
 */
#include "session/net/Peer.h"

#include <QHostAddress>

#include <utility>

namespace tavik::session::net {

void Peer::dropBuffers(const QObject* receiver)
{
    if (socket) {
        // The signals go first, since abort can emit disconnected and would call back into
        // receiver; deleteLater lets this run inside one of the socket's own signals.
        socket->disconnect(receiver);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
    framer.reset();
    std::deque<QString>().swap(held);
    heldChars = 0;
}

Peer* PeerTable::find(int connection)
{
    const auto it = peers_.find(connection);
    return it == peers_.end() ? nullptr : it->second.get();
}

const Peer* PeerTable::find(int connection) const
{
    const auto it = peers_.find(connection);
    return it == peers_.end() ? nullptr : it->second.get();
}

int PeerTable::chooseIndex(int limit)
{
    for (int i = 1; i <= highest_; ++i) {
        const Peer* p = find(i);
        // An index handed out but not yet renewed has no record and counts as free.
        if (!p || !p->socket || p->closing || (p->socket->state() == QAbstractSocket::UnconnectedState && !p->cutOff))
            return i;
    }
    if (highest_ < limit)
        return ++highest_;
    return 0;
}

std::unique_ptr<Peer> PeerTable::renew(int connection)
{
    // At an index used for the first time operator[] makes an empty entry, so null is returned.
    return std::exchange(peers_[connection], std::make_unique<Peer>());
}

void PeerTable::clear()
{
    peers_.clear();
    highest_ = 0;
}

QString dottedAddress(const QHostAddress& address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (ok)
        return QHostAddress(v4).toString();
    return address.toString();
}

} // namespace tavik::session::net
