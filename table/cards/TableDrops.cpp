/*
 * Turns watched widgets into drag sources and drop targets by storing dynamic properties on them
 * and routing their events through one event filter. A drag starts with a session being recorded
 * under a fresh id, and the MIME data carries that id alone. On a drop the id is matched against
 * the live session, the widget's properties pick the zone or table rule, and the resulting outcome
 * is carried out by apply(). A widget therefore has to be watched before it can take part, and a
 * session has to be recorded before its drop arrives.
 */
#include "table/cards/TableDrops.h"

#include "foundation/Check.h"

#include "table/SeatArea.h"
#include "table/core/DragStartRules.h"
#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/model/Card.h"
#include "session/model/TableState.h"
#include "session/model/Zone.h"

#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QWidget>

namespace tavik::table::cards {

TableDrops::TableDrops(const TableDropsParts& parts, QObject* parent)
    : QObject(parent), m_p(parts)
{
    // The background gets no property: eventFilter() knows it by its pointer, and dropOn() falls
    // through to its Background default for it.
    m_p.background->setAcceptDrops(true);
    m_p.background->installEventFilter(this);
}

// Ids start at 1 because the counter is raised before use. Recording replaces the previous
// session, so after ids 7 and 8 a drop that still carries 7 finds nothing.
quint64 TableDrops::record(const core::DragSession& s)
{
    m_live = std::make_pair(++m_nextId, s);
    return m_nextId;
}

// The id travels as decimal text. The caller owns the returned object until it hands it to a
// QDrag, which takes ownership.
QMimeData* TableDrops::mimeData(quint64 id)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragMime), QByteArray::number(id));
    return data;
}

std::optional<core::DragSession> TableDrops::session(const QMimeData* data) const
{
    if (!data || !m_live || !data->hasFormat(QString::fromLatin1(kDragMime)))
        return std::nullopt;
    // Text that is not a number leaves ok false, so damaged data is refused rather than read as id
    // 0.
    bool ok = false;
    const quint64 id = data->data(QString::fromLatin1(kDragMime)).toULongLong(&ok);
    if (!ok || id != m_live->first)
        return std::nullopt;
    return m_live->second;
}

void TableDrops::startDrag(QWidget* source, const core::DragSession& s, const QPixmap& picture, QPoint hotSpot)
{
    // With a hook set no QDrag runs, and the session stays live after the return so that a drop
    // can still be delivered for it.
    if (dragHook) {
        record(s);
        dragHook(source, s);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(mimeData(record(s)));
    // A source without a picture keeps the drag's default look; the hot spot has a meaning only
    // together with a pixmap.
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(hotSpot);
    }
    // exec() returns once the drag has ended, with any drop inside the program already handled.
    // Resetting the session before this point would make that drop find no session.
    drag->exec(Qt::MoveAction);
    m_live.reset();
}

namespace {
using session::view::ZoneKind;
// The word is what dropOnZone() receives as the zone's name; the enum value is stored beside it as
// dropKind, from which the drag source looks up the zone.
constexpr std::array<std::pair<ZoneKind, const char*>, 6> kZoneWords{{{ZoneKind::Graveyard, "GRAVEYARD"},
                                                                      {ZoneKind::Library, "LIBRARY"},
                                                                      {ZoneKind::Hand, "HAND"},
                                                                      {ZoneKind::Removed, "REMOVED"},
                                                                      {ZoneKind::TempStack, "TEMPSTACK"},
                                                                      {ZoneKind::Sideboard, "SIDEBOARD"}}};

// Differs from isSource() in the card parts only: a border takes drops but starts no drag, while
// hover text starts drags but takes no drops.
bool isTarget(const QWidget* w)
{
    const QVariant part = w->property("cardPart");
    return w->property("dropZone").isValid() || w->property("seatPart").isValid()
        || (part.isValid() && part.toInt() != int(CardPart::HoverText));
}

bool isSource(const QWidget* w)
{
    const QVariant part = w->property("cardPart");
    return w->property("dropZone").isValid() || w->property("seatPart").isValid()
        || (part.isValid() && part.toInt() != int(CardPart::Border));
}

} // namespace

// Ignores a null area. The seat is also entered in m_seats, where the drag source finds the area
// to grab when a label on it was pressed.
void TableDrops::watchSeat(SeatArea* area)
{
    if (!area)
        return;
    m_seats.insert(area->seat(), area);
    for (const auto& [zone, word] : kZoneWords) {
        // An item view receives its mouse and drop events on its viewport, so for the hand the
        // viewport is watched and not the list itself.
        QWidget* w = zone == ZoneKind::Hand ? area->hand()->viewport() : static_cast<QWidget*>(area->pile(zone));
        if (!w)
            continue;
        w->setProperty("dropZone", QString::fromLatin1(word));
        w->setProperty("dropSeat", static_cast<int>(area->seat()));
        w->setProperty("dropKind", static_cast<int>(zone));
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    // The seat's area, its background label and its name label: a dragged seat area lands there.
    const std::array<std::pair<QWidget*, core::DropTarget>, 3> parts{{{area, core::DropTarget::SeatArea},
                                                                     {area->nameBack(), core::DropTarget::SeatBack},
                                                                     {area->name(), core::DropTarget::SeatName}}};
    for (const auto& [w, target] : parts) {
        // These widgets get seatPart but no dropZone, which is how dropOn() tells a drop on the
        // seat's area from one on its piles.
        w->setProperty("seatPart", static_cast<int>(target));
        w->setProperty("dropSeat", static_cast<int>(area->seat()));
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
}

// Calling this again for the same widget overwrites its number and kind, and Qt keeps a single
// installation of the filter, so events are not handled twice.
void TableDrops::watchCardPart(QWidget* part, qint32 number, CardPart kind)
{
    if (!part)
        return;
    part->setProperty("dragCard", number);
    part->setProperty("cardPart", static_cast<int>(kind));
    part->setAcceptDrops(kind != CardPart::HoverText);
    part->installEventFilter(this);
}

bool TableDrops::dropOn(QWidget* w, const core::DragSession& s, QPoint pointerPx)
{
    // The rules count in twips from the client area's corner, while the event gives pixels within
    // the widget. The widget's corner is converted here and passed along as the origin to which
    // the pointer is added.
    const QPoint corner = w->mapTo(m_p.area, QPoint(0, 0));
    const QPointF origin(core::pxToTwips(corner.x()), core::pxToTwips(corner.y()));
    const core::DropTable t = core::dropTable(m_p.core, m_p.snap && m_p.snap());
    if (w->property("dropZone").isValid())
        return apply(core::dropOnZone(s, w->property("dropZone").toString(),
                                      static_cast<qint16>(w->property("dropSeat").toInt()), pointerPx, origin, t));
    core::DropTarget target = core::DropTarget::Background;
    bool seatControlled = false;
    // Control of the seat is looked up for seat parts only; for the background and for cards
    // seatControlled stays false.
    if (const QVariant seatPart = w->property("seatPart"); seatPart.isValid()) {
        target = static_cast<core::DropTarget>(seatPart.toInt());
        seatControlled = m_p.core.HasControl(w->property("dropSeat").toInt());
    } else if (const QVariant part = w->property("cardPart"); part.isValid()) {
        switch (static_cast<CardPart>(part.toInt())) {
        case CardPart::Picture:
            target = core::DropTarget::CardPicture;
            break;
        case CardPart::Caption:
            target = core::DropTarget::CaptionLabel;
            break;
        case CardPart::TappedLabel:
            target = core::DropTarget::TappedLabel;
            break;
        case CardPart::Border:
            target = core::DropTarget::Border;
            break;
        case CardPart::HoverText:
            return false;
        }
    }
    const core::DropGeometry g{origin, seatControlled, t.snap, t.cardWidth, t.cardHeight};
    // No point means the rules refuse this session on this target; nothing is sent and the drop is
    // reported as ignored.
    const auto at = core::dropPoint(s, target, pointerPx, g);
    if (!at)
        return false;
    return apply(core::dropOnTable(s, *at, t));
}

bool TableDrops::apply(const core::DropOutcome& o)
{
    // The cards sent to a zone are deselected before their messages leave.
    for (qint32 n : o.deselect)
        m_p.core.SetSelected(n, false);
    // The presence of the count is tested, not its value, so a count of 0 still reaches the
    // viewer.
    if (o.viewerDeckCount) {
        TAVIK_CHECK(viewer.counted, );
        if (viewer.counted)
            viewer.counted(*o.viewerDeckCount, o.hideViewer);
    }
    if (o.lastPlayCard)
        m_p.core.SetLastPlayedCard(*o.lastPlayCard);
    // The messages are stored before the first one is sent, and the loop runs over the outcome's
    // own list, so a change of m_last during execute() does not disturb it.
    m_last = o.messages;
    for (const QString& m : o.messages)
        m_p.execute(m);
    if (o.unloadViewer) {
        TAVIK_CHECK(viewer.unload, );
        if (viewer.unload)
            viewer.unload();
    }
    if (o.closeHover)
        m_p.closeHover();
    // An outcome without messages gives false, and dropEvent() then ignores the drop, although
    // deselections and the other steps above have been carried out.
    return !o.messages.isEmpty();
}

bool TableDrops::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The event filter sits on several kinds of widget, so the properties are checked for each
        // event; false lets the widget handle the event itself.
        return w == m_p.background || isTarget(w) ? dropEvent(w, event) : false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return w != m_p.background && isSource(w) ? sourceEvent(w, event) : false;
    default:
        return false;
    }
}

bool TableDrops::dropEvent(QWidget* w, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (session(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        // The event is consumed even when refused; otherwise the widget's own drop handling, such
        // as a list view's, could answer it.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Cleared before the session is checked, so a refused drop leaves an empty list and not
        // the messages of the drop before it.
        m_last.clear();
        const auto s = session(e->mimeData());
        if (s && dropOn(w, *s, e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default:
        return false;
    }
}

} // namespace tavik::table::cards
