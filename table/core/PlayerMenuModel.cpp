/*
 * Works out what the player menu shows for one seat, in two steps. playerMenuSnapshot() copies the
 * facts from the table, and buildPlayerMenu() then derives the entries from that snapshot and the
 * previous state without touching the table. The first build starts from initialPlayerMenu(),
 * which supplies the captions that later builds carry along. Seat numbers double as list indexes
 * throughout, with the item for everyone after the last seat.
 */
#include "table/core/PlayerMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/TableState.h"

#include "foundation/features/FeatureFlags.h"

namespace tavik::table::core {

using foundation::TextId;

namespace {

// Rows must stand in PlayerItem order, since the enum value is the index: row 3 is
// PlayerItem::Reset. Swapping two rows still compiles but gives both entries the wrong name and
// caption.
constexpr std::array<MenuTableEntry, kPlayerItemCount> kItems = {{
    {"mnuPlayerLoadDeck", TextId(1043)},
    {"mnuPlayerSealedDeck", TextId(1044)},
    {"mnuPlayerSaveDeck", TextId(1045)},
    {"mnuPlayerReset", TextId(1046)},
    {"mnuPlayerUnloadDeck", TextId(1253)},
    separatorEntry("MnuSep"),
    {"mnuPlayerSetActive", TextId(1048)},
    {"mnuPlayerTakeAnotherTurn", TextId(1062)},
    {"mnuPlayerSetName", TextId(1049)},
    {"mnuPlayerCheckLegality", TextId(1193)},
    separatorEntry("mnusep9"),
    {"mnuPlayerHideRemoved", TextId(1051)},
    {"mnuPlayerShowRemoved", TextId(1052)},
    {"mnuPlayerShowTempStack", TextId(1053)},
    {"mnuPlayerShowSideboard", TextId(1054)},
    separatorEntry("mnusep2"),
    {"mnuPlayerSlap", TextId(1058)},
    {"mnuPlayerTarget", TextId(1151)},
    {"mnuPlayerKick", TextId(1059)},
    separatorEntry("mnuPlayerSep"),
    {"mnuPlayerGiveControlTo", TextId(1060)},
    {"mnuPlayerAllowControl", TextId(1254)},
    {"mnuPlayerSpectator", TextId(1068)},
}};
// An array with too few rows compiles and leaves nameless ones at the end; this check stops the
// build then.
static_assert(everyEntryNamed(kItems));
constexpr MenuTable<PlayerItem> kTable(kItems);

constexpr TextId kEveryoneText(1084);

// The per-seat items of both submenus and the count of occupied seats. The allow submenu keeps
// one more last item, for everyone.
int fillSeats(PlayerMenuState& st, const PlayerMenuSnapshot& s)
{
    const qsizetype n = s.seats.size();
    // Resizing keeps the existing items. Six seats give 6 give items and 7 allow items, index 6
    // being the one that allowControl() takes as everyone.
    st.giveControlTo.resize(n);
    st.allowControl.resize(n + 1);
    int occupied = 0;
    for (qsizetype j = 0; j < n; ++j) {
        const SeatFacts& seat = s.seats[j];
        MenuEntry& give = st.giveControlTo[j];
        MenuEntry& allow = st.allowControl[j];
        if (!seat.exists) {
            // Empty seats are hidden rather than removed, so item j still means seat j.
            give.visible = allow.visible = false;
            continue;
        }
        ++occupied;
        give.caption = allow.caption = seat.name;
        give.visible = allow.visible = true;
        // A localController of -2 (no record) or -1 (everyone) equals no index, so neither ticks a
        // seat here.
        allow.checked = j == s.localSeat || j == s.localController;
        give.enabled = j != s.localSeat && seat.present;
    }
    return occupied;
}

} // namespace

const MenuTable<PlayerItem>& playerMenuTable()
{
    return kTable;
}

bool isPlayerSeparator(PlayerItem item)
{
    return kTable[item].separator;
}

PlayerMenuState initialPlayerMenu(const session::apply::TableTexts& texts)
{
    PlayerMenuState st;
    kTable.caption(st.items, texts);
    return st;
}

PlayerMenuState buildPlayerMenu(const PlayerMenuSnapshot& s, const PlayerMenuState& previous,
                                const session::apply::TableTexts& texts)
{
    // Starting from the copy keeps whatever is not assigned below, such as the captions of the
    // main entries.
    PlayerMenuState st = previous;
    st.reg = {QString::number(s.seat), QString()};
    for (MenuEntry& e : st.items)
        e.visible = true;
    st.item(PlayerItem::Target).visible = s.feature5;
    st.item(PlayerItem::TakeAnotherTurn).visible = s.feature7;

    const bool own = s.controlledRestricted;
    for (PlayerItem i : {PlayerItem::LoadDeck, PlayerItem::SealedDeck, PlayerItem::SetName})
        st.item(i).enabled = own;
    st.item(PlayerItem::UnloadDeck).enabled = own && s.feature11;
    st.item(PlayerItem::Reset).enabled = s.controlled;
    // Kick depends on hosting, not on control over the seat.
    st.item(PlayerItem::Kick).enabled = s.hosting && s.seat != s.localSeat;
    st.item(PlayerItem::TakeAnotherTurn).enabled = s.activePlayer == s.localSeat;
    st.item(PlayerItem::SaveDeck).enabled = s.allowSaving || own;

    const int occupied = fillSeats(st, s);
    // Needs fillSeats() to have run: it sizes the list to at least one item, and last() must not
    // be called on an empty list.
    MenuEntry& everyone = st.allowControl.last();
    everyone.visible = true;
    everyone.enabled = true;
    everyone.caption = texts.text(kEveryoneText);
    everyone.checked = s.seatController == -1;

    // The count includes the user's own seat, so 2 means there is somebody else to deal with.
    // Alone at the table, Spectator is the one of these three that can be enabled.
    st.item(PlayerItem::GiveControlTo).enabled = occupied >= 2 && own;
    st.item(PlayerItem::AllowControl).enabled = occupied >= 2 && own && s.feature17;
    st.item(PlayerItem::Spectator).enabled = occupied >= 1 && own;
    return st;
}

PlayerMenuSnapshot playerMenuSnapshot(const session::apply::TableCore& core, qint16 seat, bool hosting)
{
    const session::model::TableState& table = core.table;
    PlayerMenuSnapshot s;
    s.seat = seat;
    s.localSeat = table.LocalSeat;
    s.hosting = hosting;
    s.controlled = core.HasControl(seat);
    s.controlledRestricted = core.HasControl(seat, true);
    // With no record the snapshot keeps its defaults: saving not allowed and controller 0.
    if (const auto* p = table.Player(seat)) {
        s.allowSaving = p->AllowSaving;
        s.seatController = p->Controller;
    }
    if (const auto* local = table.Player(table.LocalSeat))
        s.localController = local->Controller;
    s.activePlayer = table.ActivePlayer;
    s.feature5 = core.features.FeatureEnabled(5);
    s.feature7 = core.features.FeatureEnabled(7);
    s.feature11 = core.features.FeatureEnabled(11);
    s.feature17 = core.features.FeatureEnabled(17);
    // Empty seats are appended too. With seats 0 and 2 taken the list has at least three entries,
    // and entry 1 has exists = false; skipping it would shift seat 2 to index 1.
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        SeatFacts f;
        if (const auto* p = table.Player(i)) {
            f.exists = true;
            f.present = p->tcpClient >= 0;
            f.name = p->Name;
        }
        s.seats.append(f);
    }
    return s;
}

} // namespace tavik::table::core
