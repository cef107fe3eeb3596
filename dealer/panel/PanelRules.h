#pragma once

// What the table does with the dealer panel's events and the dealer's menus: who may draw from a
// dealer deck, when the decks and the dealer menu answer, what the dealer menu shows, and the
// dealer message of each handler. Pure over the dealer state and the local user.

#include "dealer/state/DealerState.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace tavik::dealer::panel {

// The local user at the table.
struct LocalUser {
    qint16 seat = -1;           // LocalSeat
    bool playerSeat = false;    // holds a player seat
    QString playerName;         // that seat's name
    qint16 spectator = -2;      // the spectator seat's index
    bool spectatorSeat = false; // holds a spectator seat
    QString spectatorName;
    bool hosting = false;
};

// A deck the local seat may draw from: its DrawTo or its ControlTo is the seat or -1.
bool mayDraw(const session::model::Zone& deck, qint16 seat);
// A left press on a deck starts its drag: the dealer is not locked, the deck holds cards and the
// seat may draw from it.
bool mayDragDeck(const DealerState& s, int deck, qint16 seat);
// A right press on a deck opens its zone menu unless the dealer is locked.
bool mayOpenDeckMenu(const DealerState& s);
// A double click on a deck: its top card to the seat's draw target; none when it may not.
std::optional<QString> deckDoubleClick(const DealerState& s, int deck, qint16 seat);
// The zone menu's Draw: the top card to the seat's deal target at `at` (virtual units); none for
// an empty deck.
std::optional<QString> deckDrawEntry(const DealerState& s, int deck, qint16 seat, QPoint at);

struct DealerMenuItem {
    QString caption;
    QString tag;
    bool visible = false;
    bool operator==(const DealerMenuItem&) const = default;
};
struct DealerMenuModel {
    bool opens = false;
    bool deal = false;
    QList<DealerMenuItem> states;
    bool operator==(const DealerMenuModel&) const = default;
};
// A right press on the panel's background: whether the dealer menu opens and what it shows.
DealerMenuModel dealerMenu(const DealerState& s, const LocalUser& user);

QString dealMessage(qint16 seat);
// A state item: none for an empty tag; the state's name is the tag before the first ":".
std::optional<QString> stateMessage(qint16 seat, const QString& tag);
// The GAME menu's deactivate: only while the panel shows or the dealer is active.
std::optional<QString> deactivateMessage(qint16 seat, bool panelVisible, bool dealerActive);

} // namespace tavik::dealer::panel
