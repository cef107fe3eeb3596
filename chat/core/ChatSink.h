#pragma once

#include <QString>

#include <functional>

namespace tavik::chat {

class ChatWindowModel;

// A question the core needs answered; the answer comes back later through the callback (no
// modal box is opened because of something a peer sent).
struct ChatAsk {
    enum class Kind { YesNo, Text };
    Kind kind = Kind::YesNo;
    QString title;
    QString text;
};

// The observer of the IRC core: the windows, the probe, a recording fake in tests.
class ChatSink {
public:
    virtual ~ChatSink() = default;

    virtual void windowOpened(ChatWindowModel& window, bool shown) = 0;
    virtual void windowShown(ChatWindowModel& window) = 0;
    virtual void windowHidden(ChatWindowModel& window) = 0;
    // Back to its normal size (from minimized).
    virtual void windowRestored(ChatWindowModel& window) = 0;
    virtual void captionChanged(ChatWindowModel& window) = 0;
    // One line of chat text of the given text type; topic: the line goes to the topic box.
    virtual void addText(ChatWindowModel& window, const QString& text, int type, bool topic) = 0;
    virtual void nickListChanged(ChatWindowModel& window) = 0;
    // The network's menu item: check mark while connecting or connected.
    virtual void networkState(int index, bool checked) = 0;
    // The active child window, or none.
    virtual ChatWindowModel* activeWindow() = 0;
    // answer: accepted (Yes, or OK for a text) and the entered text.
    virtual void ask(const ChatAsk& question, std::function<void(bool accepted, const QString& text)> answer) = 0;
    virtual void linkReceived(const QString& link) = 0;
    // Every line that left on a network's socket (tracing), its secrets already masked by the core.
    virtual void lineSent(int index, const QString& line) = 0;
    // A window was closed and is gone.
    virtual void windowClosed(ChatWindowModel& window) = 0;
    // A message for the user arrived while the main window was minimised: the File menu's tag
    // ("network|channel or nick") is set and Blink raised already; the window flashes its caption
    // and shows a 10-second balloon with title and text.
    virtual void notify(int index, const QString& tag, const QString& title, const QString& text) = 0;
    // Status bar panel n: its text and tool tip; pictureKey, when not empty, is the picture file
    // to show (relative to the program folder).
    virtual void statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey) = 0;
    // The tray icon's blink: true shows the blink picture, false the main window's icon.
    virtual void trayBlink(bool blinkPicture) = 0;
    // A line shown in the active chat window of whatever kind (a shortcut's echo).
    virtual void echoActive(const QString& line) = 0;
};

// Observes nothing; declines every question. For benchmarks and headless runs.
class NullChatSink : public ChatSink {
public:
    void windowOpened(ChatWindowModel&, bool) override {}
    void windowShown(ChatWindowModel&) override {}
    void windowHidden(ChatWindowModel&) override {}
    void windowRestored(ChatWindowModel&) override {}
    void captionChanged(ChatWindowModel&) override {}
    void addText(ChatWindowModel&, const QString&, int, bool) override {}
    void nickListChanged(ChatWindowModel&) override {}
    void networkState(int, bool) override {}
    ChatWindowModel* activeWindow() override { return nullptr; }
    void ask(const ChatAsk&, std::function<void(bool, const QString&)>) override {}
    void linkReceived(const QString&) override {}
    void lineSent(int, const QString&) override {}
    void windowClosed(ChatWindowModel&) override {}
    void notify(int, const QString&, const QString&, const QString&) override {}
    void statusPanel(int, const QString&, const QString&, const QString&) override {}
    void trayBlink(bool) override {}
    void echoActive(const QString&) override {}
};

} // namespace tavik::chat
