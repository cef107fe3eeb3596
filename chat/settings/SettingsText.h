#pragma once

#include <QString>
#include <optional>

namespace tavik::chat {

// The one conversion per stored type. A stored text that does not convert gives nullopt, and
// the caller keeps the value it had.

// "True" or "False" in any letter case, outer blanks ignored.
std::optional<bool> boolFromText(const QString& text);
// Decimal whole number within 32 bits, outer blanks ignored, an optional sign.
std::optional<qint32> wholeFromText(const QString& text);

inline QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace tavik::chat
