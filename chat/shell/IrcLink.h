#pragma once

#include <QString>

#include <memory>

namespace tavik::chat {

class IrcNetwork;

// What an irc link names. A text without "IRC:" names nothing (ircLink false): it still makes a
// temporary network, one without a server.
struct IrcLinkTarget {
    bool ircLink = false;
    QString host;
    qint32 port = 0;  // 0: none given (the network then tries 6667)
    QString channel;  // with its "#" or "&"; "#" alone when the link names none
};

// Reads an irc link: every "irc:" (any case), every pair of backslashes and every "//" removed;
// "host:port/channel" or "host/channel" (a backslash where the text has no "/"); the port only
// when it is a number; an empty host is defaultServer.
IrcLinkTarget parseIrcLink(const QString& text, const QString& defaultServer);

// The temporary network a link makes: named "Link: " and the whole text, the link's server, port
// and channel, connecting on start, without NickServ.
std::unique_ptr<IrcNetwork> makeLinkNetwork(const QString& text, const IrcLinkTarget& target);

// The hub a link without a host goes to when the Server setting is not set.
inline const QString kDefaultLinkServer = QStringLiteral("irc.tavik.example");

} // namespace tavik::chat
