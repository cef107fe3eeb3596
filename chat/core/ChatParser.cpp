/*
 * Turns the bytes received from a network into lines and takes each line through a fixed course.
 * ChatExecute cuts a chunk into lines, and handleLine decodes and splits each one, settles
 * connection matters and PING at once, then finds its channel, nick and sender. After the ignore
 * check the windows and user records are brought up to date, and only then does the command's
 * handler or the fallback run. The framer, a reusable line context and the channel-type cache are
 * kept per network in a Receive.
 */
#include "chat/core/ChatParser.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/irc/IrcCompose.h"
#include "chat/irc/IrcLog.h"
#include "chat/irc/IrcText.h"
#include "chat/networks/IrcNetwork.h"

#include <QStringBuilder>

namespace tavik::chat {

namespace {

// Whether hay holds needle (lower-case ASCII letters only), ignoring the case of ASCII letters:
// for such a needle letter, c | 0x20 equals it exactly when c is the letter in either case.
bool containsNoCase(QStringView hay, QLatin1String needle)
{
    // The needle must not be empty, as its first letter is read at once. That letter serves as a
    // quick filter: "C" is 0x43, and 0x43 | 0x20 is 0x63, "c". A text shorter than the needle
    // never enters the loop.
    const qsizetype n = needle.size();
    const char16_t* h = reinterpret_cast<const char16_t*>(hay.data());
    const char16_t first = char16_t(needle.at(0).unicode());
    for (qsizetype i = 0; i + n <= hay.size(); ++i) {
        if (char16_t(h[i] | 0x20) != first)
            continue;
        qsizetype k = 1;
        while (k < n && char16_t(h[i + k] | 0x20) == char16_t(needle.at(k).unicode()))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

ChatParser::ChatParser(ChatState& state, ChatWindows& windows, ChatLink& link)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
{
    // A message's one-word text may come without ":"; it never names the channel.
    m_commands.add({"PRIVMSG", "NOTICE"}, CommandTable::handler<ChatParser, &ChatParser::onHook>(*this, false));
    m_commands.add({"SILENCE", "271", "272"}, CommandTable::handler<ChatParser, &ChatParser::onHook>(*this));
}

ChatParser::~ChatParser() = default;

// Makes the network's entry on first use; the index must not be negative. The entries are held by
// pointer, so a reference to one stays valid when a line handled for another network makes the
// vector grow.
ChatParser::Receive& ChatParser::receive(int index)
{
    if (index >= int(m_receive.size()))
        m_receive.resize(size_t(index) + 1);
    auto& slot = m_receive[size_t(index)];
    if (!slot)
        slot = std::make_unique<Receive>();
    return *slot;
}

// Unlike receive, this makes nothing and accepts any index, which lets const callers ask about a
// network that has received no data.
const ChatParser::Receive* ChatParser::receiveIf(int index) const
{
    return index >= 0 && index < int(m_receive.size()) ? m_receive[size_t(index)].get() : nullptr;
}

void ChatParser::clearFramer(int index)
{
    receive(index).framer.clear();
}

// The network is looked up before anything is made for it, so data for a removed network is passed
// over.
void ChatParser::ChatExecute(int index, const QByteArray& data)
{
    if (index < 0 || !m_state.network(index))
        return;
    Receive& r = receive(index);
    m_windows.targetServer(index);
    m_state.net(index).notificationBlock = false;
    const FramedLines lines = r.framer.feed(data);
    for (int dropped = r.framer.takeDroppedLines(); dropped > 0; --dropped)
        qCWarning(lcIrc).noquote() << QStringLiteral("network %1: dropped a line longer than %2 bytes").arg(index).arg(LineFramer::kMaxLine);
    bool stop = false;
    // A handler ends the chunk early by setting stopChunk; the lines left in this chunk are then
    // not handled.
    for (qsizetype i = 0; i < lines.size() && !stop; ++i) {
        handleLine(index, lines.at(i), i + 1 == lines.size(), stop);
        // A handler may have removed the network, and handleLine uses it without a test, so it is
        // checked again after each line.
        if (!m_state.network(index))
            break;
    }
    // Done once for the chunk and not per line, so a burst of joins costs one update; it is also
    // reached when the loop stops early.
    m_windows.flushNickLists();
}

bool ChatParser::isChannelName(int index, const QString& name) const
{
    if (name.isEmpty())
        return false;
    const IrcNetwork* net = m_state.network(index);
    const QChar first = name.at(0);
    // Until the server has announced its channel types only "#" counts: "&local" is taken for a
    // nick until the table holds "&".
    if (!net || net->ChanTypes.isEmpty())
        return first == QLatin1Char('#');
    // Without a Receive there is nowhere to keep the cached characters, so the table is asked
    // directly. fromRawData wraps the one character without copying it, which holds because first
    // outlives the call.
    const Receive* r = receiveIf(index);
    if (!r)
        return net->ChanTypes.contains(QString::fromRawData(&first, 1));
    // The channel types are one-character keys. They are kept as a text of those characters,
    // renewed when the table differs from the one the text came from (an unchanged table is a
    // shared copy and compares at once).
    if (!(r->chanTypesSeen == net->ChanTypes)) {
        r->chanTypesSeen = net->ChanTypes;
        r->chanTypeChars.clear();
        for (auto it = net->ChanTypes.keyBegin(); it != net->ChanTypes.keyEnd(); ++it)
            if (it->size() == 1)
                r->chanTypeChars.append(it->at(0));
    }
    for (const QChar c : r->chanTypeChars)
        if (c == first)
            return true;
    return false;
}

void ChatParser::handleLine(int index, QByteArrayView bytes, bool last, bool& stopChunk)
{
    Receive& r = receive(index);
    m_windows.targetServer(index);

    // A line handled while another is (a hook feeding the core) gets a context of its own.
    std::unique_ptr<LineContext> nested;
    LineContext* context = &r.spareLine;
    if (r.lineBusy) {
        nested = std::make_unique<LineContext>();
        context = nested.get();
    }
    // Puts the flag back on each of the early returns below. A nested line puts back true, not
    // false, so the outer line's context stays reserved until that line is finished.
    struct Busy {
        bool& flag;
        const bool was;
        ~Busy() { flag = was; }
    } busy{r.lineBusy, r.lineBusy};
    r.lineBusy = true;

    LineContext& c = *context;
    // The spare context still holds the previous line's values, so each one has to be reset. A
    // source left behind, for example, would be written to the user records under a line that has
    // none.
    c.index = index;
    c.target = QString();
    c.channel = QString();
    c.nickTarget = QString();
    c.source.reset();
    c.stopChunk = false;
    c.lastInChunk = last;
    IrcText::decodeInto(bytes, c.line.raw);
    tokenizeIrcLine(c.line);
    const IrcLine& l = c.line;

    endAttempt(index, l);
    if (serverLine(index, l))
        return;
    // endAttempt has run by now, so a 001 that is itself the first real line already finds
    // IRCConnecting cleared and is announced.
    if (!m_state.network(index)->IRCConnecting && l.numeric == 1)
        m_windows.showServer(index, QStringLiteral("Tavik Chat Connected..."));

    // Looked up before readTargets, which needs the handler's scanChannel to decide whether to
    // search the further words for a channel.
    const LineHandler* handler = m_commands.find(l);
    readTargets(c, handler);
    readSource(c);

    const ChatHooks& hooks = m_state.hooks;
    // Comes ahead of SetChannel and UpdateUser, so an ignored message changes neither windows nor
    // user records.
    if (hooks.runIgnoreCheck(c))
        return;
    // An INVITE names a channel the user need not have joined, so it does not go through
    // SetChannel.
    if (l.known != IrcCommand::Invite)
        m_windows.SetChannel(index, c.channel, false, l.command);
    if (c.source)
        m_windows.UpdateUser(index, l.sourceNick, *c.source);
    hooks.runNotificationCheck(c);

    if (handler)
        (*handler)(c);
    else
        fallback(c);
    // The early returns above leave stopChunk as it was, so a PING or an ignored message does not
    // end the chunk.
    stopChunk = c.stopChunk;
}

void ChatParser::endAttempt(int index, const IrcLine& l)
{
    // The first real server line ends the attempt; its prefix names the server.
    IrcNetwork* net = m_state.network(index);
    if (!net->IRCConnecting)
        return;
    // These three can arrive without a prefix while the login is still under way, so they do not
    // end the attempt. ":irc.example.net 001 bob" does, and its prefix supplies the server's name.
    const QString first = l.raw.trimmed().section(QLatin1Char(' '), 0, 0);
    if (first == QLatin1String("ERROR") || first == QLatin1String("PING") || first == QLatin1String("NOTICE"))
        return;
    net->IRCConnecting = false;
    const QString name = l.prefix();
    // A prefix with "@" belongs to a user and is no server name. The name already used for the
    // attempt needs no second entry.
    if (!name.isEmpty() && name != m_state.ctx.AttemptServers.value(index) && !name.contains(QLatin1Char('@'))) {
        net->addServer(name);
        if (ChatWindowModel* w = m_state.serverWindow(index)) {
            w->caption = name;
            m_state.sink.captionChanged(*w);
        }
    }
}

// Returns true when the line is dealt with, and handleLine then stops before targets, ignore list
// and hooks. PING comes before the prefix test, since a PING with a prefix must be answered too.
bool ChatParser::serverLine(int index, const IrcLine& l)
{
    // Every PING is answered, whatever its source, with its whole token.
    if (l.known == IrcCommand::Ping) {
        // A PING without a token is answered with the name of the server that was tried.
        const QString token = l.lastParam(1);
        m_link.SendData(index, IrcCompose::pong(token.isEmpty() ? m_state.ctx.AttemptServers.value(index) : token));
        return true;
    }
    if (l.hasPrefix())
        return false;
    if (l.known == IrcCommand::Error) {
        // The colon is kept: "ERROR :Closing Link" is shown as "*** ERROR :Closing Link". Without
        // one only the heading appears.
        const qsizetype colon = l.raw.indexOf(QLatin1Char(':'));
        m_windows.showServer(index, QStringLiteral("*** ERROR ") + (colon < 0 ? QString() : l.raw.mid(colon)));
        return true;
    }
    if (l.known == IrcCommand::Notice && l.wordCount() == 3 && l.word(2) == QLatin1String("AUTH")) {
        m_windows.showServer(index, QStringLiteral("*** ") + l.raw);
        return true;
    }
    return false;
}

void ChatParser::readTargets(LineContext& c, const LineHandler* handler)
{
    const IrcLine& l = c.line;
    c.target = l.param(0);
    if (isChannelName(c.index, c.target))
        c.channel = c.target;
    else
        c.nickTarget = c.target;
    // Replies addressed to the user often name their channel further on: in ":srv 332 bob #qt
    // :topic" the nick target is bob and the channel #qt. The search starts behind prefix, command
    // and target, and stops at the first match. PRIVMSG and NOTICE opt out, or a private "#qt"
    // would pass for a channel message.
    if (!c.nickTarget.isEmpty() && (!handler || handler->scanChannel) && c.nickTarget == m_state.currentNick(c.index)) {
        for (int w = 3; w < l.wordCount(); ++w) {
            if (isChannelName(c.index, l.word(w))) {
                c.channel = l.word(w);
                break;
            }
        }
    }
}

void ChatParser::readSource(LineContext& c)
{
    const IrcLine& l = c.line;
    // Leaves source empty, so handleLine makes no user record for a line without a sender.
    if (l.sourceNick.isEmpty())
        return;
    clsUserInformation& rec = c.source.emplace();
    rec.Connected = true;
    rec.Host = l.sourceAddress;
    // Both client names end in "chat": most addresses are passed over by one scan.
    if (containsNoCase(l.sourceAddress, QLatin1String("chat"))) {
        // IsTavikChat is the wider flag: an address with "corvchat" sets both, one with
        // "tavikchat" only the second.
        rec.IsCorvChat = containsNoCase(l.sourceAddress, QLatin1String("corvchat"));
        rec.IsTavikChat = rec.IsCorvChat || containsNoCase(l.sourceAddress, QLatin1String("tavikchat"));
    }
    const QStringView nick(l.sourceNick);
    // The size is tested first because QStringView::right must not be asked for more characters
    // than there are. The match is exact in case: "bob_SVP" counts, "bob_svp" does not.
    rec.Serving = nick.size() >= 4 && nick.right(4) == QLatin1String("_SVP");
}

// Serves commands without a handler as well as messages no hook took, so their last parameter
// still appears in the current target window.
void ChatParser::fallback(LineContext& c)
{
    m_windows.show(m_state.targetWindow(c.index), QLatin1Char('<') % c.line.sourceNick % QLatin1String("> ") % c.line.lastParam(2));
}

// A false result means that no hook handled the line, and it is then shown plainly instead of
// vanishing.
void ChatParser::onHook(LineContext& c)
{
    if (!m_state.hooks.runMessage(c))
        fallback(c);
}

} // namespace tavik::chat
