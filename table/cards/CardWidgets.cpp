/*
 * Draws a card's coloured frame and the dotted selection rectangle as child widgets; resizing a
 * frame recomputes its mask, so painting can simply fill the whole widget.
 */
#include "table/cards/CardWidgets.h"

#include <QPainter>
#include <QRegion>

namespace tavik::table::cards {

CardRing::CardRing(const QString& name, qint32 number, int width, QWidget* parent)
    : QWidget(parent)
    , m_ring(width)
{
    setObjectName(name);
    setProperty("index", number);
}

void CardRing::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CardRing::resizeEvent(QResizeEvent*)
{
    const QRect outer = rect();
    // With a ring of 4, a widget of 108 by 148 gets a hole of 100 by 140; the mask keeps that hole
    // out of both painting and mouse input.
    setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(m_ring, m_ring, -m_ring, -m_ring))));
}

void CardRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

AreaMask::AreaMask(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AreaMask"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void AreaMask::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace tavik::table::cards
