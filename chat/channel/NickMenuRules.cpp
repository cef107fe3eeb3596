/*
 * Holds the nick-list menu's decisions as functions without state: what is enabled and checked,
 * how a ban mask is built and which IRC line an item stands for. NickActions feeds them the
 * channel's records and the user's answers, then sends the lines they return.
 */
#include "chat/channel/NickMenuRules.h"

#include "chat/core/UserInformation.h"
#include "chat/irc/IrcCompose.h"

namespace tavik::chat {

// The highest standing wins, so someone both opped and half-opped counts as Operator. Null, for a
// user without a record in the channel, gives None.
OwnStatus ownStatusOf(const clsUserInformation* own)
{
    if (!own)
        return OwnStatus::None;
    if (own->Owner || own->Admin || own->Oped)
        return OwnStatus::Operator;
    return own->HOped ? OwnStatus::HalfOp : OwnStatus::None;
}

NickMenuState nickMenuState(OwnStatus own, const clsUserInformation* participant, bool isTavikChat, bool invitePending)
{
    NickMenuState s;
    // Without a record the default state goes back, with opens false and every action disabled.
    if (!participant)
        return s;
    s.opens = true;
    s.gameVisible = isTavikChat && !invitePending;
    s.opChecked = participant->Oped;
    s.halfOpChecked = participant->HOped;
    s.voiceChecked = participant->Voiced;
    const bool op = own == OwnStatus::Operator;
    const bool moderates = op || own == OwnStatus::HalfOp;
    s.banEnabled = s.kickEnabled = s.kickBanEnabled = s.voiceEnabled = moderates;
    s.opEnabled = s.halfOpEnabled = op;
    return s;
}

// Strips a single symbol, so "@+nick" becomes "+nick".
QString withoutStatus(const QString& entry)
{
    if (entry.startsWith(QLatin1Char('@')) || entry.startsWith(QLatin1Char('%')) || entry.startsWith(QLatin1Char('+')))
        return entry.mid(1);
    return entry;
}

QString banMask(int kind, const QString& nick, const QString& host)
{
    const qsizetype at = host.indexOf(QLatin1Char('@'));
    const QString user = at < 0 ? QString() : host.left(at);
    const QString machine = at < 0 ? host : host.mid(at + 1);
    if (kind == 3)
        return nick + QLatin1Char('!') + user + QLatin1Char('@') + machine;
    const qsizetype dot = machine.indexOf(QLatin1Char('.'));
    const QString domain = dot < 0 ? QString() : machine.mid(dot);
    switch (kind) {
    case 1:
        return QStringLiteral("*!") + user + QStringLiteral("@*") + domain;
    case 2:
        return nick + QLatin1Char('!') + user + QStringLiteral("@*") + domain;
    default:
        return QStringLiteral("*!*@*") + domain;
    }
}

namespace NickLines {

QString kick(const QString& channel, const QString& nick)
{
    return IrcCompose::kick(channel, nick);
}

QString ban(const QString& channel, const QString& mask, bool add)
{
    return IrcCompose::mode(channel, add ? QStringLiteral("+b") : QStringLiteral("-b"), mask);
}

QString status(const QString& channel, QChar letter, const QString& nick, bool give)
{
    // The sign becomes a QString first, so that adding the letter joins text: give with 'o' makes
    // "+o".
    return IrcCompose::mode(channel, QString(give ? QLatin1Char('+') : QLatin1Char('-')) + letter, nick);
}

QString whois(const QString& nick)
{
    return IrcCompose::whois(nick);
}

QString ctcp(const QString& nick, const QString& word)
{
    return IrcCompose::ctcpRequest(nick, word);
}

// A CTCP PING reply echoes its argument, so the time sent here comes back and the delay can be
// worked out from it.
QString ping(const QString& nick, qint64 unixSeconds)
{
    return IrcCompose::ctcpRequest(nick, QStringLiteral("PING ") + QString::number(unixSeconds));
}

QString xdccList(const QString& nick)
{
    return IrcCompose::ctcpRequest(nick, QStringLiteral("XDCC List"));
}

QString xdccGet(const QString& nick, const QString& answer)
{
    if (answer.isEmpty())
        return {};
    return IrcCompose::ctcpRequest(nick, QStringLiteral("XDCC GET ") + answer);
}

QString topic(const QString& channel, const QString& answer)
{
    if (answer.isEmpty())
        return {};
    return IrcCompose::topic(channel, answer);
}

} // namespace NickLines

} // namespace tavik::chat
