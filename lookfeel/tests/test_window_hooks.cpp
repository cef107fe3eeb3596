/*
 * Runs the wheel hook and the placement adapter against real widgets on Qt's offscreen platform. A
 * global test environment creates the application before the first test and destroys it after the
 * last, which widgets depend on. Wheel events are sent through Qt's own delivery and end in a
 * target that records each call, while placement is compared with the widget's pixels at 15 twips
 * each.
 */
#include "lookfeel/MouseWheel.h"
#include "lookfeel/WidgetPlacement.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tavik::lookfeel;
using tavik::foundation::Startup::PlacementState;

namespace {

// One application for the whole run, gone before the program's static objects are.
struct AppEnvironment : ::testing::Environment {
    // QApplication keeps referring to argc and argv, so they are members declared before app and
    // outlive it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    void SetUp() override
    {
        // Must come before the constructor, which picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }
};
// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const appEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

using WidgetTest = ::testing::Test;

struct RecordingTarget : MouseWheelTarget {
    struct Call {
        int keys, rotation, x, y;
    };
    std::vector<Call> calls;
    void MouseWheel(int keys, int rotation, int x, int y) override { calls.push_back({keys, rotation, x, y}); }
};

void sendWheel(QWidget& to, QPoint angle, QPointF global, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    // The local position is fixed, since the tests check only the global one.
    QWheelEvent ev(QPointF(5, 5), global, QPoint(), angle, buttons, mods, Qt::NoScrollPhase, false);
    // As from the window system (sendEvent would make it synthetic), so it propagates to parents.
    QSpontaneKeyEvent::setSpontaneous(&ev);
    qApp->notify(&to, &ev);
}

} // namespace

TEST_F(WidgetTest, WheelHookDeliversKeysRotationAndScreenPosition)
{
    QWidget window;
    QWidget child(&window);
    RecordingTarget target;
    WheelHook hook;
    hook.HookWheel(window, target);

    sendWheel(window, QPoint(0, -120), QPointF(300.4, 200.6), Qt::NoButton, Qt::NoModifier); // toward the user
    sendWheel(child, QPoint(0, 240), QPointF(10, 20), Qt::LeftButton | Qt::MiddleButton,
              Qt::ShiftModifier | Qt::ControlModifier); // unhandled by the child: reaches the window
    sendWheel(window, QPoint(0, 120), QPointF(1, 1), Qt::RightButton, Qt::NoModifier);
    ASSERT_EQ(target.calls.size(), 3u);
    EXPECT_EQ(target.calls[0].rotation, -120);
    EXPECT_EQ(target.calls[0].keys, 0);
    // Positions are rounded, not cut off: 300.4 gives 300 and 200.6 gives 201.
    EXPECT_EQ(target.calls[0].x, 300);
    EXPECT_EQ(target.calls[0].y, 201);
    EXPECT_EQ(target.calls[1].rotation, 240);
    // Left, middle, Shift and Control together give 29. The right button alone gives 2.
    EXPECT_EQ(target.calls[1].keys, 1 | 4 | 8 | 16);
    EXPECT_EQ(target.calls[2].keys, 2);

    hook.UnhookWheel();
    sendWheel(window, QPoint(0, -120), QPointF(0, 0), Qt::NoButton, Qt::NoModifier);
    // Still three calls: nothing arrives after unhooking.
    EXPECT_EQ(target.calls.size(), 3u);
}

TEST_F(WidgetTest, PlacementAdapterWorksInTwipsOnTheFrame)
{
    QWidget w;
    w.setGeometry(40, 60, 400, 300);
    w.show();
    WidgetPlacement p(w);
    EXPECT_FALSE(p.fixedBorder());
    const QRect frame = w.frameGeometry();
    const PlacementState s = p.placementState();
    EXPECT_EQ(s.show, PlacementState::Show::Normal);
    EXPECT_EQ(s.outerTwips, QRect(frame.x() * 15, frame.y() * 15, frame.width() * 15, frame.height() * 15));
    EXPECT_EQ(p.screenTwips(), w.screen()->geometry().size() * 15);

    // The adapter sets the outer frame but QWidget sizes leave the frame out. So 7500 by 6000
    // twips is 500 by 400 pixels, less the frame.
    const QSize extra = w.frameGeometry().size() - w.size();
    p.setOuterGeometry(QRect(150, 300, 7500, 6000));
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(w.size(), QSize(500, 400) - extra);

    QWidget fixed;
    // Equal minimum and maximum sizes count as a fixed border.
    fixed.setFixedSize(200, 100);
    EXPECT_TRUE(WidgetPlacement(fixed).fixedBorder());

    p.maximize();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(p.placementState().show, PlacementState::Show::Maximized);
    // Replaces the whole state, so the maximized flag is gone too.
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(p.placementState().show, PlacementState::Show::Minimized);
}
