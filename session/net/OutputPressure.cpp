/*
 * Holds one output-pressure flag for the host, with two marks so that it does not flip at a single
 * threshold: update sets it above highWater and clears it at lowWater or less. mayRead applies the
 * flag to a connection, while stalled ignores it and looks at the sockets alone.
 */
#include "session/net/OutputPressure.h"

#include "session/net/Peer.h"

#include <algorithm>

namespace tavik::session::net {

QList<int> OutputPressure::update(PeerTable& peers)
{
    qint64 most = 0;
    peers.forEach([&most](Peer& p) {
        // Closing and cut-off peers are left out, or output that is no longer drained could keep
        // the pressure on.
        if (p.socket && !p.closing && !p.cutOff)
            most = std::max(most, p.socket->bytesToWrite());
    });
    if (!active_ && most > highWater) {
        active_ = true;
        peers.forEach([](Peer& p) { p.readUnderPressure = 0; });
        return {};
    }
    if (!active_ || most > lowWater)
        return {};
    active_ = false;
    QList<int> resumed;
    for (int i = 1; i <= peers.highest(); ++i) {
        Peer* p = peers.find(i);
        if (p && p->paused) {
            p->paused = false;
            resumed << i;
        }
    }
    return resumed;
}

bool OutputPressure::mayRead(const Peer& p) const
{
    if (!active_ || p.holds > 0)
        return true;
    return p.readUnderPressure < readBudget && p.socket->bytesToWrite() <= highWater;
}

QList<int> OutputPressure::stalled(PeerTable& peers, qint64 now) const
{
    QList<int> out;
    for (int i = 1; i <= peers.highest(); ++i) {
        const Peer* p = peers.find(i);
        // An empty output buffer is no stall, however old lastProgress is.
        if (p && p->socket && !p->closing && !p->cutOff && p->socket->bytesToWrite() > 0
            && now - p->lastProgress >= stallMs)
            out << i;
    }
    return out;
}

} // namespace tavik::session::net
