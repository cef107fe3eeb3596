#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tavik::chat {

// Window states as the placement values store them.
enum class ShowState { Normal = 0, Minimized = 1, Maximized = 2 };

// Which window a placement value belongs to.
enum class PlacementOwner { ServerMessages, Channel, Query, DccChat, Other };

// The value name of a window under the chat settings key: "<network>:<channel>_Position" for the
// server-messages and query windows, "<network>:C:<channel>_Position" for channels,
// "<network>:DCC:<channel>_Position" for DCC chats, "<caption>_Position" for any other window.
QString placementValueName(PlacementOwner owner, const QString& networkName, const QString& channel,
                           const QString& caption);

// A window as SaveWindowPosition sees it: its rectangle in whole twips, its state, whether it is
// shown, and the state it stores (the main window stores LastWindowState, others their own).
struct PlacementSnapshot {
    QRect twips;
    ShowState state = ShowState::Normal;
    bool visible = true;
    ShowState storedState = ShowState::Normal;
};

// The value to store, given the old one: "left;top;width;height;state" (C locale). A minimised,
// maximised or hidden window with an old value of five or more fields changes only the fifth; a
// normal shown one changes the first five; further fields stay.
QString placementToSave(const QString& oldValue, const PlacementSnapshot& window);

// What RestoreWindowPosition does with a stored value within limits (the main window's inner
// size for chat windows, the screen's for others).
struct PlacementPlan {
    enum class Kind { Nothing, Maximize, Minimize, Place };
    Kind kind = Kind::Nothing;
    QRect twips;                    // Place: left, top, width, height
    std::optional<ShowState> state; // Place: the fifth field when there is one
};

// "Max" and "Min" as the older form; four whole numbers (and a state) otherwise. Left and top below
// 0, or at or past the limit, become 0; a negative width or height is the full size. Anything
// unreadable leaves the window where it is.
PlacementPlan planPlacement(const QString& value, QSize limitsTwips);

} // namespace tavik::chat
