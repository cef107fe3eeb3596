/*
 * Reads a text as a double, rounds it and hands it out as an int only when it fits.
 */
#include "foundation/text/WholeNumber.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tavik::foundation {

std::optional<int> wholeNumber(const QString& text)
{
    QLocale c = QLocale::c();
    // Without this option "1,234" would read as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace tavik::foundation
