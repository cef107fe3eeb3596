#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::chat {

class ChatState;
class ChatWindows;

// Expands command shortcuts typed as "/WORD rest" (see expandShortcut), asking the user for
// each "$?" and showing the echoes a shortcut asks for.
class ShortcutExpander {
public:
    ShortcutExpander(ChatState& state, ChatWindows& windows);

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
};

} // namespace tavik::chat
