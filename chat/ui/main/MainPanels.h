#pragma once

#include "chat/shell/ShellRules.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

class QDockWidget;
class QLabel;
class QListWidget;
class QMainWindow;
class QStatusBar;

namespace tavik::platform {
class DataFolder;
}

namespace tavik::chat {

class ChatSettings;

// The main window's status bar: the server panel with its picture, the channel and XDCC panels,
// and the clock.
class MainStatusBar {
public:
    MainStatusBar(QMainWindow& main, const platform::DataFolder& data);

    QStatusBar* bar() const { return m_bar; }
    // Panel n (1..4), or none.
    QLabel* panel(int n) const { return (n >= 1 && n <= 4) ? m_panels[n - 1] : nullptr; }
    // The picture key panel 1 shows (relative to the program folder).
    const QString& picture() const { return m_picture; }

    // Panel n's text and tool tip; pictureKey, when not empty, is panel 1's picture.
    void setPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey);
    // Offline picture, empty channel and XDCC panels.
    void reset();

private:
    void updateClock();

    const platform::DataFolder& m_data;
    QStatusBar* m_bar = nullptr;
    QLabel* m_panels[4] = {};
    QLabel* m_icon = nullptr;
    QString m_picture;
    QTimer m_clock;
};

// The dockable server panel: a list of servers that takes the edge it is dropped at, a report
// view at the top or bottom, icons at the left or right (the settings' ListViewIcon).
class ServerPanel : public QObject {
public:
    ServerPanel(QMainWindow& main, ChatSettings& settings);

    QDockWidget* dock() const { return m_dock; }
    QListWidget* list() const { return m_list; }
    DockEdge edge() const { return m_edge; }

    // Dropped at a point of the main window (inner coordinates, pixels).
    void drop(QPoint at);
    // The list's view follows ListViewIcon.
    void followSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMainWindow& m_main;
    ChatSettings& m_settings;
    QDockWidget* m_dock = nullptr;
    QListWidget* m_list = nullptr;
    DockEdge m_edge = DockEdge::Bottom;
};

} // namespace tavik::chat
