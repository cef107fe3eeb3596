/*
 * Decides whether a press may become a drag and, if so, fills the session that the drop code reads
 * later. The start functions test control and contents and return nothing on refusal, so a caller
 * gets a session only for a permitted drag. The grab offset they record is what a drop takes off
 * the pointer to find the corner of the dragged thing.
 */
#include "table/core/DragStartRules.h"

namespace tavik::table::core {

QString modifierNumber(Qt::KeyboardModifiers mods)
{
    // The values are separate bits, so Shift with Alt gives 5.
    int n = 0;
    if (mods & Qt::ShiftModifier)
        n |= 1;
    if (mods & Qt::ControlModifier)
        n |= 2;
    if (mods & Qt::AltModifier)
        n |= 4;
    return QString::number(n);
}

std::optional<DragSession> startCardDrag(const CardGrab& g)
{
    DragSession s;
    s.kind = g.kind;
    s.index = g.number;
    s.mods = modifierNumber(g.mods);
    const QPointF p(g.pointer);
    const QPointF label(g.labelPos);
    switch (g.kind) {
    case DragKind::PlayCard:
    case DragKind::TappedCard:
        if (!g.controllerControlled)
            return std::nullopt;
        s.grab = p;
        break;
    case DragKind::CaptionLabel:
        if (!g.controllerControlled)
            return std::nullopt;
        // Only the label's vertical place is added; the horizontal part stays relative to the
        // label.
        s.grab = QPointF(p.x(), label.y() + p.y());
        break;
    case DragKind::HoverText: {
        if (!g.controllerControlled || !g.pictureVisible)
            return std::nullopt;
        // In a picture 100 by 140, a label at y 120 pressed at (30, 25) gives (31, 145). As 145 is
        // past the height, the grab becomes the centre, (50, 70).
        s.grab = QPointF(p.x() + 1, label.y() + p.y());
        // Over the part of the text that hangs outside the picture: the picture's centre.
        if (s.grab.x() > g.picture.width() || s.grab.y() >= g.picture.height())
            s.grab = QPointF(g.picture.width() / 2.0, g.picture.height() / 2.0);
        break;
    }
    case DragKind::TappedLabel:
        // This label goes by control of the owner's seat, where the other card sources go by the
        // controller's.
        if (!g.ownerControlled)
            return std::nullopt;
        s.grab = label + p;
        break;
    default:
        return std::nullopt;
    }
    return s;
}

std::optional<DragSession> startPileDrag(qint16 seat, const QString& zoneWord, bool controlled, int count,
                                         QPoint pointer, Qt::KeyboardModifiers mods)
{
    if (!controlled || count < 1)
        return std::nullopt;
    DragSession s;
    s.kind = DragKind::Pile;
    s.index = seat;
    s.zoneWord = zoneWord;
    s.mods = modifierNumber(mods);
    s.grab = QPointF(pointer);
    return s;
}

std::optional<DragSession> startHandDrag(qint16 seat, bool controlled, qint16 controlTo, qint16 localSeat, int count,
                                         int selectedRow, Qt::KeyboardModifiers mods)
{
    if (!controlled && controlTo != localSeat && controlTo != -1)
        return std::nullopt;
    // The row is checked against the count because the drop turns it into a position in the hand.
    if (count < 1 || selectedRow < 0 || selectedRow >= count)
        return std::nullopt;
    DragSession s;
    s.kind = DragKind::Hand;
    s.index = seat;
    s.mods = modifierNumber(mods);
    s.handRow = selectedRow;
    return s;
}

std::optional<DragSession> startSeatDrag(qint16 seat, bool controlled, QPointF grabTwips, Qt::KeyboardModifiers mods)
{
    if (!controlled)
        return std::nullopt;
    DragSession s;
    s.kind = DragKind::SeatArea;
    s.index = seat;
    s.mods = modifierNumber(mods);
    s.grab = grabTwips;
    return s;
}

} // namespace tavik::table::core
