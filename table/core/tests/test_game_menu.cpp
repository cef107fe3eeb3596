// The GAME menu: its order and what opening it sets for hosting, connected, alone and minimised.

#include "table/core/GameMenuModel.h"

#include <gtest/gtest.h>

using namespace tavik::table::core;

namespace {

// Separators are shortened to a dash and their number, so mnuMainSep1005 reads -1005. That lets
// the test below pick them out of the whole order by the dash.
QStringList names(std::span<const GameMenuSlot> slots)
{
    QStringList out;
    for (const GameMenuSlot& s : slots)
        out.append(s.separator ? QString::fromLatin1(s.name).replace(QLatin1String("mnuMainSep"), QLatin1String("-"))
                               : QString::fromLatin1(s.name));
    return out;
}

} // namespace

TEST(GameMenuModel, OrderWithSeparators)
{
    const QStringList order = names(gameMenuOrder());
    // Compares the separators alone, in menu order. The number 1008 occurs twice, so a separator's
    // name is not a unique key and a lookup by it finds the first one.
    EXPECT_EQ(order.filter(QStringLiteral("-")).join(u' '),
              QStringLiteral("-1005 -1008 -1008 -1028 -1030 -1037 -1040"));
    EXPECT_EQ(order.first(), QStringLiteral("mnuMainServe"));
    EXPECT_EQ(order.last(), QStringLiteral("mnuMainExit"));
    // These pairs fix relative order only, leaving room for entries in between. Debug and About
    // further down must be direct neighbours, hence the + 1.
    EXPECT_LT(order.indexOf(QStringLiteral("mnuMainStopServing")), order.indexOf(QStringLiteral("-1005")));
    EXPECT_LT(order.indexOf(QStringLiteral("mnuMainLoadGame")), order.indexOf(QStringLiteral("mnuMainAutosave")));
    EXPECT_LT(order.indexOf(QStringLiteral("mnuDatabase")), order.indexOf(QStringLiteral("mnuMainChat")));
    EXPECT_EQ(order.indexOf(QStringLiteral("mnuMainDebug")) + 1, order.indexOf(QStringLiteral("mnuMainAbout")));
    // The database entries form a list of their own, with a separator numbered like those of the
    // main menu.
    EXPECT_EQ(names(databaseMenuOrder()).join(u' '),
              QStringLiteral("mnuMainLoadNewCards mnuMainCardIDChecker -1025 mnuMainLoadDatabasePatch mnuMainQuery"));
}

TEST(GameMenuModel, OpeningFollowsTheState)
{
    struct Case {
        const char* what;
        GameMenuFacts facts;
        // serve, status, stop, connect, disconnect, chat, minimise checked
        std::array<bool, 7> expected;
    };
    GameMenuFacts hosting;
    hosting.hosting = true;
    GameMenuFacts connected;
    connected.connected = true;
    GameMenuFacts minimised;
    minimised.minimised = true;
    // Hosting is the state that shuts off both connect and disconnect. Being connected leaves both
    // enabled and instead disables serving. Minimised differs from alone in two places: chat is
    // off and the minimise entry is checked.
    const Case cases[] = {
        {"alone", {}, {true, false, false, true, true, true, false}},
        {"hosting", hosting, {true, true, true, false, false, true, false}},
        {"connected", connected, {false, false, false, true, true, true, false}},
        {"minimised", minimised, {true, false, false, true, true, false, true}},
    };
    for (const Case& c : cases) {
        const auto m = openGameMenu(c.facts, TableDisplaySettings{});
        // The positions must match the order given for expected in Case. The first six read
        // enabled, while the last reads checked.
        const std::array<bool, 7> got{m[QStringLiteral("mnuMainServe")].enabled,
                                      m[QStringLiteral("mnuMainServerStatus")].enabled,
                                      m[QStringLiteral("mnuMainStopServing")].enabled,
                                      m[QStringLiteral("mnuMainConnect")].enabled,
                                      m[QStringLiteral("mnuMainDisconnect")].enabled,
                                      m[QStringLiteral("mnuMainChat")].enabled,
                                      m[QStringLiteral("mnuMainMinimize")].checked};
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_FALSE(m[QStringLiteral("mnuMainDebug")].visible) << c.what;
        EXPECT_FALSE(m[QStringLiteral("mnuMainDealerDeactivate")].visible) << c.what;
    }
    GameMenuFacts dealer;
    dealer.dealerActive = true;
    dealer.debug = true;
    const auto m = openGameMenu(dealer, TableDisplaySettings{});
    // The dealer entry appears only because dealerActive is set here; the cases above expect it
    // hidden. Debug works differently: the fact sets its check mark but does not make the entry
    // visible.
    EXPECT_TRUE(m[QStringLiteral("mnuMainDealerDeactivate")].visible);
    EXPECT_TRUE(m[QStringLiteral("mnuMainDebug")].checked);
    EXPECT_FALSE(m[QStringLiteral("mnuMainDebug")].visible);
}

TEST(GameMenuModel, CheckMarksFollowEachOption)
{
    // Every option row, each value in turn: the mark follows the value (inverted for avatars).
    for (const DisplayOptionRow& row : displayOptionRows()) {
        for (const bool value : {false, true}) {
            TableDisplaySettings v;
            // The row holds a pointer to a member of the settings, so a single loop can set
            // whichever option the row stands for and leave the others at their defaults.
            v.*row.value = value;
            // The entry is copied because the menu it is looked up in is a temporary that ends
            // with this statement.
            const MenuEntry e = openGameMenu({}, v)[QString::fromLatin1(row.entry)];
            // For an inverted row the mark shows the opposite: value true gives an unchecked
            // entry.
            EXPECT_EQ(e.checked, row.inverted ? !value : value) << row.entry;
        }
    }
    TableDisplaySettings off;
    off.ShowPlayerDeckCount = false;
    TableDisplaySettings on;
    on.ShowPlayerDeckCount = true;
    // The three single counts depend on the overall deck count option and are disabled while it is
    // off.
    for (const char* entry : {"mnuShowPlayerLibraryCount", "mnuShowPlayerHandCount", "mnuShowPlayerGraveCount"}) {
        EXPECT_FALSE(openGameMenu({}, off)[QString::fromLatin1(entry)].enabled) << entry;
        EXPECT_TRUE(openGameMenu({}, on)[QString::fromLatin1(entry)].enabled) << entry;
    }
    // The overall option itself must stay enabled when off, otherwise it could not be switched on
    // again from the menu.
    EXPECT_TRUE(openGameMenu({}, off)[QStringLiteral("mnuShowPlayerDeckCount")].enabled);
    EXPECT_EQ(openGameMenu({}, off)[QStringLiteral("mnuMainAutosave")].checked, false);
    GameMenuFacts male;
    male.male = true;
    // This mark comes from the facts passed in, not from the display settings, which are the same
    // in both calls.
    EXPECT_TRUE(openGameMenu(male, off)[QStringLiteral("mnuOptionsMale")].checked);
    EXPECT_FALSE(openGameMenu({}, off)[QStringLiteral("mnuOptionsMale")].checked);
}
