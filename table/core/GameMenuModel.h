#pragma once

// The GAME menu (mnuMain): its entries in order with their separators and submenus, and what
// opening it sets: the chat entry only while the window is not minimised, the check marks from
// the values in force, the three count entries only while the deck status lines are on, and the
// hosting and connection entries from hosting and the client connection.

#include "table/core/DisplayOptions.h"
#include "table/core/MenuTable.h"
#include "table/core/ZoneMenuModel.h"

#include <QMap>
#include <QString>

#include <span>

namespace tavik::table::core {

// One place of a menu: an entry or submenu, or a separator, by name.
using GameMenuSlot = MenuTableEntry;

// The GAME menu's own places, in order; and those of its submenus mnuMainDealer and mnuDatabase.
std::span<const GameMenuSlot> gameMenuOrder();
std::span<const GameMenuSlot> dealerMenuOrder();
std::span<const GameMenuSlot> databaseMenuOrder();

// What the opening reads besides the display values.
struct GameMenuFacts {
    bool minimised = false;
    bool hosting = false;
    bool connected = false; // the client link to a host
    bool male = false;
    bool dealerActive = false;
    bool debug = false;
};

// The states the opening sets, by entry name (the caption is left as it is).
QMap<QString, MenuEntry> openGameMenu(const GameMenuFacts& facts, const TableDisplaySettings& values);

} // namespace tavik::table::core
