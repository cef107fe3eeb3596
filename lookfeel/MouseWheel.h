#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWheelEvent;

namespace tavik::lookfeel {

// A window that takes wheel movements: keys holds the buttons and keys (left button 1, right
// 2, Shift 4, Ctrl 8, middle button 16), rotation is in multiples of 120 (positive away from the
// user), x and y are the pointer's screen position in pixels.
class MouseWheelTarget {
public:
    virtual ~MouseWheelTarget() = default;
    virtual void MouseWheel(int keys, int rotation, int x, int y) = 0;
};

// Delivers the wheel movements that reach one window (its own and those its child widgets
// leave unhandled) to its MouseWheel member; the events go on as before. One window at a time.
class WheelHook final : public QObject {
    Q_OBJECT
public:
    explicit WheelHook(QObject* parent = nullptr);
    ~WheelHook() override;

    void HookWheel(QWidget& window, MouseWheelTarget& target);
    void UnhookWheel();
    bool hooked() const { return !m_window.isNull(); }

    static int wheelKeys(const QWheelEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    MouseWheelTarget* m_target = nullptr;
};

} // namespace tavik::lookfeel
