/*
 * Cuts a received line into prefix, command and parameters in one walk from left to right.
 * tokenizeIrcLine() works on raw in place and refills the other fields, so one IrcLine can serve a
 * stream of lines and keep its storage; parseIrcLine() runs it on a fresh one. The prefix is kept
 * only as an offset and size into raw, so changing raw afterwards makes prefix() wrong. The
 * accessors number positions from 0 for the prefix, 1 for the command and 2 for the first
 * parameter.
 */
#include "chat/irc/IrcLine.h"

#include "chat/irc/IrcText.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavik::chat {

// Leaves the trailing parameter out, unlike arg(). For ":a CMD x :y z" wordCount() is 3, so
// word(2) is "x" and word(3) is empty, while arg(3) is "y z".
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
    // "PRIVMSG #a hi" has its last parameter at position 3, so lastParam(2) gives "hi". Without
    // the text the last one is the target at position 2, and the result is empty instead of the
    // target.
    const int position = 2 + int(params.size()) - 1;
    return position > lastRead ? params.constLast() : QString();
}

namespace {

// The end of the source prefix starting at from (the first blank, or n), with the first "!" and
// the first "@" before it (-1 when none). Eight characters are compared at a time.
qsizetype scanPrefix(const char16_t* s, qsizetype from, qsizetype n, qsizetype& bang, qsizetype& at)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i blanks = _mm_set1_epi16(' ');
    const __m128i bangs = _mm_set1_epi16('!');
    const __m128i ats = _mm_set1_epi16('@');
    // Only whole blocks of eight are loaded, so nothing past n is read.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned blank = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, blanks)));
        const unsigned bangMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, bangs)));
        const unsigned atMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, ats)));
        // Only the marks before the first blank count.
        const unsigned before = blank ? (blank & (0u - blank)) - 1 : 0xFFFFu;
        // Each character yields two mask bits, hence the halving. A blank in fourth place gives
        // the mask 0xC0, whose lowest bit 0x40 less one is 0x3F: the three characters before it.
        if (bang < 0 && (bangMask & before))
            bang = i + __builtin_ctz(bangMask & before) / 2;
        if (at < 0 && (atMask & before))
            at = i + __builtin_ctz(atMask & before) / 2;
        if (blank)
            return i + __builtin_ctz(blank) / 2;
    }
#endif
    // Finishes the last characters short of a block, or does the whole scan without SSE2. Marks
    // already found stay, as only a -1 is replaced.
    for (; i < n && s[i] != u' '; ++i) {
        if (s[i] == u'!' && bang < 0)
            bang = i;
        else if (s[i] == u'@' && at < 0)
            at = i;
    }
    return i;
}

// Commands are shared texts, so the common ones cost no allocation per line.
QString internCommand(const QString& line, qsizetype at, qsizetype size, int& numeric, IrcCommand& known)
{
    const QChar* c = line.constData() + at;
    if (size == 3 && c[0].isDigit() && c[1].isDigit() && c[2].isDigit()) {
        // Filled on first use. The returned strings share the table's data, so a numeric costs a
        // reference count and no allocation.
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
    // The match is case-sensitive: "privmsg" finds no entry, leaves known at Other and comes back
    // as a fresh copy.
    for (const Word& w : words) {
        if (w.text.size() == size && view == w.text) {
            known = w.command;
            return w.text;
        }
    }
    return line.mid(at, size);
}

} // namespace

void tokenizeIrcLine(IrcLine& out)
{
    // internCommand() sets numeric and known only on a match, so values left from the previous
    // line have to be cleared here.
    out.hasTrailing = false;
    out.numeric = -1;
    out.known = IrcCommand::Other;
    out.prefixAt = 0;
    out.prefixSize = 0;
    qsizetype pos = 0;
    {
        const QString& text = out.raw;
        const qsizetype textSize = text.size();
        while (pos < textSize && text.at(pos) == QLatin1Char(' '))
            ++pos;
        // An IRCv3 tag block is dropped whole.
        if (pos < textSize && text.at(pos) == QLatin1Char('@')) {
            while (pos < textSize && text.at(pos) != QLatin1Char(' '))
                ++pos;
            // Blanks before the "@" go with the tags; those behind stay and are skipped below. A
            // line of nothing but tags becomes empty.
            out.raw.remove(0, pos);
        }
        pos = 0;
    }
    const QString& line = out.raw;
    // Taken only after the removal above, which can move the text. All offsets from here on count
    // from the new start of raw.
    const char16_t* s = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype n = line.size();
    const auto view = [&](qsizetype at, qsizetype size) { return QStringView(s + at, size); };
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
        const qsizetype end = scanPrefix(s, pos, n, bang, at);
        // The "!" wins even behind an "@": "a@b!c" gives the nick "a@b" and the address "c".
        const qsizetype split = bang >= 0 ? bang : at;
        out.prefixAt = pos;
        // A ":" directly followed by a blank gives size 0, which hasPrefix() reports as no prefix.
        out.prefixSize = end - pos;
        if (split < 0) {
            IrcText::assignInto(out.sourceNick, view(pos, end - pos));
            out.sourceAddress.clear();
        } else {
            IrcText::assignInto(out.sourceNick, view(pos, split - pos));
            IrcText::assignInto(out.sourceAddress, view(split + 1, end - split - 1));
        }
        pos = end;
    } else {
        out.sourceNick.clear();
        out.sourceAddress.clear();
    }
    skipBlanks();
    {
        const qsizetype end = tokenEnd();
        if (end > pos)
            out.command = internCommand(line, pos, end - pos, out.numeric, out.known);
        else
            out.command.clear();
        pos = end;
    }
    skipBlanks();
    qsizetype count = 0;
    const auto add = [&](QStringView text) {
        // Overwrites the previous line's strings in place as far as they reach and appends only
        // beyond them; count, not the list's size, tells how many belong to this line.
        if (count < out.params.size())
            IrcText::assignInto(out.params[count], text);
        else
            out.params.append(text.toString());
        ++count;
    };
    if (pos < n && out.params.capacity() < 4)
        out.params.reserve(4);
    while (pos < n) {
        // Only a ":" at the start of a parameter opens the trailing one; "a:b" is an ordinary
        // word. A ":" at the very end of the line adds an empty parameter, whereas blanks at the
        // end add none.
        if (s[pos] == u':') {
            add(view(pos + 1, n - pos - 1));
            out.hasTrailing = true;
            break;
        }
        const qsizetype end = tokenEnd();
        add(view(pos, end - pos));
        pos = end;
        skipBlanks();
    }
    // Cuts off what a longer previous line left: after five parameters, a line with two shrinks
    // the list to two.
    if (out.params.size() != count)
        out.params.resize(count);
}

// raw shares the caller's text until a tag block is removed, which detaches it, so the caller's
// string is unchanged.
IrcLine parseIrcLine(const QString& text)
{
    IrcLine out;
    out.raw = text;
    tokenizeIrcLine(out);
    return out;
}

} // namespace tavik::chat
