// The layout editor on a deck editor window in the custom layout, offscreen: a control dragged
// over the overlay and saved, the pop-up menu on a control and on the bare client area, Esc, and
// Save Layout As over an existing name.
#include "deckeditor/layout/LayoutRecord.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/LayoutOverlay.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/ScreenScale.h"
#include "foundation/db/QueryTemplates.h"
#include "lookfeel/widgets/GButton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;
using Answer = tavik::platform::Prompts::Answer;

namespace {

// The key is editor state, control name and index; the first two values are top and left in twips.
// At 15 twips to the pixel, 600 and 4500 give the point (300, 40) that the drag test expects
// first. The fifth value is the visible flag.
const QByteArray kCustom = "RESOLUTION:17280\r\nSHOWMAIN:False\r\n"
                           "0.cmdSearch.-1:600;4500;1050;360;True;True;0;:;False;;False;;False;False;;\r\n"
                           "END\r\n";

// The window is deleted in the destructor's body, before the members go, because it works on the
// host inside t and keeps a pointer to screen. Both must outlive it.
struct Editor {
    CardToolsEnv t;
    tavik::foundation::ScreenScale screen;
    DeckEditorWindow* w = nullptr;

    Editor()
    {
        // The mode and the layout file have to be in place before load(), since the tests expect
        // the file's positions as soon as the fixture is built.
        t.env.reg.set(QStringLiteral("DeckEditorMode"), QStringLiteral("2"));
        write(QStringLiteral("Custom.del"), kCustom);
        DeckEditorParts parts;
        parts.screen = &screen;
        w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts);
        w->load();
        w->resize(1100, 800);
        w->show();
        // Delivers the pending show and resize events, so that the geometry is settled before a
        // test reads or clicks anything.
        QCoreApplication::processEvents();
    }
    ~Editor() { delete w; }
    QString layouts() const { return t.env.folder.root() + QStringLiteral("/Layouts/"); }
    // Opening with WriteOnly truncates, so the bytes replace the whole file. The file closes as f
    // leaves scope, and a read() right after sees them.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(layouts());
        QFile f(layouts() + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // A missing file and an empty one both come back as an empty array, so a comparison with
    // expected text fails for either.
    QByteArray read(const QString& name) const
    {
        QFile f(layouts() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Finds actions and menus as well as widgets, by object name, at any depth under the window.
    // An unknown name gives null, which most callers dereference directly.
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // ASSERT_EQ leaves only this helper when it fails; the calling test records the failure and
    // runs on.
    void switchOn()
    {
        auto* unlock = find<tavik::lookfeel::GButton>("cmdUnlock");
        QTest::mouseClick(unlock, Qt::LeftButton);
        ASSERT_EQ(unlock->Value(), 1);
    }
    void trigger(const char* item) { find<QAction>(item)->trigger(); }
    // Reads the record the window holds in memory, not the file, so a test can see an edit before
    // it is saved or applied.
    tavik::deckeditor::layout::LayoutRecord record(const QString& key) const
    {
        const QJsonObject entries =
            w->automationState().value(QStringLiteral("layout")).toObject().value(QStringLiteral("entries")).toObject();
        return tavik::deckeditor::layout::LayoutRecord::parse(entries.value(key).toString());
    }
};

// Builds the key as the layout file writes it: in state 0, "cmdSearch.-1" becomes
// "0.cmdSearch.-1".
QString key(const Editor& e, const char* reference)
{
    return QString::number(int(e.w->core().EditorState)) + QLatin1Char('.') + QString::fromLatin1(reference);
}

} // namespace

TEST(LayoutEditorWindow, DragOverTheOverlayAndSave)
{
    Editor e;
    auto* search = e.find("cmdSearch");
    ASSERT_EQ(search->pos(), QPoint(300, 40));
    e.switchOn();
    EXPECT_EQ(e.t.env.prompts.messages.last(), QStringLiteral("Press the esacpe key (Esc) to exit the layout editor"));
    EXPECT_EQ(e.t.env.prompts.titles.last(), QStringLiteral("Layout Editor"));
    EXPECT_FALSE(search->isEnabled());
    EXPECT_FALSE(e.find("gridDecks")->isEnabled());
    auto* overlay = e.find<LayoutOverlay>("layoutOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    // The overlay has to cover the client area exactly, because the test uses the button's own
    // position as a point on the overlay.
    EXPECT_EQ(overlay->geometry(), e.w->centralWidget()->rect());

    // The grab point stays under the pointer for the whole drag: the press is at (320, 49), the
    // move goes to (370, 74), and taking off (20, 9) puts the outline at (350, 65).
    const QPoint grab(20, 9);
    const QPoint from = search->pos() + grab;
    QTest::mousePress(overlay, Qt::LeftButton, {}, from);
    QTest::mouseMove(overlay, from + QPoint(50, 25));
    EXPECT_EQ(overlay->outline(), QRect(search->pos() + QPoint(50, 25), search->size()));
    // Nothing moves before the drop.
    EXPECT_EQ(search->pos(), QPoint(300, 40));
    // The release lies further on than the last move, at (420, 99). The button lands at (400, 90),
    // so the drop follows the release point and not the last outline.
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, from + QPoint(100, 50));
    EXPECT_EQ(search->pos(), QPoint(400, 90));
    EXPECT_TRUE(overlay->outline().isEmpty());
    EXPECT_FALSE(search->isEnabled());

    // Only Save Layout writes the file.
    EXPECT_EQ(e.read(QStringLiteral("Custom.del")), kCustom);
    e.trigger("mnuLayoutSave");
    const int t = FlexGridView::twipsPerPixel();
    QString line;
    // If no line has the key, line stays empty, the split below yields one empty field, and the
    // size check stops the test before fields[1] is read.
    for (const QString& l : QString::fromLatin1(e.read(QStringLiteral("Custom.del"))).split(QStringLiteral("\r\n"))) {
        if (l.startsWith(key(e, "cmdSearch.-1:")))
            line = l;
    }
    // Cuts at the first colon only and keeps the rest whole, as a record can hold a colon among
    // its values.
    const QStringList fields = line.section(QLatin1Char(':'), 1).split(QLatin1Char(';'));
    ASSERT_GE(fields.size(), 2) << line.toStdString();
    // Top comes before left in the record: at 15 twips to the pixel, 90 and 400 are saved as 1350
    // and 6000.
    EXPECT_EQ(fields[0], QString::number(90 * t));
    EXPECT_EQ(fields[1], QString::number(400 * t));
}

// The stages build on each other: the button hidden through the first menu is the one Show All
// Items brings back, and Esc then ends the same session.
TEST(LayoutEditorWindow, PopUpMenuAndEsc)
{
    Editor e;
    e.switchOn();
    auto* overlay = e.find<LayoutOverlay>("layoutOverlay");
    auto* search = e.find("cmdSearch");
    auto* menu = e.find<QMenu>("mnuLayout");
    ASSERT_TRUE(menu);

    // The press goes to the overlay, which has to find the control beneath it. The menu must open
    // without blocking, or the checks that follow would not run until it closed.
    QTest::mousePress(overlay, Qt::RightButton, {}, search->geometry().center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(e.find<QAction>("MnuLayoutTitle")->text(), QStringLiteral("cmdSearch"));
    EXPECT_TRUE(e.find<QAction>("mnuLayoutVisible")->isVisible());
    EXPECT_TRUE(e.find<QAction>("mnuLayoutVisible")->isChecked());
    e.trigger("mnuLayoutVisible");
    menu->hide();
    EXPECT_FALSE(e.find<QAction>("mnuLayoutVisible")->isChecked());
    EXPECT_EQ(e.record(key(e, "cmdSearch.-1")).fields[4], QStringLiteral("False"));
    // Nothing changes until the layout is applied; then the control stays disabled.
    EXPECT_FALSE(search->isHidden());
    e.trigger("mnuLayoutApply");
    EXPECT_TRUE(search->isHidden());
    EXPECT_FALSE(e.find("gridDecks")->isEnabled());
    EXPECT_FALSE(overlay->isHidden());

    // The bare client area: the window-wide commands only; Show All Items shows the button.
    const QRect client = e.w->centralWidget()->rect();
    // Relies on no control reaching the bottom right corner at the fixture's window size;
    // otherwise the menu would be titled for that control.
    QTest::mousePress(overlay, Qt::RightButton, {}, client.bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(e.find<QAction>("MnuLayoutTitle")->text(), QStringLiteral("frmDataEnv"));
    EXPECT_FALSE(e.find<QAction>("mnuLayoutVisible")->isVisible());
    EXPECT_FALSE(e.find<QMenu>("mnuLayoutAttach")->menuAction()->isVisible());
    EXPECT_TRUE(e.find<QAction>("mnuLayoutShowAll")->isVisible());
    e.trigger("mnuLayoutShowAll");
    menu->hide();
    EXPECT_FALSE(search->isHidden());
    // Show All Items changes the widget alone. The record still says False, so the button's hidden
    // state is not lost by looking at it.
    EXPECT_EQ(e.record(key(e, "cmdSearch.-1")).fields[4], QStringLiteral("False"));

    // Esc switches the editor off: every control enabled, the window stays.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the window, so the result does not depend on which widget has the keyboard
    // focus.
    QApplication::sendEvent(e.w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(e.w, &release);
    EXPECT_EQ(e.find<tavik::lookfeel::GButton>("cmdUnlock")->Value(), 0);
    EXPECT_TRUE(overlay->isHidden());
    // isEnabled() is also false when a parent is disabled, so this covers the containers around
    // each control too.
    for (const char* name : {"cmdSearch", "gridDecks", "cmdUnlock", "fraDeckInfo"})
        EXPECT_TRUE(e.find(name)->isEnabled()) << name;
    EXPECT_TRUE(e.w->isVisible());

    // Off in the custom layout, a right press on the bare client area still opens the menu, and
    // Refresh Current State switches the editor on again without the message.
    const int messages = int(e.t.env.prompts.messages.size());
    // With the overlay hidden, the press goes to the central widget itself, at the same free
    // corner as before.
    QTest::mousePress(e.w->centralWidget(), Qt::RightButton, {}, client.bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(menu->isVisible());
    e.trigger("mnuLayoutRefresh");
    menu->hide();
    EXPECT_EQ(e.find<tavik::lookfeel::GButton>("cmdUnlock")->Value(), 1);
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(e.t.env.prompts.messages.size(), messages);
}

TEST(LayoutEditorWindow, SaveLayoutAsOverAnExistingName)
{
    Editor e;
    const QByteArray mine = "SHOWMAIN:True\r\nEND\r\n";
    // Custom.del is set to "old" before each run, so finding the layout in it afterwards proves
    // that this run wrote it. The queued names and answers stand in for the user at the prompts.
    const auto saveAs = [&e](std::deque<QString> names, std::deque<Answer> answers) {
        e.write(QStringLiteral("Custom.del"), "old");
        e.t.env.prompts.inputs = std::move(names);
        e.t.env.prompts.answers = std::move(answers);
        e.trigger("mnuLayoutSaveAs");
    };
    e.write(QStringLiteral("Mine.del"), mine);

    // Cancel: only Custom.del.
    saveAs({QStringLiteral("Mine")}, {Answer::Cancel});
    const QByteArray active = e.read(QStringLiteral("Custom.del"));
    EXPECT_TRUE(active.startsWith("RESOLUTION:17280\r\n"));
    EXPECT_EQ(e.read(QStringLiteral("Mine.del")), mine);
    // No asks again and writes the second name.
    saveAs({QStringLiteral("Mine"), QStringLiteral("Other")}, {Answer::No});
    EXPECT_EQ(e.read(QStringLiteral("Mine.del")), mine);
    EXPECT_EQ(e.read(QStringLiteral("Other.del")), active);
    // Yes overwrites.
    saveAs({QStringLiteral("Mine")}, {Answer::Yes});
    EXPECT_EQ(e.read(QStringLiteral("Mine.del")), active);
    EXPECT_EQ(e.read(QStringLiteral("Custom.del")), active);
}

TEST(LayoutEditorWindow, SelectButtonMovesWithTheRightButtonWhileOff)
{
    Editor e;
    auto* select = e.find("cmdSelect");
    ASSERT_TRUE(select->isEnabled());
    const QPoint start = select->pos();
    // The left button keeps its click and moves nothing.
    QTest::mousePress(select, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(select, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(select->pos(), start);
    // The right button moves it: the press point inside it is the grab offset.
    QTest::mousePress(select, Qt::RightButton, {}, QPoint(10, 6));
    QTest::mouseMove(select, QPoint(70, 46));
    QTest::mouseRelease(select, Qt::RightButton, {}, QPoint(130, 86));
    // Release point minus grab point: (130, 86) less (10, 6) is a shift of (120, 80).
    EXPECT_EQ(select->pos(), start + QPoint(120, 80));
    const int t = FlexGridView::twipsPerPixel();
    // kCustom has no line for this button, yet the move leaves a record in memory, again with top
    // before left.
    const auto r = e.record(key(e, "cmdSelect.-1"));
    EXPECT_EQ(r.fields[0], QString::number((start.y() + 80) * t));
    EXPECT_EQ(r.fields[1], QString::number((start.x() + 120) * t));
    EXPECT_TRUE(e.find("layoutOverlay")->isHidden());
}
