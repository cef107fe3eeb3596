#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

// One received IRC line cut the RFC 2812 way: an optional ":prefix", the command and the
// parameters, the last of them flagged when it followed " :". A leading IRCv3 tag block
// ("@tags ") is removed first and ignored. On top of that the terms the handlers use:
//   words       prefix (empty when none), command, and the parameters before the trailing one;
//   trailing    the parameter that followed " :" (empty when the line has none);
//   arg(n)      position n over prefix, command and every parameter, the trailing one included;
//   lastParam   the text a handler reads: the last parameter, with or without its ":" (RFC 1459
//               and 2812 let a one-word last parameter go without it), when it lies past the
//               positions the handler read as words.
// The commands the core dispatches on, recognised once by the tokenizer (exact spelling).
enum class IrcCommand : quint8 { Other, Privmsg, Notice, Join, Part, Quit, Nick, Mode, Ping, Kick, Topic, Error, Invite, Silence };

struct IrcLine {
    QString raw; // the line as received, without its tag block
    QString command;
    IrcCommand known = IrcCommand::Other; // the command when it is one of IrcCommand's
    QStringList params;
    bool hasTrailing = false;
    int numeric = -1; // the command as a number when it is three digits

    // "nick!user@host": the nick and "user@host". "nick@host" (no "!"): the nick and the host.
    // A prefix with neither (a server name) is the nick whole, with no address.
    QString sourceNick;
    QString sourceAddress;

    // The source prefix without its ":" (empty when none).
    QString prefix() const { return raw.mid(prefixAt, prefixSize); }
    bool hasPrefix() const { return prefixSize > 0; }

    // Middle words: prefix, command, parameters before the trailing one.
    int wordCount() const { return 2 + int(params.size()) - (hasTrailing ? 1 : 0); }
    QString word(int n) const;
    QString trailing() const { return hasTrailing && !params.isEmpty() ? params.constLast() : QString(); }
    // Position over prefix, command and all parameters.
    int argCount() const { return 2 + int(params.size()); }
    QString arg(int n) const;
    // The last parameter when its position is above lastRead; empty otherwise. A PRIVMSG's text
    // is lastParam(2), a PART reason lastParam(2), a QUIT reason lastParam(1), a 332 topic
    // lastParam(3).
    QString lastParam(int lastRead) const;
    // Parameter n (0-based), empty when absent.
    QString param(int n) const { return n >= 0 && n < params.size() ? params.at(n) : QString(); }

    qsizetype prefixAt = 0;
    qsizetype prefixSize = 0;
};

// Lines are read as they come; nothing here fails. An empty or blank line gives an empty command.
IrcLine parseIrcLine(const QString& line);
// The same over line.raw in place: a leading tag block is removed from it and every other field is
// set anew, reusing the storage of the previous line where nothing else holds it.
void tokenizeIrcLine(IrcLine& line);

} // namespace tavik::chat
