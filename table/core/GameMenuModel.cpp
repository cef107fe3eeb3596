/*
 * Holds the menu's order as three constant tables and works out, each time the menu opens, the
 * state of its entries. The tables are checked at compile time and handed out as spans, so callers
 * read them in place. The state comes back as a fresh map keyed by control name, and nothing is
 * kept between openings. Tables and map meet only through those names, so a name spelled
 * differently in one of them would go unmatched without a compile error.
 */
#include "table/core/GameMenuModel.h"

#include "table/core/ServerDialogRules.h"

#include <algorithm>
#include <array>

namespace tavik::table::core {

using foundation::TextId;

namespace {

// The row count is part of the type: one row too many does not compile, and one too few leaves a
// last slot with a null name, which the assertions below reject.
constexpr std::array<GameMenuSlot, 31> kGame{{
    {"mnuMainServe", TextId(1001)},
    {"mnuMainServerOptions", TextId(1002)},
    {"mnuMainServerStatus", TextId(1003)},
    {"mnuMainStopServing", TextId(1004)},
    separatorEntry("mnuMainSep1005"),
    {"mnuMainConnect", TextId(1006)},
    {"mnuMainDisconnect", TextId(1007)},
    separatorEntry("mnuMainSep1008"),
    {"mnuMainSaveGame", TextId(1245)},
    {"mnuMainLoadGame", TextId(1244)},
    {"mnuMainAutosave", TextId(1246)},
    separatorEntry("mnuMainSep1008"),
    {"mnuOptions", TextId(1009)},
    {"mnuMoreOptions", TextId(1010)},
    {"mnuCardOptions", TextId(1016)},
    {"mnuMainDealer", TextId(1251)},
    {"mnuDatabase", TextId(1022)},
    separatorEntry("mnuMainSep1028"),
    {"mnuMainChat", TextId(1029)},
    separatorEntry("mnuMainSep1030"),
    {"mnuMainFullscreen", TextId(1031)},
    {"mnuMainFullscreenTitlebar", TextId(1032)},
    {"mnuMainFullscreenStartbar", TextId(1033)},
    {"mnuMainPlayArea", TextId(1034)},
    {"mnuMainWindowed", TextId(1035)},
    {"mnuMainMinimize", TextId(1036)},
    separatorEntry("mnuMainSep1037"),
    {"mnuMainDebug", TextId(1038)},
    {"mnuMainAbout", TextId(1039)},
    separatorEntry("mnuMainSep1040"),
    {"mnuMainExit", TextId(1041)},
}};

constexpr std::array<GameMenuSlot, 1> kDealer{{
    {"mnuMainDealerDeactivate", TextId(1252)},
}};

constexpr std::array<GameMenuSlot, 5> kDatabase{{
    {"mnuMainLoadNewCards", TextId(1023)},
    {"mnuMainCardIDChecker", TextId(1024)},
    separatorEntry("mnuMainSep1025"),
    {"mnuMainLoadDatabasePatch", TextId(1026)},
    {"mnuMainQuery", TextId(1027)},
}};

// The window captions every entry but the separators from its text.
constexpr bool captioned(std::span<const GameMenuSlot> slots)
{
    // text is an optional, so this tests that an id is present, not its value.
    return std::all_of(slots.begin(), slots.end(), [](const GameMenuSlot& s) { return s.separator || s.text; });
}
static_assert(captioned(kGame) && captioned(kDealer) && captioned(kDatabase));
static_assert(everyEntryNamed(kGame) && everyEntryNamed(kDealer) && everyEntryNamed(kDatabase));

} // namespace

std::span<const GameMenuSlot> gameMenuOrder()
{
    // The array has static storage, so the span stays valid for the whole run.
    return kGame;
}

std::span<const GameMenuSlot> dealerMenuOrder()
{
    return kDealer;
}

std::span<const GameMenuSlot> databaseMenuOrder()
{
    return kDatabase;
}

QMap<QString, MenuEntry> openGameMenu(const GameMenuFacts& facts, const TableDisplaySettings& values)
{
    QMap<QString, MenuEntry> out;
    // insert replaces an earlier value under the same name, so with a repeated name the last call
    // wins.
    const auto set = [&out](const char* name, bool enabled, bool checked = false, bool visible = true) {
        out.insert(QString::fromLatin1(name), MenuEntry{visible, enabled, checked, QString()});
    };
    set("mnuMainChat", !facts.minimised);
    for (const DisplayOptionRow& row : displayOptionRows())
        set(row.entry, optionEnabled(values, row), optionChecked(values, row));
    set("mnuOptionsMale", true, facts.male);
    // One call decides the five hosting and connection entries, so they are all derived from the
    // same pair of flags.
    const HostingEntries h = hostingEntries(facts.hosting, facts.connected);
    set("mnuMainServe", h.serve);
    set("mnuMainServerStatus", h.serverStatus);
    set("mnuMainStopServing", h.stopServing);
    set("mnuMainConnect", h.connect);
    set("mnuMainDisconnect", h.disconnect);
    set("mnuMainDealerDeactivate", true, false, facts.dealerActive);
    set("mnuMainMinimize", true, facts.minimised);
    // The debug entry stays hidden; its check mark follows the flag.
    set("mnuMainDebug", true, facts.debug, false);
    return out;
}

} // namespace tavik::table::core
