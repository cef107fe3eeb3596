/*
 * Turns the channel and user events of a received line into changes of the window models and into
 * shown text. The constructor registers the handlers in the parser's command table; by the time
 * one runs, the line is parsed and ChatState holds a target window for the network. Handlers read
 * that target, which may be null or no channel window, update participants, nick entries and
 * modes, and show a line. PART, QUIT and NICK leave that work to ChatWindows::UpdateNick, while
 * INVITE asks the user through the sink.
 */
#include "chat/core/ChatEvents.h"

#include "chat/core/ChatLink.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/CommandTable.h"
#include "chat/irc/IrcCompose.h"
#include "chat/networks/IrcNetwork.h"

#include <QStringBuilder>

namespace tavik::chat {

// The command table is used here and not kept. Its entries are bound to this object, so it must
// live as long as lines can be dispatched.
ChatEvents::ChatEvents(ChatState& state, ChatWindows& windows, ChatLink& link, CommandTable& commands)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
{
    using T = CommandTable;
    commands.add({"JOIN"}, T::handler<ChatEvents, &ChatEvents::onJoin>(*this));
    commands.add({"PART"}, T::handler<ChatEvents, &ChatEvents::onPart>(*this));
    commands.add({"QUIT"}, T::handler<ChatEvents, &ChatEvents::onQuit>(*this));
    commands.add({"NICK"}, T::handler<ChatEvents, &ChatEvents::onNick>(*this));
    commands.add({"KICK"}, T::handler<ChatEvents, &ChatEvents::onKick>(*this));
    commands.add({"MODE"}, T::handler<ChatEvents, &ChatEvents::onMode>(*this, false));
    commands.add({"TOPIC"}, T::handler<ChatEvents, &ChatEvents::onTopic>(*this));
    commands.add({"INVITE"}, T::handler<ChatEvents, &ChatEvents::onInvite>(*this, false));
}

// The own join resets the window's nick list and starts the notification block. Another user's
// join adds or revives one participant. Without a record and without a source there is no nick
// entry, but the join is still shown.
void ChatEvents::onJoin(LineContext& c)
{
    const IrcLine& l = c.line;
    ChatWindowModel* w = m_state.targetWindow(c.index);
    if (!w || !w->isChannel() || c.channel.isEmpty())
        return;
    const QString nick = l.sourceNick;
    const QString joined =
        QLatin1String("*** ") % nick % QLatin1String(" has joined ") % w->Channel % QLatin1String(" (") % l.sourceAddress % QLatin1Char(')');
    if (nick == m_state.currentNick(c.index)) {
        // A window left by a kick (or a closed connection) starts its participants afresh.
        if (!w->Joined)
            w->ChatParticipants.clear();
        // The nick list is emptied even when the window still counts as joined; the participants'
        // records then stay.
        w->clearNicks();
        m_windows.reveal(w);
        m_windows.show(w, joined, 11);
        m_state.hooks.runStartNotificationBlock(c.index);
        return;
    }
    UserInfoPtr rec = w->participant(nick);
    if (rec) {
        // A known participant keeps the existing record, with its member modes, and is marked as
        // present again.
        rec->Connected = true;
    } else if (c.source) {
        // The window gets a copy of its own, since c.source belongs to the line being handled.
        rec = std::make_shared<clsUserInformation>(*c.source);
        rec->NetworkIndex = qint16(c.index);
        w->ChatParticipants.insert(nick, rec);
    }
    if (rec)
        m_windows.setNickEntry(w, nick, *rec);
    m_windows.show(w, joined, 11);
}

void ChatEvents::onPart(LineContext& c)
{
    m_windows.UpdateNick(c.index, c.line.sourceNick, ChatWindows::PartAction, c.channel, c.line.lastParam(2));
}

// A QUIT names no channel, so UpdateNick gets an empty one.
void ChatEvents::onQuit(LineContext& c)
{
    m_windows.UpdateNick(c.index, c.line.sourceNick, ChatWindows::QuitAction, QString(), c.line.lastParam(1));
}

void ChatEvents::onNick(LineContext& c)
{
    const QString newNick = c.line.arg(2);
    if (newNick.isEmpty() || c.line.sourceNick.isEmpty())
        return;
    m_state.net(c.index).NickRetryCount = 0;
    // The source of a NICK line is the old nick, so this test works only while currentNick still
    // gives that one. UpdateNick therefore comes after it.
    if (c.line.sourceNick == m_state.currentNick(c.index))
        m_state.network(c.index)->Identified = false;
    m_windows.UpdateNick(c.index, c.line.sourceNick, ChatWindows::NickChange, newNick, QString());
}

void ChatEvents::onKick(LineContext& c)
{
    const IrcLine& l = c.line;
    ChatWindowModel* w = m_state.targetWindow(c.index);
    const QString kicked = l.arg(3);
    if (!w || !w->isChannel() || kicked.isEmpty())
        return;
    m_windows.show(w,
         QStringLiteral("*** ") + m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaovh")) + l.sourceNick + QStringLiteral(" Kicked ") + kicked +
             QLatin1Char(' ') + w->Channel + QLatin1Char('(') + l.raw + QLatin1Char(')'),
         14);
    // After an own kick the participants' records stay for now; Joined becomes false below, and
    // that makes onJoin clear them at the next own join.
    const bool own = kicked == m_state.currentNick(c.index);
    if (!own)
        w->ChatParticipants.remove(kicked);
    w->removeNick(kicked);
    if (own) {
        // The window is hidden, not closed, so its model remains for a later join.
        w->Joined = false;
        w->visible = false;
        m_state.sink.windowHidden(*w);
    }
}

// Walks the mode letters and hands out the parameters in order. With o a member mode, k in group 1
// and l in group 2, "+ok-l" with "anna" and "key" gives anna to o and "key" to k, while l takes
// none because of the minus. A null or non-channel window changes nothing.
void ChatEvents::applyModeWalk(LineContext& c, ChatWindowModel* w, const QString& modeText, const QStringList& params)
{
    const MemberPrefixes& prefixes = m_state.memberPrefixes(c.index);
    const QStringList groups = m_state.chanModeGroups(c.index);
    const bool channel = w && w->isChannel();
    // Letters ahead of the first sign count as minus.
    QChar sign = QLatin1Char('-');
    int next = 0;
    for (const QChar ch : modeText) {
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
            sign = ch;
            continue;
        }
        const bool plus = sign == QLatin1Char('+');
        const QString letter(ch);
        if (prefixes.isMemberMode(ch)) {
            // The parameter is used up before the checks, so an unknown nick doesn't shift the
            // parameters of later letters. A missing one reads as empty.
            const QString nick = params.value(next++);
            if (!channel || nick.isEmpty())
                continue;
            const UserInfoPtr u = w->participant(nick);
            if (!u)
                continue;
            u->setMemberMode(ch, plus);
            m_windows.setNickEntry(w, w->ChatParticipants.spelling(nick), *u);
            continue;
        }
        QString param;
        bool hasParam = false;
        // Groups 0 and 1 take a parameter with either sign, group 2 with plus alone. At least
        // three groups must exist, since at() does not allow an index past the end.
        if (groups.at(0).contains(ch) || groups.at(1).contains(ch) || (groups.at(2).contains(ch) && plus)) {
            param = params.value(next++);
            hasParam = true;
        }
        if (!channel || groups.at(0).contains(ch))
            continue; // list modes (bans and the like) change no flag
        if (plus) {
            w->Modes.insert(letter, letter);
            if (hasParam && ch == QLatin1Char('k'))
                w->Key = param;
            else if (hasParam && ch == QLatin1Char('l')) {
                bool ok = false;
                // A limit that doesn't fit a short, such as 40000, fails here and leaves Limit as
                // it was, though l is already in Modes.
                const short v = param.toShort(&ok);
                if (ok)
                    w->Limit = v;
            }
        } else {
            w->Modes.remove(letter);
        }
    }
}

void ChatEvents::onMode(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString own = m_state.currentNick(c.index);
    const QString modeText = l.arg(3);
    QStringList params;
    // In ":anna MODE #room +o ben" argument 2 is the channel, 3 the letters and 4 the first
    // parameter.
    for (int i = 4; i < l.argCount(); ++i)
        params.append(l.arg(i));
    const bool userModes = !l.sourceNick.isEmpty() && l.sourceNick == own && c.nickTarget == own;

    // A change of the own user modes belongs to no channel, so a target is chosen first: the
    // server window when no window is active, else by the active channel rule. The target is read
    // after that choice.
    if (c.channel.isEmpty() && userModes) {
        ChatWindowModel* active = m_state.sink.activeWindow();
        if (!active) {
            m_windows.targetServer(c.index);
        } else {
            m_windows.activeChannelRule(c);
        }
        m_windows.show(m_state.targetWindow(c.index),
             QStringLiteral("***") + l.sourceNick + QStringLiteral(" Sets ") + c.nickTarget + QLatin1Char(' ') + modeText, 7);
        return;
    }

    ChatWindowModel* w = m_state.targetWindow(c.index);
    // The modes are applied before the text is built, so the status prefixes below are looked up
    // after the change.
    applyModeWalk(c, w, modeText, params);

    const MemberPrefixes& prefixes = m_state.memberPrefixes(c.index);
    bool member = false;
    // One member letter is enough to choose the member wording, where the parameters stand ahead
    // of the letters.
    for (const QChar ch : modeText)
        member = member || prefixes.isMemberMode(ch);

    const QString tail = l.lastParam(l.argCount() - 1);
    const QString end = tail.isEmpty() ? QString() : QLatin1Char(':') + tail;
    const bool inChannel = w && w->isChannel();
    QString channel = c.channel;
    if (!channel.startsWith(QLatin1Char('#')))
        channel = l.arg(2);
    if (member && !c.channel.isEmpty()) {
        QString shown;
        for (const QString& p : params)
            shown += p + QLatin1Char(' ');
        m_windows.show(w,
             QStringLiteral("*** ") + m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaoh")) + l.sourceNick + QStringLiteral(" Sets ") + shown +
                 modeText + end,
             7);
        return;
    }
    const QString shown = modeText + (params.isEmpty() ? QString() : QLatin1Char(' ') + params.join(QLatin1Char(' ')));
    // Without a source nick the text states the channel's modes instead of naming who set them.
    if (l.sourceNick.isEmpty()) {
        m_windows.show(w, QStringLiteral("*** Channel ") + (inChannel ? w->Channel : channel) + QStringLiteral(" Modes are ") + shown + end, 7);
    } else if (inChannel) {
        m_windows.show(w,
             QStringLiteral("*** ") + m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaov")) + l.sourceNick + QStringLiteral(" Sets ") + channel +
                 QStringLiteral(" mode ") + shown + end,
             7);
    } else {
        m_windows.show(w, QStringLiteral("*** ") + l.sourceNick + QStringLiteral(" Sets ") + channel + QStringLiteral(" mode ") + shown + end, 7);
    }
}

void ChatEvents::onTopic(LineContext& c)
{
    const IrcLine& l = c.line;
    // A line whose target is no channel is routed by its third word, before the target window is
    // read.
    if (c.channel.isEmpty())
        m_windows.SetChannel(c.index, l.word(3), false, l.command);
    ChatWindowModel* w = m_state.targetWindow(c.index);
    const QString topic = l.lastParam(2);
    m_windows.show(w, topic, 0, true);
    if (w && w->isChannel()) {
        w->TopicCreator = l.sourceNick + QLatin1Char('!') + l.sourceAddress;
        // The time is this program's clock when the line arrives, not one sent by the server.
        w->TopicCreationTime = m_state.now();
    }
    m_windows.show(w,
         QStringLiteral("** ") + m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaov")) + l.sourceNick + QStringLiteral(" Sets the Topic To: ") +
             topic,
         9);
}

void ChatEvents::onInvite(LineContext& c)
{
    const QString channel = c.line.arg(c.line.argCount() - 1);
    // ":anna INVITE me #room" has four arguments, the channel last; a shorter line is dropped
    // without a question.
    if (channel.isEmpty() || c.line.argCount() < 4)
        return;
    ChatAsk q;
    q.kind = ChatAsk::Kind::YesNo;
    q.title = QStringLiteral("You have been Invited!");
    q.text = QStringLiteral("You are being invited to channel ") + channel + QStringLiteral(", would you like to join that channel?");
    const int index = c.index;
    // The answer may come after the core is gone, so the lifetime is tested before m_link is
    // touched. Index and channel are captured by value because the line's context does not last
    // until then.
    m_state.sink.ask(q, [this, alive = m_state.lifetime(), index, channel](bool yes, const QString&) {
        if (!alive.expired() && yes)
            m_link.SendData(index, IrcCompose::join(channel));
    });
}

} // namespace tavik::chat
