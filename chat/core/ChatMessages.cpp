// Messages and notices, the CTCP hand-off, the ignore list and the server's SILENCE list, the
// answers to NickServ and the notification of a message while the main window is minimised.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/ChatCoreState.h"
#include "chat/irc/IrcLog.h"
#include "chat/networks/IrcNetwork.h"

#include <QPointer>
#include <QStringBuilder>

namespace tavik::chat {

namespace {

const QChar kCtcpMark(1);

// The text of a message or notice: its last parameter, with or without ":".
QString messageText(const IrcLine& l)
{
    return l.lastParam(2);
}

// A password goes into one IRC line; line ends or NUL in it would start another.
QString oneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar(0));
    return text;
}

enum class ServiceNick { None, NickServ, Other };

// The services whose messages are shown apart, by the nick in upper case. A nick of plain ASCII
// (nearly all) is compared without building its upper-case copy.
ServiceNick serviceNick(const QString& nick)
{
    static const QLatin1String names[] = {QLatin1String("NICKSERV"), QLatin1String("CHANSERV"), QLatin1String("MEMOSERV"),
                                           QLatin1String("QUESSA")};
    bool ascii = true;
    for (const QChar ch : nick)
        ascii = ascii && ch.unicode() < 0x80;
    const QString upper = ascii ? QString() : nick.toUpper();
    for (const QLatin1String name : names) {
        bool same = false;
        if (!ascii) {
            same = upper == name;
        } else if (nick.size() == name.size()) {
            same = true;
            for (qsizetype i = 0; i < name.size() && same; ++i) {
                char16_t ch = nick.at(i).unicode();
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

void ChatCore::fillMessageHooks()
{
    if (!m_hooks.ignoreCheck)
        m_hooks.ignoreCheck = [this](LineContext& c) { return onIgnoreCheck(c); };
    if (!m_hooks.notificationCheck)
        m_hooks.notificationCheck = [this](LineContext& c) { onNotificationCheck(c); };
    if (!m_hooks.privmsg)
        m_hooks.privmsg = [this](LineContext& c) { onPrivmsg(c); };
    if (!m_hooks.notice)
        m_hooks.notice = [this](LineContext& c) { onNotice(c); };
    if (!m_hooks.silence)
        m_hooks.silence = [this](LineContext& c) { onSilence(c); };
    if (!m_hooks.silenceList)
        m_hooks.silenceList = [this](LineContext& c) { onSilenceList(c); };
    if (!m_hooks.startNotificationBlock)
        m_hooks.startNotificationBlock = [this](int Index) { state(Index).notificationBlock = true; };
    if (!m_hooks.endNotificationBlock)
        m_hooks.endNotificationBlock = [this](int Index) { state(Index).notificationBlock = false; };
}

bool ChatCore::isServerSource(int Index, const IrcLine& line) const
{
    if (line.sourceNick.isEmpty())
        return false;
    const IrcNetwork* net = network(Index);
    // Case folding keeps the length, so a nick of another length is not the server's name.
    if (net) {
        const QString server = net->currentServer();
        if (server.size() == line.sourceNick.size() && line.sourceNick.compare(server, Qt::CaseInsensitive) == 0)
            return true;
    }
    // A server prefix carries no user@host, and a nick holds no ".".
    return line.sourceAddress.isEmpty() && line.sourceNick.contains(QLatin1Char('.'));
}

void ChatCore::handOnCtcp(int Index, const QString& text, const QString& nick, const QString& extra)
{
    if (m_hooks.ctcpProcess) {
        m_hooks.ctcpProcess(Index, text, nick, extra);
        return;
    }
    qCInfo(lcIrc).noquote() << QStringLiteral("network %1: CTCP %2 from %3 not handled").arg(Index).arg(extra, nick);
}

bool ChatCore::onIgnoreCheck(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString& nick = l.sourceNick;
    if (nick.isEmpty() || !m_ctx.settings.EnableIgnore || isServerSource(c.index, l))
        return false;
    const auto end = m_ctx.ignoreList.expiry(nick);
    if (!end)
        return false;
    if (*end == -1 || *end > m_now()) {
        SendData(c.index, QStringLiteral("SILENCE +") + nick);
    } else if (m_ctx.ignoreList.remove(nick)) {
        SendData(c.index, QStringLiteral("SILENCE -") + nick);
    }
    return l.known == IrcCommand::Privmsg || l.known == IrcCommand::Notice;
}

void ChatCore::onNotificationCheck(LineContext& c)
{
    if (state(c.index).notificationBlock || !mainMinimised)
        return;
    const IrcLine& l = c.line;
    const QString& own = currentNick(c.index);
    const bool message = l.known == IrcCommand::Privmsg || l.known == IrcCommand::Notice;
    const QString text = message ? messageText(l) : l.trailing();
    const bool privateToMe = l.known == IrcCommand::Privmsg && c.nickTarget.compare(own, Qt::CaseInsensitive) == 0 &&
                             !text.contains(kCtcpMark);
    if (!privateToMe && (own.isEmpty() || !text.contains(own, Qt::CaseInsensitive)))
        return;
    FileMenuTag = QString::number(c.index) % QLatin1Char('|') % (c.channel.isEmpty() ? l.sourceNick : c.channel);
    Blink = true;
    m_sink.notify(c.index, FileMenuTag, QStringLiteral("Message From User: ") + l.sourceNick, text);
}

void ChatCore::onPrivmsg(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString text = messageText(l);
    if (text.contains(kCtcpMark)) {
        handOnCtcp(c.index, text, l.sourceNick, QStringLiteral("PRIVMSG"));
        return;
    }
    NetState& s = state(c.index);
    if (isServerSource(c.index, l)) {
        LoadServerMessages(c.index);
        s.target = s.serverWindow;
    } else if (const QString& own = currentNick(c.index);
               c.nickTarget.size() == own.size() && c.nickTarget.compare(own, Qt::CaseInsensitive) == 0) {
        // (case folding keeps the length, so another length never matches)
        s.target = openQuery(c.index, l.sourceNick, Qt::CaseInsensitive);
    }
    ChatWindowModel* w = targetWindow(c.index);
    const ServiceNick service = serviceNick(l.sourceNick);
    if (service != ServiceNick::None) {
        show(w, QLatin1Char('<') % l.sourceNick % QLatin1String("> ") % text, 16);
        if (service == ServiceNick::NickServ)
            nickServRules(c.index, text);
        return;
    }
    if (!w || !w->isChannel()) {
        show(w, QLatin1Char('<') % l.sourceNick % QLatin1String("> ") % text, 0);
        return;
    }
    const QString prefix = statusPrefix(w, l.sourceNick, QStringLiteral("qaohv"));
    int type = 0;
    if (prefix == QLatin1String("%"))
        type = 10;
    else if (prefix == QLatin1String("+"))
        type = 3;
    else if (!prefix.isEmpty())
        type = 2; // "@" and the ranks above it
    show(w, QLatin1Char('<') % prefix % l.sourceNick % QLatin1String("> ") % text, type);
}

void ChatCore::nickServRules(int Index, const QString& text)
{
    IrcNetwork* net = network(Index);
    if (!net)
        return;
    NetState& s = state(Index);
    ChatSettings& settings = m_ctx.settings;
    // A user who never chose a nick is not registered (for this run only).
    if (currentNick(Index).contains(QLatin1String("TavikChatUser"), Qt::CaseInsensitive))
        settings.RegisterNicks = false;
    if (text.contains(QLatin1String(" REGISTER"))) {
        if (!net->Identified && settings.RegisterNicks && net->UseNickServ)
            SendData(Index, QStringLiteral("PRIVMSG NickServ :REGISTER ") + oneLine(settings.ChatPassword) + QLatin1Char(' ') +
                                oneLine(settings.Email));
        s.NickRetryCount = 0;
        net->Identified = true;
    }
    if (text.contains(QLatin1String(" IDENTIFY "), Qt::CaseInsensitive)) {
        if (!net->Identified)
            sendIdentify(Index);
        s.NickRetryCount = 0;
        net->Identified = true;
    }
    if (!net->Identified)
        return;
    if (text.contains(QLatin1String("Password accepted"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("Registered"), Qt::CaseInsensitive)) {
        s.NickRetryCount = 0;
    } else if (text.contains(QLatin1String("password incorrect"), Qt::CaseInsensitive)) {
        ChatAsk question;
        question.kind = ChatAsk::Kind::Text;
        question.text = QStringLiteral("The Password You entered was incorrect\r\nPlease enter the correct password:");
        QPointer<ChatCore> self(this);
        m_sink.ask(question, [self, Index](bool accepted, const QString& answer) {
            if (!self)
                return;
            self->m_ctx.settings.ChatPassword = accepted ? answer : QString();
            self->sendIdentify(Index);
        });
    }
}

void ChatCore::sendIdentify(int Index)
{
    SendData(Index, QStringLiteral("PRIVMSG NickServ :IDENTIFY ") + oneLine(m_ctx.settings.ChatPassword));
}

void ChatCore::onNotice(LineContext& c)
{
    const IrcLine& l = c.line;
    const QString text = messageText(l);
    if (text.contains(kCtcpMark)) {
        handOnCtcp(c.index, text, l.sourceNick, QStringLiteral("NOTICE"));
        return;
    }
    const bool fromServer = isServerSource(c.index, l);
    const int type = fromServer ? 4 : 5;
    NetState& s = state(c.index);
    const bool auth = c.nickTarget == QLatin1String("AUTH");
    if (!c.nickTarget.isEmpty() && !auth && !isChannelName(c.index, c.nickTarget)) {
        if (fromServer) {
            LoadServerMessages(c.index);
            s.target = s.serverWindow;
        } else {
            s.target = openQuery(c.index, l.sourceNick, Qt::CaseSensitive);
        }
        show(targetWindow(c.index), QLatin1Char('>') % l.sourceNick % QLatin1String("--> ") % text, type);
    } else if (auth) {
        show(targetWindow(c.index), QLatin1Char('>') % l.sourceNick % QLatin1String("--> ") % text, type);
    } else {
        ChatWindowModel* w = targetWindow(c.index);
        QString prefix;
        if (w && w->isChannel()) {
            if (const UserInfoPtr u = w->participant(l.sourceNick))
                prefix = u->Oped ? QStringLiteral("@") : u->Voiced ? QStringLiteral("+") : QString();
        }
        show(w, QLatin1Char('>') % prefix % l.sourceNick % QLatin1String("-->") % (w ? w->Channel : QString()) % QLatin1String(": ") % text,
             type);
    }
}

void ChatCore::onSilence(LineContext& c)
{
    activeChannelRule(c);
    show(targetWindow(c.index), QLatin1String("** You have added ") % c.nickTarget % QLatin1String(" To your ignore list"), 19);
}

void ChatCore::onSilenceList(LineContext& c)
{
    const IrcLine& l = c.line;
    QString text;
    if (l.command == QLatin1String("271")) {
        const QString& own = currentNick(c.index);
        const qsizetype first = own.isEmpty() ? -1 : l.raw.indexOf(own);
        const qsizetype second = first < 0 ? -1 : l.raw.indexOf(own, first + own.size());
        if (second >= 0)
            text = l.raw.mid(second + own.size());
    } else {
        text = l.trailing();
    }
    showServer(c.index, QStringLiteral("<Ignore List> ") + text, 0);
}

} // namespace tavik::chat
