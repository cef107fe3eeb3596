#pragma once

#include "session/net/HeldMessages.h"

#include <QList>

namespace tavik::session::net {

struct Peer;
class PeerTable;

// The host's output back-pressure over its peers (the marks in HeldMessages.h). While a peer
// holds more unsent output than the high mark, each connection is read for at most the budget
// (and not at all one that is over the mark itself); once every peer is below the low mark the
// paused connections are read again. Unsent output that makes no progress for the stall time
// marks a peer that stopped reading.
class OutputPressure {
public:
    qint64 highWater = kOutputHighWater;
    qint64 lowWater = kOutputLowWater;
    qint64 readBudget = kReadBudgetUnderPressure;
    int stallMs = kOutputStallMs;

    bool active() const { return active_; }
    void reset() { active_ = false; }
    // After a write or a write's progress. Returns the connections whose reading paused and may
    // go on now that the pressure ended (their pause is cleared).
    QList<int> update(PeerTable& peers);
    // Whether a connection's received data is read now (a held connection always is: its wait
    // takes its answer).
    bool mayRead(const Peer& p) const;
    // The open connections whose unsent output made no progress for stallMs at clock tick now.
    QList<int> stalled(PeerTable& peers, qint64 now) const;

private:
    bool active_ = false;
};

} // namespace tavik::session::net
