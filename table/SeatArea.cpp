/*
 * Builds one seat's frame with its controls and hands them out by zone or by role. The constructor
 * fills m_children, indexed by SeatChild value, and the rest works on that array: the getters cast
 * a slot to the type the constructor gave it, layoutChildren moves the slots, and the destructor
 * empties them. Nothing here reads the model; a press on plus or minus leaves as the lifeStep
 * signal.
 */
#include "table/SeatArea.h"

#include "table/HandDelegate.h"

#include "lookfeel/widgets/GButton.h"

#include <QLabel>
#include <QListWidget>

namespace tavik::table {

using core::SeatChild;
using session::view::ZoneKind;

namespace {

// Holds only while SeatChild lists the pile pictures first and ends them with imgSideboard.
bool isPile(SeatChild c)
{
    return c <= SeatChild::imgSideboard;
}

// Hand has no pile picture, so it leaves the switch and gets the list instead. With no default
// case, a compiler can warn when a new ZoneKind is left out.
SeatChild pileOf(ZoneKind zone)
{
    switch (zone) {
    case ZoneKind::Graveyard:
        return SeatChild::imgGraveyard;
    case ZoneKind::Library:
        return SeatChild::imgLibrary;
    case ZoneKind::Removed:
        return SeatChild::imgRemoved;
    case ZoneKind::TempStack:
        return SeatChild::imgTempStack;
    case ZoneKind::Sideboard:
        return SeatChild::imgSideboard;
    case ZoneKind::Hand:
        break;
    }
    return SeatChild::lstHand;
}

SeatChild labelOf(ZoneKind zone)
{
    switch (zone) {
    case ZoneKind::Graveyard:
        return SeatChild::lblGraveyard;
    case ZoneKind::Library:
        return SeatChild::lblLibrary;
    case ZoneKind::Removed:
        return SeatChild::lblRemoved;
    case ZoneKind::TempStack:
        return SeatChild::lblTempStack;
    case ZoneKind::Sideboard:
        return SeatChild::lblSideboard;
    case ZoneKind::Hand:
        break;
    }
    return SeatChild::lblHand;
}

QFont countFont(const QWidget* w)
{
    QFont f = w->font();
    // Four fifths of the widget's own size: 10 points become 8.
    f.setPointSizeF(f.pointSizeF() * 0.8);
    return f;
}

} // namespace

SeatArea::SeatArea(qint16 seat, QWidget* parent) : QFrame(parent), m_seat(seat)
{
    // Control arrays: the control's name, the seat as its index.
    setObjectName(QStringLiteral("picPlayer"));
    setProperty("index", int(seat));
    setAutoFillBackground(false);
    for (const SeatChild c : core::seatCreationOrder()) {
        QWidget* w = nullptr;
        if (c == SeatChild::lstHand) {
            auto* list = new QListWidget(this);
            list->setFocusPolicy(Qt::NoFocus);
            list->setItemDelegate(new HandDelegate(list));
            // Titles wider than the list are cut at their end (HandDelegate).
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = list;
        } else if (c == SeatChild::cmdPlus || c == SeatChild::cmdMinus) {
            auto* b = new lookfeel::GButton(this);
            // The lambda below keeps its own copy of step, so one handler serves both buttons:
            // seat 2's minus emits lifeStep(2, -1).
            const int step = c == SeatChild::cmdPlus ? 1 : -1;
            b->setCaption(step > 0 ? QStringLiteral("+") : QStringLiteral("-"));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QAbstractButton::clicked, this, [this, step] { Q_EMIT lifeStep(m_seat, step); });
            w = b;
        } else {
            auto* l = new QLabel(this);
            // Names and texts from peers are never read as markup.
            l->setTextFormat(Qt::PlainText);
            if (isPile(c)) {
                l->setScaledContents(true);
                // Set on the piles alone; SeatViews::viewJson tells them from the text labels by
                // it.
                l->setProperty("shows", QStringLiteral("back"));
            } else if (c == SeatChild::lblPlayerBack || c == SeatChild::lblPlayerName) {
                l->setAutoFillBackground(true);
            }
            if (c == SeatChild::lblLife) {
                // A light box on the strip, whatever the seat's colour.
                l->setAlignment(Qt::AlignCenter);
                // A QLabel doesn't fill its background by default, so without this the Window
                // colour set below would not show.
                l->setAutoFillBackground(true);
                QPalette p = l->palette();
                p.setColor(QPalette::Window, QColor(240, 240, 232));
                p.setColor(QPalette::WindowText, Qt::black);
                l->setPalette(p);
            }
            w = l;
        }
        // The first test is a range over the enum, so the count labels of the five piles must stay
        // together there.
        if ((c >= SeatChild::lblGraveyard && c <= SeatChild::lblSideboard) || c == SeatChild::lblHand) {
            // Count labels fit their pile's width.
            w->setFont(countFont(w));
            // Light on the table's background.
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, QColor(236, 236, 220));
            w->setPalette(p);
        }
        w->setObjectName(core::seatChildName(c));
        w->setProperty("index", int(seat));
        w->show();
        m_children[static_cast<size_t>(c)] = w;
    }
    // The colour strip lies under the whole name strip: life, minus and plus stay on it.
    nameBack()->lower();
}

SeatArea::~SeatArea()
{
    // Deleted by hand because QObject would otherwise take the children in its own list order.
    // Each one leaves the parent's list as it dies, so the base destructor doesn't delete it
    // again.
    for (const SeatChild c : core::seatDestructionOrder()) {
        delete m_children[static_cast<size_t>(c)];
        m_children[static_cast<size_t>(c)] = nullptr;
    }
}

QLabel* SeatArea::pile(ZoneKind zone) const
{
    // Hand is turned away first: its slot holds a QListWidget, which must not be cast to QLabel.
    return zone == ZoneKind::Hand ? nullptr : static_cast<QLabel*>(child(pileOf(zone)));
}

QLabel* SeatArea::countLabel(ZoneKind zone) const
{
    return static_cast<QLabel*>(child(labelOf(zone)));
}

QListWidget* SeatArea::hand() const
{
    return static_cast<QListWidget*>(child(SeatChild::lstHand));
}

QLabel* SeatArea::life() const
{
    return static_cast<QLabel*>(child(SeatChild::lblLife));
}

QLabel* SeatArea::name() const
{
    return static_cast<QLabel*>(child(SeatChild::lblPlayerName));
}

QLabel* SeatArea::nameBack() const
{
    return static_cast<QLabel*>(child(SeatChild::lblPlayerBack));
}

lookfeel::GButton* SeatArea::plus() const
{
    return static_cast<lookfeel::GButton*>(child(SeatChild::cmdPlus));
}

lookfeel::GButton* SeatArea::minus() const
{
    return static_cast<lookfeel::GButton*>(child(SeatChild::cmdMinus));
}

void SeatArea::layoutChildren(int areaWidthUnits, const foundation::ScreenScale& screen)
{
    const core::SeatAreaLayout l = core::seatAreaLayout(areaWidthUnits, screen);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->setGeometry(l.child[i]);
}

QStringList SeatArea::creationOrder() const
{
    QStringList names;
    for (const QWidget* w : m_children)
        names.append(w->objectName() + QLatin1Char(':') + QString::number(m_seat));
    return names;
}

QStringList SeatArea::stackingOrder() const
{
    QStringList names;
    // Qt keeps child widgets in stacking order, and raise() and lower() move them in this list, so
    // the result is the present order, not the one at construction.
    for (QObject* o : children()) {
        if (o->isWidgetType())
            names.append(o->objectName() + QLatin1Char(':') + QString::number(m_seat));
    }
    return names;
}

} // namespace tavik::table
