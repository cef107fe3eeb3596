/*
 * Splits the text of an irc link into host, port and channel, then builds a temporary network from
 * the parts. The parse strips the scheme and doubled slashes first, because the splitting that
 * follows relies on the first ":" being the one after the host. The network builder adds a server,
 * port and join only for a text that was recognised as a link.
 */
#include "chat/shell/IrcLink.h"

#include "chat/networks/IrcNetwork.h"

namespace tavik::chat {

namespace {

bool isWholeNumber(const QString& s)
{
    // At most nine digits, so the toInt on the port cannot overflow: 999999999 still fits 32 bits.
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QChar separatorOf(const QString& s)
{
    return s.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
}

} // namespace

IrcLinkTarget parseIrcLink(const QString& text, const QString& defaultServer)
{
    IrcLinkTarget out;
    if (!text.contains(QLatin1String("IRC:"), Qt::CaseInsensitive))
        return out;
    out.ircLink = true;
    QString rest = text;
    rest.remove(QLatin1String("irc:"), Qt::CaseInsensitive);
    rest.remove(QLatin1String("\\\\"));
    rest.remove(QLatin1String("//"));

    QString first;  // the port, or else the channel
    QString second; // the channel after a port (host:port/channel)
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        out.host = rest.left(colon);
        // Text after a further colon is dropped: "host:6667/c:x" leaves the segment "6667/c".
        const QString segment = rest.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        const QChar sep = separatorOf(segment);
        const qsizetype at = segment.indexOf(sep);
        first = at >= 0 ? segment.left(at) : segment;
        if (at >= 0)
            second = segment.mid(at + 1);
    } else {
        const QChar sep = separatorOf(rest);
        const qsizetype at = rest.indexOf(sep);
        if (at >= 0) {
            out.host = rest.left(at);
            first = rest.mid(at + 1).section(sep, 0, 0);
        } else {
            out.host = rest;
        }
    }
    if (out.host.isEmpty())
        out.host = defaultServer;

    QString channel;
    // "host:6667/help" gives port 6667 and channel "#help". In "host:help/x" the first part is no
    // number, so it becomes the channel and "x" is ignored.
    if (isWholeNumber(first)) {
        out.port = first.toInt();
        channel = second;
    } else {
        channel = first;
    }
    if (!channel.startsWith(QLatin1Char('#')) && !channel.startsWith(QLatin1Char('&')))
        channel.prepend(QLatin1Char('#'));
    out.channel = channel;
    return out;
}

std::unique_ptr<IrcNetwork> makeLinkNetwork(const QString& text, const IrcLinkTarget& target)
{
    auto net = std::make_unique<IrcNetwork>();
    net->setTemp(true);
    net->setName(QStringLiteral("Link: ") + text);
    net->UseNickServ = false;
    net->setConnectOnStart(true);
    if (target.ircLink) {
        if (!target.host.isEmpty())
            net->addServer(target.host);
        if (target.port > 0)
            net->addPort(target.port);
        net->addJoin(target.channel);
    }
    return net;
}

} // namespace tavik::chat
