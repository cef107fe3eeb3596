// Received text to lines, the steps every line goes through, routing to windows and the
// participant updates shared by the handlers.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatCoreState.h"
#include "chat/irc/IrcLog.h"
#include "chat/networks/IrcNetwork.h"

#include <QStringBuilder>

namespace tavik::chat {

void ChatCore::ChatExecute(int Index, const QByteArray& inData)
{
    if (Index < 0 || !network(Index))
        return;
    NetState& s = state(Index);
    LoadServerMessages(Index);
    s.target = s.serverWindow;
    s.notificationBlock = false;
    const FramedLines lines = s.framer.feed(inData);
    for (int dropped = s.framer.takeDroppedLines(); dropped > 0; --dropped)
        qCWarning(lcIrc).noquote() << QStringLiteral("network %1: dropped a line longer than %2 bytes").arg(Index).arg(LineFramer::kMaxLine);
    bool stop = false;
    for (qsizetype i = 0; i < lines.size() && !stop; ++i) {
        handleLine(Index, lines.at(i), i + 1 == lines.size(), stop);
        if (!network(Index))
            break;
    }
    flushNickLists();
}

namespace {

// Whether hay holds needle (lower-case ASCII letters only), ignoring the case of ASCII letters:
// for such a needle letter, c | 0x20 equals it exactly when c is the letter in either case.
bool containsNoCase(QStringView hay, QLatin1String needle)
{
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

bool ChatCore::isChannelName(int Index, const QString& name) const
{
    if (name.isEmpty())
        return false;
    const IrcNetwork* net = network(Index);
    const QChar first = name.at(0);
    if (!net || net->ChanTypes.isEmpty())
        return first == QLatin1Char('#');
    const NetState* s = stateIf(Index);
    if (!s)
        return net->ChanTypes.contains(QString::fromRawData(&first, 1));
    // The channel types are one-character keys. They are kept as a text of those characters,
    // renewed when the table differs from the one the text came from (an unchanged table is a
    // shared copy and compares at once).
    if (!(s->chanTypesSeen == net->ChanTypes)) {
        s->chanTypesSeen = net->ChanTypes;
        s->chanTypeChars.clear();
        for (auto it = net->ChanTypes.keyBegin(); it != net->ChanTypes.keyEnd(); ++it)
            if (it->size() == 1)
                s->chanTypeChars.append(it->at(0));
    }
    for (const QChar c : s->chanTypeChars)
        if (c == first)
            return true;
    return false;
}

const ChatCore::Command* ChatCore::findCommand(const IrcLine& l) const
{
    if (l.numeric >= 0) {
        const Command& c = m_numerics[size_t(l.numeric)];
        return c.handler ? &c : nullptr;
    }
    if (l.known != IrcCommand::Other) {
        const Command& c = m_known[size_t(l.known)];
        return c.handler ? &c : nullptr;
    }
    const auto it = m_handlers.constFind(l.command);
    return it == m_handlers.constEnd() ? nullptr : &it.value();
}

void ChatCore::handleLine(int Index, QByteArrayView bytes, bool last, bool& stopChunk)
{
    IrcNetwork* net = network(Index);
    NetState& s = state(Index);
    LoadServerMessages(Index);
    s.target = s.serverWindow;

    // The network's line context is kept from line to line, so that the texts of a line reuse
    // the storage of the one before; a line handled while another is (a hook feeding the core)
    // gets a context of its own.
    std::unique_ptr<LineContext> nested;
    LineContext* context = &s.spareLine;
    if (s.lineBusy) {
        nested = std::make_unique<LineContext>();
        context = nested.get();
    }
    struct Busy {
        bool& flag;
        const bool was;
        ~Busy() { flag = was; }
    } busy{s.lineBusy, s.lineBusy};
    s.lineBusy = true;

    LineContext& c = *context;
    c.index = Index;
    c.target = QString();
    c.channel = QString();
    c.nickTarget = QString();
    c.source.reset();
    c.stopChunk = false;
    c.lastInChunk = last;
    IrcText::decodeInto(bytes, c.line.raw);
    tokenizeIrcLine(c.line);
    const IrcLine& l = c.line;
    const bool noPrefix = !l.hasPrefix();

    // The first real server line ends the attempt; its prefix names the server.
    if (net->IRCConnecting) {
        const QString first = l.raw.trimmed().section(QLatin1Char(' '), 0, 0);
        if (first != QLatin1String("ERROR") && first != QLatin1String("PING") && first != QLatin1String("NOTICE")) {
            net->IRCConnecting = false;
            const QString name = l.prefix();
            if (!name.isEmpty() && name != m_ctx.AttemptServers.value(Index) && !name.contains(QLatin1Char('@'))) {
                net->addServer(name);
                if (ChatWindowModel* w = s.serverWindow) {
                    w->caption = name;
                    m_sink.captionChanged(*w);
                }
            }
        }
    }

    // Every PING is answered, whatever its source, with its whole token.
    if (l.known == IrcCommand::Ping) {
        const QString token = l.lastParam(1);
        SendData(Index, QStringLiteral("PONG :") + (token.isEmpty() ? m_ctx.AttemptServers.value(Index) : token));
        return;
    }
    if (noPrefix && l.known == IrcCommand::Error) {
        const qsizetype colon = l.raw.indexOf(QLatin1Char(':'));
        showServer(Index, QStringLiteral("*** ERROR ") + (colon < 0 ? QString() : l.raw.mid(colon)));
        return;
    }
    if (noPrefix && l.known == IrcCommand::Notice && l.wordCount() == 3 && l.word(2) == QLatin1String("AUTH")) {
        showServer(Index, QStringLiteral("*** ") + l.raw);
        return;
    }
    if (!net->IRCConnecting && l.numeric == 1)
        showServer(Index, QStringLiteral("Tavik Chat Connected..."));

    const Command* command = findCommand(l);

    // Target, channel and nick target.
    c.target = l.param(0);
    if (isChannelName(Index, c.target))
        c.channel = c.target;
    else
        c.nickTarget = c.target;
    if (!c.nickTarget.isEmpty() && (!command || command->scanChannel) && c.nickTarget == currentNick(Index)) {
        for (int w = 3; w < l.wordCount(); ++w) {
            if (isChannelName(Index, l.word(w))) {
                c.channel = l.word(w);
                break;
            }
        }
    }

    // The source record.
    if (!l.sourceNick.isEmpty()) {
        clsUserInformation& rec = c.source.emplace();
        rec.Connected = true;
        rec.Host = l.sourceAddress;
        // Both client names end in "chat": most addresses are passed over by one scan.
        if (containsNoCase(l.sourceAddress, QLatin1String("chat"))) {
            rec.IsCorvChat = containsNoCase(l.sourceAddress, QLatin1String("corvchat"));
            rec.IsTavikChat = rec.IsCorvChat || containsNoCase(l.sourceAddress, QLatin1String("tavikchat"));
        }
        const QStringView nick(l.sourceNick);
        rec.Serving = nick.size() >= 4 && nick.right(4) == QLatin1String("_SVP");
    }

    if (m_hooks.ignoreCheck && m_hooks.ignoreCheck(c))
        return;
    if (l.known != IrcCommand::Invite)
        SetChannel(Index, c.channel, false, l.command);
    if (c.source)
        UpdateUser(Index, l.sourceNick, *c.source);
    if (m_hooks.notificationCheck)
        m_hooks.notificationCheck(c);

    // Dispatch.
    if (command)
        (this->*command->handler)(c);
    else if ((l.numeric >= 400 && l.numeric <= 699) || l.numeric > 799)
        onErrorReply(c);
    else
        fallback(c);
    stopChunk = c.stopChunk;
}

void ChatCore::fallback(LineContext& c)
{
    show(targetWindow(c.index), QLatin1Char('<') % c.line.sourceNick % QLatin1String("> ") % c.line.lastParam(2));
}

void ChatCore::onHook(LineContext& c)
{
    const std::function<void(LineContext&)>* hook = nullptr;
    switch (c.line.known) {
    case IrcCommand::Privmsg:
        hook = &m_hooks.privmsg;
        break;
    case IrcCommand::Notice:
        hook = &m_hooks.notice;
        break;
    case IrcCommand::Silence:
        hook = &m_hooks.silence;
        break;
    default:
        hook = &m_hooks.silenceList;
        break;
    }
    if (hook && *hook)
        (*hook)(c);
    else
        fallback(c);
}

void ChatCore::SetChannel(int Index, const QString& DestinationChannel, bool ShutOffRmodes, const QString& MessageType)
{
    if (DestinationChannel.isEmpty() || MessageType == QLatin1String("403"))
        return;
    NetState& s = state(Index);
    ChatWindowModel* found = nullptr;
    if (s.lastRouted && IrcText::sameText(s.lastRouted->Channel, DestinationChannel)) {
        found = s.lastRouted;
    } else {
        for (const auto& w : m_windows) {
            if (w->Index == Index && w->Channel.compare(DestinationChannel, Qt::CaseInsensitive) == 0) {
                found = w.get();
                break;
            }
        }
    }
    if (found) {
        s.lastRouted = found;
        s.target = found;
        if (ShutOffRmodes)
            found->Rmodes = false;
        return;
    }
    if (MessageType == QLatin1String("PART")) {
        LoadServerMessages(Index);
        s.target = s.serverWindow;
        return;
    }
    s.target = createWindow(ChatWindowModel::Kind::Channel, Index, DestinationChannel, true);
}

ChatWindowModel* ChatCore::FindChannel(int Index, const QString& sTag, const QString& sChannel) const
{
    for (const auto& w : m_windows) {
        if (w->Tag != sTag || w->Index != Index)
            continue;
        if (sChannel.isEmpty() || w->Channel == sChannel)
            return w.get();
    }
    return nullptr;
}

void ChatCore::activeChannelRule(LineContext& c)
{
    if (!c.channel.isEmpty())
        return;
    ChatWindowModel* a = m_sink.activeWindow();
    if (a && a->isChannel() && a->Index == c.index)
        SetChannel(c.index, a->Channel, false, c.line.command);
}

void ChatCore::queryWindowRule(int Index, const QString& nick)
{
    state(Index).target = openQuery(Index, nick, Qt::CaseSensitive);
}

ChatWindowModel* ChatCore::openQuery(int Index, const QString& nick, Qt::CaseSensitivity cs)
{
    for (const auto& w : m_windows)
        if (w->kind == ChatWindowModel::Kind::Query && w->Index == Index && w->Channel.compare(nick, cs) == 0)
            return w.get();
    return createWindow(ChatWindowModel::Kind::Query, Index, nick, true);
}

void ChatCore::sendVersionRequest(int Index, const QString& nick)
{
    SendData(Index, QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :\x01VERSION\x01"));
}

QString ChatCore::statusPrefix(const ChatWindowModel* window, const QString& nick, const QString& letters) const
{
    if (!window || !window->isChannel())
        return {};
    const UserInfoPtr u = window->participant(nick);
    return u ? memberPrefixes(window->Index).symbolAmong(*u, letters) : QString();
}

void ChatCore::setNickEntry(ChatWindowModel* window, const QString& nick, const clsUserInformation& info)
{
    window->setNick(nick, info, memberPrefixes(window->Index));
}

void ChatCore::UpdateUser(int Index, const QString& UserName, const clsUserInformation& uinfo)
{
    ChatWindowModel* w = targetWindow(Index);
    if (UserName.isEmpty() || !w || !w->isChannel())
        return;
    if (const UserInfoPtr stored = w->participant(UserName)) {
        stored->Connected = true;
        if (!IrcText::sameText(stored->Host, uinfo.Host))
            stored->Host = uinfo.Host; // kept when the same, so the line's own text is not held
        if (uinfo.IsTavikChat && stored->IsTavikChat != uinfo.IsTavikChat)
            sendVersionRequest(Index, UserName);
        stored->IsTavikChat = uinfo.IsTavikChat;
        stored->IsCorvChat = uinfo.IsCorvChat;
        stored->Serving = uinfo.Serving;
        stored->NetworkIndex = qint16(Index);
        return;
    }
    auto rec = std::make_shared<clsUserInformation>(uinfo);
    rec->NetworkIndex = qint16(Index);
    w->ChatParticipants.insert(UserName, rec);
    if (rec->IsTavikChat || rec->IsCorvChat)
        sendVersionRequest(Index, UserName);
}

void ChatCore::UpdateNick(int Index, const QString& tNick, int Action, const QString& Arguments, const QString& Message)
{
    // Windows may be added while walking (none are today), so walk by position.
    for (size_t i = 0; i < m_windows.size(); ++i) {
        ChatWindowModel* w = m_windows[i].get();
        if (w->isChannel()) {
            if (w->Index != Index || !w->ChatParticipants.contains(tNick))
                continue;
            const bool own = tNick == currentNick(Index);
            if (Action == PartAction || Action == QuitAction) {
                if (Action == PartAction && w->Channel != Arguments)
                    continue;
                if (Action == PartAction)
                    show(w, QLatin1String("* ") % tNick % QLatin1String(" Has left ") % w->Channel % QLatin1String(": ") % Message, 12);
                else
                    show(w, QLatin1String("* ") % tNick % QLatin1String(" Has left IRC(") % w->Channel % QLatin1String("): ") % Message, 12);
                w->ChatParticipants.remove(tNick);
                w->removeNick(tNick);
                if (own) {
                    w->ChatParticipants.clear();
                    w->clearNicks();
                    // Left already: closing the window sends no second PART.
                    w->Joined = false;
                }
            } else if (Action == NickChange) {
                show(w, QLatin1String("* ") % tNick % QLatin1String(" is now known as ") % Arguments, 15);
                const UserInfoPtr rec = w->ChatParticipants.take(tNick);
                if (own)
                    currentNick(Index) = Arguments;
                w->ChatParticipants.insert(Arguments, rec);
                // The entry keeps its symbol and rank under the new nick.
                w->renameNick(tNick, Arguments);
            }
        } else if (w->kind == ChatWindowModel::Kind::Query && w->Index == Index) {
            if (Action == PartAction && w->Channel == tNick) {
                show(w, QStringLiteral("* ") + tNick + QStringLiteral(" Has left ") + Arguments + QStringLiteral(": ") + Message, 12);
            } else if (Action == QuitAction && w->Channel == tNick) {
                show(w, QStringLiteral("*** ") + tNick + QStringLiteral(" Has Disconnected"), 12);
            } else if (Action == NickChange) {
                if (w->Channel == tNick) {
                    w->Channel = Arguments;
                    w->Tag = Arguments;
                    w->caption = Arguments;
                    state(Index).lastRouted = nullptr;
                    m_sink.captionChanged(*w);
                }
                if (w->isServerMessages() && tNick == currentNick(Index)) {
                    currentNick(Index) = Arguments;
                    show(w, QStringLiteral("* ") + tNick + QStringLiteral(" is now known as ") + Arguments, 15);
                }
            }
        }
    }
}

} // namespace tavik::chat
