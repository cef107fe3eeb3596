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
    // Every line that left on a network's socket (tracing; masks are the observer's duty).
    virtual void lineSent(int index, const QString& line) = 0;
    // A window was closed and is gone.
    virtual void windowClosed(ChatWindowModel& window) = 0;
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
};

} // namespace tavik::chat
