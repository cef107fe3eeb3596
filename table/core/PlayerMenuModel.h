#pragma once

// The player menu (mnuPlayer) as a model: which entries a right click on a seat area offers,
// shown, enabled, checked and captioned, for the local user's rights over that seat. The widget
// menu and the automation socket read this model; neither decides anything itself.

#include "table/core/MenuTable.h"
#include "table/core/TableUiState.h"
#include "table/core/ZoneMenuModel.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tavik::session::apply {
class TableCore;
class TableTexts;
} // namespace tavik::session::apply

namespace tavik::table::core {

// The menu's own entries in menu order. The two predefined sentences sit between ShowSideboard's
// separator and Slap; they are the chat's entries and not part of this model.
enum class PlayerItem {
    LoadDeck,
    SealedDeck,
    SaveDeck,
    Reset,
    UnloadDeck,
    Sep,
    SetActive,
    TakeAnotherTurn,
    SetName,
    CheckLegality,
    Sep9,
    HideRemoved,
    ShowRemoved,
    ShowTempStack,
    ShowSideboard,
    Sep2,
    Slap,
    Target,
    Kick,
    PlayerSep,
    GiveControlTo,
    AllowControl,
    Spectator,
};
inline constexpr int kPlayerItemCount = int(PlayerItem::Spectator) + 1;

// The menu's entries: control names ("mnuPlayerReset" ...) and caption text ids.
const MenuTable<PlayerItem>& playerMenuTable();
inline QString playerItemName(PlayerItem item)
{
    return playerMenuTable().name(item);
}
inline std::optional<PlayerItem> playerItemOfName(const QString& name)
{
    return playerMenuTable().itemOfName(name);
}
bool isPlayerSeparator(PlayerItem item);

// Everything the menu depends on, read from the table when the right click comes.
struct PlayerMenuSnapshot {
    qint16 seat = 0;
    qint16 localSeat = -1;
    bool hosting = false;
    bool controlled = false;           // the local user may act on the seat (unrestricted)
    bool controlledRestricted = false; // the seat is the local user's own
    bool allowSaving = false;          // the seat's AllowSaving
    qint16 seatController = 0;         // the seat's Controller (-1: everyone)
    qint16 localController = -2;       // the Controller of LocalSeat's record (-2: no record)
    qint16 activePlayer = 0;
    bool feature5 = false;
    bool feature7 = false;
    bool feature11 = false;
    bool feature17 = false;
    // Player seats 0 .. MaxPlayerIndex; present here means a connection index of 0 or more.
    QList<SeatFacts> seats;
};

// The menu after a build. Entries a build leaves alone keep the previous build's values, which
// is why the previous state goes into every build.
struct PlayerMenuState {
    std::array<MenuEntry, kPlayerItemCount> items;
    // One item per player seat, created on first use and kept after; allowControl has one more
    // last item, for everyone.
    QList<MenuEntry> giveControlTo;
    QList<MenuEntry> allowControl;
    MenuRegister reg; // the tag: the seat

    MenuEntry& item(PlayerItem i) { return items[size_t(i)]; }
    const MenuEntry& item(PlayerItem i) const { return items[size_t(i)]; }
};

// The menu before its first build: every entry shown and enabled, captioned by the texts.
PlayerMenuState initialPlayerMenu(const session::apply::TableTexts& texts);

// Builds the menu for the snapshot over the previous state. The register takes the seat and an
// empty caption (a deck load sets "LOAD" itself around its reset).
PlayerMenuState buildPlayerMenu(const PlayerMenuSnapshot& s, const PlayerMenuState& previous,
                                const session::apply::TableTexts& texts);

// Reads the snapshot for a player seat.
PlayerMenuSnapshot playerMenuSnapshot(const session::apply::TableCore& core, qint16 seat, bool hosting);

} // namespace tavik::table::core
