#pragma once

#include "foundation/ScreenScale.h"

#include <QRect>
#include <QSize>

namespace tavik::table::core {

// The table's three length units: screen pixels, twips (15 to a pixel, the unit of every design
// length) and virtual units (twips of the table's virtual resolution, the unit on the wire). A
// design length in twips becomes screen pixels through the screen scale, rounded once.
inline constexpr int kTwipsPerPixel = 15;

// Design twips to screen pixels: × scale ÷ 15, rounded half to even.
inline int designToPx(double twips, const foundation::ScreenScale& screen)
{
    return foundation::roundHalfEven(twips * screen.scale / kTwipsPerPixel);
}

// Virtual units (positions from the model) to screen pixels and back.
inline int virtualToPx(double units, const foundation::ScreenScale& screen)
{
    return designToPx(units, screen);
}
inline int pxToVirtual(double px, const foundation::ScreenScale& screen)
{
    return screen.screenToVirtual(px * kTwipsPerPixel);
}

inline int pxToTwips(int px)
{
    return px * kTwipsPerPixel;
}

} // namespace tavik::table::core
