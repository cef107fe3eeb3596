#pragma once

// What closing the table window does with a held player seat, and how the window comes back
// from the tray.

#include <QList>

#include <optional>

namespace tavik::table::core {

// The seat's fate when the window closes: Nothing (not connected, or only a spectator seat is
// held), Ask the user, GiveUp (switch to a spectator seat and unload the player seat first),
// Keep (the host keeps the seat for a reconnection), Stay (cancelled: nothing closes).
enum class SeatOnClose { Nothing, Ask, GiveUp, Keep, Stay };

// DisconnectSetting bits: 1 do not ask, 2 the answer is to give the seat up (4: to keep it).
SeatOnClose seatOnClose(bool connected, int localSpectatorSeat, int disconnectSetting);

// The user's answer to the closing question.
enum class CloseAnswer { Yes, No, Cancel };
SeatOnClose seatOnClose(CloseAnswer answer);

// Minimising hides the window into the tray only with "MinimizeToTray" on and a tray to show
// the icon in; otherwise the window minimises normally and can always be brought back.
bool minimiseIntoTray(bool minimizeToTray, bool trayAvailable);

// The tray icon's double click: the first checked mode entry of windowed, full screen, title
// bar, task bar; none when only another one (the play area) is checked.
std::optional<int> trayRestoreMode(const QList<int>& checkedModes);

} // namespace tavik::table::core
