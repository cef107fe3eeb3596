/*
 * Holds the main window's decisions as plain functions: where the panel docks, the least size, how
 * a remembered window is written and read back, and the steps in and out of the tray. Only
 * TrayShell keeps state; its resize step updates the mode and returns flags for the caller to act
 * on, while its tray message answer depends on the arguments alone.
 */
#include "chat/shell/ShellRules.h"

namespace tavik::chat {

DockEdge dockEdge(double x, double y, double innerW, double innerH, double outerW, DockEdge current)
{
    DockEdge edge = current;
    if (x < innerW / 16)
        edge = DockEdge::Left;
    else if (outerW - x < innerW / 16)
        edge = DockEdge::Right;
    // A separate test, not an else, so it overrides the side edge. With an inner area of 16000 by
    // 12000, a drop at 500, 900 first gives Left and then Top.
    if (y < innerH / 12)
        edge = DockEdge::Top;
    else if (innerH - y < innerH / 12)
        edge = DockEdge::Bottom;
    return edge;
}

DockLayout dockLayout(DockEdge edge)
{
    if (edge == DockEdge::Left || edge == DockEdge::Right)
        return DockLayout{false, 1200, true};
    return DockLayout{true, 1845, false};
}

std::optional<QSize> snapMainSize(QSize twips)
{
    if (twips.height() >= kMainMinHeightTwips && twips.width() >= kMainMinWidthTwips)
        return std::nullopt;
    // Only the side that is too short grows: 8000 by 4000 becomes 8000 by 4710.
    return QSize(qMax(twips.width(), kMainMinWidthTwips), qMax(twips.height(), kMainMinHeightTwips));
}

QString windowTagText(int index, const QString& name)
{
    return QString::number(index) + QLatin1Char('|') + name;
}

std::optional<WindowTag> parseWindowTag(const QString& text)
{
    // The split is at the first bar, so a name may hold more of them: "2|a|b" reads as index 2 and
    // name "a|b".
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return std::nullopt;
    bool ok = false;
    const int index = text.left(bar).toInt(&ok);
    if (!ok || index < 0)
        return std::nullopt;
    return WindowTag{index, text.mid(bar + 1)};
}

bool namesChannel(const QString& name, const QStringList& chanTypes)
{
    if (name.isEmpty())
        return false;
    for (const QString& type : chanTypes) {
        if (!type.isEmpty() && name.startsWith(type.at(0)))
            return true;
    }
    return false;
}

TrayShell::ResizeStep TrayShell::resized(ShowState state, bool minimizeToTray, bool trayAvailable)
{
    ResizeStep step;
    if (state == ShowState::Minimized) {
        // Once in the tray, a further minimise changes nothing and returns an empty step, so the
        // tray entry work is not asked for twice.
        if (minimizeToTray && trayAvailable && m_mode != Mode::InTray) {
            m_mode = Mode::InTray;
            step.toTray = true;
        } else if (m_mode != Mode::InTray) {
            m_mode = Mode::Minimized;
        }
        return step;
    }
    step.leftTray = m_mode == Mode::InTray;
    m_mode = Mode::Shown;
    // Reached only for states other than Minimized, so this keeps the state the window had before
    // it was minimised.
    LastWindowState = state;
    step.layout = true;
    return step;
}

TrayShell::TrayAction TrayShell::trayMessage(int message, bool windowVisible) const
{
    if (windowVisible)
        return TrayAction::None;
    switch (message) {
    case 515:
        return TrayAction::RestoreLast;
    case 517:
        return TrayAction::PopupMenu;
    case 1029:
        return TrayAction::OpenRemembered;
    default:
        // 512 (the mouse over the icon) is dropped: it would only minimise a hidden window again.
        return TrayAction::None;
    }
}

} // namespace tavik::chat
