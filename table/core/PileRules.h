#pragma once

// What the piles and hand lists of the seat areas do besides dragging and the zone menu: a double
// click on a pile draws or opens the zone viewer, a click in a hand list shows the card large and a
// double click its information, and the pointer over a pile shows the zone's top card.

#include "table/core/TableUiState.h"

#include "session/view/TableObserver.h"

#include <QString>

#include <optional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table::core {

// A double click on a pile of seat s.
struct PileDoubleClick {
    QString message;                 // the library's draw into the seat's hand; empty: none
    std::optional<MenuRegister> reg; // the zone menu's register becomes this
    bool show = false;               // then the zone menu's Show entry runs (the viewer decides)
};
PileDoubleClick pileDoubleClick(const session::apply::TableCore& core, qint16 seat, session::view::ZoneKind kind);

// The card id a click (the big card view) or double click (the card information) on row `row`
// (from 0) of seat s's hand list shows: none for a user without a player seat, without control of
// the seat while the hand is neither visible nor revealed to the local seat, while cards are being
// drawn into the hand, or without a selected row.
std::optional<qint32> handCardShown(const session::apply::TableCore& core, qint16 seat, int row);

// The card id the pointer over a pile of seat s shows in the big card view: the zone's top card
// when the zone is visible to the local seat; none for an empty zone and, over the removed cards,
// for an empty seat.
std::optional<qint32> pileTopCardShown(const session::apply::TableCore& core, qint16 seat,
                                       session::view::ZoneKind kind);

// The zone menu's Show card entry for its register: a hand leaves it to that seat's hand list
// (handSeat); another zone or a dealer deck shows the card information of its top card (cardId,
// none for an empty zone).
struct ShowCardEntry {
    std::optional<qint16> handSeat;
    std::optional<qint32> cardId;
};
ShowCardEntry showCardEntry(const session::apply::TableCore& core, const MenuRegister& reg);

} // namespace tavik::table::core
