/*
 * Watches one window through an event filter and reports its wheel events to a MouseWheelTarget as
 * plain numbers. HookWheel sets the window and target that eventFilter checks, and UnhookWheel
 * clears both.
 */
#include "lookfeel/MouseWheel.h"

#include <QWheelEvent>

#include <cmath>

namespace tavik::lookfeel {

WheelHook::WheelHook(QObject* parent)
    : QObject(parent)
{
}

WheelHook::~WheelHook()
{
    UnhookWheel();
}

void WheelHook::HookWheel(QWidget& window, MouseWheelTarget& target)
{
    // The former window must lose the filter first, or it would keep calling it. The target is a
    // plain pointer and has to live until UnhookWheel.
    UnhookWheel();
    m_window = &window;
    m_target = &target;
    window.installEventFilter(this);
}

void WheelHook::UnhookWheel()
{
    // The guarded pointer is null once the window is destroyed.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_target = nullptr;
}

int WheelHook::wheelKeys(const QWheelEvent& event)
{
    // The values add up as bits: left button with Ctrl gives 1 + 8 = 9.
    int keys = 0;
    const Qt::MouseButtons b = event.buttons();
    const Qt::KeyboardModifiers m = event.modifiers();
    if (b & Qt::LeftButton)
        keys |= 1;
    if (b & Qt::RightButton)
        keys |= 2;
    if (m & Qt::ShiftModifier)
        keys |= 4;
    if (m & Qt::ControlModifier)
        keys |= 8;
    if (b & Qt::MiddleButton)
        keys |= 16;
    return keys;
}

bool WheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == m_window && m_target) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF global = wheel->globalPosition();
        m_target->MouseWheel(wheelKeys(*wheel), wheel->angleDelta().y(), static_cast<int>(std::lround(global.x())),
                             static_cast<int>(std::lround(global.y())));
    }
    // The base class returns false, so the window still handles the event.
    return QObject::eventFilter(watched, event);
}

} // namespace tavik::lookfeel
