// The drag sources of the table window: a left press records the point and the modifiers, a move
// past QApplication::startDragDistance() asks the start rules for a session and starts the drag,
// so a click or double click stays a click.
#include "table/cards/TableDrops.h"

#include "table/SeatArea.h"
#include "table/core/DragStartRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/model/Card.h"
#include "session/model/TableState.h"
#include "session/model/Zone.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace tavik::table::cards {

using session::view::ZoneKind;

bool TableDrops::sourceEvent(QWidget* w, QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press a child let through (a label on a card picture, a pile or a life label on a
        // seat's area) is not this source's: the child was the one pressed.
        if (w->childAt(e->position().toPoint()))
            return false;
        m_pressed = e->button() == Qt::LeftButton ? w : nullptr;
        m_pressAt = e->position().toPoint();
        m_pressMods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = nullptr;
        return false;
    case QEvent::MouseMove: {
        if (m_pressed != w)
            return false;
        if (!(e->buttons() & Qt::LeftButton)) {
            m_pressed = nullptr;
            return false;
        }
        if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_pressed = nullptr;
        const auto start = startFor(w);
        if (!start)
            return false;
        startDrag(start->dragged, start->session, start->picture, start->hotSpot);
        return true;
    }
    default:
        return false;
    }
}

std::optional<TableDrops::Start> TableDrops::startFor(QWidget* w)
{
    if (w->property("cardPart").isValid())
        return cardStart(w);
    const auto seat = static_cast<qint16>(w->property("dropSeat").toInt());
    std::optional<core::DragSession> s;
    Start start;
    start.dragged = w;
    if (w->property("seatPart").isValid()) {
        // A seat's area by itself or its labels: the grab in seat-area twips.
        SeatArea* area = m_seats.value(seat);
        if (!area)
            return std::nullopt;
        const QPoint inArea = w->mapTo(area, m_pressAt);
        s = core::startSeatDrag(seat, m_p.core.HasControl(seat),
                                QPointF(core::pxToTwips(inArea.x()), core::pxToTwips(inArea.y())), m_pressMods);
        start.dragged = area;
        start.picture = area->grab();
        start.hotSpot = inArea;
    } else {
        const auto kind = static_cast<ZoneKind>(w->property("dropKind").toInt());
        const auto zone = m_p.core.zone(seat, kind);
        const int count = zone ? zone->GetCount() : 0;
        if (kind == ZoneKind::Hand) {
            // The row the press selected in the hand list (the viewport's parent).
            const auto* list = qobject_cast<QListWidget*>(w->parentWidget());
            s = core::startHandDrag(seat, m_p.core.HasControl(seat), zone ? zone->ControlTo : 0,
                                    m_p.core.table.LocalSeat, count, list ? list->currentRow() : -1, m_pressMods);
        } else {
            s = core::startPileDrag(seat, w->property("dropZone").toString(), m_p.core.HasControl(seat), count,
                                    m_pressAt, m_pressMods);
            if (const auto* label = qobject_cast<QLabel*>(w))
                start.picture = label->pixmap().scaled(label->size());
            start.hotSpot = m_pressAt;
        }
    }
    if (!s)
        return std::nullopt;
    start.session = *s;
    return start;
}

std::optional<TableDrops::Start> TableDrops::cardStart(QWidget* w)
{
    const auto c = m_p.core.table.GetCardByNumber(w->property("dragCard").toInt());
    if (!c || !c->InPlay)
        return std::nullopt;
    const auto part = static_cast<CardPart>(w->property("cardPart").toInt());
    // The picture that holds the part: the caption and the "Tapped" label lie in it, the hover
    // text lies beside it on the area.
    QWidget* picture = part == CardPart::Picture ? w
        : part == CardPart::HoverText            ? cardWidget(c->GetCardNumber(), CardPart::Picture)
                                                 : w->parentWidget();
    if (!picture)
        return std::nullopt;
    core::CardGrab g;
    g.number = c->GetCardNumber();
    g.controllerControlled = m_p.core.HasControl(c->Controller);
    g.ownerControlled = m_p.core.HasControl(c->GetPlayerIndex());
    g.pointer = m_pressAt;
    g.picture = picture->size();
    g.pictureVisible = picture->isVisible();
    g.mods = m_pressMods;
    switch (part) {
    case CardPart::Picture:
        g.kind = c->Tapped ? core::DragKind::TappedCard : core::DragKind::PlayCard;
        break;
    case CardPart::Caption:
        g.kind = core::DragKind::CaptionLabel;
        g.labelPos = w->pos();
        break;
    case CardPart::TappedLabel:
        g.kind = core::DragKind::TappedLabel;
        g.labelPos = w->pos();
        break;
    case CardPart::HoverText:
        g.kind = core::DragKind::HoverText;
        g.labelPos = w->mapTo(m_p.area, QPoint(0, 0)) - picture->pos();
        break;
    case CardPart::Border:
        return std::nullopt;
    }
    const auto s = core::startCardDrag(g);
    if (!s)
        return std::nullopt;
    // A card dragged by its caption or hover text closes the hover text.
    if ((part == CardPart::Caption || part == CardPart::HoverText) && m_p.closeHover)
        m_p.closeHover();
    const auto* label = qobject_cast<QLabel*>(picture);
    return Start{*s, picture, label ? label->pixmap() : QPixmap(), s->grab.toPoint()};
}

QWidget* TableDrops::cardWidget(qint32 number, CardPart part) const
{
    for (QWidget* w : m_p.area->findChildren<QWidget*>())
        if (w->property("dragCard").isValid() && w->property("dragCard").toInt() == number
            && w->property("cardPart").toInt() == int(part))
            return w;
    return nullptr;
}

} // namespace tavik::table::cards
