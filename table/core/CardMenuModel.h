#pragma once

// The card menu (mnuCard) as a model: which entries a right click on a card in play offers,
// shown, enabled, checked and captioned, for the local user's rights and the selection. The
// widget menu and the automation socket read this model; neither decides anything itself.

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

// The menu's own entries in menu order; the two give submenus hold one item per player seat.
enum class CardItem {
    Multiple,
    Unsummon,
    Bury,
    Attack,
    AttackNoTap,
    Block,
    Effect,
    FaceDown,
    Targeted,
    Flip,
    Tap,
    DoesNotUntap,
    Sep1,
    Link,
    LinkBreak,
    Sep2,
    IncCounter,
    DecCounter,
    SetCounter,
    SetText,
    Sep3,
    Remove,
    Clone,
    GiveControlTo,
    GiveTo,
    Sep4,
    Info,
};
inline constexpr int kCardItemCount = int(CardItem::Info) + 1;

// The menu's entries: control names ("mnuCardBury" ...), caption text ids and the shortcuts
// shown beside them.
const MenuTable<CardItem>& cardMenuTable();
inline QString cardItemName(CardItem item)
{
    return cardMenuTable().name(item);
}
inline std::optional<CardItem> cardItemOfName(const QString& name)
{
    return cardMenuTable().itemOfName(name);
}
inline QString cardItemShortcut(CardItem item)
{
    return cardMenuTable().shortcut(item);
}

// Everything the menu depends on, read from the table when the right click comes.
struct CardMenuSnapshot {
    qint32 number = 0;
    qint16 owner = 0;
    qint16 controller = 0;
    qint32 state = 0;
    qint32 linkTo = 0;
    qint32 lastPlayed = 0;       // LastPlayedCard
    qint32 lastPlayedLinkTo = 0; // that card's link
    int selected = 0;            // cards in play with the selection flag
    qint16 localSeat = -1;
    qint16 localSpectatorSeat = -2;
    bool controlsOwner = false;      // the local user controls the owner seat (not restricted)
    bool controlsController = false; // ... the controller seat
    bool feature8 = false;
    bool feature10 = false;
    bool feature16 = false;
    // Player seats 0 .. MaxPlayerIndex; present here means a connection index of 0 or more.
    QList<SeatFacts> seats;
};

// The menu after a build. Entries a set leaves alone keep the previous build's values, which is
// why the previous state goes into every build.
struct CardMenuState {
    std::array<MenuEntry, kCardItemCount> items;
    // One item per player seat, created on first use and kept after.
    QList<MenuEntry> giveControlTo;
    QList<MenuEntry> giveTo;
    MenuRegister reg; // the tag: the card number (the give submenus take the same)

    MenuEntry& item(CardItem i) { return items[size_t(i)]; }
    const MenuEntry& item(CardItem i) const { return items[size_t(i)]; }
};

// The menu before its first build: every entry shown and enabled, captioned by the texts.
CardMenuState initialCardMenu(const session::apply::TableTexts& texts);

// Builds the menu for the snapshot over the previous state.
CardMenuState buildCardMenu(const CardMenuSnapshot& s, const CardMenuState& previous);

// Reads the snapshot of card n in play; none when there is no such card.
std::optional<CardMenuSnapshot> cardMenuSnapshot(const session::apply::TableCore& core, qint32 n);

} // namespace tavik::table::core
