/*
 * Adds the SQL functions ISNUMERIC and VAL to an SQLite connection. RegisterSqlCompat takes the
 * raw handle from Qt's driver and installs two callbacks, which deal with SQL NULL themselves and
 * pass text on to IsNumeric and Val. Those two share the parsers radixDigits and decimalAt but
 * differ in strictness: IsNumeric wants the whole text to be a number, Val takes the leading part
 * that is one. No state is kept between calls, which is what allows the functions to be declared
 * deterministic.
 */
#include "foundation/db/SqlCompat.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>

namespace tavik::foundation::db {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Reads "&H..." or "&O..." at pos; the digits read.
QString radixDigits(const QString& t, int& pos, int& radix)
{
    // radix tells two empty results apart: 0 means there is no prefix and pos has not moved, while
    // 16 or 8 without digits means a bare &H or &O, with pos after it.
    radix = 0;
    if (pos + 1 >= t.size() || t.at(pos) != QLatin1Char('&'))
        return {};
    const QChar kind = t.at(pos + 1).toUpper();
    if (kind == QLatin1Char('H'))
        radix = 16;
    else if (kind == QLatin1Char('O'))
        radix = 8;
    else
        return {};
    int p = pos + 2;
    QString digits;
    while (p < t.size()) {
        const QChar c = t.at(p).toUpper();
        const bool ok = radix == 16 ? (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                                    : (c >= QLatin1Char('0') && c <= QLatin1Char('7'));
        if (!ok)
            break;
        digits += c;
        ++p;
    }
    pos = p;
    return digits;
}

// A decimal number at pos: the text of it in C form ("" when none) and pos after it.
QString decimalAt(const QString& t, int& pos)
{
    int p = pos;
    QString out;
    if (p < t.size() && (t.at(p) == QLatin1Char('+') || t.at(p) == QLatin1Char('-')))
        out += t.at(p++);
    int digits = 0;
    bool dot = false;
    while (p < t.size()) {
        const QChar c = t.at(p);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            out += c;
        } else if (c == QLatin1Char('.') && !dot) {
            dot = true;
            out += c;
        } else {
            break;
        }
        ++p;
    }
    // A lone sign or point is no number. Only p has advanced so far, so the caller's pos is
    // unchanged.
    if (digits == 0)
        return {};
    // An exponent counts only when digits follow it.
    if (p < t.size() && (t.at(p).toUpper() == QLatin1Char('E') || t.at(p).toUpper() == QLatin1Char('D'))) {
        int q = p + 1;
        QString exp = QStringLiteral("e");
        if (q < t.size() && (t.at(q) == QLatin1Char('+') || t.at(q) == QLatin1Char('-')))
            exp += t.at(q++);
        int expDigits = 0;
        while (q < t.size() && t.at(q) >= QLatin1Char('0') && t.at(q) <= QLatin1Char('9')) {
            exp += t.at(q++);
            ++expDigits;
        }
        if (expDigits > 0) {
            out += exp;
            p = q;
        }
    }
    pos = p;
    return out;
}

void isNumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Stored numbers are answered by their type, without a detour through text.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        sqlite3_result_int(ctx, -1);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, text && IsNumeric(QString::fromUtf8(text)) ? -1 : 0);
}

void valFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_double(ctx, text ? Val(QString::fromUtf8(text)) : 0.0);
}

} // namespace

// Succeeds only if nothing is left after the number and its trailing blanks: "12 " passes, "12x"
// and "1 2" do not. No value is computed, so 1E999 counts as numeric although Val gives 0 for it.
bool IsNumeric(const QString& text)
{
    int pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    int radix = 0;
    int p = pos;
    const QString digits = radixDigits(text, p, radix);
    if (radix != 0) {
        if (digits.isEmpty())
            return false;
    } else if (decimalAt(text, p).isEmpty()) {
        return false;
    }
    while (p < text.size() && isBlank(text.at(p)))
        ++p;
    return p == text.size();
}

double Val(const QString& text)
{
    // Blanks are taken out before parsing, so "1 2 3x" reads as 123.
    QString packed;
    packed.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            packed += c;
    int pos = 0;
    int radix = 0;
    const QString digits = radixDigits(packed, pos, radix);
    if (radix != 0) {
        bool ok = false;
        // Fifteen hexadecimal digits are 60 bits, which a qint64 holds without overflow. &HFFFF
        // gives 65535, with no sign taken from its top bit. A bare &H leaves no digits to convert
        // and gives 0.
        const qint64 v = digits.left(15).toLongLong(&ok, radix);
        return ok ? double(v) : 0.0;
    }
    pos = 0;
    const QString number = decimalAt(packed, pos);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool RegisterSqlCompat(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name must be checked before the cast below, which reads the variant's data as an
    // sqlite3 pointer; another driver's handle would be misread.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* sqlite = *static_cast<sqlite3* const*>(handle.data());
    if (!sqlite)
        return false;
    // SQLite keeps functions per connection, so each connection that uses them needs its own call.
    // The deterministic flag lets SQLite reuse a result for the same argument.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(sqlite, "ISNUMERIC", 1, flags, nullptr, isNumericFunction, nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_create_function_v2(sqlite, "VAL", 1, flags, nullptr, valFunction, nullptr, nullptr, nullptr)
               == SQLITE_OK;
}

} // namespace tavik::foundation::db
