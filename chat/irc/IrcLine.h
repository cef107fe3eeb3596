#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

// One received IRC line cut the RFC 2812 way: an optional ":prefix", the command and the
// parameters, the last of them flagged when it followed " :". On top of that the terms the
// handlers use:
//   words     prefix (empty when none), command, and the parameters before the trailing one;
//   trailing  the trailing parameter (empty when the line has none);
//   arg(n)    position n over prefix, command and every parameter, the trailing one included
//             (for handlers that read a reply by position, where servers differ in whether
//             the last parameter carries a ":").
struct IrcLine {
    QString raw;
    QString prefix;
    QString command;
    QStringList params;
    bool hasTrailing = false;

    QString sourceNick;    // prefix up to its first "!"
    QString sourceAddress; // after that "!" (user@host); empty when none

    // Middle words: prefix, command, parameters before the trailing one.
    int wordCount() const { return 2 + int(params.size()) - (hasTrailing ? 1 : 0); }
    QString word(int n) const;
    QString trailing() const { return hasTrailing && !params.isEmpty() ? params.constLast() : QString(); }
    // Position over prefix, command and all parameters.
    int argCount() const { return 2 + int(params.size()); }
    QString arg(int n) const;
    // The trailing text unless a handler read it as a word already (its position is <= lastRead).
    QString trailingAfter(int lastRead) const;
    // Parameter n (0-based), empty when absent.
    QString param(int n) const { return n >= 0 && n < params.size() ? params.at(n) : QString(); }
};

// Lines are read as they come; nothing here fails. An empty or blank line gives an empty command.
IrcLine parseIrcLine(const QString& line);

} // namespace tavik::chat
