#pragma once

// The table window's keys and its GAME menu: a key preview that sees every key released in the
// window (acting on releases, nothing while typing in the chat) running the key map, and the GAME
// menu's own entries (chat, debug trace, database patch, new cards), its states as opening it
// sets them, and its pop-up.

#include <QPoint>
#include <QString>

class QKeyEvent;
class QMainWindow;

namespace tavik::table {

class GameMenu;
class LeftPanel;
class SessionParts;
class TableChat;
class TableShared;

class TableKeys {
public:
    struct Parts {
        TableShared& shared;
        QMainWindow& window;
        GameMenu& gameMenu;
        LeftPanel& panel;
        TableChat& chat;
        SessionParts& parts;
    };
    // Installs the key preview and the GAME menu's own entries.
    explicit TableKeys(const Parts& parts);

    // The GAME menu's states as opening it sets them, and its pop-up (the GAME button, Alt+G,
    // the tray icon's right button).
    void refreshGameMenu() const;
    void popupGameMenu(QPoint globalPos) const;
    // A key released anywhere in the window: true when a shortcut took it.
    bool keyReleased(const QKeyEvent& event);
    bool debugTrace() const { return m_debug; }

private:
    void bindGameMenu();
    void windowKey(const QString& name);

    Parts m_p;
    bool m_debug = false;
};

} // namespace tavik::table
