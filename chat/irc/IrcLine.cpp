#include "chat/irc/IrcLine.h"

namespace tavik::chat {

namespace {

// Next blank-separated token from pos (several blanks count as one).
QString nextToken(const QString& s, qsizetype& pos)
{
    while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
        ++pos;
    const qsizetype start = pos;
    while (pos < s.size() && s.at(pos) != QLatin1Char(' '))
        ++pos;
    return s.mid(start, pos - start);
}

} // namespace

QString IrcLine::word(int n) const
{
    if (n < 0 || n >= wordCount())
        return {};
    if (n == 0)
        return prefix;
    if (n == 1)
        return command;
    return params.at(n - 2);
}

QString IrcLine::arg(int n) const
{
    if (n < 0 || n >= argCount())
        return {};
    if (n == 0)
        return prefix;
    if (n == 1)
        return command;
    return params.at(n - 2);
}

QString IrcLine::trailingAfter(int lastRead) const
{
    if (!hasTrailing || params.isEmpty())
        return {};
    const int position = 2 + int(params.size()) - 1;
    return position > lastRead ? params.constLast() : QString();
}

IrcLine parseIrcLine(const QString& line)
{
    IrcLine out;
    out.raw = line;
    qsizetype pos = 0;
    while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos < line.size() && line.at(pos) == QLatin1Char(':')) {
        ++pos;
        const qsizetype start = pos;
        while (pos < line.size() && line.at(pos) != QLatin1Char(' '))
            ++pos;
        out.prefix = line.mid(start, pos - start);
    }
    out.command = nextToken(line, pos);
    for (;;) {
        while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
            ++pos;
        if (pos >= line.size())
            break;
        if (line.at(pos) == QLatin1Char(':')) {
            out.params.append(line.mid(pos + 1));
            out.hasTrailing = true;
            break;
        }
        out.params.append(nextToken(line, pos));
    }
    const qsizetype bang = out.prefix.indexOf(QLatin1Char('!'));
    if (bang < 0) {
        out.sourceNick = out.prefix;
    } else {
        out.sourceNick = out.prefix.left(bang);
        out.sourceAddress = out.prefix.mid(bang + 1);
    }
    return out;
}

} // namespace tavik::chat
