/*
 * Registration files a handler under its command text and, when the parser classifies that text,
 * also in an array slot, so a received line that is classified the same way is found by index.
 * Registering a command again replaces its handler.
 */
#include "chat/core/CommandTable.h"

namespace tavik::chat {

void CommandTable::add(std::initializer_list<const char*> commands, const LineHandler& handler)
{
    for (const char* c : commands) {
        const QString command = QString::fromLatin1(c);
        m_handlers.insert(command, handler);
        const IrcLine probe = parseIrcLine(command);
        if (probe.numeric >= 0)
            m_numerics[size_t(probe.numeric)] = handler;
        else if (probe.known != IrcCommand::Other)
            m_known[size_t(probe.known)] = handler;
    }
}

const LineHandler* CommandTable::find(const IrcLine& l) const
{
    if (l.numeric >= 0) {
        const LineHandler& h = m_numerics[size_t(l.numeric)];
        if (h)
            return &h;
        // With an error reply set, an unclaimed 433 or 850 goes to it, while an unclaimed 372 or
        // 750 finds nothing.
        const bool error = (l.numeric >= 400 && l.numeric <= 699) || l.numeric > 799;
        return error && m_errorReply ? &m_errorReply : nullptr;
    }
    if (l.known != IrcCommand::Other) {
        const LineHandler& h = m_known[size_t(l.known)];
        return h ? &h : nullptr;
    }
    const auto it = m_handlers.constFind(l.command);
    return it == m_handlers.constEnd() ? nullptr : &it.value();
}

} // namespace tavik::chat
