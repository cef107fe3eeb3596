#pragma once

#include "chat/core/TypedLineRunner.h"
#include "chat/launch/MainProgramLauncher.h"
#include "chat/typed/TypedCommands.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindowModel;
class ChatWindows;
class ShortcutExpander;
class TypedLineSenders;

// The send operation of one chat window: the typed input split into lines, handled one at a
// time; the next line starts at least the gap later (a timer, never a sleep), and a shortcut
// line holds the next one until its expansion is sent.
class TypedLineSender : public QObject {
    Q_OBJECT

public:
    TypedLineSender(TypedLineSenders& owner, int index, QString windowKey);

    void send(const QString& text);
    bool busy() const { return m_busy; }

private:
    void next();
    void lineDone();

    TypedLineSenders& m_owner;
    const int m_index;
    const QString m_key;
    QStringList m_queue;
    bool m_busy = false;
    bool m_inNext = false;
    QTimer m_gap;
};

// The senders of all chat windows, made on first use; typed lines and the network timer's
// performs run through them.
class TypedLineSenders : public TypedLineRunner {
public:
    TypedLineSenders(ChatState& state, ChatWindows& windows, ChatLink& link, ShortcutExpander& shortcuts,
                     MainProgramLauncher launcher = MainProgramLauncher());
    ~TypedLineSenders() override;

    // A line typed into the window (the server-messages window is made first when missing).
    void run(int index, const QString& windowKey, const QString& text) override;
    TypedLineSender& sender(int index, const QString& windowKey);

    // The least time between two lines of one window (tests shorten it).
    int gapMs() const { return m_gapMs; }
    void setGapMs(int ms) { m_gapMs = ms; }
    void setLauncher(MainProgramLauncher launcher) { m_launcher = std::move(launcher); }

    // One line of a window; done runs once its lines are handed to sending.
    void handle(int index, const QString& windowKey, const QString& line, std::function<void()> done);

private:
    TypedContext context(int index, const QString& windowKey, const ChatWindowModel* window) const;
    void echo(int index, const ChatWindowModel* window, const TypedEcho& e);
    void startSpectator(int index, const ChatWindowModel* window, const SpectatorStart& s);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    ShortcutExpander& m_shortcuts;
    MainProgramLauncher m_launcher;
    int m_gapMs = 100;
    std::map<std::pair<int, QString>, std::unique_ptr<TypedLineSender>> m_senders;
};

} // namespace tavik::chat
