#pragma once

#include "chat/core/ChatSink.h"
#include "chat/shell/ChatPlacement.h"
#include "chat/shell/ShellRules.h"
#include "chat/ui/ChatWindow.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTabBar;

namespace tavik::lookfeel {
class ClsTrayIcon;
class GButton;
} // namespace tavik::lookfeel

namespace tavik::chat {

class ChatContext;
class ChatCore;
class ChatUi;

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
};

// frmMDIMain: TavikChat's main window around the chat windows. It is the core's sink (chat
// windows follow the core's window models) and the chat windows' host (active child, unread
// marker on the tab). The rules of menus, tray, docking, links and placements are chat/shell's.
class MainWindow final : public QMainWindow, public ChatSink, public ChatWindowHost {
    Q_OBJECT
public:
    MainWindow(ChatContext& context, ChatWindowContext& windows, ChatUi& ui, MainWindowHooks hooks,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The core is made after the window (it needs its sink).
    void setCore(ChatCore* core);
    // The hooks as later parts fill them (menu items follow: enabled while their hook is set).
    const MainWindowHooks& hooks() const { return m_hooks; }
    void setHooks(MainWindowHooks hooks);
    ChatCore* core() const { return m_core; }

    // Load: icons, theme, placement, the networks' menu items, status bar, tabs, the start-up
    // connect request and the tray's flags.
    void Load();
    void LoadIcons();
    void ResetStatusBar();
    void ClearWindowTabs();
    void ApplyNetworks();
    // The chat theme on the main window (the Theme menu item and Load).
    void applyChatTheme();

    // An irc link from the command line or a second start.
    void MDIForm_LinkExecute(const QString& link);
    // The command line the last link stored is compared with.
    void setCommandLine(const QString& commandLine) { m_commandLine = commandLine; }

    // Placement under the chat settings key of the main window and of a chat window.
    // model: the chat window's model while the core closes it.
    void SaveWindowPosition(QWidget* window, const ChatWindowModel* model = nullptr);
    void RestoreWindowPosition(QWidget* window);

    // A tray icon message (515 double-click, 517 right button up, 1029 balloon click).
    void trayMessage(int message);
    // The server panel dropped at a point of the window (inner coordinates, pixels).
    void dropServerPanel(QPoint at);

    // Shutdown: children, the core's bounded wait, placement; finished() follows.
    bool shuttingDown() const { return m_shutdown != Shutdown::None; }

    // The chat windows, in creation order, with the model each follows (gone models are absent).
    struct Child {
        ChatWindowModel* model = nullptr;
        QPointer<ChatWindow> window;
        QPointer<QMdiSubWindow> sub;
    };
    std::vector<Child> children() const;
    ChatWindow* chatWindow(const ChatWindowModel* model) const;
    ChatWindow* FindChannel(int index, const QString& channel) const;
    ChatWindow* activeChatWindow() const;
    const ChatWindowModel* modelOf(const ChatWindow* window) const;
    // The tab of a chat window (-1: none).
    int tabOf(const ChatWindow* window) const;
    void activateChatWindow(ChatWindow* window);

    // Controls, for the parts that fill them and for tests.
    QMdiArea* mdiArea() const { return m_mdi; }
    QTabBar* tbWindows() const { return m_tabs; }
    lookfeel::GButton* cmdWinClose() const { return m_winClose; }
    QStatusBar* sbChat1() const { return m_status; }
    QLabel* statusPanelLabel(int n) const { return (n >= 1 && n <= 4) ? m_panels[n - 1] : nullptr; }
    QDockWidget* picServers() const { return m_servers; }
    QListWidget* lvServers() const { return m_serverList; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* serverCommandsMenu() const { return m_serverCommands; }
    QMenu* tavikMenu() const { return m_tavikMenu; }
    QMenu* popupMenu(const QString& name) const;
    QList<QAction*> windowListItems() const { return m_windowList; }
    lookfeel::ClsTrayIcon* trayIcon() const { return m_tray.get(); }
    const TrayShell& trayShell() const { return m_shell; }
    DockEdge serverPanelEdge() const { return m_dockEdge; }
    const QList<QIcon>& smallIcons() const { return m_smallIcons; }
    const QList<QIcon>& largeIcons() const { return m_largeIcons; }
    QString statusPicture() const { return m_statusPicture; }
    bool StartConnectPending() const;

    // ChatSink.
    void windowOpened(ChatWindowModel& window, bool shown) override;
    void windowShown(ChatWindowModel& window) override;
    void windowHidden(ChatWindowModel& window) override;
    void windowRestored(ChatWindowModel& window) override;
    void captionChanged(ChatWindowModel& window) override;
    void addText(ChatWindowModel& window, const QString& text, int type, bool topic) override;
    void nickListChanged(ChatWindowModel& window) override;
    void networkState(int index, bool checked) override;
    ChatWindowModel* activeWindow() override;
    void ask(const ChatAsk& question, std::function<void(bool accepted, const QString& text)> answer) override;
    void linkReceived(const QString& link) override;
    void lineSent(int index, const QString& line) override;
    void windowClosed(ChatWindowModel& window) override;
    void notify(int index, const QString& tag, const QString& title, const QString& text) override;
    void statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey) override;
    void trayBlink(bool blinkPicture) override;
    void echoActive(const QString& line) override;

    // ChatWindowHost.
    bool isActiveChild(const ChatWindow& window) const override;
    void showUnread(ChatWindow& window, bool unread) override;

    // The questions the core asked that wait for the user (title, text), oldest first.
    struct OpenAsk {
        int id;
        QString title;
        QString text;
    };
    const QList<OpenAsk>& openAsks() const { return m_asks; }

Q_SIGNALS:
    // The program may end now (after the shutdown).
    void finished();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildTabBar();
    void buildStatusBar();
    void buildServerPanel();
    void onResize();
    void layoutTabBar();
    void showTrayIcon();
    void hideTrayIcon();
    lookfeel::ClsTrayIcon& tray();
    void setTrayItemsVisible(bool on);
    void fillWindowList();
    void restoreFromTray();
    void openRemembered();
    void onTabClicked(int index);
    void onWinClose();
    void onSubWindowActivated(QMdiSubWindow* sub);
    void closeChild(ChatWindow* window);
    // Removes child i: placement saved (under model, else its own), tab and frame gone.
    void dropChild(size_t i, const ChatWindowModel* model);
    void fillWindowMenu();
    void tile(bool vertical);
    void updateClock();
    void startShutdown();
    ShowState showState() const;
    QSize innerTwips() const;
    void setMenuVisibleWhileFilled(QMenu* menu);
    void refreshHookItems();
    QString placementName(QWidget* window, const ChatWindowModel* model) const;

    ChatContext& m_ctx;
    ChatWindowContext& m_windows;
    ChatUi& m_ui;
    MainWindowHooks m_hooks;
    ChatCore* m_core = nullptr;

    QMdiArea* m_mdi = nullptr;
    QWidget* m_picture1 = nullptr;
    QTabBar* m_tabs = nullptr;
    lookfeel::GButton* m_winClose = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_panels[4] = {};
    QLabel* m_panelIcon = nullptr;
    QString m_statusPicture;
    QTimer m_clock;
    QDockWidget* m_servers = nullptr;
    QListWidget* m_serverList = nullptr;
    DockEdge m_dockEdge = DockEdge::Bottom;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_connectMenu = nullptr;
    QMenu* m_serverCommands = nullptr;
    QMenu* m_tavikMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_popups = nullptr;
    QList<QAction*> m_connectItems;
    QAction* m_restore = nullptr;
    QAction* m_maximize = nullptr;
    QAction* m_normal = nullptr;
    QAction* m_traySep1 = nullptr;
    QAction* m_traySep2 = nullptr;
    QAction* m_exit = nullptr;
    QList<QAction*> m_windowList;
    std::vector<std::pair<QAction*, std::function<void()> MainWindowHooks::*>> m_hookItems;

    std::unique_ptr<lookfeel::ClsTrayIcon> m_tray;
    TrayShell m_shell;
    QList<QIcon> m_smallIcons;
    QList<QIcon> m_largeIcons;

    std::vector<Child> m_children;
    QList<OpenAsk> m_asks;
    int m_nextAsk = 1;
    QString m_lastLink;
    QString m_commandLine;
    bool m_winTabClick = false;
    bool m_closingChild = false;
    enum class Shutdown { None, Waiting, Done };
    Shutdown m_shutdown = Shutdown::None;
};

} // namespace tavik::chat
