#pragma once

#include <QString>

namespace tavik::chat {

// Runs a line as if the user had typed it into a chat window's input line (performs go through
// it too). windowKey is the window's Channel ("SERVERMESSAGES" for the server-messages window).
class TypedLineRunner {
public:
    virtual ~TypedLineRunner() = default;
    virtual void run(int index, const QString& windowKey, const QString& text) = 0;
};

} // namespace tavik::chat
