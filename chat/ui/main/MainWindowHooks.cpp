/*
 * Runs the main window's hooks and covers for unset ones: the theme hooks are required and report
 * through TAVIK_CHECK, while the desktop services fall back to Qt's own.
 */
#include "chat/ui/main/MainWindowHooks.h"

#include "foundation/Check.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace tavik::chat {

void MainWindowHooks::listHooks(foundation::HookList& list) const
{
    list.optional("setup", setup);
    list.optional("connections", connections);
    list.optional("options", options);
    list.optional("themeEditor", themeEditor);
    list.optional("about", about);
    list.required("applyTheme", applyTheme);
    list.required("mdiBackground", mdiBackground);
    list.optional("trayAvailable", trayAvailable);
    list.optional("alert", alert);
}

void MainWindowHooks::runApplyTheme(QWidget* window) const
{
    TAVIK_CHECK(applyTheme, return);
    applyTheme(window);
}

// Dark grey has two causes: an unset hook, which the check reports, and a hook that returns no
// colour, which passes silently.
QColor MainWindowHooks::runMdiBackground() const
{
    static const QColor darkGrey(64, 64, 64);
    TAVIK_CHECK(mdiBackground, return darkGrey);
    return mdiBackground().value_or(darkGrey);
}

bool MainWindowHooks::runTrayAvailable() const
{
    return trayAvailable ? trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void MainWindowHooks::runAlert(QWidget* window) const
{
    if (alert)
        alert(window);
    else
        QApplication::alert(window);
}

} // namespace tavik::chat
