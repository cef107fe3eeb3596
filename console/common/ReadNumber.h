#pragma once

#include <cstdint>
#include <cstdio>

namespace tavik::console {

enum class ReadResult {
    Ok,          // a whole number in the signed 32-bit range was read
    NotANumber,  // no digits where a number should start, or a value outside 32 bits
    EndOfInput,  // the input ended before a number started
};

// Reads one whole number the way "%d" does (white space skipped, an optional sign, then
// digits; the first character after the digits stays unread), but checks the result instead
// of leaving an out-of-range value undefined. Flushes stdout first so a prompt is seen.
ReadResult readNumber(std::FILE* in, std::int32_t& value);

} // namespace tavik::console
