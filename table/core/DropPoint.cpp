#include "table/core/DropPoint.h"

#include "table/core/TableUnits.h"

#include "foundation/ScreenScale.h"

#include <cmath>

namespace tavik::table::core {

namespace {

// To one decimal, halves to even; the tenths are counted on the decimal text so that 2.25
// (stored as 2.25 exactly) goes to 2.2 and 2.26 to 2.3.
double roundTenth(double v)
{
    const double scaled = v * 10.0;
    const double r = foundation::roundHalfEven(scaled);
    // A value a hair off a half through binary noise counts as the half.
    if (std::abs(std::abs(scaled - std::floor(scaled)) - 0.5) < 1e-9)
        return foundation::roundHalfEven(std::floor(scaled) + 0.5) / 10.0;
    return r / 10.0;
}

} // namespace

double snapAxis(double p, double unit)
{
    if (!(unit > 0))
        return p;
    const double f = p / unit;
    const double whole = foundation::roundHalfEven(f);
    const double d = roundTenth(f) - whole;
    double snapped = whole;
    if (d > 0.25)
        snapped = whole + 0.5;
    else if (d < -0.25)
        snapped = whole - 0.5;
    return snapped * unit;
}

std::optional<QPointF> dropPoint(const DragSession& s, DropTarget target, QPoint pointerPx, const DropGeometry& g)
{
    const bool seatSource = s.kind == DragKind::SeatArea;
    const QPointF point = QPointF(pointerPx) * kTwipsPerPixel + g.originTwips;
    bool snaps = false;
    switch (target) {
    case DropTarget::SeatArea:
    case DropTarget::SeatBack:
        if (!seatSource || !g.targetSeatControlled)
            return std::nullopt;
        return point;
    case DropTarget::SeatName:
        if (!seatSource)
            return std::nullopt;
        return point;
    case DropTarget::Border:
    case DropTarget::TappedLabel:
        return point;
    case DropTarget::Background:
    case DropTarget::CardPicture:
    case DropTarget::CaptionLabel:
        // A seat area and the dealer panel land by their own grab, never snapped.
        snaps = !seatSource && s.kind != DragKind::DealerPanel;
        break;
    }
    if (!snaps || !g.snap)
        return point;
    // A hand row is placed as if grabbed a quarter card (less one twip) in from its corner.
    const QPointF grabTwips = s.kind == DragKind::Hand ? QPointF(g.cardWidth / 4 - 1, g.cardHeight / 4 - 1)
                                                       : s.grab * kTwipsPerPixel;
    const QPointF corner = point - grabTwips;
    return QPointF(snapAxis(corner.x(), g.cardWidth), snapAxis(corner.y(), g.cardHeight));
}

} // namespace tavik::table::core
