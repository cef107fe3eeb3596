/*
 * Checks the conversion between a fixed virtual width and the real screen width. compute derives
 * the scale and the flags from the two widths, and the two conversion methods multiply or divide
 * by that scale and round halves to even. The widths must be set before compute is called, and
 * again before each later call.
 */
#include "foundation/ScreenScale.h"

#include <gtest/gtest.h>

#include <limits>

using tavik::foundation::ScreenScale;
using tavik::foundation::roundHalfEven;

namespace {

ScreenScale make(int screen, int virtualWidth)
{
    ScreenScale s;
    s.screenWidthPx = screen;
    s.virtualWidth = virtualWidth;
    s.compute();
    return s;
}

} // namespace

TEST(ScreenScale, NarrowScreenScalesBothWays)
{
    const ScreenScale s = make(1024, 1152);
    EXPECT_TRUE(s.scaled);
    EXPECT_FALSE(s.smallScreen);
    EXPECT_DOUBLE_EQ(s.scale, 1024.0 / 1152.0);
    EXPECT_EQ(s.virtualToScreen(100), 89); // 88.9
    EXPECT_EQ(s.screenToVirtual(89), 100); // 100.1
    EXPECT_EQ(s.virtualToScreen(0), 0);
    // Negative positions mirror positive ones: -88.9 gives -89.
    EXPECT_EQ(s.virtualToScreen(-100), -89);
}

TEST(ScreenScale, WideScreenIsOneToOne)
{
    // An equal width already counts as wide enough, and a wider screen is not stretched.
    for (int screen : {1152, 1600}) {
        const ScreenScale s = make(screen, 1152);
        EXPECT_FALSE(s.scaled);
        EXPECT_DOUBLE_EQ(s.scale, 1.0);
        EXPECT_EQ(s.virtualToScreen(123), 123);
        EXPECT_EQ(s.screenToVirtual(123), 123);
    }
}

TEST(ScreenScale, SmallScreenIsNeverCleared)
{
    ScreenScale s = make(800, 1152);
    EXPECT_TRUE(s.smallScreen);
    // The second compute sees 800 against 640, so scaling goes off, but the flag from the first
    // run stays set on the same object.
    s.virtualWidth = 640;
    s.compute();
    EXPECT_FALSE(s.scaled);
    EXPECT_DOUBLE_EQ(s.scale, 1.0);
    EXPECT_TRUE(s.smallScreen);

    // Narrower than the virtual width but not below 900 pixels: not small.
    EXPECT_FALSE(make(900, 1152).smallScreen);
    EXPECT_TRUE(make(899, 1152).smallScreen);
}

TEST(ScreenScale, HalvesRoundToEven)
{
    // 576 / 1152 is exactly 0.5 in binary, so the products below are true halves and not near
    // misses.
    const ScreenScale half = make(576, 1152); // scale 0.5
    EXPECT_EQ(half.virtualToScreen(1), 0);  // 0.5
    EXPECT_EQ(half.virtualToScreen(3), 2);  // 1.5
    EXPECT_EQ(half.virtualToScreen(5), 2);  // 2.5
    EXPECT_EQ(half.virtualToScreen(-5), -2);
    EXPECT_EQ(half.screenToVirtual(1.25), 2); // 2.5
    EXPECT_EQ(half.screenToVirtual(1.75), 4); // 3.5

    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    // Converting a double that does not fit into int is undefined in C++, so huge values are held
    // at the limits and NaN becomes 0.
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(roundHalfEven(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ScreenScale, NonsenseWidthsDoNotDivideByZero)
{
    // A plain 0 / 1152 would give a scale of 0, and screenToVirtual would then divide by it.
    const ScreenScale zero = make(0, 1152);
    EXPECT_FALSE(zero.scaled);
    EXPECT_EQ(zero.screenToVirtual(10), 10);
    ScreenScale manual;
    manual.scale = 0.0; // set by hand, as the table window may do while adopting a width
    EXPECT_EQ(manual.screenToVirtual(10), 10);
}
