#pragma once

#include "chat/shell/ShellRules.h"
#include "chat/ui/main/MainMenus.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;

namespace tavik::lookfeel {
class ClsTrayIcon;
}

namespace tavik::chat {

class ChatArea;
class ChatContext;
class MainWindow;

// The main window in the tray: the tray icon (made when first needed) with its blink and
// balloon, the File menu as the tray's menu with the list of chat windows, the restore, and the
// window a balloon click brings up. The shell's rules say what a resize and a tray message do.
class MainTray : public QObject {
public:
    MainTray(MainWindow& main, ChatArea& area, QMenu& fileMenu, const MainMenus::TrayItems& items, const ChatContext& context);
    ~MainTray() override;

    lookfeel::ClsTrayIcon* icon() const { return m_tray.get(); }
    const TrayShell& shell() const { return m_shell; }
    TrayShell& shell() { return m_shell; }

    void showIcon(const QString& toolTip);
    void hideIcon();
    // The icon goes for good (the shutdown).
    void remove();
    // The File menu as the tray's menu: its restore items and the list of chat windows.
    void showItems(bool on);
    // A tray icon message (515 double-click, 517 right button up, 1029 balloon click).
    void message(int message);
    // The blink picture or the main window's icon.
    void blink(bool blinkPicture, const QIcon& picture);
    void balloon(const QString& title, const QString& text);
    // The balloons and their sounds follow the settings.
    void applySettings();

private:
    lookfeel::ClsTrayIcon& tray();
    void fillWindowList();
    void restoreMain();
    void openRemembered();

    MainWindow& m_main;
    ChatArea& m_area;
    QMenu& m_file;
    MainMenus::TrayItems m_items;
    const ChatContext& m_ctx;
    std::unique_ptr<lookfeel::ClsTrayIcon> m_tray;
    TrayShell m_shell;
    QList<QAction*> m_windowList;
};

} // namespace tavik::chat
