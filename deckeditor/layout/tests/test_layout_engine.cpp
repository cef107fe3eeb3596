// The engine over fake controls: where each combination of attachments puts a control, the
// alignment bits, scaling with the resolution, matched sizes, the clamp and the stretches, the
// default record, the layout marks and controls placed against each other.
#include "deckeditor/layout/LayoutEngine.h"
#include "deckeditor/layout/tests/FakeControls.h"

#include <gtest/gtest.h>

using namespace tavik::deckeditor::layout;
using tavik::deckeditor::layout::testing::FakeControl;
using tavik::deckeditor::layout::testing::FakeWindow;

namespace {

// A record: Top 111, Left 222, Width 600, Height 300 unless given.
QString record(int flags, const QString& targets, const QString& rest = QStringLiteral("False;;False;;;;;"),
               const QString& place = QStringLiteral("111;222;600;300"))
{
    return QStringLiteral("%1;True;True;%2;%3;%4").arg(place).arg(flags).arg(targets, rest);
}

struct Env {
    FakeWindow window;
    LayoutTable active;
    LayoutEngine engine{window, active, {}};
    void set(const QString& key, const QString& value) { active.set(key, LayoutValue::text(value)); }
};

} // namespace

TEST(LayoutEngine, AttachmentsToAControlAndToTheWindow)
{
    // Target T: Left 2000, Top 1000, Width 3000, Height 1500; the control is 600 by 300. Before
    // and after the target: L1 1400, L2 5000, T1 700, T2 2500. The window (15000 by 12000): L1 0,
    // L2 14400, T1 0, T2 11700.
    struct Case {
        int flags;
        int left, top; // against T
        int windowLeft, windowTop;
    };
    const Case cases[] = {
        {5, 1400, 700, 0, 0},
        {9, 1400, 2500, 0, 11700},
        {6, 5000, 700, 14400, 0},
        {10, 5000, 2500, 14400, 11700},
        {1, 1400, 111, 0, 111},
        {2, 5000, 111, 14400, 111},
        {4, 222, 700, 222, 0},
        {8, 222, 2500, 222, 11700},
        {3, 50, 60, 50, 60},
        // The alignment bits: right edges, left edges, bottom edges, top edges lined up.
        {2 | 32, 4400, 111, 14400, 111},
        {1 | 64, 2000, 111, 0, 111},
        {8 | 128, 222, 2200, 222, 11700},
        {4 | 256, 222, 1000, 222, 0},
        // Resize with the resolution does not touch the unscaled field on the other axis.
        {1 | 16, 1400 - 600, 111, 0, 111},
    };
    for (const Case& c : cases) {
        for (const bool window : {false, true}) {
            SCOPED_TRACE(c.flags * 10 + window);
            Env e;
            e.window.screenTwips = 19200;
            e.active.add(QStringLiteral("RESOLUTION"), LayoutValue::number(9600)); // scale 2
            e.window.add(QStringLiteral("T"), -1, QRect(2000, 1000, 3000, 1500));
            FakeControl& control = e.window.add(QStringLiteral("C"), -1, QRect(50, 60, 10, 10));
            e.set(QStringLiteral("0.C.-1"),
                  record(c.flags, window ? QStringLiteral("frmDataEnv:frmDataEnv") : QStringLiteral("t.-1")));
            e.engine.ApplyLayout(control);
            EXPECT_EQ(control.x, window ? c.windowLeft : c.left);
            EXPECT_EQ(control.y, window ? c.windowTop : c.top);
            EXPECT_EQ(control.w, (c.flags & 16) ? 1200 : 600);
            EXPECT_EQ(control.t, QStringLiteral("0"));
        }
    }
}

TEST(LayoutEngine, ScaleMatchClampAndStretch)
{
    const QString none = QStringLiteral("frmDataEnv");
    struct Case {
        const char* what;
        int resolution; // 0: none
        QString value;
        QRect expected; // left, top, width, height
    };
    const Case cases[] = {
        {"flag 16 without RESOLUTION", 0, record(16, none), QRect(222, 111, 600, 300)},
        {"flag 16 at half the screen", 9600, record(16, none), QRect(444, 222, 1200, 600)},
        {"RESOLUTION of the screen", 19200, record(16, none), QRect(222, 111, 600, 300)},
        {"match width and height of the window", 0, record(0, none, QStringLiteral("True;;True;;;;;")),
         QRect(222, 111, 14778, 11889)},
        {"match a record, scaled by its own flag", 9600, record(0, none, QStringLiteral("True;S.-1;True;S.-1;;;;")),
         QRect(222, 111, 1800, 1000)},
        {"match a control without a record", 0, record(0, none, QStringLiteral("True;T.-1;False;;;;;")),
         QRect(222, 111, 0, 300)},
        {"a target that is not there", 0, record(5, QStringLiteral("Nobody.-1:Nobody.-1")), QRect(0, 0, 600, 300)},
        {"clamped at the right and bottom edges", 0,
         record(0, none, QStringLiteral("False;;False;;;;;"), QStringLiteral("11000;14000;3000;2000")),
         QRect(14000, 11000, 1000, 1000)},
        {"stretch to the bottom and the right", 0, record(0, none, QStringLiteral("False;;False;;True;True;;")),
         QRect(222, 111, 14778, 11889)},
        {"stretch to stop controls", 0, record(0, none, QStringLiteral("False;;False;;True;True;Stop.-1;Stop.-1")),
         QRect(222, 111, 8778, 3889)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env e;
        if (c.resolution)
            e.active.add(QStringLiteral("RESOLUTION"), LayoutValue::number(qint16(c.resolution)));
        e.set(QStringLiteral("0.S.-1"),
              record(16, none, QStringLiteral("False;;False;;;;;"), QStringLiteral("0;0;900;500")));
        e.window.add(QStringLiteral("T"));
        e.window.add(QStringLiteral("Stop"), -1, QRect(9000, 4000, 10, 10));
        FakeControl& control = e.window.add(QStringLiteral("C"), -1, QRect(50, 60, 10, 10));
        e.set(QStringLiteral("0.C.-1"), c.value);
        e.engine.ApplyLayout(control);
        EXPECT_EQ(QRect(control.x, control.y, control.w, control.h), c.expected);
    }
}

TEST(LayoutEngine, DefaultRecordMarksAndCycles)
{
    Env e;
    e.window.mode = 1;
    FakeControl& plain = e.window.add(QStringLiteral("Plain"), 2, QRect(20, 10, 30, 40));
    plain.on = false;
    FakeControl& menu = e.window.add(QStringLiteral("mnuItem"));
    menu.k = tavik::deckeditor::layout::ControlKind::MenuItem;
    FakeControl& source = e.window.add(QStringLiteral("adodcCards"));
    source.t = QStringLiteral("adodc");
    FakeControl& elsewhere = e.window.add(QStringLiteral("Inner"));
    elsewhere.holder = QStringLiteral("picResize");
    FakeControl& a = e.window.add(QStringLiteral("A"));
    FakeControl& b = e.window.add(QStringLiteral("B"));
    for (const char* name : {"adodcCards", "Inner"})
        e.set(QStringLiteral("0.%1.-1").arg(QLatin1String(name)), record(0, QStringLiteral("frmDataEnv")));
    // A and B placed against each other: both are laid out once.
    e.set(QStringLiteral("0.A.-1"), record(5, QStringLiteral("B.-1")));
    e.set(QStringLiteral("0.B.-1"), record(10, QStringLiteral("A.-1")));

    // Only the custom layout is applied.
    e.engine.ApplyActiveLayout();
    EXPECT_EQ(e.window.cardsShown, 0);
    e.window.mode = 2;
    e.engine.ApplyActiveLayout();
    EXPECT_EQ(e.window.cardsShown, 1);

    // No record: the default one is added, the control neither moved nor marked; none for a
    // menu item. Row sources and controls of other containers are never laid out.
    ASSERT_TRUE(e.active.find(QStringLiteral("0.Plain.2")));
    EXPECT_EQ(e.active.find(QStringLiteral("0.Plain.2"))->toText(),
              QStringLiteral("10;20;30;40;True;False;0;:;False;;False;"));
    EXPECT_EQ(QRect(plain.x, plain.y, plain.w, plain.h), QRect(20, 10, 30, 40));
    EXPECT_TRUE(plain.t.isEmpty());
    EXPECT_FALSE(e.active.find(QStringLiteral("0.mnuItem.-1")));
    EXPECT_EQ(source.t, QStringLiteral("adodc"));
    EXPECT_EQ(source.x, 0);
    EXPECT_TRUE(elsewhere.t.isEmpty());
    EXPECT_EQ(elsewhere.x, 0);
    // B went first (as A's target), placed against A as it stood; then A against B.
    EXPECT_EQ(QRect(b.x, b.y, b.w, b.h), QRect(600, 300, 600, 300));
    EXPECT_EQ(QRect(a.x, a.y, a.w, a.h), QRect(0, 0, 600, 300));
    EXPECT_EQ(a.t, QStringLiteral("0"));
    EXPECT_EQ(b.t, QStringLiteral("0"));

    // Marked controls stay until the marks are emptied or the state changes.
    a.x = 77;
    e.engine.ApplyActiveLayout();
    EXPECT_EQ(a.x, 77);
    e.window.state = 2;
    e.set(QStringLiteral("2.A.-1"), record(0, QStringLiteral("frmDataEnv")));
    e.engine.ApplyActiveLayout();
    EXPECT_EQ(a.x, 222);
    EXPECT_EQ(a.t, QStringLiteral("2"));
    // A record whose field 7 names one target for both axes is stored spelled out.
    e.set(QStringLiteral("2.B.-1"), record(5, QStringLiteral("")));
    e.engine.ApplyLayout(b);
    EXPECT_TRUE(e.active.find(QStringLiteral("2.B.-1"))->toText().contains(QStringLiteral(";frmDataEnv:frmDataEnv;")));
}

TEST(LayoutEngine, MainMenusAndDeckInfoRows)
{
    Env e;
    FakeControl& file = e.window.add(QStringLiteral("mnuMainFile"));
    file.k = tavik::deckeditor::layout::ControlKind::MenuItem;
    e.window.add(QStringLiteral("fraDeckInfo"), -1, QRect(0, 0, 10, 10));
    FakeControl& wideLabel = e.window.add(QStringLiteral("lblDeck"), 1, QRect(100, 0, 5000, 10));
    FakeControl& shortLabel = e.window.add(QStringLiteral("lblDeck"), 2, QRect(100, 0, 1000, 10));
    FakeControl& box = e.window.add(QStringLiteral("txtDeck"), 1, QRect(100, 0, 10, 10));
    box.holder = wideLabel.holder = shortLabel.holder = kDeckInfoName;
    e.set(
        QStringLiteral("0.fraDeckInfo.-1"),
        record(0, QStringLiteral("frmDataEnv"), QStringLiteral("False;;False;;;;;"), QStringLiteral("0;0;4000;3000")));
    e.set(QStringLiteral("0.txtDeck.1"), record(0, QStringLiteral("frmDataEnv"), QStringLiteral("False;;False;;;;;"),
                                                QStringLiteral("0;100;999;300")));
    e.set(QStringLiteral("SHOWMAIN"), QStringLiteral("True"));
    // The active layout of fewer than two entries is read anew.
    int reads = 0;
    LayoutTable read = e.active;
    LayoutTable active;
    LayoutEngine engine(e.window, active, [&] {
        ++reads;
        return std::optional<LayoutTable>(read);
    });
    engine.ApplyActiveLayout();
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(file.shown);
    // The panel fits its rows: boxes always, labels only when they stick out; the box's own
    // width is not used.
    EXPECT_EQ(box.w, 4000 - 100 - 60);
    EXPECT_EQ(wideLabel.w, 4000 - 100 - 60);
    EXPECT_EQ(shortLabel.w, 1000);
    // SHOWMAIN missing or False hides the main menus.
    read.set(QStringLiteral("SHOWMAIN"), LayoutValue::text(QStringLiteral("False")));
    active = LayoutTable{};
    engine.ApplyActiveLayout();
    EXPECT_FALSE(file.shown);
}
