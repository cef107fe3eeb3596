// The automation's drop: the source is pressed and moved past the drag distance as a user would,
// with the drag caught instead of run, and the drop is sent to the target as a drag enter and a
// drop at the given point.
#include "table/cards/TableDrops.h"

#include "table/SeatArea.h"

#include "session/model/Card.h"
#include "session/model/TableState.h"
#include "session/apply/TableCore.h"

#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>

namespace tavik::table::cards {

namespace {

using session::view::ZoneKind;

QJsonObject failure(const QString& text)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

// Accepts exactly two integers around one comma: "12,-5" gives (12, -5), while "12", "1,2,3" and
// "a,2" give nullopt.
std::optional<QPoint> point(const QString& text)
{
    const QStringList parts = text.split(u',');
    bool okX = false;
    bool okY = false;
    if (parts.size() != 2)
        return std::nullopt;
    const int x = parts[0].toInt(&okX);
    const int y = parts[1].toInt(&okY);
    return okX && okY ? std::optional<QPoint>(QPoint(x, y)) : std::nullopt;
}

// The keys are in lower case because endpoint lowers the kind before it looks here.
const QMap<QString, ZoneKind>& pileKinds()
{
    static const QMap<QString, ZoneKind> kinds{{QStringLiteral("library"), ZoneKind::Library},
                                               {QStringLiteral("graveyard"), ZoneKind::Graveyard},
                                               {QStringLiteral("removed"), ZoneKind::Removed},
                                               {QStringLiteral("tempstack"), ZoneKind::TempStack},
                                               {QStringLiteral("sideboard"), ZoneKind::Sideboard}};
    return kinds;
}

} // namespace

// A finder registered here is asked before the built-in kinds, so it replaces one of the same
// name. Register the kind in lower case, since endpoint lowers the name it looks up.
void TableDrops::registerEndpoint(const QString& kind, std::function<std::optional<Endpoint>(const QString& arg)> find)
{
    m_endpoints.insert(kind, std::move(find));
}

// Resolves "kind:argument" to a widget and a press point, or nullopt. In "hand:2:3" the kind is
// "hand", 2 is the seat and 3 the row; for card kinds the first number is the card's number
// instead. The source flag matters because some kinds are targets only and a hand row counts only
// for a source.
std::optional<TableDrops::Endpoint> TableDrops::endpoint(const QString& name, bool source)
{
    const QString kind = name.section(u':', 0, 0).toLower();
    const QString arg = name.section(u':', 1);
    if (const auto found = m_endpoints.find(kind); found != m_endpoints.end())
        return (*found)(arg);
    if (!source && kind == u"background" && arg.isEmpty())
        return Endpoint{m_p.background, {}, Qt::LeftButton};
    bool ok = false;
    const int index = arg.section(u':', 0, 0).toInt(&ok);
    if (!ok)
        return std::nullopt;
    QWidget* w = nullptr;
    QPoint press;
    if (pileKinds().contains(kind) || kind == u"hand" || kind == u"seat" || kind == u"name" || kind == u"seatback") {
        SeatArea* area = m_seats.value(static_cast<qint16>(index));
        if (!area)
            return std::nullopt;
        if (kind == u"hand") {
            QListWidget* list = area->hand();
            w = list->viewport();
            if (source) {
                // A hand row (from 1) is pressed at its middle, which selects it.
                const int row = arg.section(u':', 1, 1).toInt(&ok) - 1;
                QListWidgetItem* item = ok ? list->item(row) : nullptr;
                if (!item)
                    return std::nullopt;
                // A press point set here takes the place of --grab in command. As a target, the
                // hand is its whole viewport and a row number is ignored.
                press = list->visualItemRect(item).center();
            }
        } else if (kind == u"seat") {
            w = area;
        } else if (kind == u"name") {
            w = area->name();
        } else if (kind == u"seatback") {
            w = area->nameBack();
        } else {
            w = area->pile(pileKinds().value(kind));
        }
    } else {
        // Card kinds need a card that is in play. "tapped" names the same picture as "card" but
        // fails while the card is upright.
        const auto c = m_p.core.table.GetCardByNumber(index);
        if (!c || !c->InPlay)
            return std::nullopt;
        if (kind == u"card" || (kind == u"tapped" && c->Tapped))
            w = cardWidget(index, CardPart::Picture);
        else if (kind == u"caption")
            w = cardWidget(index, CardPart::Caption);
        else if (kind == u"tappedlabel")
            w = cardWidget(index, CardPart::TappedLabel);
        else if (!source && (kind == u"border" || kind == u"ctlborder")) {
            // The action border or the controller border.
            const QString ring = kind == u"border" ? QStringLiteral("brdPlayCard") : QStringLiteral("brdCrdControled");
            // Both rings are direct children of the area and share one object name across cards,
            // so the "index" property set by CardRing tells whose ring it is. The action ring
            // exists only while the card's state has a border colour.
            for (QWidget* o : m_p.area->findChildren<QWidget*>(ring, Qt::FindDirectChildrenOnly))
                if (o->property("index").toInt() == index)
                    w = o;
        }
    }
    if (!w)
        return std::nullopt;
    return Endpoint{w, press, Qt::LeftButton};
}

// Checks the arguments first, then finds both ends, and only then sends events, so a bad request
// leaves the table untouched. After that it runs press, move and release on the source, followed
// by drag enter and drop on the target.
QJsonObject TableDrops::command(const QStringList& args)
{
    const QString usage = QStringLiteral("drop SOURCE TARGET X,Y [--grab GX,GY] [--mods N]");
    if (args.size() < 3)
        return failure(usage);
    const auto at = point(args[2]);
    QPoint grab;
    int mods = 0;
    for (int i = 3; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        bool ok = false;
        // An option without a value reads as an empty string here, which neither parser accepts,
        // so it ends in the usage text. The comma expression stores the number before ok is
        // tested.
        if (args[i] == u"--grab" && point(value))
            grab = *point(value);
        else if (args[i] == u"--mods" && (mods = value.toInt(&ok), ok) && mods >= 0 && mods <= 7)
            ;
        else
            return failure(usage);
        ++i;
    }
    if (!at)
        return failure(usage);
    const auto from = endpoint(args[0], true);
    if (!from || !from->widget)
        return failure(QStringLiteral("no source %1").arg(args[0]));
    const auto to = endpoint(args[1], false);
    if (!to || !to->widget)
        return failure(QStringLiteral("no target %1").arg(args[1]));

    // The press and the move past the drag distance, the drag caught.
    Qt::KeyboardModifiers keys;
    // The modifiers are bits: 1 is Shift, 2 Control and 4 Alt, so 3 holds Shift and Control
    // together.
    if (mods & 1)
        keys |= Qt::ShiftModifier;
    if (mods & 2)
        keys |= Qt::ControlModifier;
    if (mods & 4)
        keys |= Qt::AltModifier;
    // Handling an event may delete the widget, so a guarded pointer is held and send does nothing
    // once it has gone.
    QPointer<QWidget> source = from->widget;
    // A press point of (0, 0) counts as not given, and the grab point is used.
    const QPoint press = from->press.isNull() ? grab : from->press;
    // With a drag distance of 10 and a press at (5, 5), the move goes to (16, 5), one pixel past
    // the threshold.
    const QPoint moved = press + QPoint(QApplication::startDragDistance() + 1, 0);
    std::optional<core::DragSession> caught;
    // The caller's hook is set aside and put back right after the release, before either return
    // below, because the temporary one refers to a local variable.
    auto hook = std::move(dragHook);
    dragHook = [&caught](QWidget*, const core::DragSession& s) { caught = s; };
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        if (!source)
            return;
        QMouseEvent e(type, p, source->mapToGlobal(p), b, held, keys);
        QCoreApplication::sendEvent(source, &e);
    };
    send(QEvent::MouseButtonPress, press, from->button, from->button);
    send(QEvent::MouseMove, moved, Qt::NoButton, from->button);
    send(QEvent::MouseButtonRelease, moved, from->button, Qt::NoButton);
    dragHook = std::move(hook);
    // Both are required: the hook must have run, and m_live must hold the session from which the
    // drop data is built. Clearing it on failure keeps a refused drag from leaking into the next
    // command.
    if (!caught || !m_live) {
        m_live.reset();
        return failure(QStringLiteral("%1 may not be dragged").arg(args[0]));
    }

    // The drop: the drag enters the target, then drops there.
    QPointer<QWidget> target = to->widget;
    std::unique_ptr<QMimeData> data(mimeData(m_live->first));
    // The given point is relative to the target widget. Built-in targets add nothing to it; a
    // registered finder may shift it through its press point.
    const QPoint dropAt = *at + to->press;
    QDragEnterEvent enter(dropAt, Qt::MoveAction, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    // Cleared between the enter and the drop, so the answer lists only messages recorded from the
    // drop on.
    m_last.clear();
    if (target) {
        QDropEvent drop(QPointF(dropAt), Qt::MoveAction, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target, &drop);
    }
    m_live.reset();
    return {{QStringLiteral("ok"), true}, {QStringLiteral("messages"), QJsonArray::fromStringList(m_last)}};
}

} // namespace tavik::table::cards
