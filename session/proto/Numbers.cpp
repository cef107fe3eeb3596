/*
 * Converts field texts to bounded whole numbers and Booleans, reporting failure as an empty
 * optional. Both integer widths share one digit loop that works in 64 bits, and parseBool falls
 * back on the 32-bit reading.
 */
#include "session/proto/Numbers.h"

#include <limits>

namespace tavik::session::proto {

namespace {

// Returns none for an empty text, a lone sign, a non-digit or a value out of bounds; leading zeros
// are accepted, so "+007" gives 7. The overflow guard allows high + 1 because the lowest negative
// needs it: "-32768" reaches 32768 before the sign is applied, while "32768" passes the guard and
// fails the final range test.
std::optional<qint64> parseBounded(QStringView text, qint64 low, qint64 high)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        i = 1;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stop before the accumulator could overflow; anything this large is out of range anyway.
        if (value > high + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint32> parseInt32(QStringView text)
{
    const auto v = parseBounded(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!v)
        return std::nullopt;
    return static_cast<qint32>(*v);
}

std::optional<qint16> parseInt16(QStringView text)
{
    const auto v = parseBounded(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    if (!v)
        return std::nullopt;
    return static_cast<qint16>(*v);
}

std::optional<bool> parseBool(QStringView text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // "2" gives true, "-0" gives false, and "yes" or an empty text gives none.
    if (const auto v = parseInt32(text))
        return *v != 0;
    return std::nullopt;
}

} // namespace tavik::session::proto
