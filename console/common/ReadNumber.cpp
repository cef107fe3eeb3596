/*
 * Parses a number character by character, so that range errors and end of input become distinct
 * results. The caller's value is written only on Ok.
 */
#include "console/common/ReadNumber.h"

#include <cctype>
#include <limits>

namespace tavik::console {

ReadResult readNumber(std::FILE* in, std::int32_t& value)
{
    std::fflush(stdout);

    int c = std::getc(in);
    while (c != EOF && std::isspace(c))
        c = std::getc(in);
    if (c == EOF)
        return ReadResult::EndOfInput;

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(in);
    }
    if (c == EOF || !std::isdigit(c)) {
        // Only the offending character goes back; a sign before it stays consumed.
        if (c != EOF)
            std::ungetc(c, in);
        return ReadResult::NotANumber;
    }

    // The magnitude is capped one past the largest negative value, so it never overflows.
    constexpr std::int64_t cap = std::int64_t {std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    while (c != EOF && std::isdigit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > cap) {
            tooLarge = true;
            // Clamping still lets the loop consume the remaining digits.
            magnitude = cap + 1;
        }
        c = std::getc(in);
    }
    if (c != EOF)
        std::ungetc(c, in);

    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // The cap itself, 2147483648, passes only with a minus sign; without one it exceeds the
    // maximum here.
    if (tooLarge || signedValue > std::numeric_limits<std::int32_t>::max()
        || signedValue < std::numeric_limits<std::int32_t>::min())
        return ReadResult::NotANumber;
    value = static_cast<std::int32_t>(signedValue);
    return ReadResult::Ok;
}

} // namespace tavik::console
