#include "chat/irc/IrcLine.h"

#include <array>

namespace tavik::chat {

QString IrcLine::word(int n) const
{
    if (n < 0 || n >= wordCount())
        return {};
    if (n == 0)
        return prefix();
    if (n == 1)
        return command;
    return params.at(n - 2);
}

QString IrcLine::arg(int n) const
{
    if (n < 0 || n >= argCount())
        return {};
    if (n == 0)
        return prefix();
    if (n == 1)
        return command;
    return params.at(n - 2);
}

QString IrcLine::lastParam(int lastRead) const
{
    if (params.isEmpty())
        return {};
    const int position = 2 + int(params.size()) - 1;
    return position > lastRead ? params.constLast() : QString();
}

void splitSource(const QString& prefix, QString& nick, QString& address)
{
    const qsizetype bang = prefix.indexOf(QLatin1Char('!'));
    if (bang >= 0) {
        nick = prefix.left(bang);
        address = prefix.mid(bang + 1);
        return;
    }
    const qsizetype at = prefix.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        nick = prefix.left(at);
        address = prefix.mid(at + 1);
        return;
    }
    nick = prefix;
    address.clear();
}

namespace {

// Commands are shared texts, so the common ones cost no allocation per line.
QString internCommand(const QString& line, qsizetype at, qsizetype size, int& numeric, IrcCommand& known)
{
    const QChar* c = line.constData() + at;
    if (size == 3 && c[0].isDigit() && c[1].isDigit() && c[2].isDigit()) {
        static const auto numerics = [] {
            std::array<QString, 1000> table;
            for (int i = 0; i < 1000; ++i)
                table[size_t(i)] = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            return table;
        }();
        numeric = (c[0].unicode() - u'0') * 100 + (c[1].unicode() - u'0') * 10 + (c[2].unicode() - u'0');
        return numerics[size_t(numeric)];
    }
    struct Word {
        QString text;
        IrcCommand command;
    };
    static const Word words[] = {{QStringLiteral("PRIVMSG"), IrcCommand::Privmsg}, {QStringLiteral("NOTICE"), IrcCommand::Notice},
                                 {QStringLiteral("JOIN"), IrcCommand::Join},       {QStringLiteral("PART"), IrcCommand::Part},
                                 {QStringLiteral("QUIT"), IrcCommand::Quit},       {QStringLiteral("NICK"), IrcCommand::Nick},
                                 {QStringLiteral("MODE"), IrcCommand::Mode},       {QStringLiteral("PING"), IrcCommand::Ping},
                                 {QStringLiteral("KICK"), IrcCommand::Kick},       {QStringLiteral("TOPIC"), IrcCommand::Topic},
                                 {QStringLiteral("ERROR"), IrcCommand::Error},     {QStringLiteral("INVITE"), IrcCommand::Invite},
                                 {QStringLiteral("SILENCE"), IrcCommand::Silence}};
    const QStringView view(c, size);
    for (const Word& w : words) {
        if (w.text.size() == size && view == w.text) {
            known = w.command;
            return w.text;
        }
    }
    return line.mid(at, size);
}

} // namespace

IrcLine parseIrcLine(const QString& text)
{
    IrcLine out;
    qsizetype pos = 0;
    const qsizetype textSize = text.size();
    while (pos < textSize && text.at(pos) == QLatin1Char(' '))
        ++pos;
    // An IRCv3 tag block is dropped whole.
    if (pos < textSize && text.at(pos) == QLatin1Char('@')) {
        while (pos < textSize && text.at(pos) != QLatin1Char(' '))
            ++pos;
        out.raw = text.mid(pos);
        pos = 0;
    } else {
        out.raw = text;
    }
    const QString& line = out.raw;
    const char16_t* s = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype n = line.size();
    const auto skipBlanks = [&] {
        while (pos < n && s[pos] == u' ')
            ++pos;
    };
    const auto tokenEnd = [&] {
        qsizetype end = pos;
        while (end < n && s[end] != u' ')
            ++end;
        return end;
    };
    skipBlanks();
    if (pos < n && s[pos] == u':') {
        ++pos;
        // "nick!user@host", "nick@host" or a server name: the first "!", else the first "@".
        qsizetype bang = -1;
        qsizetype at = -1;
        qsizetype end = pos;
        for (; end < n && s[end] != u' '; ++end) {
            if (s[end] == u'!') {
                if (bang < 0)
                    bang = end;
            } else if (s[end] == u'@' && at < 0) {
                at = end;
            }
        }
        out.prefixAt = pos;
        out.prefixSize = end - pos;
        const qsizetype split = bang >= 0 ? bang : at;
        if (split < 0) {
            out.sourceNick = line.mid(pos, end - pos);
        } else {
            out.sourceNick = line.mid(pos, split - pos);
            out.sourceAddress = line.mid(split + 1, end - split - 1);
        }
        pos = end;
    }
    skipBlanks();
    {
        const qsizetype end = tokenEnd();
        if (end > pos)
            out.command = internCommand(line, pos, end - pos, out.numeric, out.known);
        pos = end;
    }
    skipBlanks();
    if (pos >= n)
        return out;
    out.params.reserve(4);
    for (;;) {
        if (s[pos] == u':') {
            out.params.append(line.mid(pos + 1));
            out.hasTrailing = true;
            break;
        }
        const qsizetype end = tokenEnd();
        out.params.append(line.mid(pos, end - pos));
        pos = end;
        skipBlanks();
        if (pos >= n)
            break;
    }
    return out;
}

} // namespace tavik::chat
