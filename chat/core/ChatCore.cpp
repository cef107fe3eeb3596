/*
 * Builds the headless core's parts around one shared ChatState and passes calls and socket reports
 * on to the part that handles them. Incoming bytes go from ChatLink through linkReceived to the
 * parser, whose command table calls the handlers registered by the replies and events parts.
 * Connects, closes and failures go to ChatConnect, and a refused send ends as a line in the server
 * window.
 */
#include "chat/core/ChatCore.h"

#include "foundation/HookList.h"

namespace tavik::chat {

// The members are built in header order: m_state first, and m_parser before the parts that
// register in its command table. The body fills empty hooks before ApplyNetworks sets up sockets
// and timers.
ChatCore::ChatCore(ChatContext& context, ChatSink& sink, ChatHooks hooks)
    : m_state(context, sink, std::move(hooks))
    , m_link(m_state, *this)
    , m_windows(m_state, m_link)
    , m_parser(m_state, m_windows, m_link)
    , m_replies(m_state, m_windows, m_link, m_parser.commands())
    , m_events(m_state, m_windows, m_link, m_parser.commands())
    , m_messages(m_state, m_windows, m_link, m_parser)
    , m_shortcuts(m_state, m_windows)
    , m_senders(m_state, m_windows, m_link, m_shortcuts)
    , m_ticker(m_state, m_windows, m_link, *this, m_senders)
    , m_channels(m_state, m_windows, m_link, m_ticker.timer())
    , m_connect(m_state, m_windows, m_link, m_parser, m_ticker)
{
    m_messages.fillHooks(m_state.hooks);
    ApplyNetworks();
}

ChatCore::~ChatCore() = default;

ChatContext& ChatCore::context()
{
    return m_state.ctx;
}

// The given set replaces the old one whole, so hooks missing from it are lost unless the caller
// started from hooks().
void ChatCore::setHooks(ChatHooks hooks)
{
    m_state.hooks = std::move(hooks);
    m_messages.fillHooks(m_state.hooks);
}

QStringList ChatCore::unsetHooks() const
{
    foundation::HookList list;
    list.owner(QStringLiteral("ChatHooks"));
    m_state.hooks.listHooks(list);
    return list.unset();
}

void ChatCore::SendData(int index, const QString& text, LineEncoding encoding)
{
    m_link.SendData(index, text, encoding);
}

void ChatCore::handOverLink(const QString& link)
{
    m_state.sink.linkReceived(link);
}

void ChatCore::ExpandShortcut(int index, const QString& word, const QString& args, const QString& channel,
                              std::function<void(const QString& lines)> done)
{
    m_shortcuts.ExpandShortcut(index, word, args, channel, std::move(done));
}

void ChatCore::linkConnected(int index)
{
    m_connect.onConnected(index);
}

void ChatCore::linkClosed(int index)
{
    m_connect.onClosed(index);
}

void ChatCore::linkFailed(int index, int error, const QString& description)
{
    m_connect.onFailed(index, error, description);
}

void ChatCore::linkReceived(int index, const QByteArray& data)
{
    m_parser.ChatExecute(index, data);
}

void ChatCore::linkRefused(int index, qint64 bytes)
{
    m_windows.showServer(
        index,
        QStringLiteral("*** The text was not sent (%1 bytes): too much waits to be sent already. The connection stays.")
            .arg(bytes),
        19);
}

} // namespace tavik::chat
