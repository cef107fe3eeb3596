#pragma once

#include <QWidget>

#include <functional>

namespace tavik::deckeditor {

// A transparent pane over the deck editor's client area while the layout editor is on: it takes
// every mouse event (disabled controls would not pass theirs on) and hands them on in client
// pixels, and draws the outline of a control being moved.
class LayoutOverlay final : public QWidget {
public:
    struct Handlers {
        std::function<void(Qt::MouseButton button, QPoint at)> press;
        std::function<void(QPoint at)> move;
        std::function<void(QPoint at)> release;
    };

    LayoutOverlay(QWidget& central, Handlers handlers);

    // Covers the client area and lies above every control.
    void cover();
    // The outline of a moving control; an empty rectangle draws none.
    void setOutline(const QRect& outline);
    QRect outline() const { return m_outline; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Handlers m_handlers;
    QRect m_outline;
};

} // namespace tavik::deckeditor
