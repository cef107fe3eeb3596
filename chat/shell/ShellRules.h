#pragma once

#include "chat/shell/ChatPlacement.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::chat {

// Where the server panel sits in the main window.
enum class DockEdge { Top, Bottom, Left, Right };

// The edge the server panel takes when dropped at x, y (inner coordinates, twips): left within a
// sixteenth of the inner width from the left, right when the outer width minus x is within it;
// then top or bottom within a twelfth of the inner height (top and bottom win in a corner);
// elsewhere it keeps current.
DockEdge dockEdge(double x, double y, double innerW, double innerH, double outerW, DockEdge current);

// The panel at an edge: 1845 twips high with the report view at the top or bottom, 1200 twips
// wide with icons (and wrapped labels) at the left or right; iconView is ListViewIcon.
struct DockLayout {
    bool horizontal = true; // top or bottom
    int sizeTwips = 1845;
    bool iconView = false;
};
DockLayout dockLayout(DockEdge edge);

// The smallest main window, in twips.
inline constexpr int kMainMinWidthTwips = 7470;
inline constexpr int kMainMinHeightTwips = 4710;
// The size the main window snaps to when it is smaller than allowed (none: it may stay).
std::optional<QSize> snapMainSize(QSize twips);

// A window remembered as "network index|tag" (the File menu's tag and the window list's items).
struct WindowTag {
    int index = 0;
    QString name;
};
QString windowTagText(int index, const QString& name);
// None when the text holds no "|" or the index is not a number.
std::optional<WindowTag> parseWindowTag(const QString& text);
// Whether a remembered name is looked for among the channel windows (its first character is one
// of the network's channel types) rather than among the queries.
bool namesChannel(const QString& name, const QStringList& chanTypes);

// The main window between normal or maximised, minimised without tray, and hidden in the tray,
// with LastWindowState: what a resize and a tray message make the window do.
class TrayShell {
public:
    enum class Mode { Shown, Minimized, InTray };

    // What the window does after a resize into the given state.
    struct ResizeStep {
        bool toTray = false;      // show the tray icon, remember the active child, hide the window,
                                  // show the tray items and fill the window list
        bool leftTray = false;    // hide the tray icon and the tray items
        bool layout = false;      // lay out panel and tabs, clear Blink, snap the size, resize children
    };
    // trayAvailable: a tray icon can be shown (else minimising keeps the window in the task bar).
    ResizeStep resized(ShowState state, bool minimizeToTray, bool trayAvailable);

    // What a tray message asks while the window is not visible (ignored while it is).
    enum class TrayAction { None, RestoreLast, PopupMenu, OpenRemembered };
    TrayAction trayMessage(int message, bool windowVisible) const;

    Mode mode() const { return m_mode; }
    bool inTray() const { return m_mode == Mode::InTray; }
    ShowState LastWindowState = ShowState::Normal;

private:
    Mode m_mode = Mode::Shown;
};

} // namespace tavik::chat
