#pragma once

#include "session/view/TableObserver.h"

#include <QtGlobal>

namespace tavik::session::view {

// Left edge and width of a pile inside a seat area.
struct PileEdge {
    qint32 left = 0;
    qint32 width = 0;
    qint32 right() const { return left + width; }
};

// The lengths the table core needs for decisions that travel on the wire, all in virtual
// units, so every machine decides alike whatever its screen.
class TableMetrics {
public:
    virtual ~TableMetrics() = default;
    virtual qint32 cardWidth() const = 0;
    virtual qint32 cardHeight() const = 0;
    // A pile of a seat's area (the hand has no pile; it answers the hand list's place).
    virtual PileEdge pile(qint16 seat, ZoneKind zone) const = 0;
    // The play area: left edge and the right and bottom limits.
    virtual qint32 playAreaLeft() const = 0;
    virtual qint32 playAreaWidth() const = 0;
    virtual qint32 playAreaHeight() const = 0;
    // The inner height of the table window (the play area and what lies below it).
    virtual qint32 windowInnerHeight() const = 0;
    // Screen pixels per virtual unit (1 on a screen as wide as the virtual width).
    virtual double screenScale() const = 0;

    // A length of screen pixels in virtual units: the virtual grid counts 15 units to a pixel of
    // a screen as wide as the virtual width.
    qint32 pixels(qint64 px) const
    {
        const double scale = screenScale() > 0 ? screenScale() : 1.0;
        return static_cast<qint32>(qRound64(double(px) * kUnitsPerPixel / scale));
    }
    static constexpr qint32 kUnitsPerPixel = 15;
};

// Centre and top-left of a card convert through the same integer half of the card size, so a
// card placed at a centre and asked for its centre again gives the same point.
inline qint32 halfOf(qint32 length)
{
    return length / 2;
}

} // namespace tavik::session::view
