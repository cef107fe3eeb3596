/*
 * Builds outgoing IRC lines from their parts. Nearly every composer goes through one shared
 * builder, which cleans each piece, checks the middle words and appends the trailing text. A
 * refused word makes the whole result empty, so callers must expect an empty text.
 */
#include "chat/irc/IrcCompose.h"

#include <QStringBuilder>

#include <initializer_list>

namespace tavik::chat::IrcCompose {

namespace {

const QChar kCtcpMark(1);

// A middle parameter: one word after cleaning, else nothing.
bool isWord(const QString& cleaned)
{
    return !cleaned.isEmpty() && !cleaned.contains(QLatin1Char(' '));
}

// "COMMAND w1 w2 ... :trailing" from middle words and an optional trailing text; empty when a
// word is refused.
QString line(QLatin1String command, std::initializer_list<QString> words, const QString* trailing = nullptr)
{
    QString out = command;
    for (const QString& w : words) {
        const QString cleaned = oneLine(w);
        // One bad word drops the whole line: kicking "bob x" from "#a" gives an empty text, not a
        // kick of "bob".
        if (!isWord(cleaned))
            return {};
        out += QLatin1Char(' ') % cleaned;
    }
    // A null pointer means no trailing part, while an empty text still adds " :", so a part
    // without a reason reads "PART #a :".
    if (trailing)
        out += QLatin1String(" :") % oneLine(*trailing);
    return out;
}

} // namespace

QString oneLine(QString text)
{
    // "a", CR, LF, "QUIT" becomes "aQUIT": the pieces join up and no second command starts.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar(0));
    return text;
}

QString privmsg(const QString& target, const QString& text)
{
    return line(QLatin1String("PRIVMSG"), {target}, &text);
}

QString notice(const QString& target, const QString& text)
{
    return line(QLatin1String("NOTICE"), {target}, &text);
}

QString join(const QString& channels, const QString& keys)
{
    // Empty keys must be left out, since an empty word would refuse the whole join.
    if (keys.isEmpty())
        return line(QLatin1String("JOIN"), {channels});
    return line(QLatin1String("JOIN"), {channels, keys});
}

QString part(const QString& channel, const QString& reason)
{
    return line(QLatin1String("PART"), {channel}, &reason);
}

QString quit(const QString& reason)
{
    return line(QLatin1String("QUIT"), {}, &reason);
}

QString nick(const QString& nick)
{
    return line(QLatin1String("NICK"), {nick});
}

QString user(const QString& userName, const QString& host, const QString& server, const QString& realName)
{
    return line(QLatin1String("USER"), {userName, host, server}, &realName);
}

QString pong(const QString& token)
{
    return line(QLatin1String("PONG"), {}, &token);
}

QString silence(const QString& nick, bool add)
{
    // The nick is checked before the sign is added; with an empty nick, "+" alone would pass as a
    // word.
    const QString cleaned = oneLine(nick);
    if (!isWord(cleaned))
        return {};
    return line(QLatin1String("SILENCE"), {(add ? QLatin1Char('+') : QLatin1Char('-')) + cleaned});
}

QString ctcpRequest(const QString& target, const QString& text)
{
    // Cleaning leaves \x01 alone, so the two marks reach the finished line.
    return privmsg(target, kCtcpMark + text + kCtcpMark);
}

QString ctcpReply(const QString& target, const QString& text)
{
    return notice(target, kCtcpMark + text + kCtcpMark);
}

QString kick(const QString& channel, const QString& nick)
{
    return line(QLatin1String("KICK"), {channel, nick});
}

QString mode(const QString& channel, const QString& change, const QString& argument)
{
    // Without a change this is a query, and an argument is ignored.
    if (change.isEmpty())
        return line(QLatin1String("MODE"), {channel});
    if (argument.isEmpty())
        return line(QLatin1String("MODE"), {channel, change});
    return line(QLatin1String("MODE"), {channel, change, argument});
}

QString whois(const QString& nick)
{
    return line(QLatin1String("WHOIS"), {nick});
}

QString topic(const QString& channel, const QString& text)
{
    return line(QLatin1String("TOPIC"), {channel}, &text);
}

QString identify(const QString& password)
{
    // The password is part of the trailing text, so blanks in it don't refuse the line.
    return privmsg(QStringLiteral("NickServ"), QStringLiteral("IDENTIFY ") + password);
}

QString registerNick(const QString& password, const QString& email)
{
    return privmsg(QStringLiteral("NickServ"), QStringLiteral("REGISTER ") + password + QLatin1Char(' ') + email);
}

QString typed(const QString& word, const QString& rest)
{
    const QString cleaned = oneLine(word);
    if (!isWord(cleaned))
        return {};
    // The rest may hold several words: "MODE" with "#a +o bob" gives "MODE #a +o bob". An empty
    // rest gives the bare word without a blank after it.
    const QString tail = oneLine(rest);
    return tail.isEmpty() ? cleaned : cleaned + QLatin1Char(' ') + tail;
}

} // namespace tavik::chat::IrcCompose
