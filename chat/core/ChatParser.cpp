// Received text to lines, the steps every line goes through, routing to windows and the
// participant updates shared by the handlers.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatCoreState.h"
#include "chat/networks/IrcNetwork.h"
#include "platform/Cp1252.h"

#include <QLoggingCategory>

namespace tavik::chat {

Q_LOGGING_CATEGORY(lcIrc, "tavik.chat.irc")

void ChatCore::ChatExecute(int Index, const QByteArray& inData)
{
    if (Index < 0 || !network(Index))
        return;
    NetState& s = state(Index);
    LoadServerMessages(Index);
    s.target = s.serverWindow;
    const QList<QByteArray> lines = s.framer.feed(inData);
    if (const qsizetype dropped = s.framer.takeDropped())
        qCWarning(lcIrc) << "network" << Index << "dropped" << dropped << "bytes of an over-long line";
    bool stop = false;
    for (qsizetype i = 0; i < lines.size() && !stop; ++i) {
        handleLine(Index, platform::Cp1252::decode(lines.at(i)), i + 1 == lines.size(), stop);
        flushNickLists();
        if (!network(Index))
            return;
    }
}

bool ChatCore::isChannelName(int Index, const QString& name) const
{
    if (name.isEmpty())
        return false;
    const IrcNetwork* net = network(Index);
    if (!net || net->ChanTypes.isEmpty())
        return name.at(0) == QLatin1Char('#');
    return net->ChanTypes.contains(name.left(1));
}

void ChatCore::handleLine(int Index, const QString& text, bool last, bool& stopChunk)
{
    IrcNetwork* net = network(Index);
    NetState& s = state(Index);
    LoadServerMessages(Index);
    s.target = s.serverWindow;

    LineContext c;
    c.index = Index;
    c.line = parseIrcLine(text);
    c.lastInChunk = last;
    const IrcLine& l = c.line;
    const bool noPrefix = l.prefix.isEmpty();

    // The first real server line ends the attempt; its prefix names the server.
    if (net->IRCConnecting) {
        const QString first = text.trimmed().section(QLatin1Char(' '), 0, 0);
        if (first != QLatin1String("ERROR") && first != QLatin1String("PING") && first != QLatin1String("NOTICE")) {
            net->IRCConnecting = false;
            const QString name = l.prefix;
            if (!name.isEmpty() && name != m_ctx.AttemptServers.value(Index) && !name.contains(QLatin1Char('@'))) {
                net->addServer(name);
                if (ChatWindowModel* w = s.serverWindow) {
                    w->caption = name;
                    m_sink.captionChanged(*w);
                }
            }
        }
    }

    if (noPrefix && l.command == QLatin1String("PING")) {
        const QString token = l.param(0);
        SendData(Index, QStringLiteral("PONG ") + (token.isEmpty() ? m_ctx.AttemptServers.value(Index) : token));
        return;
    }
    if (noPrefix && l.command == QLatin1String("ERROR")) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        showServer(Index, QStringLiteral("*** ERROR ") + (colon < 0 ? QString() : text.mid(colon)));
        return;
    }
    if (noPrefix && l.command == QLatin1String("NOTICE") && l.wordCount() == 3 && l.word(2) == QLatin1String("AUTH")) {
        showServer(Index, QStringLiteral("*** ") + text);
        return;
    }
    if (!net->IRCConnecting && l.command == QLatin1String("001"))
        showServer(Index, QStringLiteral("Tavik Chat Connected..."));

    // Target, channel and nick target.
    c.target = l.wordCount() >= 3 ? l.word(2) : l.trailing();
    if (isChannelName(Index, c.target))
        c.channel = c.target;
    else
        c.nickTarget = c.target;
    const QString own = currentNick(Index);
    static const QStringList noScan = {QStringLiteral("221"), QStringLiteral("MODE"), QStringLiteral("INVITE"),
                                       QStringLiteral("321"), QStringLiteral("322"), QStringLiteral("323")};
    if (!c.nickTarget.isEmpty() && c.nickTarget == own && !noScan.contains(l.command)) {
        for (int w = 3; w < l.wordCount(); ++w) {
            if (isChannelName(Index, l.word(w))) {
                c.channel = l.word(w);
                break;
            }
        }
    }

    // The source record.
    if (!l.sourceNick.isEmpty()) {
        auto rec = std::make_shared<clsUserInformation>();
        rec->Connected = true;
        rec->Host = l.sourceAddress;
        rec->IsTavikChat = l.sourceAddress.contains(QLatin1String("TavikChat"), Qt::CaseInsensitive) ||
                           l.sourceAddress.contains(QLatin1String("CorvChat"), Qt::CaseInsensitive);
        rec->IsCorvChat = l.sourceAddress.contains(QLatin1String("CorvChat"), Qt::CaseInsensitive);
        const QStringList pieces = l.sourceNick.split(QLatin1Char('_'));
        rec->Serving = pieces.size() > 1 && pieces.constLast() == QLatin1String("SVP");
        c.source = rec;
    }

    if (m_hooks.ignoreCheck && m_hooks.ignoreCheck(c))
        return;
    if (l.command != QLatin1String("INVITE"))
        SetChannel(Index, c.channel, false, l.command);
    if (c.source)
        UpdateUser(Index, l.sourceNick, *c.source);
    if (m_hooks.notificationCheck)
        m_hooks.notificationCheck(c);

    // Dispatch.
    if (const auto it = m_handlers.constFind(l.command); it != m_handlers.constEnd()) {
        (this->*it.value())(c);
    } else {
        bool numeric = false;
        const int n = l.command.toInt(&numeric);
        if (numeric && l.command.size() == 3 && ((n >= 400 && n <= 699) || n > 799))
            onErrorReply(c);
        else
            fallback(c);
    }
    stopChunk = c.stopChunk;
}

void ChatCore::fallback(LineContext& c)
{
    show(targetWindow(c.index), QLatin1Char('<') + c.line.sourceNick + QStringLiteral("> ") + c.line.trailing());
}

void ChatCore::onHook(LineContext& c)
{
    const QString& cmd = c.line.command;
    const std::function<void(LineContext&)>* hook = nullptr;
    if (cmd == QLatin1String("PRIVMSG"))
        hook = &m_hooks.privmsg;
    else if (cmd == QLatin1String("NOTICE"))
        hook = &m_hooks.notice;
    else if (cmd == QLatin1String("SILENCE"))
        hook = &m_hooks.silence;
    else
        hook = &m_hooks.silenceList;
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
    for (const auto& w : m_windows) {
        if (w->Index == Index && w->Channel.compare(DestinationChannel, Qt::CaseInsensitive) == 0) {
            s.target = w.get();
            if (ShutOffRmodes)
                w->Rmodes = false;
            return;
        }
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
    NetState& s = state(Index);
    for (const auto& w : m_windows) {
        if (w->kind == ChatWindowModel::Kind::Query && w->Index == Index && w->Channel == nick) {
            s.target = w.get();
            return;
        }
    }
    s.target = createWindow(ChatWindowModel::Kind::Query, Index, nick, true);
}

void ChatCore::sendVersionRequest(int Index, const QString& nick)
{
    SendData(Index, QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :\x01VERSION\x01"));
}

QString ChatCore::statusPrefix(const ChatWindowModel* window, const QString& nick, const char* order) const
{
    if (!window || !window->isChannel())
        return {};
    const UserInfoPtr u = window->participant(nick);
    if (!u)
        return {};
    for (const char* p = order; *p; ++p) {
        if ((*p == '@' && u->Oped) || (*p == '%' && u->HOped) || (*p == '+' && u->Voiced))
            return QString(QLatin1Char(*p));
    }
    return {};
}

void ChatCore::UpdateUser(int Index, const QString& UserName, const clsUserInformation& uinfo)
{
    ChatWindowModel* w = targetWindow(Index);
    if (UserName.isEmpty() || !w || !w->isChannel())
        return;
    if (const UserInfoPtr stored = w->participant(UserName)) {
        stored->Connected = true;
        stored->Host = uinfo.Host;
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
            if (!w->ChatParticipants.contains(tNick) || w->Index != Index)
                continue;
            const bool own = tNick == currentNick(Index);
            if (Action == PartAction || Action == QuitAction) {
                if (Action == PartAction && w->Channel != Arguments)
                    continue;
                show(w,
                     Action == PartAction
                         ? QStringLiteral("* ") + tNick + QStringLiteral(" Has left ") + w->Channel + QStringLiteral(": ") + Message
                         : QStringLiteral("* ") + tNick + QStringLiteral(" Has left IRC(") + w->Channel + QStringLiteral("): ") +
                               Message,
                     12);
                w->ChatParticipants.remove(tNick);
                w->removeNick(tNick);
                if (own) {
                    w->ChatParticipants.clear();
                    w->clearNicks();
                }
            } else if (Action == NickChange) {
                show(w, QStringLiteral("* ") + tNick + QStringLiteral(" is now known as ") + Arguments, 15);
                const UserInfoPtr rec = w->ChatParticipants.take(tNick);
                if (own)
                    currentNick(Index) = Arguments;
                w->ChatParticipants.insert(Arguments, rec);
                const auto& list = w->nickList();
                static const QString prefixes[] = {QString(), QStringLiteral("@"), QStringLiteral("+"), QStringLiteral("%")};
                bool done = false;
                for (int e = 0; e < list.size() && !done; ++e) {
                    for (const QString& p : prefixes) {
                        if (list.at(e).text == p + tNick) {
                            const int rank = p.isEmpty() ? 3 : p == QLatin1String("@") ? 0 : p == QLatin1String("%") ? 1 : 2;
                            w->replaceEntry(e, {p + Arguments, QString::number(rank) + p + Arguments});
                            done = true;
                            break;
                        }
                    }
                }
            }
            w->nicksDirty = true;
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
