/*
 * Draws a background rectangle and a border whose colours, width and fill flag come from setters
 * that each request a repaint.
 */
#include "lookfeel/widgets/Shape.h"

#include <QPainter>

namespace tavik::lookfeel {

Shape::Shape(QWidget* parent)
    : QWidget(parent)
{
    // Clicks go through to whatever lies beneath; without this the frame would swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBackColor(OleColor c)
{
    m_back = c;
    update();
}

void Shape::setBorderColor(OleColor c)
{
    m_border = c;
    update();
}

void Shape::setBorderWidth(int w)
{
    m_width = std::max(0, w);
    update();
}

void Shape::setFillBack(bool on)
{
    m_fill = on;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_fill)
        painter.fillRect(rect(), toQColor(m_back, palette()));
    if (m_width > 0) {
        painter.setPen(QPen(toQColor(m_border, palette()), m_width));
        // A pen is centred on its path: width 4 insets by 2, keeping the stroke inside.
        const double half = m_width / 2.0;
        painter.drawRect(QRectF(half, half, width() - m_width, height() - m_width));
    }
}

} // namespace tavik::lookfeel
