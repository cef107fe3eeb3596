#pragma once

#include <QStringList>

namespace tavik::dealer {

class DealerState;

// The dealer's lines of the table dump: what every machine holds alike (the game's tables, the
// decks, the per-seat arrays, the scalars and the panel), and what is this machine's own (the
// timer, the player values, the proposed packs and the panel's place).
QStringList dumpDealerShared(const DealerState& state);
QStringList dumpDealerLocal(const DealerState& state);

} // namespace tavik::dealer
