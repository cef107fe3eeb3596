/*
 * Builds, compares and converts script values, and reads numbers out of text. A factory sets the
 * kind and the field that kind uses; the other fields keep their defaults, which equality relies
 * on. Text turns into a number through one scanner, the free leadingNumber, which serves both Text
 * values and isNumberText. Numbers turn into text through numberText, and both directions ignore
 * the user's locale.
 */
#include "dealer/script/Value.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavik::dealer::script {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

Value Value::boolean(bool b)
{
    Value v;
    v.kind_ = ValueKind::Bool;
    v.whole_ = b ? 1 : 0;
    return v;
}

Value Value::int16(qint16 n)
{
    Value v;
    v.kind_ = ValueKind::Int16;
    v.whole_ = n;
    return v;
}

Value Value::int32(qint32 n)
{
    Value v;
    v.kind_ = ValueKind::Int32;
    v.whole_ = n;
    return v;
}

Value Value::number(double d)
{
    Value v;
    // Infinity and NaN give back the default value, which is Empty. A text like "1e999" scans as
    // infinite and so ends up Empty when passed here.
    if (!std::isfinite(d))
        return v;
    v.kind_ = ValueKind::Double;
    v.number_ = d == 0 ? 0.0 : d; // no negative zero
    return v;
}

Value Value::text(QString t)
{
    Value v;
    v.kind_ = ValueKind::Text;
    v.text_ = std::move(t);
    return v;
}

Value Value::done() { return text(QString(QChar(0))); }

bool Value::isDone() const
{
    return kind_ == ValueKind::Text && text_.size() == 1 && text_.at(0) == QChar(0);
}

QString Value::textForm() const
{
    switch (kind_) {
    case ValueKind::Empty:
        return QString();
    case ValueKind::Bool:
        return whole_ ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Int16:
    case ValueKind::Int32:
        return QString::number(whole_);
    case ValueKind::Double:
        return numberText(number_);
    case ValueKind::Text:
        return text_;
    }
    return QString();
}

double Value::leadingNumber() const
{
    switch (kind_) {
    case ValueKind::Empty:
    // A true Bool also reads as 0, because its text form "True" begins with no digit.
    case ValueKind::Bool:
        return 0;
    case ValueKind::Int16:
    case ValueKind::Int32:
        return static_cast<double>(whole_);
    case ValueKind::Double:
        return number_;
    case ValueKind::Text:
        return script::leadingNumber(text_);
    }
    return 0;
}

bool Value::operator==(const Value& other) const
{
    // The kind counts too, so int16(5) and int32(5) are not equal.
    return kind_ == other.kind_ && whole_ == other.whole_ && number_ == other.number_ && text_ == other.text_;
}

QString kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Empty:
        return QStringLiteral("Empty");
    case ValueKind::Bool:
        return QStringLiteral("Bool");
    case ValueKind::Int16:
        return QStringLiteral("Int16");
    case ValueKind::Int32:
        return QStringLiteral("Int32");
    case ValueKind::Double:
        return QStringLiteral("Double");
    case ValueKind::Text:
        return QStringLiteral("Text");
    }
    return QString();
}

QString numberText(double d)
{
    if (d == 0)
        return QStringLiteral("0");
    char buffer[64];
    // to_chars writes no terminating NUL, so the length is taken from r.ptr.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    if (r.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

double leadingNumber(QStringView text, qsizetype* consumed)
{
    // The sign is kept apart and the accepted characters are gathered in ascii for strtod. For "
    // -12.5e3x" ascii becomes "12.5e3", consumed is 8 and the result is -12500.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::string ascii;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ascii.push_back(char(text[i++].unicode())), ++digits;
    // A point is taken only with a digit after it: "5." reads as 5 with one character consumed,
    // while ".5" reads as 0.5.
    if (i < n && text[i] == u'.' && i + 1 < n && isDigit(text[i + 1])) {
        ascii.push_back('.');
        ++i;
        while (i < n && isDigit(text[i]))
            ascii.push_back(char(text[i++].unicode())), ++digits;
    }
    if (digits == 0) {
        if (consumed)
            *consumed = 0;
        return 0;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // The exponent is scanned ahead with j and taken over only once it has a digit. For "2e+"
        // i stays at 1, so the result is 2 and "e+" counts as unread.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.push_back(char(text[j++].unicode()));
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent.push_back(char(text[j++].unicode()));
            ascii += exponent;
            i = j;
        }
    }
    if (consumed)
        *consumed = i;
    // strtod in the C locale: a number too large reads as infinite, one too small as 0.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double value = strtod_l(ascii.c_str(), nullptr, cLocale);
    return negative ? -value : value;
}

bool isNumberText(QStringView text)
{
    qsizetype consumed = 0;
    leadingNumber(text, &consumed);
    // Zero consumed means no digits were found, since a blank or sign alone is not counted. After
    // that only blanks may follow: "12 " passes, "12 3" does not.
    if (consumed == 0)
        return false;
    for (qsizetype i = consumed; i < text.size(); ++i) {
        if (!isBlank(text[i]))
            return false;
    }
    return true;
}

} // namespace tavik::dealer::script
