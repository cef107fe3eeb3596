#pragma once

// When a drag may start on the table window and what it records.

#include "table/core/DragSession.h"

#include <QPoint>
#include <QSize>

namespace tavik::table::core {

// The modifier number of the keys held: 1 Shift, 2 Ctrl, 4 Alt, as decimal text ("0" none).
QString modifierNumber(Qt::KeyboardModifiers mods);

// A card in play grabbed by its picture, caption, hover text or "Tapped" label.
struct CardGrab {
    DragKind kind = DragKind::PlayCard;
    qint32 number = 0;
    bool controllerControlled = false; // the card's controller seat is under the local user's control
    bool ownerControlled = false;      // the card's owner seat is (the "Tapped" label's test)
    QPoint pointer;                    // in the grabbed control, pixels
    QPoint labelPos;                   // caption, hover text or "Tapped" label: its top-left in the picture
    QSize picture;                     // the card picture's size, pixels
    bool pictureVisible = true;
    Qt::KeyboardModifiers mods;
};
std::optional<DragSession> startCardDrag(const CardGrab& g);

// A zone pile of a seat: under control and holding a card.
std::optional<DragSession> startPileDrag(qint16 seat, const QString& zoneWord, bool controlled, int count,
                                         QPoint pointer, Qt::KeyboardModifiers mods);

// A hand list: the seat under control, or its ControlTo is the local seat or everyone (-1); the
// hand holds cards and a row (from 0) is selected.
std::optional<DragSession> startHandDrag(qint16 seat, bool controlled, qint16 controlTo, qint16 localSeat, int count,
                                         int selectedRow, Qt::KeyboardModifiers mods);

// A seat's area (its frame, background label or name label) under control: the grab is the press
// point in the seat area, in twips.
std::optional<DragSession> startSeatDrag(qint16 seat, bool controlled, QPointF grabTwips, Qt::KeyboardModifiers mods);

} // namespace tavik::table::core
