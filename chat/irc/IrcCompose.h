#pragma once

#include <QString>

namespace tavik::chat {

// The IRC lines the chat core sends, one composer per command, without the line end. Every
// piece of text loses its CR, LF and NUL characters, so a composed line is always one line. A
// middle parameter (a target, a nick, a channel) must be one word: one that is empty or holds a
// blank after cleaning would shift the line's words, so the line is refused and the composer
// gives an empty text, which sends nothing. A trailing text follows " :" and may hold anything
// else, a ':' first included.
namespace IrcCompose {

QString privmsg(const QString& target, const QString& text);
QString notice(const QString& target, const QString& text);
// channels may list several ("#a,#b"); keys likewise, or none.
QString join(const QString& channels, const QString& keys = {});
QString part(const QString& channel, const QString& reason);
QString quit(const QString& reason);
QString nick(const QString& nick);
// The login's USER line: user name, the client's host and the server as two words, real name.
QString user(const QString& userName, const QString& host, const QString& server, const QString& realName);
QString pong(const QString& token);
// SILENCE +nick (add) or SILENCE -nick.
QString silence(const QString& nick, bool add);
// A CTCP request (PRIVMSG) and reply (NOTICE): the text between the two \x01 marks.
QString ctcpRequest(const QString& target, const QString& text);
QString ctcpReply(const QString& target, const QString& text);
// Channel operations: KICK without a reason, a MODE query ("MODE #c"), a MODE change with an
// optional argument ("MODE #c +b mask"), WHOIS and a new topic.
QString kick(const QString& channel, const QString& nick);
QString mode(const QString& channel, const QString& change = {}, const QString& argument = {});
QString whois(const QString& nick);
QString topic(const QString& channel, const QString& text);
// The nick's password to NickServ, and the nick's registration with password and e-mail.
QString identify(const QString& password);
QString registerNick(const QString& password, const QString& email);
// A command typed as "/WORD rest": the word and the rest as typed, the rest not read as words.
QString typed(const QString& word, const QString& rest);

// Text with CR, LF and NUL removed.
QString oneLine(QString text);

} // namespace IrcCompose
} // namespace tavik::chat
