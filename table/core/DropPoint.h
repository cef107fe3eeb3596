#pragma once

// The drop targets that lie on the play area: which sources each accepts, and the point it hands
// to the table's drop handler in window twips, snapped to the half-card grid where it snaps.

#include "table/core/DragSession.h"

#include <QPoint>
#include <QPointF>

#include <optional>

namespace tavik::table::core {

enum class DropTarget {
    Background,   // the play area background
    CardPicture,  // a card's upright or tapped picture (geometry: the upright picture's corner)
    CaptionLabel, // a card's caption label (geometry: picture corner plus the label's place)
    Border,       // a card's action or controller border
    TappedLabel,  // a card's "Tapped" label (geometry: picture corner plus the label's place)
    SeatArea,     // a seat's area
    SeatBack,     // its background label (geometry: the seat area's corner)
    SeatName,     // its name label (geometry: the seat area's corner plus the label's place)
};

// One axis of the half-card grid: p in twips, unit the card's width or height. Halves round to
// even in both roundings.
double snapAxis(double p, double unit);

struct DropGeometry {
    QPointF originTwips;        // the target's own top-left in window twips
    bool targetSeatControlled = false; // seat area and back label: the seat is under control
    bool snap = false;          // the "SnapToGrid" option
    double cardWidth = 0;       // twips
    double cardHeight = 0;
};

// The window point (twips) for the drop handler, or none when the target refuses the source.
// `pointerPx` is the pointer in the target's own pixels. A snapping target turns the point into
// the card's snapped corner (and a hand source takes a quarter-card grab for it).
std::optional<QPointF> dropPoint(const DragSession& s, DropTarget target, QPoint pointerPx, const DropGeometry& g);

} // namespace tavik::table::core
