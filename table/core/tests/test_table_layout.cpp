/*
 * Checks the table window's geometry, its mode changes and its stored display settings through
 * plain function calls, without opening a window. A ScreenScale carries the ratio of real to
 * virtual width into the template and layout functions, which return sizes and rectangles in
 * pixels. WindowModeState is the exception to these stateless calls: it keeps the current mode and
 * the remembered windowed placement, so its checks form one sequence in which each step depends on
 * the last. Display settings are read as a snapshot from a temporary store and must be read again
 * after a change.
 */
#include "table/core/TableDisplaySettings.h"
#include "table/core/TableLayout.h"
#include "table/core/WindowModes.h"

#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;

namespace {

// compute() has to come after both widths are set, because it derives the scale from them: 800 /
// 1024 = 0.78125.
foundation::ScreenScale screenOf(int screenPx, int virtualWidth)
{
    foundation::ScreenScale s;
    s.screenWidthPx = screenPx;
    s.virtualWidth = virtualWidth;
    s.compute();
    return s;
}

} // namespace

TEST(TableLayout, TemplatesScaleOnceFromDesignSizes)
{
    const auto screen = screenOf(800, 1024);
    EXPECT_DOUBLE_EQ(screen.scale, 0.78125);
    const TableTemplates t = templatesFor(screen.scale);
    // Sizes are rounded to the nearest pixel from the 75 x 105 design card: 75 * 0.78125 = 58.6
    // gives 59, and 105 * 0.78125 = 82.03 gives 82. The tapped card is the same size with its
    // sides swapped.
    EXPECT_EQ(t.card, QSize(59, 82));
    EXPECT_EQ(t.cardTapped, QSize(82, 59));
    EXPECT_EQ(t.selectionBorder, QSize(65, 88));
    EXPECT_EQ(t.controlBorder, QSize(60, 84));
    // The border stays larger than the card by the same share on both sides.
    EXPECT_EQ(t.selectionBorder.width() - t.card.width(), 6);

    const TableTemplates one = templatesFor(1.0);
    EXPECT_EQ(one.card, QSize(75, 105));
    EXPECT_EQ(one.bigCard, QSize(312, 445));
}

TEST(TableLayout, LeftPanelAndSeatArea)
{
    const auto full = screenOf(1024, 1024);
    const LeftPanelLayout panel = leftPanelLayout(full);
    EXPECT_EQ(panel.width, 315);
    EXPECT_EQ(panel.chatInput.width(), panel.bigCard.width());
    EXPECT_LE(panel.bigCard.right(), panel.width);
    EXPECT_GT(panel.chatBox.top(), panel.chatInput.bottom());

    // Seat area at scale 1: 3300 units high is 220 px; piles at top 600 twips (40 px).
    const SeatAreaLayout seat = seatAreaLayout(7710, full);
    EXPECT_EQ(seat[SeatChild::imgGraveyard], QRect(0, 40, 75, 105));
    EXPECT_EQ(seat[SeatChild::imgLibrary], QRect(75, 40, 75, 105));
    EXPECT_EQ(seat[SeatChild::lstHand], QRect(150, 40, 141, 105));
    // The hand list starts at 150 and is 141 wide, so its last column is 290, the same one where
    // the removed pile begins. These two share a pixel, unlike the graveyard and library, which
    // only touch.
    EXPECT_EQ(seat[SeatChild::imgRemoved].left(), 290);
    EXPECT_EQ(seat[SeatChild::imgSideboard], QRect(439, 40, 75, 105));
    EXPECT_EQ(seat[SeatChild::lblLibrary], QRect(75, 24, 75, 16));
    // The name strip: life, minus and plus end at 4350 twips (290 px).
    EXPECT_EQ(seat[SeatChild::cmdPlus], QRect(266, 0, 24, 24));
    // QRect::right() is left + width - 1, hence the + 1 wherever two neighbours are meant to
    // touch.
    EXPECT_EQ(seat[SeatChild::cmdMinus].right() + 1, seat[SeatChild::cmdPlus].left());
    EXPECT_EQ(seat[SeatChild::lblLife].right() + 1, seat[SeatChild::cmdMinus].left());
    EXPECT_EQ(seat[SeatChild::lblPlayerBack], QRect(0, 0, 514, 24));
    // Each value is divided by 15: 4725 gives 315, which is also the left panel's width, 8220
    // gives 548, 7710 gives 514 and 3300 gives 220.
    EXPECT_EQ(seatAreaRect(4725, 8220, 7710, 3300, full), QRect(315, 548, 514, 220));

    // Scaled: edges convert alone, so neighbouring piles still touch.
    const SeatAreaLayout small = seatAreaLayout(7710, screenOf(800, 1024));
    EXPECT_EQ(small[SeatChild::imgGraveyard].right() + 1, small[SeatChild::imgLibrary].left());

    // Creation and destruction orders differ only in the name strip.
    EXPECT_EQ(seatChildName(seatCreationOrder().front()), "imgGraveyard");
    EXPECT_EQ(seatChildName(seatCreationOrder().back()), "lblPlayerName");
    EXPECT_EQ(seatChildName(seatDestructionOrder().back()), "lblPlayerBack");
}

TEST(TableLayout, ChatBoxHeightsByMode)
{
    // Inner height 768, chat top 600, status 19: minus 90 twips (6 px); modes 0 and 5 also minus
    // the status line; never negative.
    struct Case {
        int mode, inner, expectHeight, expectStatusTop;
    };
    // For mode 4 the height is 768 - 600 - 6 = 162; mode 0 takes off the 19 of the status line as
    // well, leaving 143. The status line sits 2 pixels below the chat box, at 600 + 143 + 2 = 745.
    // With an inner height of 610 the result would be -15, so it becomes 0 and the status top is
    // 602.
    for (const Case& c : {Case{0, 768, 143, 745}, Case{5, 768, 143, 745}, Case{4, 768, 162, 764},
                          Case{2, 768, 162, 764}, Case{0, 610, 0, 602}}) {
        const ChatBoxPlace p = chatBoxPlace(c.inner, 600, 19, c.mode);
        EXPECT_EQ(p.chatHeight, c.expectHeight) << "mode " << c.mode << " inner " << c.inner;
        EXPECT_EQ(p.statusTop, c.expectStatusTop) << "mode " << c.mode << " inner " << c.inner;
    }
}

TEST(TableLayout, FirstLayoutPlayAreaAndBackground)
{
    // Windowed inner area larger than the screen is cut to it; mode 0 takes the screen's height.
    FirstLayout f = firstLayout(QSize(1100, 700), QSize(1024, 768), kModeWindowed);
    EXPECT_EQ(f.myArea, QSize(1100, 700));
    EXPECT_EQ(f.playArea, QSize(1024, 700));
    f = firstLayout(QSize(1024, 728), QSize(1024, 768), kModeFullScreen);
    EXPECT_EQ(f.myArea, QSize(1024, 768));
    EXPECT_EQ(f.playArea, QSize(1024, 768));
    EXPECT_EQ(playAreaLogLine(f.playArea, 315), "PlayArea: 1024x768, left=315");

    const PlayAreaLines lines = playAreaLines(315, 900, 700);
    EXPECT_EQ(lines.bottom, QLine(315, 700, 900, 700));
    EXPECT_EQ(lines.right, QLine(900, 0, 900, 700));

    // The width 709 is 1024 - 315, taken from the last argument: neither the play area's 900 nor
    // the 200 in the size changes it. The height follows the play area.
    EXPECT_EQ(placeBackground(315, 1024, 768, QSize(1024, 768), 1024), QRect(315, 0, 709, 768));
    EXPECT_EQ(placeBackground(315, 900, 700, QSize(1024, 768), 1024), QRect(315, 0, 709, 700));
    EXPECT_EQ(placeBackground(315, 1024, 768, QSize(200, 768), 1024), QRect(315, 0, 709, 768));
}

TEST(WindowModes, RectanglesWithTaskBarAndRememberedPlacement)
{
    // The last value is the height left above the task bar, 40 pixels less than the screen.
    const ScreenArea screen{QSize(1024, 768), 728};
    const QSize frame(10, 30);
    WindowModeState s;
    s.mode = kModeWindowed;
    // A top edge above the screen is moved to 0 with the size kept, so the title bar stays
    // reachable when the placement is restored.
    s.rememberWindowed(QRect(100, -5, 600, 400));
    EXPECT_EQ(s.windowed, QRect(100, 0, 600, 400));

    const QRect placed(120, 80, 640, 480); // moved and resized while windowed
    // enter() receives the window's present rectangle and stores it only when the mode being left
    // is the windowed one. The calls below pass full-screen rectangles on purpose: storing one of
    // those would lose the user's placement.
    EXPECT_EQ(s.enter(kModeFullScreen, placed, true, frame, {}, screen), QRect(0, 0, 1024, 768));
    EXPECT_EQ(s.windowed, placed);
    EXPECT_EQ(s.enter(kModeTitleBar, QRect(0, 0, 1024, 768), true, frame, {}, screen), QRect(0, 0, 1024, 728));
    EXPECT_EQ(s.windowed, placed); // only leaving mode 4 remembers
    EXPECT_EQ(s.enter(kModeAboveTaskBar, QRect(0, 0, 1024, 728), true, frame, {}, screen), QRect(0, 0, 1024, 728));
    // Only the flag differs from the call before, and now there is no rectangle to apply. The
    // remembered placement survives this too, as the return to windowed mode shows.
    EXPECT_EQ(s.enter(kModeAboveTaskBar, QRect(0, 0, 1024, 728), false, frame, {}, screen), std::nullopt);
    EXPECT_EQ(s.enter(kModeWindowed, QRect(0, 0, 1024, 728), true, frame, {}, screen), placed);

    // Mode 3: the inner area is the play area, the frame centred on the screen.
    const auto area = s.enter(kModePlayArea, placed, true, frame, QSize(800, 600), screen);
    // The frame is added to the inner size, 800 + 10 and 600 + 30, and the result is centred:
    // (1024 - 810) / 2 = 107 and (768 - 630) / 2 = 69. Centring uses the full screen height; with
    // the 728 above the task bar the top would be 49.
    EXPECT_EQ(area, QRect(107, 69, 810, 630));
    EXPECT_EQ(s.windowed, placed);
    EXPECT_EQ(s.mode, kModePlayArea);

    // Not every mode may be restored at startup: 1, 3 and out-of-range numbers start as 0, while 5
    // is kept.
    EXPECT_EQ(startWindowMode(1), 0);
    EXPECT_EQ(startWindowMode(3), 0);
    EXPECT_EQ(startWindowMode(5), 5);
    EXPECT_EQ(startWindowMode(-7), 0);
    EXPECT_EQ(captionFor(2, "Hosting"), "Hosting");
    EXPECT_EQ(captionFor(5, "Hosting"), "");
    EXPECT_TRUE(modeLook(0).frameless);
    EXPECT_TRUE(modeLook(4).sizable);
    EXPECT_FALSE(modeLook(3).sizable);
}

TEST(WindowModes, EntriesFollowThePlayArea)
{
    // Own area narrower than the shared one: windowed hides, modes 3 and 4 fall back to 0.
    PlayAreaEntries e = playAreaEntries(800, 1024, kModeWindowed, false, false);
    EXPECT_TRUE(e.playAreaShown);
    EXPECT_FALSE(e.windowedShown);
    EXPECT_EQ(e.takeMode, kModeFullScreen);
    // An empty takeMode means that the current mode stays; the title bar mode is not forced to
    // change by a narrower own area.
    EXPECT_EQ(playAreaEntries(800, 1024, kModeTitleBar, false, false).takeMode, std::nullopt);
    // Otherwise both show; the play-area mode comes when checked or by default.
    e = playAreaEntries(1024, 1024, kModeWindowed, false, false);
    EXPECT_TRUE(e.windowedShown);
    EXPECT_EQ(e.takeMode, std::nullopt);
    EXPECT_EQ(playAreaEntries(1024, 900, kModeFullScreen, true, false).takeMode, kModePlayArea);
    EXPECT_EQ(playAreaEntries(1024, 900, kModeFullScreen, false, true).takeMode, kModePlayArea);
}

TEST(TableScale, SetResAdoptsTheHostWidth)
{
    auto screen = screenOf(1024, 1152);
    // False means that nothing was adopted: the first width equals the current one, and the other
    // two are not usable widths. The unchanged scale afterwards confirms it.
    EXPECT_FALSE(SetRes(screen, "1152"));
    EXPECT_FALSE(SetRes(screen, "0"));
    EXPECT_FALSE(SetRes(screen, "x"));
    EXPECT_DOUBLE_EQ(screen.scale, 1024.0 / 1152);

    EXPECT_TRUE(SetRes(screen, "1024"));
    EXPECT_EQ(screen.virtualWidth, 1024);
    EXPECT_DOUBLE_EQ(screen.scale, 1.0);
    // Templates are not updated by SetRes; they have to be computed again from the new scale. At
    // 1024 / 1280 = 0.8 the card becomes 75 * 0.8 = 60 by 105 * 0.8 = 84.
    EXPECT_EQ(templatesFor(screen.scale).card, QSize(75, 105));

    EXPECT_TRUE(SetRes(screen, "1280"));
    EXPECT_DOUBLE_EQ(screen.scale, 0.8);
    EXPECT_EQ(templatesFor(screen.scale).card, QSize(60, 84));
}

TEST(TableDisplaySettings, ReadsDefaultsNumbersAndFlags)
{
    // The directory is declared first so that it is destroyed last, after the objects whose files
    // lie in it. reg is built on store and protect, so it has to come after both.
    QTemporaryDir dir;
    platform::SettingsStore store{dir.filePath("registry.ini"), dir.filePath("m.ini")};
    platform::Protect protect{dir.filePath("protect.key")};
    foundation::RegKeys reg{store, protect};

    TableDisplaySettings s = TableDisplaySettings::read(reg);
    // Libraries and sideboards hidden from everybody, graveyards and removed piles open to all.
    EXPECT_EQ(s.visible.library, -2);
    EXPECT_EQ(s.visible.sideboard, -2);
    EXPECT_EQ(s.visible.graveyard, -1);
    EXPECT_EQ(s.visible.removed, -1);
    EXPECT_EQ(s.visible.hand, 0);
    EXPECT_EQ(s.reveal.graveyard, -1);
    EXPECT_EQ(s.reveal.removed, -1);
    EXPECT_EQ(s.reveal.library, 0);
    EXPECT_EQ(s.control.graveyard, 0);
    EXPECT_EQ(s.DefaultLife, 20);
    EXPECT_EQ(s.RandomShuffle, 1);
    EXPECT_TRUE(s.ShowPlayerDeckCount);
    EXPECT_FALSE(s.ShowPlayerHandCount);
    EXPECT_EQ(s.WindowMode, 0);

    // Unusable values do not fail the read: window mode 3 cannot be a start mode and gives 0, "x"
    // counts as 0, and "25 points" keeps its leading 25. Flags accept both "True" and "0".
    reg.set("WindowMode", "3");
    reg.set("Tooltips", "x");
    reg.set("DefaultLife", "25 points");
    reg.set("ShowPlayerHandCount", "True");
    reg.set("CardShowAction", "0");
    reg.set("VisLib", "-1");
    // The earlier result does not follow later writes to reg, so the settings are read anew after
    // each group of changes.
    s = TableDisplaySettings::read(reg);
    EXPECT_EQ(s.WindowMode, 0);
    EXPECT_EQ(s.Tooltips, 0);
    EXPECT_EQ(s.DefaultLife, 25);
    EXPECT_TRUE(s.ShowPlayerHandCount);
    EXPECT_FALSE(s.CardShowAction);
    EXPECT_EQ(s.visible.library, -1);
    reg.set("WindowMode", "1");
    EXPECT_EQ(TableDisplaySettings::read(reg).WindowMode, 0);
    reg.set("WindowMode", "4");
    EXPECT_EQ(TableDisplaySettings::read(reg).WindowMode, 4);
}
