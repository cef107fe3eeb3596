#pragma once

#include "chat/ui/main/MainWindowHooks.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace tavik::chat {

class ChatArea;
class MainWindow;
class Networks;

// The main window's menu bar: File (Connect with an item per network, the dialogs behind their
// hooks, the tray's items, Exit), Server Commands and Tavik (shown while something fills them),
// the hidden IRC and script menus, Window (the chat windows, tile and cascade), Help and the
// pop-up menus kept out of the bar.
class MainMenus : public QObject {
public:
    // The File menu's items that only the tray shows; the window list goes before sep2.
    struct TrayItems {
        QAction* restore = nullptr;
        QAction* maximize = nullptr;
        QAction* normal = nullptr;
        QAction* sep1 = nullptr;
        QAction* sep2 = nullptr;
    };

    MainMenus(MainWindow& main, ChatArea& area, const MainWindowHooks& hooks);

    QMenu* file() const { return m_file; }
    QMenu* serverCommands() const { return m_serverCommands; }
    QMenu* tavik() const { return m_tavik; }
    QMenu* popup(const QString& name) const;
    const TrayItems& trayItems() const { return m_trayItems; }

    // The hook items follow their hooks: enabled while set.
    void refreshHookItems();
    // File, Connect has an item per network slot (empty slots keep theirs, hidden).
    void applyNetworks(const Networks& networks);
    // The network's item: checked while connecting or connected.
    void setNetworkChecked(int index, bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildFile();
    void hookItem(const QString& caption, const QString& name, std::function<void()> MainWindowHooks::*hook,
                  std::function<void()> after = {});
    void buildHidden();
    void fillWindowMenu();
    void tile(bool vertical);
    void showWhileFilled(QMenu* menu);

    MainWindow& m_main;
    ChatArea& m_area;
    const MainWindowHooks& m_hooks;
    QMenu* m_file = nullptr;
    QMenu* m_connect = nullptr;
    QMenu* m_serverCommands = nullptr;
    QMenu* m_tavik = nullptr;
    QMenu* m_window = nullptr;
    QMenu* m_popups = nullptr;
    QList<QAction*> m_connectItems;
    TrayItems m_trayItems;
    std::vector<std::pair<QAction*, std::function<void()> MainWindowHooks::*>> m_hookItems;
};

} // namespace tavik::chat
