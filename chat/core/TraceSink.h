#pragma once

#include "chat/core/ChatSink.h"

#include <QHash>
#include <QString>

#include <functional>

namespace tavik::chat {

// A sink that writes every call as one line of fields (the probe prints them; tests record
// them): "open <net> <kind> <Channel>", "text <net> <Channel> <type> <text>", "topic ...",
// "show", "hide", "restore", "caption", "close", "nicks <net> <Channel> <count>" (once per received chunk),
// "ask <id> <title> <text>", "link <text>", "sent <net> <line>", "notify <net> <tag> <title>
// <text>", "status <panel> <text> <tooltip> <picture>", "blink <0|1>" and "echo <line>". Sent
// lines arrive masked by the core. Questions wait for answer().
class TraceSink : public ChatSink {
public:
    TraceSink(std::function<void(const QString&)> out, QChar separator = QLatin1Char('\t'));

    void windowOpened(ChatWindowModel& window, bool shown) override;
    void windowShown(ChatWindowModel& window) override;
    void windowHidden(ChatWindowModel& window) override;
    void windowRestored(ChatWindowModel& window) override;
    void captionChanged(ChatWindowModel& window) override;
    void addText(ChatWindowModel& window, const QString& text, int type, bool topic) override;
    void nickListChanged(ChatWindowModel& window) override;
    void networkState(int index, bool checked) override;
    ChatWindowModel* activeWindow() override { return m_active; }
    void ask(const ChatAsk& question, std::function<void(bool, const QString&)> answer) override;
    void linkReceived(const QString& link) override;
    void lineSent(int index, const QString& line) override;
    void windowClosed(ChatWindowModel& window) override;
    void notify(int index, const QString& tag, const QString& title, const QString& text) override;
    void statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey) override;
    void trayBlink(bool blinkPicture) override;
    void echoActive(const QString& line) override;
    // A CTCP text handed on by the parser or a shortcut (a ChatHooks::ctcpProcess filler):
    // "ctcp <net> <nick> <extra> <text>".
    void ctcp(int index, const QString& text, const QString& sourceNick, const QString& extra);

    void setActiveWindow(ChatWindowModel* window) { m_active = window; }
    // Answers question id: "yes"/"no" for a yes-no question, the text for a text question.
    // False when no such question waits.
    bool answer(int id, const QString& text);
    // Cancels question id (No, or Cancel of a text question).
    bool cancel(int id);
    int pendingQuestions() const { return int(m_pending.size()); }

private:
    void emitLine(const QStringList& fields);
    struct Pending {
        ChatAsk::Kind kind;
        std::function<void(bool, const QString&)> answer;
    };
    std::function<void(const QString&)> m_out;
    QChar m_sep;
    ChatWindowModel* m_active = nullptr;
    QHash<int, Pending> m_pending;
    int m_nextId = 1;
};

} // namespace tavik::chat
