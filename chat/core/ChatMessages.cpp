/*
 * Handles messages, notices and SILENCE replies once the parser has split a line and filled its
 * LineContext. fillHooks puts the handlers into the hook table, and the parser runs the ignore
 * check first, then the notification check, then the handler for the command. The message handlers
 * first settle which window is the network's target, then show the text there. A NickServ message
 * also passes through rules that may send a registration or an identification, or open a password
 * box. What must last from line to line, such as the count of new queries and the announced
 * services address, is kept per network in NetState.
 */
#include "chat/core/ChatMessages.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatParser.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/irc/IrcCompose.h"
#include "chat/networks/IrcNetwork.h"

#include <QHostAddress>
#include <QStringBuilder>

namespace tavik::chat {

namespace {

// Character 1 encloses CTCP requests and replies inside ordinary messages. Its presence at any
// place in a text is enough to hand the message to the CTCP hook.
const QChar kCtcpMark(1);

// The text of a message or notice: its last parameter, with or without ":".
QString messageText(const IrcLine& l)
{
    return l.lastParam(2);
}

// NickServ has a value of its own because its texts also go through nickServRules; the other
// services are only displayed apart.
enum class ServiceNick { None, NickServ, Other };

// The services whose messages are shown apart, by the nick in upper case. A nick of plain ASCII
// (nearly all) is compared without building its upper-case copy.
ServiceNick serviceNick(const QString& nick)
{
    // NICKSERV must stay first: the result below is chosen by comparing the match with names[0].
    static const QLatin1String names[] = {QLatin1String("NICKSERV"), QLatin1String("CHANSERV"), QLatin1String("MEMOSERV"),
                                           QLatin1String("QUESSA")};
    bool ascii = true;
    for (const QChar ch : nick)
        ascii = ascii && ch.unicode() < 0x80;
    // For an ASCII nick this stays empty and is not read; the loop below folds that nick one
    // character at a time instead.
    const QString upper = ascii ? QString() : nick.toUpper();
    for (const QLatin1String name : names) {
        bool same = false;
        if (!ascii) {
            same = upper == name;
        } else if (nick.size() == name.size()) {
            same = true;
            for (qsizetype i = 0; i < name.size() && same; ++i) {
                char16_t ch = nick.at(i).unicode();
                // Upper and lower case ASCII letters lie 32 apart: "n" is 110 and becomes 78, "N".
                // Digits and signs are left alone, so they must match as they are.
                if (ch >= u'a' && ch <= u'z')
                    ch = char16_t(ch - 32);
                same = ch == char16_t(name.at(i).unicode());
            }
        }
        if (same)
            return name == names[0] ? ServiceNick::NickServ : ServiceNick::Other;
    }
    return ServiceNick::None;
}

} // namespace

// All four references are kept for the life of the object, so what they refer to must outlive it.
ChatMessages::ChatMessages(ChatState& state, ChatWindows& windows, ChatLink& link, const ChatParser& parser)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
    , m_parser(parser)
{
}

// Only empty hooks are filled, so a hook set beforehand stays in force and replaces the handler
// here. The lambdas hold a bare pointer to this object, which must therefore still exist whenever
// a hook runs.
void ChatMessages::fillHooks(ChatHooks& hooks)
{
    if (!hooks.ignoreCheck)
        hooks.ignoreCheck = [this](LineContext& c) { return onIgnoreCheck(c); };
    if (!hooks.notificationCheck)
        hooks.notificationCheck = [this](LineContext& c) { onNotificationCheck(c); };
    if (!hooks.privmsg)
        hooks.privmsg = [this](LineContext& c) { onPrivmsg(c); };
    if (!hooks.notice)
        hooks.notice = [this](LineContext& c) { onNotice(c); };
    if (!hooks.silence)
        hooks.silence = [this](LineContext& c) { onSilence(c); };
    if (!hooks.silenceList)
        hooks.silenceList = [this](LineContext& c) { onSilenceList(c); };
    // The two block hooks only switch a flag that onNotificationCheck reads. ChatExecute also
    // clears it at the start of each chunk, so a block left open does not outlast the data it came
    // with.
    if (!hooks.startNotificationBlock)
        hooks.startNotificationBlock = [this](int index) { m_state.net(index).notificationBlock = true; };
    if (!hooks.endNotificationBlock)
        hooks.endNotificationBlock = [this](int index) { m_state.net(index).notificationBlock = false; };
}

// Tells lines of the server itself from those of users. The name comparison comes first, so the
// current server is recognised even if its name has no dot; the second test catches other servers
// of the network. A line without a source nick counts as neither.
bool ChatMessages::isServerSource(int Index, const IrcLine& line) const
{
    if (line.sourceNick.isEmpty())
        return false;
    const IrcNetwork* net = m_state.network(Index);
    // Case folding keeps the length, so a nick of another length is not the server's name.
    if (net) {
        const QString server = net->currentServer();
        if (server.size() == line.sourceNick.size() && line.sourceNick.compare(server, Qt::CaseInsensitive) == 0)
            return true;
    }
    // A server prefix carries no user@host, and a nick holds no ".".
    return line.sourceAddress.isEmpty() && line.sourceNick.contains(QLatin1Char('.'));
}

// Returning true makes handleLine drop the line before its channel, user record or notification is
// touched. Server lines are exempt, so an entry that happens to match a server's name cannot hide
// them.
bool ChatMessages::onIgnoreCheck(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString& nick = l.sourceNick;
    if (nick.isEmpty() || !m_state.ctx.settings.EnableIgnore || isServerSource(c.index, l))
        return false;
    const auto end = m_state.ctx.ignoreList.expiry(nick);
    if (!end)
        return false;
    // An expiry of -1 has no end. Otherwise it is a time on the scale of now(): at 1000, an entry
    // ending at 1060 is still in force and the server is asked to silence the nick, while one
    // ending at 1000 has run out and is removed.
    if (*end == -1 || *end > m_state.now()) {
        m_link.SendData(c.index, IrcCompose::silence(nick, true));
    } else if (m_state.ctx.ignoreList.remove(nick)) {
        m_link.SendData(c.index, IrcCompose::silence(nick, false));
    }
    // Only messages and notices are withheld. Other lines from the nick, such as a JOIN or QUIT,
    // go on to their handlers, so the channel lists keep following the user.
    return l.known == IrcCommand::Privmsg || l.known == IrcCommand::Notice;
}

// Runs after the ignore check, so a withheld message raises no notification, and before the
// handler shows the line. It acts on a private message or on any line whose text mentions the
// user's own nick.
void ChatMessages::onNotificationCheck(LineContext& c)
{
    if (m_state.net(c.index).notificationBlock || !m_state.mainMinimised)
        return;
    const IrcLine& l = c.line;
    const QString& own = m_state.currentNick(c.index);
    const bool message = l.known == IrcCommand::Privmsg || l.known == IrcCommand::Notice;
    const QString text = message ? messageText(l) : l.trailing();
    // A private CTCP request does not qualify here, since it is not text meant for reading; it can
    // still qualify below if it contains the nick.
    const bool privateToMe = l.known == IrcCommand::Privmsg && c.nickTarget.compare(own, Qt::CaseInsensitive) == 0 &&
                             !text.contains(kCtcpMark);
    // Every string contains the empty string, so without the isEmpty test a network with no nick
    // yet would notify on each line.
    if (!privateToMe && (own.isEmpty() || !text.contains(own, Qt::CaseInsensitive)))
        return;
    // The tag joins the network and the conversation: "2|#qt" for a line in that channel on
    // network 2, "2|bob" for a private message from bob.
    m_state.FileMenuTag = QString::number(c.index) % QLatin1Char('|') % (c.channel.isEmpty() ? l.sourceNick : c.channel);
    m_state.Blink = true;
    m_state.sink.notify(c.index, m_state.FileMenuTag, QStringLiteral("Message From User: ") + l.sourceNick, text);
}

// The order matters: CTCP leaves first, then the target window is settled, and only then is the
// text shown in the form that suits a service, a query or a channel.
void ChatMessages::onPrivmsg(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString text = messageText(l);
    // Leaving here comes before queryFor, so a CTCP request does not use up one of the new query
    // windows allowed per interval.
    if (text.contains(kCtcpMark)) {
        m_state.hooks.runCtcpProcess(c.index, text, l.sourceNick, QStringLiteral("PRIVMSG"));
        return;
    }
    NetState& s = m_state.net(c.index);
    // Server messages go to the server window and messages to the own nick to the sender's query.
    // For a channel message neither branch applies, and the target stays as handleLine left it.
    if (isServerSource(c.index, l)) {
        m_windows.targetServer(c.index);
    } else if (const QString& own = m_state.currentNick(c.index);
               c.nickTarget.size() == own.size() && c.nickTarget.compare(own, Qt::CaseInsensitive) == 0) {
        // (case folding keeps the length, so another length never matches)
        s.target = queryFor(c.index, l.sourceNick, Qt::CaseInsensitive);
    }
    // Read again after the branches above, as they may just have changed it. It can be null, which
    // is why w is tested before isChannel is called.
    ChatWindowModel* w = m_state.targetWindow(c.index);
    const ServiceNick service = serviceNick(l.sourceNick);
    // The text is shown before the NickServ rules run, so the prompt appears ahead of any line or
    // question that it brings about.
    if (service != ServiceNick::None) {
        m_windows.show(w, QLatin1Char('<') % l.sourceNick % QLatin1String("> ") % text, 16);
        if (service == ServiceNick::NickServ)
            nickServRules(c.index, l, text);
        return;
    }
    if (!w || !w->isChannel()) {
        m_windows.show(w, QLatin1Char('<') % l.sourceNick % QLatin1String("> ") % text, 0);
        return;
    }
    // The rank decides the display type: an operator's line reads "<@bob> hi" with type 2, a
    // half-operator's has "%" and type 10, a voiced user's "+" and type 3. No rank gives type 0.
    const QString prefix = m_windows.statusPrefix(w, l.sourceNick, QStringLiteral("qaohv"));
    int type = 0;
    if (prefix == QLatin1String("%"))
        type = 10;
    else if (prefix == QLatin1String("+"))
        type = 3;
    else if (!prefix.isEmpty())
        type = 2; // "@" and the ranks above it
    m_windows.show(w, QLatin1Char('<') % prefix % l.sourceNick % QLatin1String("> ") % text, type);
}

// Works through gates in a fixed order: the network's UseNickServ setting, then the source of the
// line, then the prompts, and last the verdicts on an earlier answer. The first two must stay
// ahead of everything that sends, because the answers carry the password.
void ChatMessages::nickServRules(int Index, const IrcLine& line, const QString& text)
{
    IrcNetwork* net = m_state.network(Index);
    if (!net)
        return;
    // Nothing goes to NickServ unless the user wants it on this network, and nothing to a user
    // who only took the name.
    if (!net->UseNickServ)
        return;
    // A line from elsewhere is never answered. The window says so only when the text looks like a
    // prompt; other text from such a nick has already been shown and needs no further word.
    if (!fromServices(Index, line)) {
        const bool prompt = text.contains(QLatin1String(" REGISTER"))
                            || text.contains(QLatin1String(" IDENTIFY "), Qt::CaseInsensitive)
                            || text.contains(QLatin1String("password incorrect"), Qt::CaseInsensitive);
        if (prompt)
            m_windows.showServer(Index, QStringLiteral("*** Not answered: ") + line.sourceNick + QLatin1Char('!')
                                            + line.sourceAddress + QStringLiteral(" is not this network's services"));
        return;
    }
    NetState& s = m_state.net(Index);
    // This is a reference to the settings shared by the networks, so turning RegisterNicks off
    // below holds for all of them.
    ChatSettings& settings = m_state.ctx.settings;
    // A user who never chose a nick is not registered (for this run only).
    if (m_state.currentNick(Index).contains(QLatin1String("TavikChatUser"), Qt::CaseInsensitive))
        settings.RegisterNicks = false;
    // Identified is set here even when nothing is sent, which keeps later prompts from being
    // answered again. A text that names both REGISTER and IDENTIFY therefore stops at this branch:
    // the next one finds Identified already set and does not send.
    if (text.contains(QLatin1String(" REGISTER"))) {
        if (!net->Identified && settings.RegisterNicks)
            m_link.SendData(Index, IrcCompose::registerNick(settings.ChatPassword, settings.Email));
        s.NickRetryCount = 0;
        net->Identified = true;
    }
    if (text.contains(QLatin1String(" IDENTIFY "), Qt::CaseInsensitive)) {
        if (!net->Identified)
            sendIdentify(Index);
        s.NickRetryCount = 0;
        net->Identified = true;
    }
    // Verdicts count only after a prompt has been handled. Without this test a stray "password
    // incorrect" could open the password box before anything had been sent.
    if (!net->Identified)
        return;
    if (text.contains(QLatin1String("Password accepted"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("Registered"), Qt::CaseInsensitive)) {
        s.NickRetryCount = 0;
    } else if (text.contains(QLatin1String("password incorrect"), Qt::CaseInsensitive)) {
        askPassword(Index);
    }
}

// Three proofs are tried in turn, and the configured host, when there is one, decides alone: a
// mismatch there is final, and neither the server's name nor the announced address is consulted.
bool ChatMessages::fromServices(int Index, const IrcLine& line) const
{
    const QString& address = line.sourceAddress;
    // Takes what follows the last "@", so "user@host" gives "host"; an address without "@" is
    // compared whole.
    const QString host = address.section(QLatin1Char('@'), -1);
    const QString& configured = m_state.ctx.settings.ServicesHost;
    if (!configured.isEmpty())
        return host.compare(configured, Qt::CaseInsensitive) == 0;
    // The server's own name, unless it is an address: a server without name look-ups shows
    // every user of the same machine with that address as host.
    const IrcNetwork* net = m_state.network(Index);
    // Without a network the name is empty. The test that host is not empty keeps two empty strings
    // from counting as a match.
    const QString server = net ? net->currentServer() : QString();
    if (!host.isEmpty() && host.compare(server, Qt::CaseInsensitive) == 0 && QHostAddress(server).isNull())
        return true;
    // Here the whole user@host must agree, not just the host, as other users may share that host.
    // An address not yet announced is empty and never matches.
    const NetState* s = m_state.netIf(Index);
    return s && !s->servicesAddress.isEmpty() && address.compare(s->servicesAddress, Qt::CaseInsensitive) == 0;
}

// Must be called for server notices only, as onNotice does, because the address kept here later
// decides whether fromServices accepts a line. A later announcement replaces the earlier one.
void ChatMessages::noteServicesAddress(int Index, const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("NickServ!"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    // "NickServ!" is nine characters long, so the address starts at + 9 and runs to the next
    // space: "type /msg NickServ!user@host now" gives "user@host". A piece without "@" is not
    // kept.
    const QString address = text.mid(at + 9).section(QLatin1Char(' '), 0, 0);
    if (address.contains(QLatin1Char('@')))
        m_state.net(Index).servicesAddress = address;
}

void ChatMessages::askPassword(int Index)
{
    // While the box is open, further prompts are passed over.
    if (m_passwordAsked)
        return;
    m_passwordAsked = true;
    ChatAsk question;
    question.kind = ChatAsk::Kind::Text;
    question.text = QStringLiteral("The Password You entered was incorrect\r\nPlease enter the correct password:");
    // The answer may arrive long after this call, when the chat is already gone. The lifetime
    // token must be tested before any member is touched, since this would then dangle.
    m_state.sink.ask(question, [this, alive = m_state.lifetime(), Index](bool accepted, const QString& answer) {
        if (alive.expired())
            return;
        // Cleared before the new password is sent, so that another rejection can open the box
        // again.
        m_passwordAsked = false;
        m_state.ctx.settings.ChatPassword = accepted ? answer : QString();
        sendIdentify(Index);
    });
}

ChatWindowModel* ChatMessages::queryFor(int Index, const QString& nick, Qt::CaseSensitivity cs)
{
    // A nick that already has a window returns here and is not counted, so running conversations
    // go on when the bound is reached.
    if (ChatWindowModel* w = m_windows.findQuery(Index, nick, cs))
        return w;
    NetState& s = m_state.net(Index);
    const qint64 now = m_state.now();
    // The interval starts with the first new window, not with the latest. If it began at 100, an
    // eleventh nick at 130 is turned away, while at 160 the difference is 60 and the count starts
    // afresh. The second test covers a clock set back, which would otherwise prolong the interval.
    if (now - s.newQueriesSince >= kNewQueryIntervalSeconds || now < s.newQueriesSince) {
        s.newQueriesSince = now;
        s.newQueries = 0;
        s.newQueriesNoticed = false;
    }
    if (s.newQueries < kNewQueryWindows) {
        ++s.newQueries;
        return m_windows.openQuery(Index, nick, cs);
    }
    // The flag is cleared only with a new interval, so many further nicks bring one explanation
    // and not one each.
    if (!s.newQueriesNoticed) {
        s.newQueriesNoticed = true;
        m_windows.showServer(
            Index,
            QStringLiteral(
                "*** Too many new private conversations: messages from further nicks are shown here for a while"),
            19);
    }
    m_windows.LoadServerMessages(Index);
    return s.serverWindow;
}

// The password is read at the moment of sending, so after a rejection the one just stored by
// askPassword goes out.
void ChatMessages::sendIdentify(int Index)
{
    m_link.SendData(Index, IrcCompose::identify(m_state.ctx.settings.ChatPassword));
}

// Tells three kinds of notice apart: to a nick, which may open a query; to AUTH, sent by servers
// before the login is complete; and to a channel, shown with the sender's rank.
void ChatMessages::onNotice(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString text = messageText(l);
    if (text.contains(kCtcpMark)) {
        m_state.hooks.runCtcpProcess(c.index, text, l.sourceNick, QStringLiteral("NOTICE"));
        return;
    }
    const bool fromServer = isServerSource(c.index, l);
    const int type = fromServer ? 4 : 5;
    // Limited to server notices, because a user could otherwise announce an address of their own
    // as that of NickServ.
    if (fromServer)
        noteServicesAddress(c.index, text);
    NetState& s = m_state.net(c.index);
    const bool auth = c.nickTarget == QLatin1String("AUTH");
    if (!c.nickTarget.isEmpty() && !auth && !m_parser.isChannelName(c.index, c.nickTarget)) {
        if (fromServer) {
            m_windows.targetServer(c.index);
        } else {
            s.target = queryFor(c.index, l.sourceNick, Qt::CaseSensitive);
        }
        m_windows.show(m_state.targetWindow(c.index), QLatin1Char('>') % l.sourceNick % QLatin1String("--> ") % text, type);
    } else if (auth) {
        m_windows.show(m_state.targetWindow(c.index), QLatin1Char('>') % l.sourceNick % QLatin1String("--> ") % text, type);
    } else {
        // A channel notice from an operator reads ">@bob-->#qt: hi". A user who is both operator
        // and voiced gets only "@", and one not in the channel's list gets no sign. Without a
        // window the channel name is left out.
        ChatWindowModel* w = m_state.targetWindow(c.index);
        QString prefix;
        if (w && w->isChannel()) {
            if (const UserInfoPtr u = w->participant(l.sourceNick))
                prefix = u->Oped ? QStringLiteral("@") : u->Voiced ? QStringLiteral("+") : QString();
        }
        m_windows.show(w, QLatin1Char('>') % prefix % l.sourceNick % QLatin1String("-->") % (w ? w->Channel : QString()) % QLatin1String(": ") % text,
             type);
    }
}

void ChatMessages::onSilence(LineContext& c)
{
    // Has to run before targetWindow is read in the next statement, so that the line goes to the
    // window chosen by the rule.
    m_windows.activeChannelRule(c);
    m_windows.show(m_state.targetWindow(c.index), QLatin1String("** You have added ") % c.nickTarget % QLatin1String(" To your ignore list"), 19);
}

// Handles both numerics of the SILENCE list: 271 carries one entry, and 272, which ends the list,
// is shown by its trailing text.
void ChatMessages::onSilenceList(LineContext& c)
{
    const IrcLine& l = c.line;
    QString text;
    if (l.command == QLatin1String("271")) {
        const QString& own = m_state.currentNick(c.index);
        const qsizetype first = own.isEmpty() ? -1 : l.raw.indexOf(own);
        // The own nick stands twice before the entry, as the receiver and as the owner of the
        // list. In ":srv 271 bob bob x!*@*" it is found at 9 and, searching from 12, at 13, so the
        // text is what follows from 16. If either is absent, only the heading is shown.
        const qsizetype second = first < 0 ? -1 : l.raw.indexOf(own, first + own.size());
        if (second >= 0)
            text = l.raw.mid(second + own.size());
    } else {
        text = l.trailing();
    }
    m_windows.showServer(c.index, QStringLiteral("<Ignore List> ") + text, 0);
}

} // namespace tavik::chat
