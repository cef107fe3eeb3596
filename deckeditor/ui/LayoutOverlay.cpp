/*
 * Passes mouse presses, moves and releases to three handlers and paints a dashed outline over the
 * other controls. The pane fills its parent from the corner (0, 0), so its own positions are also
 * the parent's. cover() must be called again after the parent is resized or a sibling is raised.
 */
#include "deckeditor/ui/LayoutOverlay.h"

#include "foundation/Check.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavik::deckeditor {

LayoutOverlay::LayoutOverlay(QWidget& central, Handlers handlers)
    : QWidget(&central)
    , m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("layoutOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt would report moves only while a button is down.
    setMouseTracking(true);
    // If one handler is missing, all three are replaced by empty ones, so the event methods can
    // call them unchecked.
    TAVIK_CHECK(m_handlers.press && m_handlers.move && m_handlers.release,
                (m_handlers = Handlers{[](Qt::MouseButton, QPoint) {}, [](QPoint) {}, [](QPoint) {}}));
    cover();
}

void LayoutOverlay::cover()
{
    if (QWidget* central = parentWidget())
        setGeometry(central->rect());
    raise();
}

void LayoutOverlay::setOutline(const QRect& outline)
{
    if (outline == m_outline)
        return;
    m_outline = outline;
    update();
}

void LayoutOverlay::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not travel on to the parent, where an event filter could act on it a
    // second time.
    event->accept();
    m_handlers.press(event->button(), event->position().toPoint());
}

void LayoutOverlay::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_handlers.move(event->position().toPoint());
}

void LayoutOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_handlers.release(event->position().toPoint());
}

void LayoutOverlay::paintEvent(QPaintEvent*)
{
    if (m_outline.isEmpty())
        return;
    QPainter p(this);
    // Dark and light dashes show on any background.
    QPen pen(Qt::black, 2, Qt::DashLine);
    p.setPen(pen);
    // drawRect() reaches one pixel past the width and height, hence the -1. The white frame lies
    // two pixels further in, the pen's width: for a 100 by 40 outline the rectangles are 99 by 39
    // and 95 by 35.
    p.drawRect(m_outline.adjusted(0, 0, -1, -1));
    pen.setColor(Qt::white);
    pen.setDashOffset(4);
    p.setPen(pen);
    p.drawRect(m_outline.adjusted(2, 2, -3, -3));
}

} // namespace tavik::deckeditor
