/*
 * Reads numbers and truth values out of loosely written setting texts, and always yields a usable
 * result instead of an error. One scanner finds the numeric start of a text; the number functions
 * convert that part, while BoolSetting also demands that nothing follows it.
 */
#include "foundation/startup/SettingValue.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace tavik::foundation::Startup {

namespace {

// Only ASCII digits count, since QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The longest prefix of text (from begin) that forms a number; empty when there is none.
QString numberPrefix(const QString& text, qsizetype begin)
{
    qsizetype i = begin;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    // Digits on both sides of the point are added up, so "5." and ".5" are numbers but "-" and "."
    // are not.
    qsizetype digits = i - digitsStart;
    if (i < n && text[i] == QLatin1Char('.')) {
        const qsizetype fracStart = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        digits += i - fracStart;
    }
    if (digits == 0)
        return QString();
    // The exponent counts only when a digit follows: "12e3x" yields "12e3", while "12e+" yields
    // "12".
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return text.mid(begin, i - begin);
}

} // namespace

double LeadingNumber(const QString& text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == QLatin1Char(' '))
        ++begin;
    const QString prefix = numberPrefix(text, begin);
    if (prefix.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = prefix.toLatin1().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int WholeNumber(const QString& text)
{
    // 2.5 gives 2 and 3.5 gives 4. The limits are tested as doubles because casting an
    // out-of-range double to int is undefined.
    const double rounded = std::nearbyint(LeadingNumber(text)); // default mode: halves to even
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

bool BoolSetting(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // "1.5" goes on as a number, while "12abc" has a numeric start of two characters out of five
    // and gives the fallback.
    if (numberPrefix(t, 0).size() != t.size() || t.isEmpty())
        return fallback;
    return LeadingNumber(t) != 0.0;
}

} // namespace tavik::foundation::Startup
