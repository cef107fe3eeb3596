// The skinned button: pressing, toggling, captions, the bevel, roll-over pictures and hovering.

#include "lookfeel/picture/PicRotate.h"
#include "lookfeel/widgets/GButton.h"
#include "tests/lib/Shots.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <memory>
#include <ostream>

using namespace tavik::lookfeel;

namespace {

// Drives GButton with simulated mouse and key events and checks its state, signals and rendered
// pixels. The suite creates the QApplication first, since no widget can exist without one; each
// test then takes fresh buttons from the fixture, so no state passes between tests. Most tests
// read faceState and currentLook for the logic, while the picture tests compare the images that
// renderFace returns. The last test is mainly for the eye: it lays out the button pictures found
// on disk and saves a screenshot.
class GButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    // Gives a shown 80 x 30 button; the pixel and mouse positions in the tests rely on that size.
    std::unique_ptr<GButton> button(int mode = 0, bool tristate = false)
    {
        auto b = std::make_unique<GButton>();
        b->setMode(mode);
        b->setTristate(tristate);
        b->resize(80, 30);
        b->setCaption(QStringLiteral("&Open"));
        b->show();
        return b;
    }

    // Red and green encode x and y, so up to size 64 no two pixels are alike and a moved, mirrored
    // or turned picture shows up in a comparison.
    static QImage square(int size)
    {
        QImage image(size, size, QImage::Format_RGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) % 256));
        return image;
    }
};

} // namespace

TEST_F(GButtonTest, PushButtonPressesAndClicksOnce)
{
    auto b = button();
    QSignalSpy clicks(b.get(), &QAbstractButton::clicked);
    QSignalSpy downs(b.get(), &GButton::MouseDown);
    QTest::mousePress(b.get(), Qt::LeftButton);
    EXPECT_EQ(b->faceState(), 1);
    EXPECT_EQ(b->currentLook().bevel, Bevel::Sunken);
    // The press alone changes the face; the click counts only on release.
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(b.get(), Qt::LeftButton);
    EXPECT_EQ(b->faceState(), 0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    // The signal's first argument is 1 for the left button.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);

    // A right click, or a release outside, is no click; Alt+O is no shortcut.
    QTest::mouseClick(b.get(), Qt::RightButton);
    QTest::mousePress(b.get(), Qt::LeftButton);
    // The point (200, 200) lies well outside the 80 x 30 button, so this release must not complete
    // the click.
    QTest::mouseRelease(b.get(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::keyClick(b.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GButtonTest, TogglesRunThroughTheirValues)
{
    struct Case {
        bool tristate;
        QList<int> values;
    };
    // Four clicks take both kinds past their wrap: 0, 1, 2, 0, 1 with three states and 0, 1, 0, 1,
    // 0 with two.
    for (const Case& c : {Case{true, {1, 2, 0, 1}}, Case{false, {1, 0, 1, 0}}}) {
        auto b = button(1, c.tristate);
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(b.get(), Qt::LeftButton);
            seen << b->Value();
            EXPECT_EQ(b->faceState(), b->Value());
        }
        EXPECT_EQ(seen, c.values);
    }
}

TEST_F(GButtonTest, DoubleClickOnAToggleClicksTwice)
{
    auto b = button(1);
    QSignalSpy clicks(b.get(), &QAbstractButton::clicked);
    // What a window system delivers: press, release, double click, release.
    QTest::mouseClick(b.get(), Qt::LeftButton);
    const QPoint centre = b->rect().center();
    // Qt reports the second press of a double click as a different event type, so a button that
    // handled only plain presses would lose a click. The event is built by hand to stand in for
    // that second press; two toggles then bring the value from 0 through 1 back to 0.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, b->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(b.get(), &dbl);
    QTest::mouseRelease(b.get(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(b->Value(), 0);
    EXPECT_EQ(b->faceState(), 0);
}

TEST_F(GButtonTest, ValuesAndModesWrittenByCode)
{
    auto toggle = button(1, true);
    QSignalSpy clicks(toggle.get(), &QAbstractButton::clicked);
    toggle->setValue(1);
    EXPECT_EQ(toggle->Value(), 1);
    EXPECT_EQ(toggle->faceState(), 1);
    // Setting the value from code emits clicked once, just as a user's click does.
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(toggle.get(), Qt::LeftButton);
    EXPECT_EQ(toggle->Value(), 2); // the next click advances again

    // Mode 5 is neither the push button's 0 nor the toggle's 1: the press leaves the face alone
    // and the value stays 0, yet the click is still reported.
    auto odd = button(5);
    QSignalSpy oddClicks(odd.get(), &QAbstractButton::clicked);
    QTest::mousePress(odd.get(), Qt::LeftButton);
    EXPECT_EQ(odd->faceState(), 0);
    QTest::mouseRelease(odd.get(), Qt::LeftButton);
    EXPECT_EQ(odd->Value(), 0);
    EXPECT_EQ(oddClicks.count(), 1);

    // Values are held within 0..2. The write through the property system must meet the same limit
    // as the setter.
    odd->setRollOverMode(5);
    EXPECT_EQ(odd->RollOverMode(), 2);
    odd->setRollOverMode(-1);
    EXPECT_EQ(odd->RollOverMode(), 0);
    odd->setProperty("RollOverMode", 7);
    EXPECT_EQ(odd->property("RollOverMode").toInt(), 2);
}

TEST_F(GButtonTest, CaptionsUnderlineTheLetterAfterTheFirstAmpersand)
{
    struct Case {
        const char* caption;
        const char* shown;
        int underlined;
    };
    // The underlined index counts in the shown text, after the ampersands are gone. In "Save &&
    // Exit" both are dropped, which leaves two spaces, and index 5 is the second of them. A
    // trailing ampersand has no letter after it and gives -1.
    const Case cases[] = {{"&Open", "Open", 0},
                          {"Save && Exit", "Save  Exit", 5},
                          {"Ope&n", "Open", 3},
                          {"Plain", "Plain", -1},
                          {"End&", "End", -1}};
    for (const Case& c : cases) {
        const CaptionText t = captionText(QLatin1String(c.caption));
        EXPECT_EQ(t.text, QLatin1String(c.shown));
        EXPECT_EQ(t.underlined, c.underlined) << c.caption;
    }
}

TEST_F(GButtonTest, PressedStretchedPictureShowsNoBevelAndAMovedCaption)
{
    auto b = button();
    b->setBackColor(0x808080);
    b->setPicture(square(16));
    b->setStretch(true);
    // Taken before the press, so that both renderings differ only in the face.
    const QImage normal = b->renderFace(0);
    QTest::mousePress(b.get(), Qt::LeftButton);
    const FaceLook look = b->currentLook();
    // With a stretched picture the moved caption is the only sign of the press, so bevel and
    // picture offset must stay neutral.
    EXPECT_EQ(look.bevel, Bevel::None);
    EXPECT_EQ(look.pictureOffset, 0);
    EXPECT_EQ(look.captionOffset, 1);
    const QImage pressed = b->renderFace(1);
    // Corners keep the picture: no bevel, no move.
    for (const QPoint p : {QPoint(0, 0), QPoint(79, 29), QPoint(79, 0), QPoint(0, 29)})
        EXPECT_EQ(pressed.pixel(p), normal.pixel(p)) << p.x() << "," << p.y();
    EXPECT_NE(pressed, normal); // the caption moved
    QTest::mouseRelease(b.get(), Qt::LeftButton);

    // Without a picture the bevel is drawn: light top left, dark bottom right.
    auto plain = button();
    plain->setBackColor(0x808080);
    const QImage raised = plain->renderFace(0);
    // Row 15 is half the height, so these edge pixels are clear of the corners.
    EXPECT_EQ(raised.pixel(0, 15), qRgb(0x96, 0x96, 0x96));
    EXPECT_EQ(raised.pixel(79, 15), qRgb(0x5A, 0x5A, 0x5A));
    const QImage sunken = plain->renderFace(1);
    // Pressing swaps the edges: the left one now has the dark value that the right one had when
    // raised.
    EXPECT_EQ(sunken.pixel(0, 15), qRgb(0x5A, 0x5A, 0x5A));
}

TEST_F(GButtonTest, GeneratedRollOverIsTheFaceHalfTurned)
{
    auto b = button();
    // The empty caption leaves only the picture to compare, and the picture has the button's own
    // size, so no scaling blurs the match.
    b->setCaption(QString());
    b->resize(40, 40);
    b->setGenerateRO(true);
    b->setPicture(square(40));
    const QImage face = b->renderFace(0);
    const QImage ro = b->RollOverPic();
    ASSERT_EQ(ro.size(), QSize(40, 40));
    // A half turn about (20, 20) sends offset v to -v: target (23, 25) must equal face pixel (17,
    // 15). The offsets differ in both axes, so a mirrored picture would fail; (0, 0) is the fixed
    // centre.
    for (const QPoint v : {QPoint(3, 5), QPoint(-7, 2), QPoint(10, -12), QPoint(0, 0)}) {
        const QPoint target = QPoint(20, 20) + v;
        const QPoint source = QPoint(20, 20) - v;
        EXPECT_EQ(ro.pixel(target), face.pixel(source)) << v.x() << "," << v.y();
    }
}

TEST_F(GButtonTest, HoverEndsAfterFiveTicks)
{
    auto b = button();
    b->setRollOverMode(2);
    b->setBackColor(0x0000F8);
    QTest::mouseMove(b.get(), QPoint(40, 15));
    EXPECT_EQ(b->faceState(), 1);
    // Red 0xF8 plus 0x10 is 0x108: 0x08 stays in red and 1 carries into green, which becomes 0x11,
    // while blue is 0x10.
    EXPECT_EQ(b->currentLook().fill, 0x101108u);
    // Hovering shares face state 1 with a press; the missing bevel tells them apart.
    EXPECT_EQ(b->currentLook().bevel, Bevel::None);
    // Calls the tick directly, one time fewer than the limit, so the hover must still be on; the
    // next call ends it and must stop the timer too.
    for (int i = 1; i < GButton::kHoverTicks; ++i)
        b->rollOverTick();
    EXPECT_EQ(b->faceState(), 1);
    b->rollOverTick();
    EXPECT_EQ(b->faceState(), 0);
    EXPECT_FALSE(b->rollOverTimerActive());

    // Near an edge the timer ends the hover within a few milliseconds; the next hover shows again.
    QTest::mouseMove(b.get(), QPoint(0, 15));
    EXPECT_EQ(b->faceState(), 1);
    // Here nothing calls the tick by hand: the event loop runs the real timer, with two seconds as
    // the upper limit.
    QTRY_COMPARE_WITH_TIMEOUT(b->faceState(), 0, 2000);
}

TEST_F(GButtonTest, Gallery)
{
    QWidget gallery;
    gallery.setWindowTitle(QStringLiteral("Skinned buttons"));
    auto* grid = new QGridLayout(&gallery);
    const QDir buttons(TAVIK_SHARE_DIR + QStringLiteral("/Buttons"));
    QStringList sets;
    // Each set is a pair such as Red.bmp and Redro.bmp. The roll-over half is skipped here and
    // chopped(4) removes ".bmp", leaving the name from which both paths are built below.
    for (const QString& name : buttons.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QStringLiteral("ro.bmp"), Qt::CaseInsensitive))
            sets << name.chopped(4);
    sets << QString(); // no picture
    int row = 0;
    for (const QString& set : sets) {
        grid->addWidget(new QLabel(set.isEmpty() ? QStringLiteral("(none)") : set), row, 0);
        // One column for each toggle value; three states are needed for the value 2.
        for (int state = 0; state < 3; ++state) {
            // The button has no owner until addWidget, which makes it a child of the gallery; the
            // gallery then deletes it.
            auto* b = new GButton;
            b->setMode(1);
            b->setTristate(true);
            b->setBackColor(0x7A7A7A);
            b->setForeColor(set == QStringLiteral("White") ? 0x000000 : 0xFFFFFF);
            b->setCaption(state == 0 ? QStringLiteral("&Open") : QStringLiteral("Save && Exit"));
            b->setFixedSize(110, 32);
            if (!set.isEmpty()) {
                b->setPicture(QImage(buttons.filePath(set + QStringLiteral(".bmp"))));
                b->setRollOverPic(QImage(buttons.filePath(set + QStringLiteral("ro.bmp"))));
                b->setRollOverMode(1);
                b->setStretch(true);
            }
            if (state > 0)
                b->setValue(state);
            grid->addWidget(b, row, state + 1);
        }
        ++row;
    }
    auto* generated = new GButton;
    generated->setFixedSize(110, 32);
    generated->setBackColor(0x30A0D0);
    generated->setCaption(QStringLiteral("Upside"));
    generated->setGenerateRO(true);
    generated->setPicture(QImage(buttons.filePath(QStringLiteral("Red.bmp"))));
    auto* shown = new GButton;
    shown->setFixedSize(110, 32);
    shown->setCaption(QString());
    // Shows the generated roll-over picture as an ordinary face, so the screenshot has it without
    // any hovering.
    shown->setPicture(generated->RollOverPic());
    grid->addWidget(new QLabel(QStringLiteral("generated")), row, 0);
    grid->addWidget(generated, row, 1);
    grid->addWidget(shown, row, 2);
    gallery.show();
    // The offscreen platform is let through even if no exposure is reported within the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery) || QGuiApplication::platformName() == QLatin1String("offscreen"));
    EXPECT_FALSE(generated->RollOverPic().isNull());
    tavik::testlib::saveShot(gallery, QStringLiteral("gbutton-faces"));
}
