/*
 * Turns a server's numeric replies into window text and stored network or channel state. The
 * constructor enters the handlers in the command table, and each one then gets a line's context,
 * where word 3 is the first after the client's nick. A handler that has to route the line does so
 * before it reads targetWindow(), because the window it writes to is whatever the network's target
 * is by then. Welcome clears the announced modes and prefixes, the feature lines fill them in
 * again, and the names handler depends on them to tell status symbols from nicks.
 */
#include "chat/core/ChatReplies.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/CommandTable.h"
#include "chat/irc/IrcCompose.h"
#include "chat/networks/IrcNetwork.h"

namespace tavik::chat {

namespace {

// Gives the fallback when the text is empty, not a number or outside -32768 to 32767, so a bad
// value from the server leaves a stored limit as it was: "390" gives 390, "40000" gives the
// fallback.
qint16 toInt16(const QString& text, qint16 fallback)
{
    bool ok = false;
    const short v = text.toShort(&ok);
    return ok ? v : fallback;
}

} // namespace

// The handlers are bound to this object, so it has to live as long as the table may call them. The
// table itself is not kept.
ChatReplies::ChatReplies(ChatState& state, ChatWindows& windows, ChatLink& link, CommandTable& commands)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
{
    using T = CommandTable;
    commands.add({"001"}, T::handler<ChatReplies, &ChatReplies::onWelcome>(*this));
    commands.add({"005"}, T::handler<ChatReplies, &ChatReplies::onFeatures>(*this));
    commands.add({"221"}, T::handler<ChatReplies, &ChatReplies::onUserModes>(*this, false));
    commands.add({"301"}, T::handler<ChatReplies, &ChatReplies::onAway>(*this));
    commands.add({"307", "311", "312", "317", "318", "319", "378"}, T::handler<ChatReplies, &ChatReplies::onWhois>(*this));
    commands.add({"321", "322", "323"}, T::handler<ChatReplies, &ChatReplies::onChannelList>(*this, false));
    commands.add({"324"}, T::handler<ChatReplies, &ChatReplies::onChannelModes>(*this));
    commands.add({"329"}, T::handler<ChatReplies, &ChatReplies::onCreationTime>(*this));
    commands.add({"332"}, T::handler<ChatReplies, &ChatReplies::onTopicReply>(*this));
    commands.add({"333"}, T::handler<ChatReplies, &ChatReplies::onTopicSetter>(*this));
    commands.add({"353"}, T::handler<ChatReplies, &ChatReplies::onNames>(*this));
    commands.add({"366"}, T::handler<ChatReplies, &ChatReplies::onEndOfNames>(*this));
    commands.add({"367"}, T::handler<ChatReplies, &ChatReplies::onBanList>(*this));
    commands.add({"368"}, T::handler<ChatReplies, &ChatReplies::onEndOfBanList>(*this));
    commands.add({"372", "375", "376", "422"}, T::handler<ChatReplies, &ChatReplies::onMotd>(*this));
    commands.add({"433"}, T::handler<ChatReplies, &ChatReplies::onNickInUse>(*this));
    commands.add({"290", "292", "704", "705", "706"}, T::handler<ChatReplies, &ChatReplies::onHelp>(*this));
    commands.setErrorReply(T::handler<ChatReplies, &ChatReplies::onErrorReply>(*this));
}

// Prepares the network for a new session. The mode and prefix tables are emptied here because the
// feature lines that follow only add to them, and entries from the last connection would otherwise
// stay.
void ChatReplies::onWelcome(LineContext& c)
{
    IrcNetwork* net = m_state.network(c.index);
    const QString& raw = c.line.raw;
    // Takes what follows the first '@' up to the next one or the end of the line: "Welcome
    // Ann!a@h1" gives "h1". A welcome without '@' keeps the host known before.
    if (const qsizetype at = raw.indexOf(QLatin1Char('@')); at >= 0)
        m_state.ExternalHost = raw.mid(at + 1).section(QLatin1Char('@'), 0, 0);
    // The next login that meets a taken nick starts again with the first alternative.
    m_state.net(c.index).NickRetryCount = 0;
    net->ChanModes.clear();
    net->UserPrefixesM.clear();
    net->UserPrefixesP.clear();
    m_state.net(c.index).prefixes.reset();
    // Marked before the sink is told, so a sink that looks at the network finds it online. From
    // here on onNickInUse reports a taken nick instead of trying another.
    net->setConnected(true);
    m_state.sink.networkState(c.index, true);
}

// Reads the NAME=value tokens of a feature line. A server may spread them over several lines, so
// each line adds to what is there, and for the tables guarded by contains() the first value seen
// stays.
void ChatReplies::onFeatures(LineContext& c)
{
    IrcNetwork* net = m_state.network(c.index);
    const IrcLine& l = c.line;
    // Leaves out the closing human-readable text, and the loop starts at 1 to pass over the
    // client's nick: with "Ann", "TOPICLEN=390", "CHANTYPES=#" and the closing text, size is 4,
    // end is 3 and tokens 1 and 2 are read.
    const int end = int(l.params.size()) - (l.hasTrailing ? 1 : 0);
    for (int p = 1; p < end; ++p) {
        const QString token = l.params.at(p);
        const QString key = token.section(QLatin1Char('='), 0, 0).toUpper();
        // Only the part between the first and second '=' counts, and a token without '=' has an
        // empty value. Such flags are stored further down with their own name as the value.
        const QString value = token.section(QLatin1Char('='), 1, 1);
        if (key.isEmpty())
            continue;
        if (key == QLatin1String("PREFIX")) {
            // "(ov)@+" becomes "ov @+", which splits into letters "ov" and symbols "@+". The pairs
            // are then stored both ways: o to @ and v to + in one table, @ to o and + to v in the
            // other. If the halves differ in length, the surplus is ignored.
            QString v = value;
            v.replace(QLatin1Char(')'), QLatin1Char(' '));
            v.remove(QLatin1Char('('));
            const QString letters = v.section(QLatin1Char(' '), 0, 0);
            const QString symbols = v.section(QLatin1Char(' '), 1);
            for (qsizetype j = 0; j < letters.size() && j < symbols.size(); ++j) {
                net->UserPrefixesM.insert(letters.mid(j, 1), symbols.mid(j, 1));
                net->UserPrefixesP.insert(symbols.mid(j, 1), letters.mid(j, 1));
            }
            // The parsed prefixes get the value in its announced form, brackets included. onNames
            // ranks status symbols by this copy, not by the two tables above.
            m_state.net(c.index).prefixes.read(value);
        } else if (key == QLatin1String("CHANTYPES")) {
            // Used as a set: every character is its own key and value, so a repeated announcement
            // changes nothing.
            for (const QChar ch : value)
                if (!net->ChanTypes.contains(QString(ch)))
                    net->ChanTypes.insert(QString(ch), QString(ch));
        } else if (key == QLatin1String("USERMODES")) {
        } else if (key == QLatin1String("TOPICLEN")) {
            net->TopicLen = toInt16(value, qint16(net->TopicLen));
        } else if (key == QLatin1String("CHANNELLEN")) {
            net->ChannelLen = toInt16(value, qint16(net->ChannelLen));
        } else if (key == QLatin1String("CHANMODES")) {
            // The last group holds the modes that take no parameter: "b,k,l,imnpst" adds i, m, n,
            // p, s and t. Splitting an empty value still yields one empty group, so there is a
            // last element to read.
            QStringList groups = value.split(QLatin1Char(','));
            for (const QChar ch : groups.constLast())
                if (!net->ChanModes.contains(QString(ch)))
                    net->ChanModes.insert(QString(ch), QString(ch));
            // Readers expect exactly four groups, so a short list is filled with empty ones and a
            // longer one is cut: "b,k" is stored as "b", "k", "", "".
            while (groups.size() < 4)
                groups.append(QString());
            m_state.net(c.index).chanModeGroups = groups.mid(0, 4);
        } else if (key == QLatin1String("NETWORK")) {
            if (isValidNetworkName(value))
                net->setName(value);
        } else if (key == QLatin1String("CMDS")) {
            for (const QString& item : value.split(QLatin1Char(',')))
                if (!net->AvailableCommands.contains(item))
                    net->AvailableCommands.insert(item, item);
        } else if (key == QLatin1String("CASEMAPPING")) {
            // The mapping takes effect at once for comparing nicks, and the token is also listed
            // with the other announced features.
            m_windows.setCaseMapping(c.index, caseMappingNamed(value));
            if (!net->AvailableCommands.contains(key))
                net->AvailableCommands.insert(key, value.isEmpty() ? key : value);
        } else if (!net->AvailableCommands.contains(key)) {
            net->AvailableCommands.insert(key, value.isEmpty() ? key : value);
        }
    }
}

void ChatReplies::onUserModes(LineContext& c)
{
    m_windows.activeChannelRule(c);
    m_windows.show(m_state.targetWindow(c.index), QStringLiteral("*** Your modes are: ") + c.line.arg(3), 18);
}

// Shows that a user is away. The window depends on who the line was addressed to, and a channel
// window also gets the user's status symbol in front of the nick.
void ChatReplies::onAway(LineContext& c)
{
    const QString nick = c.line.arg(3);
    // A reply addressed to this client belongs to the conversation with the absent user, so that
    // user's query becomes the target: "301 Ann Bob :lunch" received by Ann goes to Bob's window.
    // Otherwise the target chosen earlier stays.
    if (c.nickTarget.compare(m_state.currentNick(c.index), Qt::CaseInsensitive) == 0 && !nick.isEmpty())
        m_state.net(c.index).target = m_windows.openQuery(c.index, nick, Qt::CaseSensitive);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    if (!w)
        return;
    const QString prefix = w->isChannel() ? m_windows.statusPrefix(w, nick, QStringLiteral("qaohv")) : QString();
    m_windows.show(w, QLatin1Char('>') + prefix + nick + QStringLiteral(" is Away : ") + c.line.lastParam(3), 18);
}

// Formats the whois replies by their numeric, all led by the nick that was looked up. Numerics
// without a layout of their own, such as 307, 318 and 378, show just their closing text.
void ChatReplies::onWhois(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString nick = l.arg(3);
    const QString last = l.lastParam(3);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    const QString sep = QStringLiteral(" \u00BB ");
    const QString& n = l.command;
    if (n == QLatin1String("311")) {
        m_windows.show(w, nick + sep + QStringLiteral("/Whois Information"), 18);
        m_windows.show(w, nick + sep + QStringLiteral("Name: ") + last, 18);
    } else if (n == QLatin1String("312")) {
        m_windows.show(w, nick + sep + QStringLiteral("Server: ") + l.arg(4) + QLatin1Char(' ') + l.lastParam(4), 18);
    } else if (n == QLatin1String("317")) {
        // Word 4 is the idle time and word 5 the sign-on time in seconds since 1970. A sign-on
        // time that is not a number leaves the date blank, but the line is still shown.
        bool ok = false;
        const qint64 signon = l.arg(5).toLongLong(&ok);
        m_windows.show(w, nick + sep + l.arg(4) + QStringLiteral(", ") + (ok ? m_state.UnixTimeToDate(signon) : QString()) + QStringLiteral(" : ") +
                    l.lastParam(5),
             18);
    } else if (n == QLatin1String("319")) {
        m_windows.show(w, nick + sep + QStringLiteral("On Channels: ") + last, 18);
    } else {
        m_windows.show(w, nick + sep + l.lastParam(3), 18);
    }
}

// Collects channel list rows in one query window, recognised by its caption and kind and shared by
// all networks. The start and end numerics only make sure that the window exists.
void ChatReplies::onChannelList(LineContext& c)
{
    static const QString kCaption = QStringLiteral("Channel List");
    ChatWindowModel* list = nullptr;
    for (const auto& w : m_windows.all())
        if (w->caption == kCaption && w->kind == ChatWindowModel::Kind::Query)
            list = w.get();
    if (!list)
        list = m_windows.create(ChatWindowModel::Kind::Query, c.index, kCaption, false);
    if (c.line.command != QLatin1String("322"))
        return;
    // Once the link is down the rest of the received chunk is dropped, so a long list does not go
    // on filling the window after a disconnect.
    if (!m_link.IsChatConnected(c.index)) {
        c.stopChunk = true;
        return;
    }
    const IrcLine& l = c.line;
    m_windows.show(list, l.arg(3) + QLatin1Char('\t') + l.arg(4) + QStringLiteral("\t:") + l.lastParam(4));
    // Revealing waits for the last line of the chunk, since a list can bring thousands of rows and
    // doing it for each would be costly.
    if (c.lastInChunk)
        m_windows.reveal(list);
}

// Replaces the channel's stored mode letters with those of the reply and then shows them. In "324
// Ann #tea +ntl 50" word 3 is the channel, word 4 the modes and the words from 5 on their
// parameters.
void ChatReplies::onChannelModes(LineContext& c)
{
    const IrcLine& l = c.line;
    QString channel = c.channel;
    if (!channel.startsWith(QLatin1Char('#')))
        channel = l.arg(3);
    const QString modeText = l.arg(4);
    QStringList params;
    for (int i = 5; i < l.argCount(); ++i)
        params.append(l.arg(i));
    m_windows.SetChannel(c.index, channel, false, l.command);
    // Only a line that came with a source record can update a participant.
    if (c.source)
        m_windows.UpdateUser(c.index, l.sourceNick, *c.source);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    if (w && w->isChannel()) {
        // The reply lists the complete set of modes, so letters missing from it must not survive
        // from before.
        w->Modes.clear();
        // Starts as a null character, so letters ahead of the first '+' or '-' match neither
        // branch and are ignored.
        QChar sign;
        int next = 0;
        for (const QChar ch : modeText) {
            if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
                sign = ch;
                continue;
            }
            const QString letter(ch);
            if (sign == QLatin1Char('+')) {
                if (ch == QLatin1Char('l')) {
                    w->Modes.insert(letter, letter);
                    // Parameters are used up in the order of their letters: for "+ntl 50" the l
                    // takes "50". With none left, value() gives an empty string and the old limit
                    // stays.
                    w->Limit = toInt16(params.value(next++), w->Limit);
                } else if (ch == QLatin1Char('k')) {
                    w->Modes.insert(letter, letter);
                    const int at = next++;
                    if (at != 0 && at < params.size())
                        w->Key = params.at(at);
                } else {
                    w->Modes.insert(letter, letter);
                }
            } else if (sign == QLatin1Char('-')) {
                w->Modes.remove(letter);
            }
        }
    }
    const QString tail = l.lastParam(l.argCount() - 1);
    const QString end = modeText + (tail.isEmpty() ? QString() : QLatin1Char(':') + tail);
    if (!l.sourceNick.isEmpty()) {
        m_windows.show(w, QStringLiteral("*** ") + m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaov")) + l.sourceNick + QStringLiteral(": ") +
                    channel + QStringLiteral(" modes are ") + end,
             7);
    } else {
        // There may be no target window, and then the name from the reply stands in for the
        // window's channel.
        m_windows.show(w, QStringLiteral("*** Channel ") + (w ? w->Channel : channel) + QStringLiteral(" Modes are ") + end, 7);
    }
}

// Routes to the channel in word 3, then shows and stores its creation time. An unreadable time
// shows no date and keeps the stored one.
void ChatReplies::onCreationTime(LineContext& c)
{
    const IrcLine& l = c.line;
    m_windows.SetChannel(c.index, l.arg(3), false, l.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    bool ok = false;
    const qint64 t = l.arg(4).toLongLong(&ok);
    m_windows.show(w, QStringLiteral("*** Channel Created on ") + (ok ? m_state.UnixTimeToDate(t) : QString()), 19);
    if (w && ok)
        w->ChannelCreationTime = t;
}

// Routes by word 3 only when the earlier steps found no channel, so a target already chosen is not
// changed.
void ChatReplies::onTopicReply(LineContext& c)
{
    if (c.channel.isEmpty())
        m_windows.SetChannel(c.index, c.line.arg(3), false, c.line.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    m_windows.show(w, c.line.lastParam(3), 0, true);
}

// In "333 Ann #tea Bob 1700000000" word 4 is who set the topic and word 5 when. The name is stored
// even if the time cannot be read, in which case the earlier time stays.
void ChatReplies::onTopicSetter(LineContext& c)
{
    const IrcLine& l = c.line;
    m_windows.SetChannel(c.index, l.arg(3), false, l.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    bool ok = false;
    const qint64 t = l.arg(5).toLongLong(&ok);
    m_windows.show(w, QStringLiteral("Topic Created on ") + (ok ? m_state.UnixTimeToDate(t) : QString()) + QStringLiteral(" By ") + l.arg(4), 19);
    if (w && w->isChannel()) {
        if (ok)
            w->TopicCreationTime = t;
        w->TopicCreator = l.arg(4);
    }
}

// Adds the users of one names line to the channel. A large channel arrives as several such lines,
// so nobody is removed here, and onEndOfNames marks the list as complete. The line is walked once
// by position, with a new record for each word.
void ChatReplies::onNames(LineContext& c)
{
    const IrcLine& l = c.line;
    m_windows.SetChannel(c.index, l.arg(4), false, l.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    if (!w || !w->isChannel())
        return;
    const MemberPrefixes& prefixes = m_state.memberPrefixes(c.index);
    const QString names = l.lastParam(4);
    const QChar* text = names.constData();
    const qsizetype size = names.size();
    qsizetype pos = 0;
    while (pos < size) {
        while (pos < size && text[pos] == QLatin1Char(' '))
            ++pos;
        // Status symbols (all of them under multi-prefix, else the highest), then the nick, then
        // "!user@host" under UHNAMES.
        clsUserInformation rec;
        rec.Connected = true;
        // A symbol's rank is also the index of its mode letter. The first character without a rank
        // ends the symbols and begins the nick.
        for (int r; pos < size && (r = prefixes.symbolRank(text[pos])) >= 0; ++pos)
            rec.setMemberMode(prefixes.modes().at(r), true);
        const qsizetype start = pos;
        qsizetype bang = -1;
        while (pos < size && text[pos] != QLatin1Char(' ')) {
            if (bang < 0 && text[pos] == QLatin1Char('!'))
                bang = pos;
            ++pos;
        }
        // For "@+Ann!a@h1 Bob" start is 2, bang 5 and pos 10: the nick is the 3 characters "Ann"
        // and the host the 4 characters "a@h1". Without '!' the nick runs to the end of the word.
        const QString nick = names.mid(start, (bang < 0 ? pos : bang) - start);
        // Happens after trailing spaces or for a word of symbols alone. The position has already
        // moved past it, so the loop still ends.
        if (nick.isEmpty())
            continue;
        if (bang >= 0)
            rec.Host = names.mid(bang + 1, pos - bang - 1);
        if (const UserInfoPtr stored = w->participant(nick)) {
            // Flags from a names reply are only ever set.
            stored->Connected = true;
            // Without multi-prefix the server sends just the highest symbol, so a missing one does
            // not prove that the user lost that mode.
            for (const QChar mode : prefixes.modes())
                if (rec.holdsMemberMode(mode))
                    stored->setMemberMode(mode, true);
            m_windows.setNickEntry(w, nick, *stored);
        } else {
            // The record can be moved from because the next word builds its own.
            auto fresh = std::make_shared<clsUserInformation>(std::move(rec));
            fresh->NetworkIndex = qint16(c.index);
            w->ChatParticipants.insert(nick, fresh);
            m_windows.setNickEntry(w, nick, *fresh);
        }
    }
}

// Completes a join: the channel counts as joined, notifications come back and, if the setting asks
// for it, the whole channel gets a version request.
void ChatReplies::onEndOfNames(LineContext& c)
{
    if (c.channel.isEmpty())
        m_windows.SetChannel(c.index, c.line.arg(3), false, c.line.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    if (w && w->isChannel())
        w->Joined = true;
    // Outside the window check on purpose of order: the block set by the join has to end even when
    // no channel window was found.
    m_state.hooks.runEndNotificationBlock(c.index);
    if (m_state.ctx.settings.QueryServers && w && w->isChannel()) {
        m_windows.show(w, QStringLiteral("*** Checking for Public Servers - ") + w->Channel, 19);
        m_link.SendData(c.index, IrcCompose::ctcpRequest(w->Channel, QStringLiteral("VERSION")), LineEncoding::Auto,
                        SendKind::Automatic);
    }
}

// Does no routing of its own and relies on the target set before. "367 Ann #tea *!*@h1 Bob
// 1700000000" is stored under "*!*@h1" with the mask, setter and time as one text. A mask already
// listed keeps its first entry.
void ChatReplies::onBanList(LineContext& c)
{
    const IrcLine& l = c.line;
    ChatWindowModel* w = m_state.targetWindow(c.index);
    const QString mask = l.arg(4);
    if (!w || !w->isChannel() || mask.isEmpty())
        return;
    QStringList entry;
    for (int i = 4; i < l.argCount(); ++i)
        entry.append(l.arg(i));
    if (!w->BanList.contains(mask))
        w->BanList.insert(mask, entry.join(QLatin1Char(' ')).trimmed());
}

void ChatReplies::onEndOfBanList(LineContext& c)
{
    if (c.channel.isEmpty())
        m_windows.SetChannel(c.index, c.line.arg(3), true, c.line.command);
    else
        m_windows.SetChannel(c.index, c.channel, true, c.line.command);
    m_windows.show(m_state.targetWindow(c.index), QStringLiteral("... ") + c.line.lastParam(3), 19);
}

void ChatReplies::onMotd(LineContext& c)
{
    const QString& n = c.line.command;
    // Both the end of the message and the reply that there is none complete this step. The latter
    // sets the flag without showing anything.
    if (n == QLatin1String("376") || n == QLatin1String("422"))
        m_state.net(c.index).MotdDone = true;
    if (n != QLatin1String("422"))
        m_windows.show(m_state.targetWindow(c.index), c.line.lastParam(2));
}

// Sends the nick and, unless the network is still in its connecting phase, records it as the
// current one right away. The network is checked because this also runs from a question answered
// much later.
void ChatReplies::sendNick(int index, const QString& nick)
{
    m_link.SendData(index, IrcCompose::nick(nick));
    IrcNetwork* net = m_state.network(index);
    if (net && !net->IRCConnecting)
        m_state.currentNick(index) = nick;
}

// During login, works through the two alternative nicks and then asks the user. The count lasts
// from one refusal to the next until a welcome clears it.
void ChatReplies::onNickInUse(LineContext& c)
{
    IrcNetwork* net = m_state.network(c.index);
    if (net->connected()) {
        onErrorReply(c); // a rename the user asked for: the server's answer is all there is to show
        return;
    }
    NetState& s = m_state.net(c.index);
    // Raised before the choice, so the first refusal sees 1. An empty first alternative leads
    // straight to the question, and if that answer is refused too, the count is 2 and the second
    // alternative is tried.
    ++s.NickRetryCount;
    QString candidate;
    if (s.NickRetryCount == 1)
        candidate = m_state.ctx.settings.Alternate1;
    else if (s.NickRetryCount == 2)
        candidate = m_state.ctx.settings.Alternate2;
    if (!candidate.isEmpty()) {
        sendNick(c.index, candidate);
        return;
    }
    const QString text = c.line.lastParam(3);
    ChatAsk q;
    q.kind = ChatAsk::Kind::Text;
    q.title = text;
    q.text = text + QStringLiteral("\r\nPlease enter a new Nick:");
    const int index = c.index;
    // The answer can arrive after the core is gone, so the lifetime is tested before this object
    // is touched. The index is copied because the line's context does not last that long.
    m_state.sink.ask(q, [this, alive = m_state.lifetime(), index](bool, const QString& answer) {
        if (!alive.expired())
            sendNick(index, answer);
    });
}

void ChatReplies::onHelp(LineContext& c)
{
    m_windows.activeChannelRule(c);
    m_windows.show(m_state.targetWindow(c.index), QStringLiteral("HELP> ") + c.line.lastParam(2));
}

// Picks the window for an error: the server's when no window is active, the active channel when
// the line names no channel, otherwise the target already set.
void ChatReplies::onErrorReply(LineContext& c)
{
    ChatWindowModel* active = m_state.sink.activeWindow();
    if (!active) {
        m_windows.targetServer(c.index);
    } else if (active->isChannel() && c.channel.isEmpty()) {
        m_windows.activeChannelRule(c);
    }
    // Word 3 is the subject of the error when the text follows it.
    const IrcLine& l = c.line;
    // With five words the subject is word 3. With four, word 3 is itself the last one, and the
    // subject stays empty so that it is not shown twice.
    const QString subject = l.argCount() - 1 > 3 ? l.arg(3) : QString();
    m_windows.show(m_state.targetWindow(c.index), QStringLiteral("** Error #") + l.command + QLatin1Char(' ') + subject + QStringLiteral(": ") + l.lastParam(2),
         19);
}

} // namespace tavik::chat
