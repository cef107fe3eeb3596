#pragma once

#include <QString>

#include <optional>

namespace tavik::session::proto {

// Whole numbers as they travel in message fields: an optional "+" or "-" followed by decimal
// digits, nothing else (no spaces, no hexadecimal, no fraction). A text that is anything else,
// or whose value lies outside the target type, does not convert.
std::optional<qint32> parseInt32(QStringView text);
std::optional<qint16> parseInt16(QStringView text);

// A Boolean field: "True" or "False" in any letter case, or a whole number (non-zero is true).
std::optional<bool> parseBool(QStringView text);

} // namespace tavik::session::proto
