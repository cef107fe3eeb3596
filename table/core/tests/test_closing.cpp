// Closing the table window: what happens to a held player seat, and the tray's rules.
#include "table/core/Closing.h"
#include "table/core/WindowModes.h"

#include <gtest/gtest.h>

using namespace tavik::table::core;

// The outcome depends on the connection first, then on the kind of seat, and on the setting last.
TEST(Closing, TheSeatIsGivenUpKeptOrAskedForByConnectionSeatAndSetting)
{
    const struct {
        const char* what;
        bool connected;
        // Zero or more is a spectator seat, so 0 does not mean "none"; the player rows use
        // negative values.
        int spectatorSeat;
        // In these rows bit 1 decides without a question, and bit 2 then picks giving up: 3 is 1 +
        // 2 and gives up, 5 is 1 + 4 and keeps.
        int setting;
        SeatOnClose want;
    } cases[] = {
        {"alone", false, -2, 3, SeatOnClose::Nothing},
        {"connected spectator, never asked", true, 0, 4, SeatOnClose::Nothing},
        {"connected spectator with 3", true, 2, 3, SeatOnClose::Nothing},
        {"player, 3 gives up", true, -2, 3, SeatOnClose::GiveUp},
        {"player, 5 keeps", true, -2, 5, SeatOnClose::Keep},
        {"player, 1 keeps", true, -1, 1, SeatOnClose::Keep},
        {"player, 4 asks", true, -2, 4, SeatOnClose::Ask},
        {"player, 2 without bit 1 asks", true, -2, 2, SeatOnClose::Ask},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seatOnClose(c.connected, c.spectatorSeat, c.setting), c.want) << c.what;

    // This overload turns the reply to that question into an outcome; cancelling leaves the window
    // open.
    EXPECT_EQ(seatOnClose(CloseAnswer::Yes), SeatOnClose::GiveUp);
    EXPECT_EQ(seatOnClose(CloseAnswer::No), SeatOnClose::Keep);
    EXPECT_EQ(seatOnClose(CloseAnswer::Cancel), SeatOnClose::Stay);
}

TEST(Closing, TheTrayOnlyWhenWantedAndPresentAndItsDoubleClickTriesTheModesInOrder)
{
    EXPECT_TRUE(minimiseIntoTray(true, true));
    EXPECT_FALSE(minimiseIntoTray(true, false));
    EXPECT_FALSE(minimiseIntoTray(false, true));

    // Each line drops the previous winner, which exposes the order: windowed, full screen, title
    // bar, above the task bar.
    EXPECT_EQ(trayRestoreMode({kModeAboveTaskBar, kModeTitleBar, kModeFullScreen, kModeWindowed}), kModeWindowed);
    EXPECT_EQ(trayRestoreMode({kModeAboveTaskBar, kModeTitleBar, kModeFullScreen}), kModeFullScreen);
    EXPECT_EQ(trayRestoreMode({kModeAboveTaskBar, kModeTitleBar}), kModeTitleBar);
    EXPECT_EQ(trayRestoreMode({kModeAboveTaskBar}), kModeAboveTaskBar);
    // The play-area mode comes back only through the menu.
    EXPECT_EQ(trayRestoreMode({kModePlayArea}), std::nullopt);
    // With no mode on offer there is nothing to restore.
    EXPECT_EQ(trayRestoreMode({}), std::nullopt);
}
