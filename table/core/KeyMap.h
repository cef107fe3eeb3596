#pragma once

// The table window's keyboard shortcuts: which named action a released key gives, from the key,
// its modifiers and what the table holds now (the hovered card, the local seats, a running
// connection attempt), and running that action through the existing entries, whose own checks
// decide. The key handler keeps no state of its own.

#include "table/core/TableUiState.h"

#include <QString>

#include <Qt>

#include <functional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table::core {

// What a key acts on.
enum class KeyTarget {
    None,
    Card,   // a card menu entry for the hovered card (name: the entry)
    Zone,   // a zone menu entry for the local seat (name: the entry, caption: the zone word)
    Player, // a player menu entry or predefined sentence for the local seat (name: the entry)
    Life,   // the local seat's life one up or down (delta)
    Window, // a button of the left panel or an entry of the window (name: its control name)
    Escape, // cancel the connection attempt, else clear every selection
};

struct KeyAction {
    KeyTarget target = KeyTarget::None;
    QString name;
    QString caption;
    int delta = 0;
    qint32 card = 0; // the hovered card a card entry acts on
    bool operator==(const KeyAction&) const = default;
};

// What the key map reads of the table.
struct KeyContext {
    qint32 hoverCard = 0;     // 0: no card under the pointer
    bool ownCard = false;     // the hovered card's controller is the local seat
    bool spectator = false;   // the local user holds a spectator seat
    bool playerSeat = false;  // the local user holds a player seat
    bool connecting = false;  // a connection attempt is running
};

KeyContext keyContext(const session::apply::TableCore& core, qint32 hoverCard, bool connecting);

// The action of a released key (Qt key code). Only no modifier, Shift, Ctrl or Alt alone count
// (the keypad flag is no modifier); "=" is "+" and Shift with "-" arrives as the underscore.
KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const KeyContext& context);

// How an action reaches the table: the menu registers set first, then the entry by name.
struct KeyRunParts {
    session::apply::TableCore& core;
    // The register of a menu kind ("card", "deck", "player").
    std::function<MenuRegister&(const QString& kind)> reg;
    // The entries by control name; false when there is no such entry.
    std::function<bool(const QString&)> cardEntry;
    std::function<bool(const QString&)> zoneEntry;
    std::function<bool(const QString&)> playerEntry;
    // The life buttons' step for a seat.
    std::function<void(qint16 seat, qint64 delta)> stepLife;
    // A left-panel button or a window entry by its control name.
    std::function<void(const QString&)> window;
    // Cancels the running connection attempt.
    std::function<void()> connectStop;
    // Told after a card's selection flag was cleared (its border redraws).
    std::function<void(qint32)> selectionCleared;
};

void runKeyAction(const KeyAction& action, const KeyRunParts& parts);

class ZoneActions;
// The zone entries the keys run, by control name; false for another name.
bool runZoneEntry(ZoneActions& actions, const QString& name);

// Clears the selection flag of every card; the numbers whose flag changed.
QList<qint32> clearAllSelections(session::apply::TableCore& core);

} // namespace tavik::table::core
