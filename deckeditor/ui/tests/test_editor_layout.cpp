// The deck editor window laid out offscreen: a custom layout file places every control, the
// built-in modes place them as their arrangements compute, the mode switch and its menu item,
// and Load Layout File restarting the editor over the chosen file.
#include "deckeditor/layout/BuiltInLayouts.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/ScreenScale.h"
#include "foundation/db/QueryTemplates.h"
#include "lookfeel/automation/WindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;

namespace {

// Checks where the editor puts its controls by writing layout settings first, building the window
// over them and reading the places back in twips. The constructor only stores the mode and an
// optional Custom.del, and make() creates the window later, so a test can add more layout files in
// between. viewTwips turns the automation state into rectangles keyed the way layout files name
// controls, which lets written and shown places be compared directly. A window from make() belongs
// to the caller and must be deleted before this struct goes, since it points to the host and
// screen held here.
struct Window {
    CardToolsEnv t;
    tavik::foundation::ScreenScale screen;
    explicit Window(int mode, const QByteArray& custom = {})
    {
        t.env.reg.set(QStringLiteral("DeckEditorMode"), QString::number(mode));
        // With no bytes given, no Custom.del is written, so mode 2 can also be tested without a
        // custom file.
        if (!custom.isEmpty())
            writeLayout(QStringLiteral("Custom.del"), custom);
    }
    QString layouts() const { return t.env.folder.root() + QStringLiteral("/Layouts/"); }
    void writeLayout(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(layouts());
        QFile f(layouts() + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // The window comes back loaded but not shown. Call settle() before reading geometry that
    // depends on showing it.
    DeckEditorWindow* make()
    {
        DeckEditorParts parts;
        parts.screen = &screen;
        auto* w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts);
        w->load();
        return w;
    }
};

// Every control of "view deckeditor" by reference ("gridDecks.-1", "txtDeck.3"), in twips.
std::map<QString, QRect> viewTwips(DeckEditorWindow& w)
{
    std::map<QString, QRect> out;
    const QJsonObject twips = w.automationState().value(QStringLiteral("twips")).toObject();
    for (auto it = twips.begin(); it != twips.end(); ++it) {
        const QJsonArray g = it.value().toArray();
        QString ref = it.key();
        // A control in an indexed group is reported as "txtDeck:3" and becomes "txtDeck.3". One
        // without an index gets -1, as the layout files write it.
        ref = ref.contains(u':') ? ref.replace(u':', u'.') : ref + QStringLiteral(".-1");
        // The state lists left, top, width, height. Layout records and the arrangement input put
        // top before left, so the order is swapped wherever a rectangle is handed to them.
        out[ref] = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
    }
    return out;
}

void settle(QWidget& w)
{
    w.show();
    // Showing and resizing can leave events queued, and geometry read before they are delivered
    // may be stale.
    QCoreApplication::processEvents();
}

} // namespace

// A probe window supplies the list of controls, so a control added to the editor's automation
// state later is covered without changing this test.
TEST(EditorLayout, CustomLayoutPlacesEveryControl)
{
    const int t = FlexGridView::twipsPerPixel();
    // Every control of the window gets a place of its own, the same in the three states.
    std::map<QString, QRect> places;
    {
        Window probe(0);
        DeckEditorWindow* w = probe.make();
        int i = 0;
        for (const auto& [ref, rect] : viewTwips(*w)) {
            // The factors differ for left and top and the sizes grow by one pixel, so swapped
            // fields or mixed-up controls show. The third control (i = 2) gets left 19, top 16,
            // width 42 and height 22 pixels, or 285, 240, 630 and 330 at 15 twips a pixel.
            places[ref] = QRect((5 + 7 * i) * t, (10 + 3 * i) * t, (40 + i) * t, (20 + i) * t);
            ++i;
        }
        delete w;
    }
    QByteArray file = "RESOLUTION:17280\r\nSHOWMAIN:True\r\n";
    // Writing the same record for each state makes the result independent of the state the window
    // opens in.
    for (const int state : {0, 1, 2}) {
        // A record is state, control and index, then sixteen fields separated by semicolons,
        // starting with top, left, width, height.
        for (const auto& [ref, r] : places)
            file += QStringLiteral("%1.%2:%3;%4;%5;%6;True;;0;;False;;False;;;;;\r\n")
                        .arg(state)
                        .arg(ref)
                        .arg(r.y())
                        .arg(r.x())
                        .arg(r.width())
                        .arg(r.height())
                        .toLatin1();
    }
    file += "END\r\n";

    Window e(2, file);
    DeckEditorWindow* w = e.make();
    w->resize(1100, 800);
    settle(*w);
    EXPECT_EQ(w->layoutMode(), 2);
    const std::map<QString, QRect> shown = viewTwips(*w);
    // Stops here if a control is missing or extra, because at() below throws on an unknown key.
    ASSERT_EQ(shown.size(), places.size());
    for (const auto& [ref, r] : places) {
        // Shown places are whole pixels converted back to twips, so the expected ones are rounded
        // the same way. The places chosen above are whole pixels already and come through
        // unchanged.
        QRect expected(std::lround(double(r.x()) / t) * t, std::lround(double(r.y()) / t) * t,
                       std::lround(double(r.width()) / t) * t, std::lround(double(r.height()) / t) * t);
        QRect got = shown.at(ref);
        // The Deck Info boxes take their widths from the panel.
        if (ref.startsWith(QLatin1String("txtDeck")) || ref.startsWith(QLatin1String("cmbDeck"))) {
            // Zeroing both widths takes only the width out of the comparison. Left, top and height
            // still count.
            expected.setWidth(0);
            got.setWidth(0);
        }
        EXPECT_EQ(got, expected) << ref.toStdString();
    }
    // The marks name the state; the main menus show as SHOWMAIN says.
    EXPECT_EQ(
        w->automationState().value(QStringLiteral("tags")).toObject().value(QStringLiteral("gridDecks.-1")).toString(),
        QString::number(int(w->core().EditorState)));
    EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("mnuMainFile"))->menuAction()->isVisible());
    delete w;
}

// Tests the arrangement as a fixed point: the finished places are fed back into the layout
// function, and it must return the same places. This needs no table of expected numbers per mode.
TEST(EditorLayout, BuiltInModesFollowTheirArrangements)
{
    const int t = FlexGridView::twipsPerPixel();
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Window e(mode);
        DeckEditorWindow* w = e.make();
        settle(*w);
        w->resize(1000, 700);
        QCoreApplication::processEvents();
        // The arrangement computed from the places as they stand now gives them again.
        const std::map<QString, QRect> shown = viewTwips(*w);
        tavik::deckeditor::layout::BuiltInInput in;
        in.W = w->centralWidget()->width() * t;
        in.H = w->centralWidget()->height() * t;
        in.twipsPerPixel = t;
        in.commentsRow = 7;
        // Taken from the same row that commentsRow names, so the two must change together.
        in.infoTop = shown.at(QStringLiteral("txtDeck.7")).y();
        in.rowsScaled = true;
        for (const auto& [ref, r] : shown)
            in.controls[ref] = {r.y(), r.x(), r.width(), r.height()};
        const auto layout =
            mode == 0 ? tavik::deckeditor::layout::LayoutMode0(in) : tavik::deckeditor::layout::LayoutMode1(in);
        // The last value each property was given.
        using tavik::deckeditor::layout::Property;
        std::map<std::pair<QString, Property>, tavik::deckeditor::layout::Assignment> final;
        // A later assignment replaces an earlier one to the same control and property, since only
        // the last value can be seen in the window.
        for (const auto& a : layout.assignments)
            final.insert_or_assign({a.control, a.property}, a);
        int checked = 0;
        for (const auto& [key, a] : final) {
            // Leaves out controls the window does not report and the two properties that are not a
            // position or size.
            if (!shown.count(a.control) || a.property == Property::Visible || a.property == Property::SendToBack)
                continue;
            // With atLeastZero set, -45 is compared as 0. Without it, a negative width or height
            // is skipped just below, while a negative top or left is still compared.
            const int v = a.atLeastZero && a.value < 0 ? 0 : a.value;
            if (v < 0 && (a.property == Property::Width || a.property == Property::Height))
                continue;
            const QRect r = shown.at(a.control);
            const int got = a.property == Property::Top     ? r.y()
                            : a.property == Property::Left  ? r.x()
                            : a.property == Property::Width ? r.width()
                                                            : r.height();
            // The arrangement may yield a part of a pixel: 100 twips at 15 a pixel is 6.67, shown
            // as 7 pixels, or 105 twips.
            EXPECT_EQ(got, int(std::lround(double(v) / t)) * t) << a.control.toStdString() << " " << int(a.property);
            ++checked;
        }
        // Keeps the test from passing when the filters above have skipped nearly everything.
        EXPECT_GT(checked, 40);
        delete w;
    }
}

TEST(EditorLayout, ModeSwitchAndStatusItem)
{
    Window e(1);
    DeckEditorWindow* w = e.make();
    settle(*w);
    auto* box = w->findChild<QCheckBox*>(QStringLiteral("cmdDEMode"));
    ASSERT_EQ(box->checkState(), Qt::Checked);
    // Checked to unchecked: mode 0 stored, the restart asked; not Yes keeps the window, and the
    // next resize lays it out in mode 0 (the deck list ends 60 twips above a third).
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(e.t.env.reg.get(QStringLiteral("DeckEditorMode"), QString()), QStringLiteral("0"));
    EXPECT_EQ(e.t.env.prompts.messages.last(), QStringLiteral("8113"));
    EXPECT_TRUE(w->isVisible());
    w->resize(1000, 720);
    QCoreApplication::processEvents();
    const int t = FlexGridView::twipsPerPixel();
    auto* decks = w->findChild<QWidget*>(QStringLiteral("gridDecks"));
    // Dividing by 3.0 keeps the fraction until the floor. With 700 pixels at 15 twips and the grid
    // 4 pixels down, 3500 - 60 - 60 gives 3380 twips, which rounds to 225 pixels.
    const double height = std::floor(w->centralWidget()->height() * t / 3.0 - decks->y() * t - 60);
    EXPECT_EQ(decks->height(), int(std::lround(height / t)));
    delete w;

    // From grey the status item checks the box: mode 1.
    Window custom(2);
    // No custom file was written for this environment, yet mode 2 still shows the grey box.
    DeckEditorWindow* c = custom.make();
    ASSERT_EQ(c->findChild<QCheckBox*>(QStringLiteral("cmdDEMode"))->checkState(), Qt::PartiallyChecked);
    c->findChild<QAction*>(QStringLiteral("mnuMainUtilitiesLayoutStatus"))->trigger();
    EXPECT_EQ(c->layoutMode(), 1);
    EXPECT_EQ(c->findChild<QCheckBox*>(QStringLiteral("cmdDEMode"))->checkState(), Qt::Checked);
    EXPECT_EQ(custom.t.env.reg.get(QStringLiteral("DeckEditorMode"), QString()), QStringLiteral("1"));
    delete c;
}

TEST(EditorLayout, LoadLayoutFileRestartsTheEditor)
{
    // The active file puts the deck grid at 60 twips and the chosen one at 90, so the grid's place
    // tells which file the restarted editor used.
    const QByteArray active =
        "RESOLUTION:17280\r\nSHOWMAIN:False\r\n2.gridDecks.-1:60;60;3000;2000;True;;0;;False;;False;;;;;\r\nEND\r\n";
    Window e(2, active);
    QByteArray chosen = "SHOWMAIN:True\r\n";
    for (const char* state : {"0", "1", "2"})
        chosen += QByteArray(state) + ".gridDecks.-1:90;90;4500;3000;True;;0;;False;;False;;;;;\r\n";
    chosen += "END\r\n";
    e.writeLayout(QStringLiteral("Mine.del"), chosen);
    // The host calls this again for the restart, so it must build a new window each time. The
    // screen outlives the host because e is declared first.
    DeckEditorHost host([&e] {
        DeckEditorParts parts;
        parts.screen = &e.screen;
        return new DeckEditorWindow(e.t.host, tavik::foundation::db::QueryTemplates::Raw(), parts);
    });
    int closed = 0;
    host.setClosed([&closed](bool) { ++closed; });
    host.showAlone();
    QCoreApplication::processEvents();
    QPointer<DeckEditorWindow> first = &host.window();

    e.t.env.prompts.files = {e.layouts() + QStringLiteral("Mine.del")};
    host.window().findChild<QAction*>(QStringLiteral("mnuLayoutLoadFile"))->trigger();
    QFile custom(e.layouts() + QStringLiteral("Custom.del"));
    ASSERT_TRUE(custom.open(QIODevice::ReadOnly));
    // The chosen file replaces the active layout byte for byte.
    EXPECT_EQ(custom.readAll(), chosen);
    EXPECT_EQ(e.t.env.prompts.messages.last(), QStringLiteral("The Deck Editor Will Now Restart"));
    QCoreApplication::processEvents();
    // Outside a running event loop, processEvents leaves deferred deletes queued. They are sent by
    // hand so that the old window is really gone before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(host.isOpen());
    EXPECT_FALSE(first);
    EXPECT_EQ(host.window().layoutMode(), 2);
    // At 15 twips a pixel this is 6, where the old file would give 4.
    EXPECT_EQ(host.window().findChild<QWidget*>(QStringLiteral("gridDecks"))->x(), 90 / FlexGridView::twipsPerPixel());
    // A restart closes one window and opens another, but must not be announced as the editor
    // closing.
    EXPECT_EQ(closed, 0);
}

TEST(EditorLayout, CorruptLayoutFileStaysSetAside)
{
    // A record of 17 fields: the file goes to ".backup" and the user is asked for another; the
    // factory layout does not take its place while the window lives.
    Window e(2, "0.gridDecks.-1:1;2;3;4;True;True;0;:;False;;False;;;;;;\r\nEND\r\n");
    // A readable factory layout is at hand, so the checks below show that it is not copied over
    // Custom.del.
    e.writeLayout(QStringLiteral("Original.del"), "RESOLUTION:17280\r\nSHOWMAIN:True\r\nEND\r\n");
    DeckEditorWindow* w = e.make();
    settle(*w);
    EXPECT_TRUE(QFile::exists(e.layouts() + QStringLiteral("Custom.del.backup")));
    EXPECT_FALSE(QFile::exists(e.layouts() + QStringLiteral("Custom.del")));
    EXPECT_TRUE(e.t.env.prompts.messages.contains(
        QStringLiteral("The Layout file is currupt, Please select a different layout file")));
    // No file was queued as an answer, and the window asks once and stays in mode 2.
    EXPECT_EQ(e.t.env.prompts.openFileCalls, 1);
    EXPECT_EQ(w->layoutMode(), 2);
    delete w;
}
