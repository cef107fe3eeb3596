#pragma once

#include "dealer/messages/DealerWords.h"

namespace tavik::dealer {

class DealerScripts;
class DealerTable;

// The dealer's tick (the hand-over of a game whose owner left, and the owner's game logic) and
// the words that change the states and the owner.
class DealerTick {
public:
    DealerTick(DealerTable& table, DealerScripts& scripts)
        : t_(table)
        , scripts_(scripts)
    {
    }

    // Returns at once while the tick or a state script runs (a nested wait runs events).
    void tick();

    // The words.
    void onSetState(const DealerMessage& m);
    void onSetGameState(const DealerMessage& m);
    void onSetDealerOwner(const DealerMessage& m);

private:
    DealerTable& t_;
    DealerScripts& scripts_;
};

} // namespace tavik::dealer
