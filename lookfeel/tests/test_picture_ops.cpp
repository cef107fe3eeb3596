// Colour arithmetic, picture stretching and rotation, smooth text and the system description.

#include "lookfeel/color/OleColor.h"
#include "lookfeel/picture/PicRotate.h"
#include "lookfeel/sysinfo/WinVersion.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

using namespace tavik::lookfeel;

namespace {

// Three halves of pi, in radians. The tests below show where this turn takes the picture: the
// source's top edge ends up at the target's right edge.
constexpr double kQuarterTurn = 4.712388980385;
// Three times pi, which is one full turn plus half a turn, so a point ends up mirrored through the
// centre.
constexpr double kHalfTurn = 9.42477796077;

// An OleColor keeps red in its lowest byte, the reverse of QRgb. The colour is therefore split
// into channels instead of being handed to fill() as a number, which would swap red and blue.
QImage filled(int w, int h, OleColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    return image;
}

} // namespace

TEST(ColorArithmetic, BlendHoverAndMix)
{
    // The alpha is the weight of the first colour out of 255, and the second colour gets the rest.
    // For 0x80 over 0xFF at 210, 128 * 210 / 255 + 255 * 45 / 255 = 150.4, which gives 150 or
    // 0x96.
    struct Blend {
        OleColor a, b;
        int alpha;
        OleColor expected;
    };
    const Blend blends[] = {
        {0x808080, 0xFFFFFF, 210, 0x969696},
        {0x808080, 0x000000, 180, 0x5A5A5A},
        // 128/255 = 0.502 and 127/255 = 0.498: the nearest, not the lower, whole number.
        {0x010101, 0x000000, 128, 0x010101},
        {0x010101, 0x000000, 127, 0x000000},
    };
    for (const Blend& b : blends)
        EXPECT_EQ(blendColor(b.a, b.b, b.alpha), b.expected) << std::hex << b.a << " " << b.b << " " << b.alpha;

    // The step 0x101010 is added to the colour as one number, not channel by channel: 0xF8 + 0x10
    // = 0x108, so the 1 moves up into green.
    EXPECT_EQ(hoverColor(0x0000F8), 0x101108u); // the red channel carries into green
    // The sum 0x1101000 no longer fits in 24 bits and is held at white.
    EXPECT_EQ(hoverColor(0xFFFFF0), 0xFFFFFFu);
    // A system colour is an index and not an RGB value, so nothing can be added to it and another
    // system colour takes its place.
    EXPECT_EQ(hoverColor(kSystemButtonFace), kSystemHighlight3D);

    EXPECT_EQ(PicRotate::mixColors(0xFFFFFF, 0xFFFFFF, 0.5, 0.5), 0xFFFFFFu);
    // Half of 255 is 127.5, which comes out as 128 or 0x80.
    EXPECT_EQ(PicRotate::mixColors(0x000000, 0x0000FF, 0.5, 0.5), 0x000080u);

    // A system colour is looked up in the given palette, while a plain one is unpacked from its
    // bytes and ignores the palette. Both routes must reach the same QColor here.
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    EXPECT_EQ(toQColor(kSystemButtonFace, palette), QColor(1, 2, 3));
    EXPECT_EQ(toQColor(0x00030201, palette), QColor(1, 2, 3));
}

TEST(PicRotate, QuarterTurnWritesOnlyTheCentredSquare)
{
    // 100 x 140 source into a 140 x 100 box: count 49 around (70, 50).
    QImage source = filled(100, 140, 0x0000FF);
    // The fill colour occurs nowhere in the source, so a pixel that the rotation leaves alone can
    // be told from one it writes.
    QImage target = filled(140, 100, 0x123456);
    PicRotate::rotatePicture(source, target, kQuarterTurn);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 140; ++x) {
            // 49 pixels each way from the centre (70, 50) give x from 21 to 119 and y from 1 to
            // 99. Row 0 and the side strips keep what the target held before.
            const bool inside = x >= 21 && x <= 119 && y >= 1 && y <= 99;
            // An assertion that stops at the first wrong pixel avoids thousands of failure
            // messages.
            ASSERT_EQ(PicRotate::pixel(target, x, y), inside ? 0x0000FF : 0x123456) << x << "," << y;
        }
    }
}

TEST(PicRotate, TurnsTopEdgeRightAndHalfTurnMirrorsTheCentre)
{
    QImage source = filled(100, 100, 0xFF0000);
    // The strip is three rows deep because the rotated square reaches 49 pixels from the centre
    // (50, 50). The target's pixel (99, 50) therefore comes from source row 1, not row 0.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 3; ++y)
            PicRotate::setPixel(source, x, y, 0x0000FF); // the top edge
    QImage quarter = filled(100, 100, 0);
    PicRotate::rotatePicture(source, quarter, kQuarterTurn);
    EXPECT_EQ(PicRotate::pixel(quarter, 99, 50), 0x0000FF);
    EXPECT_EQ(PicRotate::pixel(quarter, 50, 1), 0xFF0000);
    EXPECT_EQ(PicRotate::pixel(quarter, 1, 50), 0xFF0000);

    // One pixel beside the centre shows the direction: offset +1 must become -1, so 51 turns into
    // 49 and the old place is left black.
    QImage dot = filled(100, 100, 0);
    PicRotate::setPixel(dot, 51, 50, 0x00FF00); // just right of the centre
    QImage half = filled(100, 100, 0);
    PicRotate::rotatePicture(dot, half, kHalfTurn);
    EXPECT_EQ(PicRotate::pixel(half, 49, 50), 0x00FF00);
    EXPECT_EQ(PicRotate::pixel(half, 51, 50), 0);

    // Coordinates start at 0 and end at width - 1, so -1 and 100 both lie outside and give the
    // marker value instead of a colour.
    EXPECT_EQ(PicRotate::pixel(half, -1, 0), PicRotate::kNoPixel);
    EXPECT_EQ(PicRotate::pixel(half, 100, 0), PicRotate::kNoPixel);
}

TEST(PicRotate, PlainStretchKeepsThinLinesSmoothDoesNot)
{
    // At ten to one, target column 20 stands for source columns 200 to 209, which include the
    // black line at 203. The plain stretch must keep it fully black, while the smooth one blends
    // it with its white neighbours.
    QImage source = filled(400, 400, 0xFFFFFF);
    for (int y = 0; y < 400; ++y)
        PicRotate::setPixel(source, 203, y, 0);
    QImage plain = filled(40, 40, 0x00FF00);
    PicRotate::stretchPicture(source, plain, false);
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(PicRotate::pixel(plain, 20, y), 0) << y;
        EXPECT_EQ(PicRotate::pixel(plain, 5, y), 0xFFFFFF) << y;
    }
    QImage smooth = filled(40, 40, 0x00FF00);
    PicRotate::stretchPicture(source, smooth, true);
    EXPECT_NE(PicRotate::pixel(smooth, 20, 20), 0);
    EXPECT_NE(PicRotate::pixel(smooth, 5, 5), 0x00FF00); // the whole target is written

    // Enlarging repeats the nearest pixel.
    QImage small = filled(2, 1, 0xFFFFFF);
    PicRotate::setPixel(small, 1, 0, 0x0000FF);
    QImage big = filled(4, 2, 0);
    PicRotate::stretchPicture(small, big, false);
    EXPECT_EQ(PicRotate::pixel(big, 1, 1), 0xFFFFFF);
    EXPECT_EQ(PicRotate::pixel(big, 2, 0), 0x0000FF);
}

TEST(PicRotate, SmoothTextPutsItsFirstInkRowOnY)
{
    // Qt needs an application object before fonts can be used.
    testsupport::ensureApp();
    QImage target = filled(240, 80, 0xFFFFFF);
    QImage work;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    PicRotate::SmoothText args;
    args.x = 10;
    // The y value names the first row that shows ink, not the baseline or the top of the font's
    // line box.
    args.y = 30;
    PicRotate::drawSmoothText(target, work, QStringLiteral("Tavik"), font, 0x000000, args);
    // It stays at -1 when nothing was drawn, which fails the check below. The break leaves just
    // the inner loop, and the outer condition then ends the search.
    int firstInk = -1;
    for (int y = 0; y < target.height() && firstInk < 0; ++y)
        for (int x = 0; x < target.width(); ++x)
            if (PicRotate::pixel(target, x, y) != 0xFFFFFF) {
                firstInk = y;
                break;
            }
    EXPECT_EQ(firstInk, 30);
    EXPECT_GE(args.firstRow, 0);
}

TEST(WinVersion, DescribesVersionRecords)
{
    struct Case {
        VersionRecord record;
        const char* name;
        const char* productType;
        const char* edition;
        const char* fullText;
    };
    // Empty parts leave no double spaces in the full text, as the Windows 95 row shows. Suite bit
    // 0x0002 reads differently by version, Advanced Server for 5.0 and Enterprise Edition for 5.2,
    // and two set bits join their names. A null full text skips that check.
    const Case cases[] = {
        {{5, 1, 2600, 2, QStringLiteral("Service Pack 2"), 0x0200, 1}, "Windows XP", "Professional", "Home Edition",
         "Windows XP Professional Home Edition Service Pack 2 (5.1 Build: 2600)"},
        {{5, 0, 2195, 2, {}, 0x0002, 3}, "Windows 2000", "Server", "Advanced Server",
         "Windows 2000 Server Advanced Server (5.0 Build: 2195)"},
        {{5, 2, 3790, 2, {}, 0x0002 | 0x0010, 2}, "Windows 2003", "Domain Contoller",
         "Enterprise Edition Terminal Services", nullptr},
        {{6, 1, 7600, 2, {}, 0, 1}, "Windows 3.11", "Client", "With Win32s", nullptr},
        {{4, 0, 950, 1, {}, 0, 0}, "Windows 95", "", "", "Windows 95 (4.0 Build: 950)"},
        {{4, 0, 1381, 2, {}, 0, 3}, "Windows NT", "Server", "", nullptr},
        {{3, 51, 1057, 2, {}, 0, 1}, "Windows NT 3.51", "", "", nullptr},
    };
    for (const Case& c : cases) {
        const WinVersionInfo info = describeWindowsVersion(c.record);
        EXPECT_EQ(info.Name, QLatin1String(c.name));
        EXPECT_EQ(info.ProductType, QLatin1String(c.productType)) << c.name;
        EXPECT_EQ(info.Edition, QLatin1String(c.edition)) << c.name;
        if (c.fullText) {
            EXPECT_EQ(info.FullText, QLatin1String(c.fullText));
        }
    }
    // A record that was never filled in reads as Unknown, with an empty name.
    const WinVersionInfo failed;
    EXPECT_EQ(failed.FullText, QStringLiteral("Unknown"));
    EXPECT_TRUE(failed.Name.isEmpty());

    // The running system differs between machines, so just the shape of the text is checked.
    const WinVersionInfo here = GetWindowsVersion();
    EXPECT_TRUE(here.FullText.endsWith(QLatin1Char(')')));
    EXPECT_TRUE(here.FullText.contains(QStringLiteral(" (")));
    EXPECT_TRUE(InitCommonControls());
}
