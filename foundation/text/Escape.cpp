/*
 * Turns the characters that delimit a protocol message into percent codes and back again.
 * EscapeLineField adds the line breaks to what EscapeField covers, and UnescapeField reverses both
 * in one pass from left to right, reading each digit through hexValue.
 */
#include "foundation/text/Escape.h"

#include "platform/Cp1252.h"

#include <algorithm>

namespace tavik::foundation {

QString EscapeField(const QString& text)
{
    QString out = text;
    // "%" has to go first, because each later step inserts a "%" of its own: escaped last, ";"
    // would end up as "%253B".
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char(';'), QLatin1String("%3B"));
    out.replace(QLatin1Char('#'), QLatin1String("%23"));
    out.replace(QChar(u'\0'), QLatin1String("%00"));
    out.replace(QLatin1Char('='), QLatin1String("%3D"));
    return out;
}

QString EscapeLineField(const QString& text)
{
    QString out = EscapeField(text);
    out.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    out.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return out;
}

namespace {

int hexValue(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString UnescapeField(const QString& text)
{
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('%')) {
            out.append(ch);
            ++i;
            continue;
        }
        // The "%" and up to two characters after it are consumed whatever they are.
        const qsizetype taken = std::min<qsizetype>(2, n - i - 1);
        // "%3B" gives 3 * 16 + 11 = 59, which is ";". "%4G" gives 4 and still swallows the "G",
        // and a lone "%" at the end gives NUL.
        int code = 0;
        for (qsizetype k = 0; k < taken; ++k) {
            const int v = hexValue(text.at(i + 1 + k));
            if (v < 0)
                break;
            code = code * 16 + v;
        }
        out.append(platform::Cp1252::toChar(static_cast<unsigned char>(code)));
        i += 1 + taken;
    }
    return out;
}

} // namespace tavik::foundation
