#pragma once

// Minimising the table window (into the tray with "MinimizeToTray" on) and closing it: the held
// seat given up, kept or asked for as DisconnectSetting says, every connection closed, the
// placement saved and, when asked for, the program started again.

#include "table/core/Closing.h"

#include <functional>

class QCloseEvent;
class QMainWindow;

namespace tavik::lookfeel {
class Tray;
}

namespace tavik::table {

class GameMenu;
class TableKeys;
class TableShared;
class WindowLayout;

class TableClosing {
public:
    TableClosing(TableShared& shared, QMainWindow& window, GameMenu& gameMenu, WindowLayout& layout, TableKeys& keys);

    // The minimise entry: minimised, and hidden into the tray with "MinimizeToTray" on.
    void minimiseWindow();
    // The window's state changed: restored (the minimise entry cleared, the mode taken again, the
    // tray icon gone), or minimised by other means (the title bar, the task bar: into the tray as
    // the entry does).
    void windowStateChanged();
    // The tray icon; none before the window was first hidden into the tray.
    lookfeel::Tray* trayIcon() const { return m_tray; }

    // An administrator's DOWN or RESTART: the window closes as the user would close it.
    void closeProgram(bool restart);
    // The options dialog's restart: the program starts again once the window has closed.
    void requestRestart() { m_restart = true; }
    bool restartRequested() const { return m_restart; }
    // The window's close event: accepted once closing is done.
    void closeEvent(QCloseEvent* event);
    // Closing has begun (asking, giving the seat up or closed).
    bool closing() const { return m_stage != Stage::Open; }

private:
    void minimisedByOtherMeans();
    lookfeel::Tray& tray();
    void hideIntoTray();
    void restoreFromTray();
    void askClosing(std::function<void(core::CloseAnswer)> answer);
    // Goes on closing with the seat's fate; true when the window has closed now.
    bool continueClosing(core::SeatOnClose seat);
    void finishClosing();

    // Open, asking, waiting for the seat to be given up, or closed.
    enum class Stage { Open, Asking, GivingUp, Closed };

    TableShared& m_shared;
    QMainWindow& m_window;
    GameMenu& m_gameMenu;
    WindowLayout& m_layout;
    TableKeys& m_keys;
    Stage m_stage = Stage::Open;
    bool m_restart = false;
    bool m_wasMinimized = false;
    lookfeel::Tray* m_tray = nullptr;
};

} // namespace tavik::table
