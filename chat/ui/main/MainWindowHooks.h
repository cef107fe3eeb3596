#pragma once

#include "foundation/HookList.h"

#include <QColor>

#include <functional>
#include <optional>

class QWidget;

namespace tavik::chat {

// What the main window opens through others: the dialogs behind the File menu (each menu item is
// disabled until its hook is set), the About window, the chat theme, and the desktop services a
// test replaces (the tray host, the task-bar alert).
struct MainWindowHooks {
    std::function<void()> setup;       // the setup dialog, not modal
    std::function<void()> connections; // the Connections dialog
    std::function<void()> options;     // the options dialog
    std::function<void()> themeEditor; // the chat theme editor
    std::function<void()> about;       // the About window, modal
    std::function<void(QWidget*)> applyTheme;
    // The MDI area's colour under the theme in force (none: dark grey).
    std::function<std::optional<QColor>()> mdiBackground;
    // A tray icon can be shown (default: the desktop has a notification area).
    std::function<bool()> trayAvailable;
    // The window asks for the user's attention (default: QApplication::alert).
    std::function<void(QWidget*)> alert;

    // The dialogs are optional (their menu items stay disabled), and so are the desktop services
    // (they have defaults); the theme is required.
    void listHooks(foundation::HookList& list) const;

    // The theme on a window; unset: a check message, the window keeps the toolkit's look.
    void runApplyTheme(QWidget* window) const;
    // Unset: a check message and the dark grey.
    QColor runMdiBackground() const;
    bool runTrayAvailable() const;
    void runAlert(QWidget* window) const;
};

static_assert(sizeof(MainWindowHooks) == foundation::hookStructSize(9), "a new hook is listed in listHooks");

} // namespace tavik::chat
