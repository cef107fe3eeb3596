/*
 * Maps connection, seat and settings to what closing the window does with a seat, and picks the
 * mode a tray window returns to.
 */
#include "table/core/Closing.h"

#include "table/core/WindowModes.h"

namespace tavik::table::core {

SeatOnClose seatOnClose(bool connected, int localSpectatorSeat, int disconnectSetting)
{
    if (!connected || localSpectatorSeat >= 0)
        return SeatOnClose::Nothing;
    // Bit 2 counts only together with bit 1: 3 gives the seat up, 1 and 5 keep it, and 2 alone
    // still asks.
    if (disconnectSetting & 1)
        return (disconnectSetting & 2) ? SeatOnClose::GiveUp : SeatOnClose::Keep;
    return SeatOnClose::Ask;
}

SeatOnClose seatOnClose(CloseAnswer answer)
{
    switch (answer) {
    case CloseAnswer::Yes:
        return SeatOnClose::GiveUp;
    case CloseAnswer::No:
        return SeatOnClose::Keep;
    case CloseAnswer::Cancel:
        break;
    }
    return SeatOnClose::Stay;
}

bool minimiseIntoTray(bool minimizeToTray, bool trayAvailable)
{
    return minimizeToTray && trayAvailable;
}

std::optional<int> trayRestoreMode(const QList<int>& checkedModes)
{
    // The order of this list decides, not the order of checkedModes.
    for (const int mode : {kModeWindowed, kModeFullScreen, kModeTitleBar, kModeAboveTaskBar}) {
        if (checkedModes.contains(mode))
            return mode;
    }
    return std::nullopt;
}

} // namespace tavik::table::core
