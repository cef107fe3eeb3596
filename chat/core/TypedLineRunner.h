#pragma once

#include <QString>

namespace tavik::chat {

class ChatCore;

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
    explicit ShortcutLineRunner(ChatCore& core)
        : m_core(core)
    {
    }
    void run(int index, const QString& windowKey, const QString& text) override;

private:
    ChatCore& m_core;
};

} // namespace tavik::chat
