#pragma once

// The small widgets of a card in play: the borders behind the picture, painted as rings (only
// the ring takes the pointer, so a drop on it reaches the border), and the dotted selection
// rectangle over the background.

#include <QColor>
#include <QWidget>

namespace tavik::table::cards {

class CardRing final : public QWidget {
public:
    CardRing(const QString& name, qint32 number, int width, QWidget* parent);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_color;
    int m_ring; // pixels of the ring
};

// AreaMask: the rubber band drawn dotted over the background; the pointer passes through it.
class AreaMask final : public QWidget {
public:
    explicit AreaMask(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavik::table::cards
