#include "table/cards/TableDrops.h"

#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"

#include <QDrag>
#include <QDropEvent>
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
    const core::DropGeometry g{QPointF(core::pxToTwips(corner.x()), core::pxToTwips(corner.y())), false, t.snap, t.cardWidth, t.cardHeight};
    const auto at = core::dropPoint(s, core::DropTarget::Background, pointerPx, g);
    if (!at)
        return false;
    const core::DropOutcome o = core::dropOnTable(s, *at, t);
    last_ = o.messages;
    for (const QString& m : o.messages)
        if (p_.execute)
            p_.execute(m);
    if (o.closeHover && p_.closeHover)
        p_.closeHover();
    return true;
}

bool TableDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != p_.background)
        return false;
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
        if (!s) {
            e->ignore();
            return true;
        }
        if (dropOnBackground(*s, e->position().toPoint()))
            e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace tavik::table::cards
