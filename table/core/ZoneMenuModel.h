#pragma once

// The zone menu (mnuDeck) as a model: which entries a right click on a seat's zone or on a dealer
// deck offers, enabled, checked and captioned, for the local user's rights. The widget that
// shows it and the dealer panel both read this model; neither decides anything itself.

#include "table/core/MenuTable.h"
#include "table/core/TableUiState.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tavik::session::apply {
class TableCore;
class TableTexts;
} // namespace tavik::session::apply

namespace tavik::table::core {

// The menu's own entries in menu order (submenu entries are kept apart below).
enum class ZoneItem {
    DealerDeckDraw,
    Draw,
    DrawN,
    DrawBottom,
    DiscardRandom,
    Mull,
    MoveLast,
    LastTop,
    LastBottom,
    Sep1,
    Shuffle,
    Randomize,
    SeperateLands,
    SplitShuffle,
    CutDeck,
    Sep2,
    Visible,
    Hidden,
    RevealTo,
    ControlTo,
    ShowCard,
    Show,
    Sep3,
    FrmGrave,
    FrmLib,
    FrmHand,
    FrmRem,
    FrmTemp,
    FrmSide,
    Return,
    Sep4,
    Vanish,
};
inline constexpr int kZoneItemCount = int(ZoneItem::Vanish) + 1;

// The six zone words in the order of the move-from and return submenus.
inline constexpr std::array<const char*, 6> kZoneMenuWords = {"GRAVEYARD", "LIBRARY", "HAND",
                                                              "REMOVED",   "TEMPSTACK", "SIDEBOARD"};
// Entries of each move-from submenu: "1" to "10", "x", and "as many as this zone holds".
inline constexpr int kMoveFromEntries = 12;
inline constexpr int kMoveFromAsk = 10;
inline constexpr int kMoveFromSame = 11;

// The menu's entries: control names ("mnuDeckDraw" ...) and caption text ids (the captions that
// name a zone take its name).
const MenuTable<ZoneItem>& zoneMenuTable();
inline QString zoneItemName(ZoneItem item)
{
    return zoneMenuTable().name(item);
}

// What the builder reads of one zone.
struct ZoneFacts {
    qint32 count = 0;
    qint16 visible = 0;
    qint16 revealTo = 0;
    qint16 controlTo = 0;
    qint16 drawTo = 0;
};

// What the builder reads of one player seat.
struct SeatFacts {
    bool exists = false;
    bool present = false;    // its connection index is 0 or more, or -5
    bool controlled = false; // the local user may act on its zones
    QString name;
};

// Everything the menu depends on, read from the table when the right click comes.
struct ZoneMenuSnapshot {
    qint16 localSeat = -1;
    bool dealer = false;
    int deck = -1;         // dealer deck index
    qint16 seat = -1;      // the zone owner's seat (player zone)
    QString zoneWord;      // "LIBRARY" ... or the dealer deck's display name
    QString zoneName;      // its localised name
    bool controlled = false; // the local user may act on the seat (player zone)
    ZoneFacts zone;
    // The counts of the move-from sources (kZoneMenuWords order) and their localised names: the
    // menu seat's zones, the local seat's for a dealer deck.
    std::array<qint32, 6> sourceCounts{};
    std::array<QString, 6> sourceNames;
    QList<SeatFacts> seats; // 0 .. MaxPlayerIndex
    bool lastPlayed = false;
    bool feature12 = false;
    bool feature14 = false;
    bool feature15 = false;
    bool viewerOpen = false;
};

// The menu after a build. Entries a case leaves alone keep the previous build's values, which is
// why the previous state goes into every build.
struct ZoneMenuState {
    std::array<MenuEntry, kZoneItemCount> items;
    // Per seat (0 .. MaxPlayerIndex) plus one last entry for everyone.
    QList<MenuEntry> visibleTo;
    QList<MenuEntry> revealTo;
    QList<MenuEntry> controlTo;
    std::array<std::array<MenuEntry, kMoveFromEntries>, 6> moveFrom;
    std::array<MenuEntry, 6> returnTo;
    std::optional<ZoneItem> defaultItem;
    bool shown = false;  // false: no menu pops up
    MenuRegister reg;    // the tag and caption every entry reads

    MenuEntry& item(ZoneItem i) { return items[size_t(i)]; }
    const MenuEntry& item(ZoneItem i) const { return items[size_t(i)]; }
};

// The menu before its first build: every entry shown and enabled, captioned by the texts.
ZoneMenuState initialZoneMenu(const session::apply::TableTexts& texts);

// Builds the menu for the snapshot over the previous state.
ZoneMenuState buildZoneMenu(const ZoneMenuSnapshot& s, const ZoneMenuState& previous,
                            const session::apply::TableTexts& texts);

// Reads the snapshot of a player's zone (zone word) or, with seat "DEALER", of a dealer deck.
ZoneMenuSnapshot zoneMenuSnapshot(const session::apply::TableCore& core, qint16 seatOrDeck, const QString& zoneWord,
                                  bool viewerOpen);

// The menu register of a dealer deck: "DEALER:" and its index.
QString dealerTag(int deck);
// The dealer deck index of a tag, or none for a seat's tag.
std::optional<int> dealerDeckOfTag(const QString& tag);

} // namespace tavik::table::core
