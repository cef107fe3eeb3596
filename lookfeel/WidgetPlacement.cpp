/*
 * Lets the placement functions read and set a widget in twips, while Qt works in pixels. Reading
 * multiplies the frame rectangle by kTwipsPerPixel, and setting divides by it and takes the frame
 * off the size.
 */
#include "lookfeel/WidgetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavik::lookfeel {

using foundation::Startup::kTwipsPerPixel;
using foundation::Startup::PlacementState;

// The sizes are compared once, here, so they must be set on the widget before this object is made.
WidgetPlacement::WidgetPlacement(QWidget& widget)
    : WidgetPlacement(widget, widget.minimumSize() == widget.maximumSize())
{
}

WidgetPlacement::WidgetPlacement(QWidget& widget, bool fixedBorder)
    : m_widget(widget)
    , m_fixedBorder(fixedBorder)
{
}

PlacementState WidgetPlacement::placementState() const
{
    PlacementState s;
    if (m_widget.isMinimized())
        s.show = PlacementState::Show::Minimized;
    else if (m_widget.isMaximized())
        s.show = PlacementState::Show::Maximized;
    const QRect f = m_widget.frameGeometry();
    s.outerTwips = QRect(f.x() * kTwipsPerPixel, f.y() * kTwipsPerPixel, f.width() * kTwipsPerPixel,
                         f.height() * kTwipsPerPixel);
    return s;
}

QSize WidgetPlacement::screenTwips() const
{
    const QScreen* screen = m_widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen the size stays negative, which Qt counts as invalid.
    const QSize px = screen ? screen->geometry().size() : QSize();
    return px * kTwipsPerPixel;
}

void WidgetPlacement::maximize()
{
    // The minimised flag is cleared so that the window does not stay an icon; other state flags
    // are kept.
    m_widget.setWindowState((m_widget.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void WidgetPlacement::moveTo(int leftTwips, int topTwips)
{
    m_widget.move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel); // move() places the frame
}

void WidgetPlacement::setOuterGeometry(const QRect& outerTwips)
{
    // Resizing sets the client area, so the frame's share is measured first. It is zero while the
    // window has no frame yet.
    const QSize frameExtra = m_widget.frameGeometry().size() - m_widget.size();
    moveTo(outerTwips.left(), outerTwips.top());
    const QSize client(outerTwips.width() / kTwipsPerPixel - frameExtra.width(),
                       outerTwips.height() / kTwipsPerPixel - frameExtra.height());
    // A stored size smaller than the frame would give a negative client size.
    m_widget.resize(client.expandedTo(QSize(0, 0)));
}

} // namespace tavik::lookfeel
