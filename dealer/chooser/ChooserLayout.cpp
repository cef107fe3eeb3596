/*
 * Computes the chooser's rectangles from the inner size alone, clamping widths and heights derived
 * from it at 0.
 */
#include "dealer/chooser/ChooserLayout.h"

#include <algorithm>
#include <cmath>

namespace tavik::dealer::chooser {

ChooserLayout layoutChooser(QSize inside, const ChooserDesign& design)
{
    ChooserLayout l;
    // Margins of 4 pixels, and 4 between the columns.
    const int w = std::max(0, static_cast<int>(std::lround((inside.width() - 16) / 3.0)));
    const int h = std::max(0, inside.height() - 8);
    // An inside width of 616 gives w = 200: the columns start at 4, 208 and 412, and the last ends
    // 4 pixels before the right edge.
    l.starter = QRect(4, 4, w, h);
    l.booster = QRect(w + 8, 4, w, h);
    l.starterDecks = QRect(2 * w + 12, design.starterDecksTop, w, design.starterDecksHeight);
    l.boosterPacks = QRect(2 * w + 12, design.boosterPacksTop, w, design.boosterPacksHeight);
    l.listWidth = std::max(0, w - 8);
    l.setListHeight = std::max(0, h - design.setListTop - 4);
    const int top = inside.height() - design.cancel.height() - 4;
    l.cancel = QRect(QPoint(inside.width() - design.cancel.width() - 4, top), design.cancel);
    // Placed from Cancel's left edge, so Cancel must be set first.
    l.okay = QRect(QPoint(l.cancel.left() - design.okay.width() - 4, top), design.okay);
    return l;
}

} // namespace tavik::dealer::chooser
