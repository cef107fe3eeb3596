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
QString internCommand(const QString& line, qsizetype at, qsizetype size, int& numeric)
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
    static const QString words[] = {QStringLiteral("PRIVMSG"), QStringLiteral("NOTICE"), QStringLiteral("JOIN"),
                                    QStringLiteral("PART"),    QStringLiteral("QUIT"),   QStringLiteral("NICK"),
                                    QStringLiteral("MODE"),    QStringLiteral("PING"),   QStringLiteral("KICK"),
                                    QStringLiteral("TOPIC")};
    const QStringView view(c, size);
    for (const QString& w : words)
        if (w.size() == size && view == w)
            return w;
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
    const QChar* s = line.constData();
    const qsizetype n = line.size();
    const auto skipBlanks = [&] {
        while (pos < n && s[pos] == QLatin1Char(' '))
            ++pos;
    };
    const auto tokenEnd = [&] {
        qsizetype end = pos;
        while (end < n && s[end] != QLatin1Char(' '))
            ++end;
        return end;
    };
    skipBlanks();
    if (pos < n && s[pos] == QLatin1Char(':')) {
        ++pos;
        const qsizetype end = tokenEnd();
        out.prefixAt = pos;
        out.prefixSize = end - pos;
        // "nick!user@host", "nick@host" or a server name.
        qsizetype split = -1;
        for (qsizetype i = pos; i < end && split < 0; ++i)
            if (s[i] == QLatin1Char('!'))
                split = i;
        for (qsizetype i = pos; i < end && split < 0; ++i)
            if (s[i] == QLatin1Char('@'))
                split = i;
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
            out.command = internCommand(line, pos, end - pos, out.numeric);
        pos = end;
    }
    out.params.reserve(4);
    for (;;) {
        skipBlanks();
        if (pos >= n)
            break;
        if (s[pos] == QLatin1Char(':')) {
            out.params.append(line.mid(pos + 1));
            out.hasTrailing = true;
            break;
        }
        const qsizetype end = tokenEnd();
        out.params.append(line.mid(pos, end - pos));
        pos = end;
    }
    return out;
}

} // namespace tavik::chat
