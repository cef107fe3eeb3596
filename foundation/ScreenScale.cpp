/*
 * Works out the factor between virtual table units and screen pixels and applies it to lengths in
 * both directions. The conversions read only the stored scale, so a changed width has no effect
 * until compute() runs again.
 */
#include "foundation/ScreenScale.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace tavik::foundation {

namespace {
constexpr int kSmallScreenBelowPx = 900;
}

int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // std::nearbyint follows the current rounding mode; make sure it is to nearest (ties to even).
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

void ScreenScale::compute()
{
    if (screenWidthPx > 0 && screenWidthPx < virtualWidth) {
        scaled = true;
        // For example, 864 px over 1152 units gives 0.75; a virtual length of 10 is then 7.5 and
        // rounds to 8 px.
        scale = static_cast<double>(screenWidthPx) / static_cast<double>(virtualWidth);
        if (screenWidthPx < kSmallScreenBelowPx)
            smallScreen = true;
    } else {
        scaled = false;
        scale = 1.0;
    }
}

int ScreenScale::virtualToScreen(double length) const
{
    return roundHalfEven(length * scale);
}

int ScreenScale::screenToVirtual(double length) const
{
    // Written as a negation so that a NaN scale is caught along with zero and negative ones.
    if (!(scale > 0.0))
        return roundHalfEven(length);
    return roundHalfEven(length / scale);
}

} // namespace tavik::foundation
