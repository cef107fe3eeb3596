/*
 * Small string functions that keep no state between calls. NextToken is the one that changes its
 * argument: called repeatedly, it eats a line word by word. The others return a new text or a
 * number. CompareVersions cuts each part down to its digits with leadingNumber and lets
 * compareNumbers order them as text, so no part is ever converted to an integer.
 */
#include "foundation/text/TextHelpers.h"

#include <QStringList>

#include <algorithm>

namespace tavik::foundation {

QString NextToken(QString& line)
{
    qsizetype b = 0;
    qsizetype e = line.size();
    while (b < e && line[b] == u' ')
        ++b;
    while (e > b && line[e - 1] == u' ')
        --e;
    line = line.mid(b, e - b);
    // Past this point the line starts with something other than a space, so an unquoted word has
    // at least one character.
    if (line.isEmpty())
        return {};
    const QChar quote = line[0];
    if (quote == u'"' || quote == u'\'') {
        QString word;
        qsizetype i = 1;
        while (i < line.size()) {
            if (line[i] == quote) {
                // A doubled quote is tested before a closing one: "a""b" c yields a"b and leaves
                // the space and c.
                if (i + 1 < line.size() && line[i + 1] == quote) {
                    word += quote;
                    i += 2;
                    continue;
                }
                // A quoted word can be empty, so an empty result does not prove that the line is
                // used up; test the line itself.
                line = line.mid(i + 1);
                return word;
            }
            word += line[i];
            ++i;
        }
        // Without a closing quote, the word takes everything up to the end of the line.
        line.clear();
        return word;
    }
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) {
        QString word = line;
        line.clear();
        return word;
    }
    QString word = line.left(space);
    line = line.mid(space + 1);
    return word;
}

QString DropLastChar(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(text.size() - 1);
}

QString RTrimWhite(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0) {
        const char16_t u = text.at(end - 1).unicode();
        if (u != u'\r' && u != u'\n' && u != u'\t' && u != u' ')
            break;
        --end;
    }
    return text.left(end);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString NormalizeNewlines(const QString& text)
{
    QString out;
    // The extra sixteenth is room for the added CRs; a text with more line breaks just makes the
    // string grow.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // The look back goes to the source, not to out. CR LF therefore passes unchanged, two LFs
        // in a row each get a CR, and a second run over the result changes nothing.
        if (ch == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out.append(QLatin1Char('\r'));
        out.append(ch);
    }
    return out;
}

int CountOccurrences(const QString& text, const QString& part)
{
    // An empty part is found at every position without moving from forward, so the loop below
    // would not end.
    if (part.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(part, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        ++count;
        // Going on behind the whole match keeps matches apart: "aa" occurs once in "aaa".
        from = at + part.size();
    }
    return count;
}

QString SafeFileName(const QString& text)
{
    // No replacement produces a character that a later one touches, so one pass gives the
    // same result as the replacements one after the other.
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'#':
        case u'&':
            break;
        case u'/':
        case u'\\':
        case u':':
            out.append(QLatin1Char('-'));
            break;
        case u'%':
        case u';':
        case u'\0':
        case u'|':
        case u'"':
        case u',':
        case u'*':
        case u'?':
        case u'<':
        case u'>':
        case u' ':
        case u'=':
            out.append(QLatin1Char('_'));
            break;
        default:
            out.append(ch);
        }
    }
    // This looks at the result, not the input, because removals can leave dots alone: "#.." has
    // become ".." by now and turns into "__". A name such as "a.." keeps its dots.
    if (!out.isEmpty() && out.count(QLatin1Char('.')) == out.size())
        out.fill(QLatin1Char('_'));
    return out;
}

namespace {

// The digits at the start of a version part without leading zeros ("" for 0), so parts of any
// length compare as numbers without overflow.
QStringView leadingNumber(QStringView part)
{
    // "010rc2" gives "10", while "0" and "rc" both give the empty view and so compare as equal.
    qsizetype end = 0;
    while (end < part.size() && part.at(end).unicode() >= u'0' && part.at(end).unicode() <= u'9')
        ++end;
    qsizetype start = 0;
    while (start < end && part.at(start) == QLatin1Char('0'))
        ++start;
    return part.mid(start, end - start);
}

int compareNumbers(QStringView a, QStringView b)
{
    // With leading zeros gone, the longer run of digits is the larger number ("10" over "9"), and
    // runs of equal length sort as text just as they do as numbers.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int CompareVersions(const QString& a, const QString& b)
{
    const QList<QStringView> pa = QStringView(a).split(QLatin1Char('.'));
    const QList<QStringView> pb = QStringView(b).split(QLatin1Char('.'));
    const qsizetype common = std::min(pa.size(), pb.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int c = compareNumbers(leadingNumber(pa.at(i)), leadingNumber(pb.at(i)));
        if (c != 0)
            return c;
    }
    if (pa.size() == pb.size())
        return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

} // namespace tavik::foundation
