#pragma once

#include <QString>

namespace tavik::foundation::Startup {

// The number at the start of a text (after leading spaces: sign, digits, a fraction and an
// exponent), 0 when there is none.
double LeadingNumber(const QString& text);

// LeadingNumber rounded to a whole number, halves to the even neighbour, kept within int.
int WholeNumber(const QString& text);

// A stored Boolean: "True"/"False" in any case, or a number (non-zero is True). Any other text
// cannot be converted and gives the fallback.
bool BoolSetting(const QString& text, bool fallback);

} // namespace tavik::foundation::Startup
