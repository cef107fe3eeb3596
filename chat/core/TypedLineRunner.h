#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindows;

// Runs a line as if the user had typed it into a chat window's input line (performs go through
// it too). windowKey is the window's Channel ("SERVERMESSAGES" for the server-messages window).
class TypedLineRunner {
public:
    virtual ~TypedLineRunner() = default;
    virtual void run(int index, const QString& windowKey, const QString& text) = 0;
};

// The runner until the typed commands of the chat windows exist: "/" with a shortcut word
// expands the shortcut; any other "/" word is sent as the word in upper case, a blank and the
// rest; plain text is not sent (the server-messages window says so).
class ShortcutLineRunner : public TypedLineRunner {
public:
    ShortcutLineRunner(ChatState& state, ChatWindows& windows, ChatLink& link);
    void run(int index, const QString& windowKey, const QString& text) override;

    // Command shortcuts: word (upper case, without "/") expanded with the typed arguments for
    // the window's channel; done receives the IRC lines, each ended by CR LF. Without "$?" done
    // runs before the call returns; with it the user is asked ("Exter Varible") first. A
    // shortcut asking for an echo shows it in the active window, or hands a CTCP to ctcpProcess
    // as coming from the own nick.
    void ExpandShortcut(int index, const QString& word, const QString& args, const QString& channel,
                        std::function<void(const QString& lines)> done);

private:
    void expandWith(int index, const QString& word, const QString& args, const QString& channel, const QStringList& answers,
                    std::function<void(const QString&)> done);
    void echo(int index, const QString& result, const QString& channel);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
};

} // namespace tavik::chat
