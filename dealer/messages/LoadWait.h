#pragma once

#include <QObject>

namespace tavik::dealer {

class DealerTable;

// The host's bound on a load: after LOADGAME it waits for every present player's DEALERLOADED
// at most as long as the card exchange waits for an answer. A seat that has not answered then
// counts as loaded without the game (one log line, and its DEALERLOADED sent for it), so that the
// game starts and joiners are given the game's state.
class LoadWait {
public:
    explicit LoadWait(DealerTable& table)
        : t_(table)
    {
    }

    // A LOADGAME was applied on this machine: the wait begins when it hosts.
    void start();
    // The dealer was reset: a running wait ends with nothing done.
    void abandon() { ++generation_; }

private:
    void expire();

    DealerTable& t_;
    quint64 generation_ = 0;
    QObject timerContext_;
};

// How long a load waits for the players when the table has no card exchange.
inline constexpr int kLoadWaitMs = 10000;

} // namespace tavik::dealer
