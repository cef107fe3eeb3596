#pragma once

#include "chat/core/ChatSink.h"
#include "chat/ui/main/NickListRefresh.h"

#include <QList>
#include <QString>

namespace tavik::chat {

class ChatArea;
class ChatUi;
class MainWindow;

// The core's sink in TavikChat: the chat windows in the area follow the core's models; the
// main window shows the networks' check marks, the status bar, the tray's blink, the
// notifications and the links; questions go to the user through ChatUi and wait there.
class MainChatSink final : public ChatSink {
public:
    MainChatSink(MainWindow& main, ChatArea& area, ChatUi& ui);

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

    // The questions the core asked that wait for the user (title, text), oldest first.
    struct OpenAsk {
        int id;
        QString title;
        QString text;
    };
    const QList<OpenAsk>& openAsks() const { return m_asks; }

private:
    MainWindow& m_main;
    ChatArea& m_area;
    ChatUi& m_ui;
    NickListRefresh m_nickRefresh;
    QList<OpenAsk> m_asks;
    int m_nextAsk = 1;
};

} // namespace tavik::chat
