#pragma once

#include "table/core/TableDisplaySettings.h"
#include "table/core/WindowModes.h"

#include <QMap>
#include <QPoint>
#include <QString>

namespace tavik::table::core {

// What a pop-up menu was opened for: its tag (seat, zone word or card) and caption.
struct MenuRegister {
    QString tag;
    QString caption;
};

// The table window's own state, one per window: menu registers by menu kind ("card", "deck",
// "player"), where a drag took hold (each in its unit), the card under the pointer, the display
// settings and the window mode.
struct TableUiState {
    QMap<QString, MenuRegister> menus;
    QPoint grabPx;           // the pointer inside a dragged card, pixels
    QPoint seatGrabTwips;    // the pointer inside a dragged seat area, twips
    QPoint tokenAnchorTwips; // where a token menu was opened, twips
    qint32 hoverCard = 0;
    TableDisplaySettings display;
    WindowModeState modes;
};

} // namespace tavik::table::core
