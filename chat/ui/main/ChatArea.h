#pragma once

#include "chat/ui/ChatWindow.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QTimer;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::chat {

class ChatContext;
class ChatCore;
class ChannelMenus;
class ChatInputLine;
class ChatPlacements;
class ChatWindowModel;
struct MainWindowHooks;

// The main window's centre: the MDI area with the chat windows, each following a model of the
// core, and the tab strip above the status bar with a tab per window and the "X" that closes
// the current tab's windows. It is the chat windows' host (active child, unread marker on the
// tab). The windows still to come (query, channel, server messages) open here.
class ChatArea : public QObject, public ChatWindowHost {
public:
    // The chat windows, in creation order, with the model each follows.
    struct Child {
        ChatWindowModel* model = nullptr;
        QPointer<ChatWindow> window;
        QPointer<QMdiSubWindow> sub;
    };

    // Builds the area as main's central widget. icons: the main window's small icons (the chat
    // windows and tabs show the fifth).
    ChatArea(QMainWindow& main, ChatContext& context, ChatWindowContext& windows, ChatPlacements& placements,
             const MainWindowHooks& hooks, const QList<QIcon>& icons);
    ~ChatArea() override;

    // Closing a window asks the core to drop its model first (none: the window just goes).
    void setCore(ChatCore* core) { m_core = core; }
    // What the channel windows' menus and requests go to.
    void setChannelMenus(ChannelMenus* menus) { m_channelMenus = menus; }

    QMdiArea* mdi() const { return m_mdi; }
    QTabBar* tabs() const { return m_tabs; }
    lookfeel::GButton* winClose() const { return m_winClose; }

    // The live windows (gone ones are absent).
    std::vector<Child> children() const;
    ChatWindow* chatWindow(const ChatWindowModel* model) const;
    const ChatWindowModel* modelOf(const ChatWindow* window) const;
    ChatWindow* FindChannel(int index, const QString& channel) const;
    ChatWindow* activeChatWindow() const;
    // The tab of a chat window (-1: none).
    int tabOf(const ChatWindow* window) const;
    void activate(ChatWindow* window);

    // The core's window events.
    void open(ChatWindowModel& model, bool shown);
    void setShown(ChatWindowModel& model, bool shown);
    void restore(ChatWindowModel& model);
    void captionChanged(ChatWindowModel& model);
    void addText(ChatWindowModel& model, const QString& text, int type, bool topic);
    void closed(ChatWindowModel& model);
    // Renders every line the windows hold queued (readers of the text call it first).
    void flushText();
    // Lines reach the windows in batches: each pass of the event loop renders queued lines for
    // at most this long, so input and painting are never held up by a flood.
    static constexpr int kFlushMs = 8;

    // The shutdown: every window goes, saving its placement; no window opens after this.
    void closeAll();
    void clearTabs();
    // The tab strip follows the main window's width; the chat windows follow its size.
    void layoutStrip();
    void resizeChildren();

    bool isActiveChild(const ChatWindow& window) const override;
    void showUnread(ChatWindow& window, bool unread) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The input line sends the window's typed lines through the core.
    void sendFrom(ChatWindow* window, ChatInputLine* line, int index);
    // The network's query window of the nick (a double-click in a nick list).
    void openQuery(int index, const QString& nick);
    void close(ChatWindow* window);
    // The input line of a query window, else the window, takes the focus.
    void focusInput(ChatWindow* window);
    // The server-messages window's tab and caption: the server in use while connected, else the
    // one being tried.
    QString serverCaption(int index) const;
    // A query or server-messages window's caption: the network's name, ": " and what it shows.
    QString privateCaption(const ChatWindowModel& model) const;
    void updateServerTab(const ChatWindowModel& model);
    // Removes child i: placement saved (under model, else its own), tab and frame gone.
    void drop(size_t i, const ChatWindowModel* model);
    void onTabClicked(int index);
    void onWinClose();
    void onSubWindowActivated(QMdiSubWindow* sub);
    void flushSome();

    ChatContext& m_ctx;
    ChatWindowContext& m_windows;
    ChatPlacements& m_placements;
    const MainWindowHooks& m_hooks;
    const QList<QIcon>& m_icons;
    ChatCore* m_core = nullptr;
    ChannelMenus* m_channelMenus = nullptr;

    QMdiArea* m_mdi = nullptr;
    QWidget* m_strip = nullptr;
    QTabBar* m_tabs = nullptr;
    lookfeel::GButton* m_winClose = nullptr;
    std::vector<Child> m_children;
    bool m_tabClick = false;
    QPointer<QMdiSubWindow> m_lastActive;
    bool m_dropping = false;
    bool m_closed = false;
    QTimer* m_flush = nullptr;
    std::vector<QPointer<ChatWindow>> m_queued; // windows with lines to render
};

} // namespace tavik::chat
