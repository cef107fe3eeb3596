#include "table/cards/TableDrops.h"

#include "table/SeatArea.h"
#include "table/core/DragStartRules.h"
#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/model/Card.h"
#include "session/model/TableState.h"
#include "session/model/Zone.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QWidget>

namespace tavik::table::cards {

TableDrops::TableDrops(const TableDropsParts& parts, QObject* parent)
    : QObject(parent), p_(parts)
{
    p_.background->setAcceptDrops(true);
    p_.background->installEventFilter(this);
}

quint64 TableDrops::record(const core::DragSession& s)
{
    live_ = std::make_pair(++nextId_, s);
    return nextId_;
}

QMimeData* TableDrops::mimeData(quint64 id)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragMime), QByteArray::number(id));
    return data;
}

std::optional<core::DragSession> TableDrops::session(const QMimeData* data) const
{
    if (!data || !live_ || !data->hasFormat(QString::fromLatin1(kDragMime)))
        return std::nullopt;
    bool ok = false;
    const quint64 id = data->data(QString::fromLatin1(kDragMime)).toULongLong(&ok);
    if (!ok || id != live_->first)
        return std::nullopt;
    return live_->second;
}

void TableDrops::startDrag(QWidget* source, const core::DragSession& s, const QPixmap& picture)
{
    if (dragHook) {
        record(s);
        dragHook(source, s);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(mimeData(record(s)));
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(s.grab.toPoint());
    }
    drag->exec(Qt::MoveAction);
    live_.reset();
}

bool TableDrops::dropOnBackground(const core::DragSession& s, QPoint pointerPx)
{
    const QPoint corner = p_.background->mapTo(p_.area, QPoint(0, 0));
    const core::DropTable t = core::dropTable(p_.core, p_.snap && p_.snap());
    const core::DropGeometry g{QPointF(core::pxToTwips(corner.x()), core::pxToTwips(corner.y())), false, t.snap,
                               t.cardWidth, t.cardHeight};
    const auto at = core::dropPoint(s, core::DropTarget::Background, pointerPx, g);
    if (!at)
        return false;
    return dispatch(core::dropOnTable(s, *at, t));
}

namespace {
using session::view::ZoneKind;
constexpr std::array<std::pair<ZoneKind, const char*>, 6> kZoneWords{{{ZoneKind::Graveyard, "GRAVEYARD"},
                                                                      {ZoneKind::Library, "LIBRARY"},
                                                                      {ZoneKind::Hand, "HAND"},
                                                                      {ZoneKind::Removed, "REMOVED"},
                                                                      {ZoneKind::TempStack, "TEMPSTACK"},
                                                                      {ZoneKind::Sideboard, "SIDEBOARD"}}};
} // namespace

void TableDrops::watchSeat(SeatArea* area)
{
    if (!area)
        return;
    for (const auto& [zone, word] : kZoneWords) {
        QWidget* w = zone == ZoneKind::Hand ? area->hand()->viewport() : static_cast<QWidget*>(area->pile(zone));
        if (!w)
            continue;
        w->setProperty("dropZone", QString::fromLatin1(word));
        w->setProperty("dropSeat", static_cast<int>(area->seat()));
        w->setProperty("dropKind", static_cast<int>(zone));
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
}

bool TableDrops::dropOnZone(QWidget* w, const core::DragSession& s, QPoint pointerPx)
{
    const QPoint corner = w->mapTo(p_.area, QPoint(0, 0));
    const core::DropTable t = core::dropTable(p_.core, p_.snap && p_.snap());
    const core::DropOutcome o =
        core::dropOnZone(s, w->property("dropZone").toString(), static_cast<qint16>(w->property("dropSeat").toInt()),
                         pointerPx, QPointF(core::pxToTwips(corner.x()), core::pxToTwips(corner.y())), t);
    return dispatch(o);
}

bool TableDrops::dispatch(const core::DropOutcome& o)
{
    // The cards sent to a zone are deselected before their messages leave.
    for (qint32 n : o.deselect)
        if (const auto c = p_.core.table.GetCardByNumber(n))
            c->Selected = false;
    last_ = o.messages;
    for (const QString& m : o.messages)
        if (p_.execute)
            p_.execute(m);
    if (o.closeHover && p_.closeHover)
        p_.closeHover();
    return !o.messages.isEmpty();
}

bool TableDrops::pileEvent(QWidget* w, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return dropEvent(w, event);
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        pressed_ = e->button() == Qt::LeftButton ? w : nullptr;
        pressAt_ = e->position().toPoint();
        pressMods_ = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const auto kind = static_cast<ZoneKind>(w->property("dropKind").toInt());
        if (pressed_ != w || !(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        pressed_ = nullptr;
        const auto seat = static_cast<qint16>(w->property("dropSeat").toInt());
        const auto zone = p_.core.zone(seat, kind);
        const int count = zone ? zone->GetCount() : 0;
        std::optional<core::DragSession> s;
        if (kind == ZoneKind::Hand) {
            // The row the press selected in the hand list (the viewport's parent).
            const auto* list = qobject_cast<QListWidget*>(w->parentWidget());
            s = core::startHandDrag(seat, p_.core.HasControl(seat), zone ? zone->ControlTo : 0,
                                    p_.core.table.LocalSeat, count, list ? list->currentRow() : -1, pressMods_);
        } else {
            s = core::startPileDrag(seat, w->property("dropZone").toString(), p_.core.HasControl(seat), count,
                                    pressAt_, pressMods_);
        }
        if (!s)
            return false;
        const auto* label = qobject_cast<QLabel*>(w);
        startDrag(w, *s, label ? label->pixmap() : QPixmap());
        return true;
    }
    default:
        return false;
    }
}

void TableDrops::watchCardPicture(QWidget* picture, qint32 number)
{
    if (!picture)
        return;
    picture->setProperty("dragWatched", true);
    picture->setProperty("dragCard", number);
    picture->installEventFilter(this);
}

bool TableDrops::cardPictureEvent(QWidget* w, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        pressed_ = e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ControlModifier) ? w : nullptr;
        pressAt_ = e->position().toPoint();
        pressMods_ = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        pressed_ = nullptr;
        return false;
    }
    if (event->type() != QEvent::MouseMove || pressed_ != w)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (!(e->buttons() & Qt::LeftButton)) {
        pressed_ = nullptr;
        return false;
    }
    if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return false;
    pressed_ = nullptr;
    const auto c = p_.core.table.GetCardByNumber(w->property("dragCard").toInt());
    if (!c || !c->InPlay)
        return false;
    core::CardGrab g;
    g.kind = c->Tapped ? core::DragKind::TappedCard : core::DragKind::PlayCard;
    g.number = c->GetCardNumber();
    g.controllerControlled = p_.core.HasControl(c->Controller);
    g.ownerControlled = p_.core.HasControl(c->GetPlayerIndex());
    g.pointer = pressAt_;
    g.picture = w->size();
    g.mods = pressMods_;
    const auto s = core::startCardDrag(g);
    if (!s)
        return false;
    const auto* label = qobject_cast<QLabel*>(w);
    startDrag(w, *s, label ? label->pixmap() : QPixmap());
    return true;
}

bool TableDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != p_.background) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->property("dragWatched").toBool())
            return cardPictureEvent(w, event);
        if (w && w->property("dropZone").isValid())
            return pileEvent(w, event);
        return false;
    }
    return dropEvent(p_.background, event);
}

bool TableDrops::dropEvent(QWidget* w, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (session(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const auto s = session(e->mimeData());
        const QPoint at = e->position().toPoint();
        if (s && (w == p_.background ? dropOnBackground(*s, at) : dropOnZone(w, *s, at)))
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
