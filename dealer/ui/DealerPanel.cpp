/*
 * Shows the dealer's header and decks and turns mouse input on them into signals. Rendering calls
 * push texts, colours and pictures into child labels, whose geometry and fonts follow one design
 * scale held in m_scale. Mouse events on the labels are caught by an event filter and those on the
 * bare panel by its own handlers; both meet in mouse(), which routes them through m_mouse and
 * raises the resulting signals. A listener may arm a drag while a press is being raised, and a
 * later move starts it. Drops are screened against the table's drags on the way in and then left
 * to a listener to take.
 */
#include "dealer/ui/DealerPanel.h"

#include "table/cards/TableDrops.h"

#include "lookfeel/Localize.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tavik::dealer::ui {

namespace {

// The lowest byte is red and the third is blue, the reverse of QColor's usual hex order: 0x936820
// gives red 32, green 104, blue 147. Bits above the third byte are ignored.
QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& family, bool bold, QColor text, QColor back)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f(family);
    f.setBold(bold);
    l->setFont(f);
    // Without this the label would not paint the Window colour set below, and the panel's own
    // colour would show through.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    l->setPalette(p);
    return l;
}

constexpr double kTimePt = 9.75;
constexpr double kNamePt = 12;
constexpr double kLabelPt = 8.25;

} // namespace

// Builds the labels once for the largest number of decks; later calls only show, hide and refill
// them. The labels are children of the panel, which deletes them.
DealerPanel::DealerPanel(QWidget* parent)
    : QWidget(parent)
    , m_time(makeLabel(this, QStringLiteral("lbTime"), QStringLiteral("Arial"), true, Qt::white, Qt::black))
    , m_name(makeLabel(this, QStringLiteral("lblDealerName"), QStringLiteral("Tahoma"), true, Qt::white,
                       QColor(32, 104, 147)))
{
    setObjectName(QStringLiteral("CDealer"));
    setAcceptDrops(true);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setText(QStringLiteral("20"));
    m_name->setText(QStringLiteral("<Dealer>"));
    // Plain text keeps a name with angle brackets, such as this default, from being read as
    // markup.
    m_name->setTextFormat(Qt::PlainText);
    m_time->installEventFilter(this);
    m_name->installEventFilter(this);
    for (int i = 0; i < panel::kMaxDecks; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QLabel* deck = makeLabel(this, QStringLiteral("imgDeck"), QString(), false, Qt::white, Qt::black);
        // The event filter reads this number back to tell which deck was hit, since the deck
        // pictures share one object name. The time and name labels have none and count as -1.
        deck->setProperty("index", i);
        deck->setScaledContents(true);
        deck->setCursor(Qt::UpArrowCursor);
        // Tracking delivers moves with no button held, which hovering over a deck depends on.
        deck->setMouseTracking(true);
        deck->installEventFilter(this);
        m_decks[at] = deck;
        QLabel* label =
            makeLabel(this, QStringLiteral("lblDeck"), QStringLiteral("Tahoma"), false, QColor(255, 255, 192),
                      i == 0   ? QColor(0, 192, 0)
                      : i == 1 ? QColor(192, 0, 0)
                               : Qt::black);
        label->setProperty("index", i);
        label->setText(QStringLiteral("Deck %1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
        m_labels[at] = label;
    }
    // This must follow the loop, because place() goes through every deck and label pointer.
    place(QRect(0, 0, 159, 382), 1.0);
}

// An index outside 0 to kMaxDecks - 1 gives null, which callers use as their range check.
QLabel* DealerPanel::deckImage(int index) const
{
    return index >= 0 && index < panel::kMaxDecks ? m_decks[static_cast<std::size_t>(index)] : nullptr;
}

QLabel* DealerPanel::deckLabel(int index) const
{
    return index >= 0 && index < panel::kMaxDecks ? m_labels[static_cast<std::size_t>(index)] : nullptr;
}

panel::DeckFlags DealerPanel::visibleDecks() const
{
    panel::DeckFlags out{};
    // isHidden() is the deck's own flag; isVisible() would report no decks at all while the panel
    // is hidden.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = !m_decks[i]->isHidden();
    return out;
}

void DealerPanel::place(const QRect& px, double scale)
{
    // The scale must stay above zero because fitCaption divides by it. It is set before the
    // conversions and fits below, which all read it.
    m_scale = scale > 0 ? scale : 1.0;
    setGeometry(px);
    m_time->setGeometry(panel::toPixels(panel::timeRect(), m_scale));
    m_name->setGeometry(panel::toPixels(panel::nameRect(), m_scale));
    // Each fit reads the width of its label, so it has to come after that label's setGeometry.
    fitCaption(m_time, kTimePt);
    fitCaption(m_name, kNamePt);
    for (int i = 0; i < panel::kMaxDecks; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_decks[at]->setGeometry(panel::toPixels(panel::deckRect(i), m_scale));
        m_labels[at]->setGeometry(panel::toPixels(panel::deckLabelRect(i), m_scale));
        fitCaption(m_labels[at], kLabelPt);
    }
}

void DealerPanel::fitCaption(QLabel* label, double designPt)
{
    // Turns the pixel width back into design twips at 15 to the pixel: 120 pixels at scale 1.5 are
    // 1200 twips. The size is thus chosen in design units and scaled up again for the font, so
    // 8.25 points become 12.375.
    const double widthTwips = label->width() * 15.0 / m_scale;
    const double pt = lookfeel::fitCaptionSize(widthTwips, designPt, label->text().size(), false, 7);
    QFont f = label->font();
    // Qt requires a point size above zero, so a very small scale stops at 1 point.
    f.setPointSizeF(std::max(1.0, pt * m_scale));
    label->setFont(f);
}

void DealerPanel::setColor(qint32 bgr)
{
    m_color = bgr;
    update();
}

void DealerPanel::setHeader(const QString& time, const QString& name)
{
    m_time->setText(time);
    m_name->setText(name);
    // The fit depends on the text's length, so new texts need a new fit even when the geometry is
    // unchanged.
    fitCaption(m_time, kTimePt);
    fitCaption(m_name, kNamePt);
}

void DealerPanel::setDecksShown(const panel::DeckFlags& shown, int changes)
{
    // Only the first `changes` decks are touched: with 3, decks 0 to 2 take their flag and the
    // others stay as they were. Picture and label switch together.
    for (int i = 0; i < changes && i < panel::kMaxDecks; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_decks[at]->setVisible(shown[at]);
        m_labels[at]->setVisible(shown[at]);
    }
}

void DealerPanel::setDeck(int index, const QString& caption, qint32 labelBgr, const QPixmap& picture,
                          const QString& shows)
{
    // A null picture means the index is out of range, so past this check the label array can be
    // indexed directly.
    QLabel* deck = deckImage(index);
    if (!deck)
        return;
    QLabel* label = m_labels[static_cast<std::size_t>(index)];
    label->setText(caption);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, fromBgr(labelBgr));
    label->setPalette(p);
    fitCaption(label, kLabelPt);
    deck->setPixmap(picture);
    // A pixmap cannot tell what it depicts, so the description travels with it as a property of
    // the label.
    deck->setProperty("shows", shows);
}

void DealerPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), fromBgr(m_color));
}

// The mouse ---------------------------------------------------------------------------------------

bool DealerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the four mouse events are taken over; painting, resizing and the rest go on to the
    // label itself.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->parentWidget() != this)
        return false;
    const int index = w->property("index").isValid() ? w->property("index").toInt() : -1;
    panel::PanelPart part = panel::PanelPart::Surface;
    if (w == m_time)
        part = panel::PanelPart::Time;
    else if (w == m_name)
        part = panel::PanelPart::Name;
    else if (w->objectName() == u"imgDeck")
        part = panel::PanelPart::Deck;
    else if (w->objectName() == u"lblDeck")
        part = panel::PanelPart::DeckLabel;
    // All four events come back as handled, so the label does not process them and they do not
    // travel up to the panel, where they would be routed again as the surface.
    return mouse(part, index, w, static_cast<QMouseEvent*>(event));
}

void DealerPanel::mousePressEvent(QMouseEvent* event)
{
    mouse(panel::PanelPart::Surface, -1, this, event);
}

void DealerPanel::mouseMoveEvent(QMouseEvent* event)
{
    mouse(panel::PanelPart::Surface, -1, this, event);
}

void DealerPanel::mouseReleaseEvent(QMouseEvent* event)
{
    mouse(panel::PanelPart::Surface, -1, this, event);
}

void DealerPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouse(panel::PanelPart::Surface, -1, this, event);
}

bool DealerPanel::mouse(panel::PanelPart part, int index, QWidget* w, QMouseEvent* e)
{
    // The event's position is relative to the part, and so is the point in design twips given to
    // the routing.
    const QPoint inPart = panel::toTwips(e->position().toPoint(), m_scale);
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Disarming must precede raiseEvents: the listeners run inside that call and may arm the
        // drag this press begins, which a later reset would throw away.
        m_armed.reset();
        // Press and move points are both kept in the panel's pixels, so their distance holds
        // whichever part reports them.
        m_pressPx = w->mapTo(this, e->position().toPoint());
        raiseEvents(m_mouse.press(part, index, inPart, visibleDecks()), e->button(), mods);
        break;
    case QEvent::MouseMove: {
        const QPoint now = w->mapTo(this, e->position().toPoint());
        // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and
        // 4 down starts the drag, 5 and 4 does not.
        if (m_armed && (e->buttons() & Qt::LeftButton)
            && (now - m_pressPx).manhattanLength() >= QApplication::startDragDistance()) {
            // The drag is copied and disarmed before it starts, so a move arriving while it runs
            // cannot start it a second time.
            const Armed drag = *m_armed;
            m_armed.reset();
            if (table::cards::TableDrops* drops = m_drops ? m_drops() : nullptr)
                drops->startDrag(drag.source, drag.session, drag.picture, drag.hotSpot);
            // The move that starts a drag is not also reported as a move over a deck.
            break;
        }
        raiseEvents(m_mouse.move(part, index, inPart), Qt::NoButton, mods);
        break;
    }
    case QEvent::MouseButtonRelease:
        // A release before the drag distance was reached leaves a plain click, so the drag is
        // dropped.
        m_armed.reset();
        raiseEvents(m_mouse.release(part, index, inPart), e->button(), mods);
        break;
    case QEvent::MouseButtonDblClick:
        m_armed.reset();
        raiseEvents(m_mouse.doubleClick(part, index, inPart), e->button(), mods);
        break;
    default:
        return false;
    }
    e->accept();
    return true;
}

void DealerPanel::raiseEvents(const panel::Routed& r, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // One mouse action can yield several events; they are raised in the order the routing lists
    // them.
    for (panel::PanelEvent ev : r.events) {
        switch (ev) {
        case panel::PanelEvent::MouseDown:
            Q_EMIT mouseDown(button, mods, r.at);
            break;
        case panel::PanelEvent::DeckMouseDown:
            Q_EMIT deckMouseDown(r.deck, button, mods, r.at);
            break;
        case panel::PanelEvent::DeckDoubleClick:
            Q_EMIT deckDoubleClick(r.deck);
            break;
        case panel::PanelEvent::DeckMouseMove:
            Q_EMIT deckMouseMove(r.deck);
            break;
        default:
            break; // the table handles no other event of the panel
        }
    }
}

// Drops ---------------------------------------------------------------------------------------------

void DealerPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Only data the table's drags recognise as a session is accepted. Qt sends no moves or drop to
    // a widget that refused the enter.
    if (table::cards::TableDrops* drops = m_drops ? m_drops() : nullptr; drops && drops->session(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DealerPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (table::cards::TableDrops* drops = m_drops ? m_drops() : nullptr; drops && drops->session(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DealerPanel::dropEvent(QDropEvent* event)
{
    bool taken = false;
    // The listener answers through the pointer to a local variable, so the signal needs a direct
    // connection. With no listener the answer stays false and the drop is refused.
    Q_EMIT dropped(event->mimeData(), panel::toTwips(event->position().toPoint(), m_scale), &taken);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace tavik::dealer::ui
