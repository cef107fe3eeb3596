#include "table/core/GameMenuModel.h"

#include "table/core/ServerDialogRules.h"

#include <array>

namespace tavik::table::core {

namespace {

constexpr std::array<GameMenuSlot, 31> kGame{{
    {"mnuMainServe", 1001},
    {"mnuMainServerOptions", 1002},
    {"mnuMainServerStatus", 1003},
    {"mnuMainStopServing", 1004},
    {"", 1005},
    {"mnuMainConnect", 1006},
    {"mnuMainDisconnect", 1007},
    {"", 1008},
    {"mnuMainSaveGame", 1245},
    {"mnuMainLoadGame", 1244},
    {"mnuMainAutosave", 1246},
    {"", 1008},
    {"mnuOptions", 1009},
    {"mnuMoreOptions", 1010},
    {"mnuCardOptions", 1016},
    {"mnuMainDealer", 1251},
    {"mnuDatabase", 1022},
    {"", 1028},
    {"mnuMainChat", 1029},
    {"", 1030},
    {"mnuMainFullscreen", 1031},
    {"mnuMainFullscreenTitlebar", 1032},
    {"mnuMainFullscreenStartbar", 1033},
    {"mnuMainPlayArea", 1034},
    {"mnuMainWindowed", 1035},
    {"mnuMainMinimize", 1036},
    {"", 1037},
    {"mnuMainDebug", 1038},
    {"mnuMainAbout", 1039},
    {"", 1040},
    {"mnuMainExit", 1041},
}};

constexpr std::array<GameMenuSlot, 1> kDealer{{{"mnuMainDealerDeactivate", 1252}}};

constexpr std::array<GameMenuSlot, 5> kDatabase{{
    {"mnuMainLoadNewCards", 1023},
    {"mnuMainCardIDChecker", 1024},
    {"", 1025},
    {"mnuMainLoadDatabasePatch", 1026},
    {"mnuMainQuery", 1027},
}};

} // namespace

std::span<const GameMenuSlot> gameMenuOrder()
{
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
    const auto set = [&out](const char* name, bool enabled, bool checked = false, bool visible = true) {
        out.insert(QString::fromLatin1(name), MenuEntry{visible, enabled, checked, QString()});
    };
    set("mnuMainChat", !facts.minimised);
    for (const DisplayOptionRow& row : displayOptionRows())
        set(row.entry, optionEnabled(values, row), optionChecked(values, row));
    set("mnuOptionsMale", true, facts.male);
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
