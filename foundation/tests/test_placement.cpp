/*
 * Checks how a window's position travels to the settings and back. PlacementValue turns a window
 * state into text, RestorePlacementValue turns such a text, the screen size and the border kind
 * into an action, and SaveFormPlacement and RestoreFormPlacement join the two to a settings store.
 * The fake windows record the action asked of them, so the outcome can be compared as plain text.
 * Tests on the shared fixture each get a temporary store, and within one test earlier saves stay
 * in force for later steps. The last test covers how setting texts become numbers and booleans.
 */
#include "foundation/RegKeys.h"
#include "foundation/startup/Placement.h"
#include "foundation/startup/SettingValue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation::Startup;
using Kind = PlacementRestore::Kind;

namespace {

const QSize kScreen(1024 * kTwipsPerPixel, 768 * kTwipsPerPixel); // 15360 x 11520 twips

// Holds just the latest call, so a second restore into the same window overwrites the first
// record. An empty text means that nothing was called.
struct FakeWindow : PlacementWindow {
    PlacementState state;
    bool fixed = false;
    QString last; // what was done
    PlacementState placementState() const override { return state; }
    QSize screenTwips() const override { return kScreen; }
    bool fixedBorder() const override { return fixed; }
    void maximize() override { last = QStringLiteral("max"); }
    void moveTo(int l, int t) override { last = QStringLiteral("move %1 %2").arg(l).arg(t); }
    void setOuterGeometry(const QRect& r) override
    {
        last = QStringLiteral("geometry %1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    }
};

struct FakeModeWindow : WindowModeTarget {
    // No case below expects -1, so an expected 0 proves that the mode was really set.
    int mode = -1;
    int windowMode() const override { return mode; }
    void setWindowMode(int m) override { mode = m; }
};

// Declaration order matters: store and protect take their paths from dir, and reg is built from
// both. Destruction runs in reverse, so the folder goes last.
struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), QString()};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys reg{store, protect};
};

} // namespace

TEST(Placement, SavedValueByWindowState)
{
    PlacementState s;
    s.outerTwips = QRect(150, 300, 9000, 6000);
    EXPECT_EQ(PlacementValue(s), QStringLiteral("150;300;9000;6000"));
    s.show = PlacementState::Show::Maximized;
    EXPECT_EQ(PlacementValue(s), QStringLiteral("Max"));
    s.show = PlacementState::Show::Minimized;
    // A minimised window gives no value at all, which is what lets a save leave the earlier text
    // in place.
    EXPECT_FALSE(PlacementValue(s).has_value());
}

// Left and top are judged separately: below 0, or at or past the screen's edge, each becomes 0. So
// 15360, the full width, resets, while 15345, one pixel less, stays. A negative size becomes the
// screen's size: -1 by -5 gives 15360 by 11520.
TEST(Placement, RestoreRules)
{
    struct Case {
        const char* value;
        bool fixed;
        Kind kind;
        QRect rect;
    };
    const Case cases[] = {
        {"", false, Kind::Nothing, {}},
        {"max", false, Kind::Nothing, {}}, // "Max" only in its exact case
        {"Max", false, Kind::Maximize, {}},
        {"1500", false, Kind::Nothing, {}},
        {"1;2;3", false, Kind::Nothing, {}},
        {"1;2;x;4", false, Kind::Nothing, {}},
        {"1;2;3;4;5", false, Kind::Nothing, {}},
        {"150;300;9000;6000", false, Kind::MoveSize, QRect(150, 300, 9000, 6000)},
        {"15360;300;9000;6000", false, Kind::MoveSize, QRect(0, 300, 9000, 6000)},  // left at the edge
        {"99999;11520;9000;6000", false, Kind::MoveSize, QRect(0, 0, 9000, 6000)}, // beyond both edges
        {"-15;-1;9000;6000", false, Kind::MoveSize, QRect(0, 0, 9000, 6000)},
        {"15345;11505;-1;-5", false, Kind::MoveSize, QRect(15345, 11505, 15360, 11520)},
        {"150;300;9000;6000", true, Kind::Move, QRect(150, 300, 9000, 6000)},
    };
    for (const Case& c : cases) {
        const PlacementRestore r = RestorePlacementValue(QString::fromLatin1(c.value), kScreen, c.fixed);
        EXPECT_EQ(r.kind, c.kind) << c.value;
        // Nothing and Maximize need no rectangle, so it is compared for the two moving kinds
        // alone.
        if (c.kind == Kind::Move || c.kind == Kind::MoveSize) {
            EXPECT_EQ(r.outerTwips, c.rect) << c.value;
        }
    }
}

TEST_F(SettingsFixture, SaveAndRestoreThroughSettings)
{
    FakeWindow w;
    w.state.outerTwips = QRect(150, 300, 9000, 6000);
    SaveFormPlacement(reg, QStringLiteral("frmSearch"), w);
    EXPECT_EQ(reg.get(QStringLiteral("frmSearch")), QStringLiteral("150;300;9000;6000"));

    // Minimised: the earlier placement stays.
    w.state.show = PlacementState::Show::Minimized;
    SaveFormPlacement(reg, QStringLiteral("frmSearch"), w);
    EXPECT_EQ(reg.get(QStringLiteral("frmSearch")), QStringLiteral("150;300;9000;6000"));

    FakeWindow r;
    RestoreFormPlacement(reg, QStringLiteral("frmSearch"), r);
    EXPECT_EQ(r.last, QStringLiteral("geometry 150 300 9000 6000"));
    r.fixed = true; // a fixed-border dialog keeps its designed size
    RestoreFormPlacement(reg, QStringLiteral("frmSearch"), r);
    EXPECT_EQ(r.last, QStringLiteral("move 150 300"));

    w.state.show = PlacementState::Show::Maximized;
    SaveFormPlacement(reg, QStringLiteral("Sealed"), w);
    // The window still has its fixed border here, so a stored "Max" wins over the rule that such a
    // window is only moved.
    RestoreFormPlacement(reg, QStringLiteral("Sealed"), r);
    EXPECT_EQ(r.last, QStringLiteral("max"));

    FakeWindow untouched;
    RestoreFormPlacement(reg, QStringLiteral("NeverSaved"), untouched);
    EXPECT_TRUE(untouched.last.isEmpty());
}

TEST_F(SettingsFixture, WindowModeKeepsOnlyKnownModes)
{
    struct Case {
        const char* stored;
        int expected;
    };
    // The missing case has to come first: all cases share one store, and once "0" is written the
    // value stays present. "4.5" passes because it rounds to the even 4, which is an accepted
    // mode.
    const Case cases[] = {{nullptr, 0}, {"0", 0}, {"2", 2}, {"3", 0}, {"4", 4}, {"5", 5}, {"6", 0},
                          {"-1", 0},    {"4.5", 4}, {"abc", 0}};
    for (const Case& c : cases) {
        if (c.stored)
            reg.set(QStringLiteral("WindowMode"), QString::fromLatin1(c.stored));
        FakeModeWindow w;
        ApplyWindowMode(reg, w);
        EXPECT_EQ(w.mode, c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(SettingValue, NumbersAndBooleans)
{
    EXPECT_EQ(WholeNumber(QStringLiteral("1152")), 1152);
    // Leading spaces are skipped, and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_EQ(WholeNumber(QStringLiteral("  42abc")), 42);
    EXPECT_EQ(WholeNumber(QStringLiteral("2.5")), 2); // halves to even
    EXPECT_EQ(WholeNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(WholeNumber(QStringLiteral("-1.5e1")), -15);
    EXPECT_EQ(WholeNumber(QStringLiteral("x1")), 0);
    // A number beyond the range of int is held at the largest int.
    EXPECT_EQ(WholeNumber(QStringLiteral("1e99")), std::numeric_limits<int>::max());

    // In the first four checks the fallback is the opposite of the expected result, so they pass
    // only if the text itself was converted.
    EXPECT_TRUE(BoolSetting(QStringLiteral("True"), false));
    EXPECT_FALSE(BoolSetting(QStringLiteral("false"), true));
    EXPECT_TRUE(BoolSetting(QStringLiteral("-1"), false));
    EXPECT_FALSE(BoolSetting(QStringLiteral("0"), true));
    EXPECT_TRUE(BoolSetting(QStringLiteral("maybe"), true)); // cannot convert: fallback
    EXPECT_FALSE(BoolSetting(QString(), false));
}
