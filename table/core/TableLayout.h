#pragma once

// Where the table window's parts go: the card templates, the left panel, a seat area and its
// children, the chat box, the play area, its boundary lines and the background. Pure functions of
// the screen scale and the window's measures; every size is computed from its design size, so a
// rescale never compounds rounding.

#include "foundation/ScreenScale.h"

#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace tavik::table::core {

// The card templates in screen pixels.
struct TableTemplates {
    QSize selectionBorder; // brdPlayCard
    QSize controlBorder;   // brdCrdControled
    QSize card;            // imgPlayCard
    QSize cardTapped;      // imgPlayCard2
    QSize bigCard;         // imgCard
};

// Design pixels × scale, each length rounded once (halves to even).
TableTemplates templatesFor(double scale);

// The left panel: the big card view, nine buttons, the phase and combat lists, the chat input, the
// chat box and the status line. Screen pixels, relative to the panel.
struct LeftPanelLayout {
    int width = 0; // the big card view plus 40 twips
    QRect bigCard;
    std::array<QRect, 9> buttons; // in the order of leftPanelButtons()
    QRect phaseList;
    QRect combatList;
    QRect chatInput;
    QRect chatBox;    // its height is set by chatBoxPlace()
    int statusHeight = 0;
};
LeftPanelLayout leftPanelLayout(const foundation::ScreenScale& screen);
// Names of the nine buttons in their places: row by row, three to a row.
const std::array<const char*, 9>& leftPanelButtons();

// The chat box's height and the status line's top in a window of the given inner height
// (pixels): inner height − chat top − 90 twips, less the status line in modes 0 and 5, not below
// 0; the status line 30 twips below the chat box.
struct ChatBoxPlace {
    int chatHeight = 0;
    int statusTop = 0;
};
ChatBoxPlace chatBoxPlace(int innerHeightPx, int chatTopPx, int statusHeightPx, int windowMode);

// The controls of a seat area, in the order they are created (stacking follows creation).
enum class SeatChild {
    imgGraveyard,
    imgLibrary,
    imgRemoved,
    imgTempStack,
    imgSideboard,
    lblGraveyard,
    lblLibrary,
    lblRemoved,
    lblTempStack,
    lblSideboard,
    lstHand,
    lblHand,
    lblLife,
    cmdPlus,
    cmdMinus,
    lblPlayerBack,
    lblPlayerName,
};
inline constexpr int kSeatChildCount = 17;
const std::array<SeatChild, kSeatChildCount>& seatCreationOrder();
// The order in which an unloaded seat's controls go (the name before its back strip).
const std::array<SeatChild, kSeatChildCount>& seatDestructionOrder();
QString seatChildName(SeatChild child);

// A seat area's children in screen pixels, from their design places in twips: a 360-twip name
// strip (the back strip across, the name at the left, life, minus and plus at the right end of
// the first 4350 twips), count labels at top 360, piles 1125 × 1575 at top 600 (graveyard 0,
// library 1125, removed 4350, temporary stack 5460, sideboard 6585), the hand list at 2250, 2115
// wide.
struct SeatAreaLayout {
    std::array<QRect, kSeatChildCount> child;
    const QRect& operator[](SeatChild c) const { return child[static_cast<size_t>(c)]; }
};
SeatAreaLayout seatAreaLayout(int areaWidthUnits, const foundation::ScreenScale& screen);
// A seat area's rectangle on the window from the model's place and size (virtual units).
QRect seatAreaRect(int left, int top, int width, int height, const foundation::ScreenScale& screen);

// The first layout: the own area is the window's inner area, the shared area that cut to the
// screen; in mode 0 both heights are the screen's.
struct FirstLayout {
    QSize myArea;
    QSize playArea;
};
FirstLayout firstLayout(QSize inner, QSize screen, int windowMode);
QString playAreaLogLine(QSize playArea, int left);

// The play area's boundary lines: along the bottom from the left edge and down the right edge.
struct PlayAreaLines {
    QLine bottom;
    QLine right;
};
PlayAreaLines playAreaLines(int left, int width, int height);

// The background over the play area (pixels). The play area as wide as the window or wider:
// the inner area right of the left panel (or the virtual width less the panel when that is
// empty); otherwise the virtual width less the panel by the play area's height.
QRect placeBackground(int left, int playAreaWidth, int playAreaHeight, QSize inner, int virtualWidthPx);

} // namespace tavik::table::core
