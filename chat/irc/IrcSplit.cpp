#include "chat/irc/IrcSplit.h"

namespace tavik::chat::IrcSplit {

namespace {

const QChar kCtcp(1);
const QChar kColour(3);

// Bytes of a character on the wire: UTF-8 length, an upper bound of Windows-1252's one byte.
int charBytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (c.isSurrogate())
        return 2; // each half of a pair: four bytes for the pair
    return 3;
}

int textBytes(QStringView text)
{
    int n = 0;
    for (const QChar c : text)
        n += charBytes(c);
    return n;
}

// The first position at or before cut that does not split a surrogate pair or a colour code
// ("\x03" with up to two digits, a comma and up to two more).
qsizetype safeCut(QStringView text, qsizetype cut)
{
    if (cut > 0 && cut < text.size() && text.at(cut).isLowSurrogate())
        --cut;
    for (qsizetype back = 1; back <= 5 && cut - back >= 0; ++back) {
        if (text.at(cut - back) != kColour)
            continue;
        // The code's own extent from its mark.
        qsizetype end = cut - back + 1;
        int digits = 0;
        while (end < text.size() && digits < 2 && text.at(end).isDigit()) {
            ++end;
            ++digits;
        }
        if (digits > 0 && end + 1 < text.size() && text.at(end) == QLatin1Char(',') && text.at(end + 1).isDigit()) {
            end += 2;
            if (end < text.size() && text.at(end).isDigit())
                ++end;
        }
        if (end > cut)
            return cut - back;
        break;
    }
    return cut;
}

} // namespace

int prefixBytes(const QString& nick, const QString& user, const QString& host)
{
    const int hostBytes = host.isEmpty() ? kHostBytes : textBytes(host);
    return 1 + textBytes(nick) + 1 + 1 + textBytes(user) + 1 + hostBytes + 1;
}

QStringList splitMessage(const QString& line, int prefixBytes)
{
    const qsizetype colon = line.indexOf(QLatin1String(" :"));
    const QStringView command = QStringView(line).left(line.indexOf(QLatin1Char(' ')));
    const bool message = command.compare(QLatin1String("PRIVMSG"), Qt::CaseInsensitive) == 0
                         || command.compare(QLatin1String("NOTICE"), Qt::CaseInsensitive) == 0;
    if (!message || colon < 0 || prefixBytes + textBytes(line) + 2 <= kLineBytes)
        return {line};

    QString head = line.left(colon + 2);
    QString tail;
    QStringView body = QStringView(line).mid(colon + 2);
    // A CTCP text is cut inside its frame: each part carries the mark, the word and the end mark.
    if (body.size() > 2 && body.front() == kCtcp) {
        const bool closed = body.back() == kCtcp;
        const QStringView inner = body.mid(1, body.size() - (closed ? 2 : 1));
        const qsizetype blank = inner.indexOf(QLatin1Char(' '));
        const qsizetype wordEnd = blank < 0 ? inner.size() : blank + 1;
        head += kCtcp + inner.left(wordEnd).toString();
        tail = kCtcp;
        body = inner.mid(wordEnd);
    }
    const int room = kLineBytes - 2 - prefixBytes - textBytes(head) - textBytes(tail);
    if (room < 16)
        return {line}; // a target so long that nothing fits: the server will say so

    QStringList out;
    while (!body.isEmpty()) {
        // The longest start of the body within room.
        int used = 0;
        qsizetype fit = 0;
        while (fit < body.size()) {
            int b = charBytes(body.at(fit));
            if (body.at(fit).isHighSurrogate() && fit + 1 < body.size())
                b += charBytes(body.at(fit + 1));
            if (used + b > room)
                break;
            used += b;
            fit += body.at(fit).isHighSurrogate() && fit + 1 < body.size() ? 2 : 1;
        }
        qsizetype cut = body.size();
        if (fit < body.size()) {
            // The blank opens the later part: servers trim blanks at the end of a line.
            const qsizetype blank = body.left(fit).lastIndexOf(QLatin1Char(' '));
            cut = blank > 0 ? blank : safeCut(body, fit);
            if (cut <= 0)
                cut = fit; // a colour code longer than the room cannot be: keep going
        }
        out.append(head + body.left(cut).toString() + tail);
        body = body.mid(cut);
    }
    return out;
}

} // namespace tavik::chat::IrcSplit
