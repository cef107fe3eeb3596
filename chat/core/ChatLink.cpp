/*
 * Owns one socket object per network index, made on first use, and carries text out and socket
 * reports in. SendData splits long lines, then hands them to the replacement seam if one is set,
 * else to the connection with a queue kind. Signals of a connection come back as LinkEvents calls
 * with the network's index, and sent lines reach the sink masked.
 */
#include "chat/core/ChatLink.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatMaskRules.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/irc/IrcConnection.h"
#include "chat/irc/IrcSplit.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/settings/ChatSettings.h"
#include "foundation/log/SecretMask.h"
#include "platform/Cp1252.h"

namespace tavik::chat {

ChatLink::ChatLink(ChatState& state, LinkEvents& events)
    : m_state(state)
    , m_events(events)
{
}

ChatLink::~ChatLink() = default;

// The index must not be negative. Indexes skipped by the growth stay empty, which is why the loops
// over the connections test for null.
IrcConnection& ChatLink::connection(int index)
{
    if (index >= int(m_connections.size()))
        m_connections.resize(size_t(index) + 1);
    auto& slot = m_connections[size_t(index)];
    if (!slot) {
        slot = std::make_unique<IrcConnection>(index);
        const ChatSettings& settings = m_state.ctx.settings;
        // A negative burst or pause means none was set here, and the settings' value is used.
        slot->setPace(m_burst >= 0 ? m_burst : settings.SendBurst, m_paceMs >= 0 ? m_paceMs : settings.SendIntervalMs);
        IrcConnection* conn = slot.get();
        // The connection is also the context of its handlers, so they end with it. They capture
        // the index, which stays valid when the container grows.
        QObject::connect(conn, &IrcConnection::connected, conn, [this, index] { m_events.linkConnected(index); });
        QObject::connect(conn, &IrcConnection::closed, conn, [this, index] { m_events.linkClosed(index); });
        QObject::connect(conn, &IrcConnection::failed, conn,
                         [this, index](int error, const QString& text) { m_events.linkFailed(index, error, text); });
        QObject::connect(conn, &IrcConnection::dataArrived, conn,
                         [this, index](const QByteArray& d) { m_events.linkReceived(index, d); });
        QObject::connect(conn, &IrcConnection::lineSent, conn, [this, index](const QString& line) { traceSent(index, line); });
        QObject::connect(conn, &IrcConnection::refused, conn,
                         [this, index](qint64 bytes) { m_events.linkRefused(index, bytes); });
    }
    return *slot;
}

IrcConnection* ChatLink::connectionIf(int index) const
{
    return index >= 0 && index < int(m_connections.size()) ? m_connections[size_t(index)].get() : nullptr;
}

void ChatLink::setPaceMs(int ms)
{
    setPace(m_burst >= 0 ? m_burst : m_state.ctx.settings.SendBurst, ms);
}

void ChatLink::setPace(int burst, int intervalMs)
{
    // The values are kept for connections made later; the loop reaches those that exist.
    m_burst = burst;
    m_paceMs = intervalMs;
    for (auto& c : m_connections)
        if (c)
            c->setPace(burst, intervalMs);
}

// The prefix is counted because the server puts it before the text when passing it on. With a
// prefix of 60 bytes, 100 characters count as 60 + 300 + 2 = 362, the 2 being the line end.
QString ChatLink::splitLong(int index, const QString& text) const
{
    const int prefix = IrcSplit::prefixBytes(m_state.ctx.CurrentNicks.value(index), QStringLiteral("~tavikchat"),
                                             m_state.ExternalHost);
    // Most texts are short: only a line near the limit is looked at (three bytes a character
    // at most).
    if (prefix + text.size() * 3 + 2 <= IrcSplit::kLineBytes)
        return text;
    QStringList lines;
    for (const QString& piece : text.split(QStringLiteral("\r\n")))
        lines += IrcSplit::splitMessage(piece, prefix);
    return lines.join(QStringLiteral("\r\n"));
}

void ChatLink::traceSent(int index, const QString& line)
{
    // The rules are built once, at the first sent line. The mask changes the copy for the sink,
    // not what was sent.
    static const foundation::SecretMask mask = [] {
        foundation::SecretMask m;
        addChatMaskRules(m);
        return m;
    }();
    m_state.sink.lineSent(index, mask.apply(line));
}

bool ChatLink::IsChatConnected(int index) const
{
    // With a seam there is no socket to ask, so an existing network counts as connected.
    if (m_seam)
        return m_state.network(index) != nullptr;
    const IrcConnection* c = connectionIf(index);
    return c && c->isConnected();
}

// This asks the networks' own state, not the sockets, so a seam makes no difference here.
bool ChatLink::AnyNetworkConnected() const
{
    for (int i = 0; i < m_state.ctx.networks.size(); ++i)
        if (IrcNetwork* n = m_state.network(i); n && n->connected())
            return true;
    return false;
}

void ChatLink::closeAll()
{
    for (auto& c : m_connections)
        if (c)
            c->closeLocal();
}

void ChatLink::SendData(int index, const QString& given, LineEncoding encoding, SendKind kind)
{
    if (index < 0)
        return;
    const QString text = splitLong(index, given);
    if (m_seam) {
        if (text.isEmpty())
            return;
        for (QString piece : text.split(QStringLiteral("\r\n"))) {
            // A lone line break or null character inside a piece is removed: "a\r\nb\nc" arrives
            // as "a" and "bc".
            piece.remove(QLatin1Char('\r'));
            piece.remove(QLatin1Char('\n'));
            piece.remove(QChar(0));
            // Encoding and decoding again gives the seam the characters as Windows-1252 would
            // carry them.
            if (encoding == LineEncoding::Cp1252)
                piece = platform::Cp1252::decode(IrcText::encode(piece, encoding));
            m_seam->sendLine(index, piece);
            traceSent(index, piece);
        }
        return;
    }
    IrcConnection::Kind queue =
        kind == SendKind::Automatic ? IrcConnection::Kind::Automatic : IrcConnection::Kind::Text;
    // These two override the caller's kind, judged by how the whole text begins, so a PONG after
    // another line is not urgent.
    if (text.startsWith(QLatin1String("PONG ")) || text.startsWith(QLatin1String("QUIT ")))
        queue = IrcConnection::Kind::Urgent;
    connection(index).send(text, encoding, queue);
}

} // namespace tavik::chat
