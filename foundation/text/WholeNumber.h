#pragma once

#include <QString>

#include <optional>

namespace tavik::foundation {

// A text that reads as a number (C locale, outer spaces allowed, no group separators), as a whole
// number rounded half to even; nullopt for anything else or a value outside int.
std::optional<int> wholeNumber(const QString& text);

} // namespace tavik::foundation
