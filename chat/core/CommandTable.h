#pragma once

#include "chat/core/ChatHooks.h"
#include "chat/irc/IrcLine.h"

#include <QHash>
#include <QString>

#include <array>
#include <initializer_list>

namespace tavik::chat {

// The handler of a command: a member function of the part that registered it, called through a
// plain function pointer (no allocation, no hook that could be left empty).
struct LineHandler {
    void* part = nullptr;
    void (*run)(void* part, LineContext& c) = nullptr;
    bool scanChannel = true; // a reply to the own nick names its channel in a later word

    explicit operator bool() const { return run != nullptr; }
    void operator()(LineContext& c) const { run(part, c); }
};

// Which part handles which received command. Each handler part registers its own commands when
// it is made; the parser looks a line's command up here.
class CommandTable {
public:
    template <class Part, void (Part::*Handle)(LineContext&)>
    static LineHandler handler(Part& part, bool scanChannel = true)
    {
        return LineHandler{&part, [](void* p, LineContext& c) { (static_cast<Part*>(p)->*Handle)(c); }, scanChannel};
    }

    // The commands (names or three-digit numerics) are handled by handler.
    void add(std::initializer_list<const char*> commands, const LineHandler& handler);
    // The handler of numeric errors that have none of their own (400-699 and above 799).
    void setErrorReply(const LineHandler& handler) { m_errorReply = handler; }

    // The line's handler (for a numeric error without one of its own, the error reply's), or
    // none.
    const LineHandler* find(const IrcLine& line) const;

private:
    QHash<QString, LineHandler> m_handlers;
    std::array<LineHandler, 1000> m_numerics{}; // the numeric replies of m_handlers by number
    std::array<LineHandler, 16> m_known{};      // the commands of m_handlers that IrcLine recognises
    LineHandler m_errorReply;
};

} // namespace tavik::chat
