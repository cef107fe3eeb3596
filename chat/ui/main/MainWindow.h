#pragma once

#include "chat/shell/ShellRules.h"
#include "chat/ui/ChatWindow.h"
#include "chat/ui/main/ChatArea.h"
#include "chat/ui/main/ChannelMenus.h"
#include "chat/ui/main/ChatPlacements.h"
#include "chat/ui/main/MainChatSink.h"
#include "chat/ui/main/MainMenus.h"
#include "chat/ui/main/MainPanels.h"
#include "chat/ui/main/MainTray.h"
#include "chat/ui/main/MainWindowHooks.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

namespace tavik::chat {

class ChatContext;
class ChatCore;
class ChatUi;

// frmMDIMain: TavikChat's main window, widgets over small parts: the chat windows and their
// tabs (ChatArea, the chat windows' host), the menus, the status bar, the server panel, the
// tray, the placements, and the core's sink (MainChatSink). The rules of menus, tray, docking,
// links and placements are chat/shell's.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ChatContext& context, ChatWindowContext& windows, ChatUi& ui, MainWindowHooks hooks,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The sink the core is made with; the core is set afterwards.
    MainChatSink& sink() { return m_sink; }
    void setCore(ChatCore* core);
    ChatCore* core() const { return m_core; }
    // The hooks as later parts fill them (menu items follow: enabled while their hook is set).
    const MainWindowHooks& hooks() const { return m_hooks; }
    void setHooks(MainWindowHooks hooks);
    // The required hooks nobody set, as "MainWindowHooks.name".
    QStringList unsetHooks() const;

    // Load: icons, theme, placement, the networks' menu items, status bar, tabs, the start-up
    // connect request and the tray's flags.
    void Load();
    void LoadIcons();
    void ApplyNetworks();
    // The chat theme on the main window (the Theme menu item and Load).
    void applyChatTheme();

    // An irc link from the command line or a second start.
    void MDIForm_LinkExecute(const QString& link);
    // The command line the last link stored is compared with.
    void setCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
    bool StartConnectPending() const;

    // The second status panel for the active chat window: the server-messages window of a
    // connected network names its server and port, a channel window its users and modes, any
    // other window empties it.
    void showActivatedServer();

    // Shutdown: children, the core's bounded wait, placement; finished() follows.
    bool shuttingDown() const { return m_shutdown != Shutdown::None; }

    // The parts, for the parts that fill them and for tests.
    ChatArea& area() { return m_area; }
    MainMenus& menus() { return m_menus; }
    ChannelMenus& channelMenus() { return m_channelMenus; }
    MainStatusBar& statusPanels() { return m_status; }
    ServerPanel& serverPanel() { return m_serverPanel; }
    MainTray& tray() { return m_tray; }
    const QList<QIcon>& smallIcons() const { return m_smallIcons; }
    const QList<QIcon>& largeIcons() const { return m_largeIcons; }

Q_SIGNALS:
    // The program may end now (after the shutdown).
    void finished();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void onResize();
    void startShutdown();
    ShowState showState() const;

    ChatContext& m_ctx;
    ChatWindowContext& m_windows;
    MainWindowHooks m_hooks;
    ChatCore* m_core = nullptr;
    QList<QIcon> m_smallIcons;
    QList<QIcon> m_largeIcons;

    ChatPlacements m_placements;
    ChatArea m_area;
    MainMenus m_menus;
    ChannelMenus m_channelMenus;
    MainStatusBar m_status;
    ServerPanel m_serverPanel;
    MainTray m_tray;
    MainChatSink m_sink;

    QString m_lastLink;
    QString m_commandLine;
    enum class Shutdown { None, Waiting, Done };
    Shutdown m_shutdown = Shutdown::None;
};

} // namespace tavik::chat
