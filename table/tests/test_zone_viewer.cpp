// The zone viewer in the table window: opened by the zone menu's Show entry, driven by keys,
// clicks, a drag out of its list and drops onto it, with the exact messages it dispatches.

#include "WindowMachine.h"

#include "table/ZoneMenu.h"
#include "table/ZoneViewer.h"
#include "table/cards/TableDrops.h"

#include "lookfeel/widgets/GButton.h"

#include "foundation/cards/CardInfo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using core::ViewerButton;
using session::view::ZoneKind;

namespace {

// The fixture puts named cards into a seat's zones with fill(), opens the viewer through show(),
// and then sends Qt events to the viewer's widgets or text commands to the drop handler. What the
// window dispatches collects in the shared list sent, so a test clears it just before the action
// whose messages it compares. List rows are checked afterwards, because the viewer follows the
// zone and not the input. Row numbers come in two forms: the list and selected() count from 0,
// while the I= field and the automation words count from 1.
struct ZoneViewerWindow : ::testing::Test {
    // The application must exist before the first widget, and the fixture's members are built
    // before SetUp() runs, so this happens once at suite level.
    static void SetUpTestSuite() { tests::ensureApp(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;

    void SetUp() override
    {
        // The numbers are queued before the window starts, so that draws made during startup find
        // the same alternating 0 and 1 as later ones.
        for (int i = 0; i < 20000; ++i)
            m.rng.push(i % 2);
        m.window.showAndFinishStartup();
        // Recording begins after startup, which keeps messages dispatched by the startup itself
        // out of the list.
        m.recordSent(sent);
    }
    ZoneViewer* viewer() const { return m.window.parts().zoneViewer(); }
    // Cards take consecutive numbers from first, and their CardID is 1000 higher: first 1 with
    // three titles gives cards 1 to 3 with CardIDs 1001 to 1003. A second fill in the same test
    // needs a range that doesn't overlap, such as 10. The titles end up in the zone in the order
    // given, the first one on top.
    void fill(qint16 seat, ZoneKind zone, qint32 first, const QStringList& titles, const QString& cost = QStringLiteral("1G"))
    {
        for (const QString& title : titles) {
            foundation::CardInfo info;
            info.CardID = 1000 + first;
            info.CardTitle = title;
            info.CastingCost = cost;
            // The record is cached under the CardID before the card enters the zone, so the title
            // and cost can be looked up once a list shows it.
            m.records.CacheCardInfo(info);
            auto c = std::make_shared<session::model::Card>(1000 + first, first, seat);
            c->Controller = seat;
            m.table.Cards.Add(c);
            m.stack.core.zone(seat, zone)->AddCard(c);
            ++first;
        }
    }
    // The zone menu's Show entry on a zone, answering the how-many box.
    void show(qint16 seat, const char* word, const QString& answer)
    {
        // This call has to return with the box still open, since the loop below is what answers
        // it. If no input dialog is visible, the loop does nothing and the test's own checks on
        // the viewer fail.
        viewer()->showEntry({QString::number(seat), QString::fromLatin1(word)});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QInputDialog*>(w); box && box->isVisible()) {
                box->setTextValue(answer);
                box->accept();
            }
        QCoreApplication::processEvents();
    }
    QTreeWidget* list() const { return viewer()->list(); }
    // The index comes from the viewer's model, not from the tree widget, and is -1 when no row is
    // selected.
    int selected() const { return viewer()->model().state().selected; }
    void release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, key, mods);
    }
};

} // namespace

TEST_F(ZoneViewerWindow, OpensNonModalOnTopWithTheTopRows)
{
    fill(0, ZoneKind::Library, 1, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    show(0, "LIBRARY", QStringLiteral("3"));
    ZoneViewer* v = viewer();
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(v->objectName(), QStringLiteral("dlgLibrary"));
    EXPECT_FALSE(v->isModal());
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(v->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(v->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Library (top 3)"));
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    // Column 0 holds the CardID, here 1000 + 1 for the first card, and column 2 the title.
    EXPECT_EQ(list()->topLevelItem(0)->text(0), QStringLiteral("1001"));
    EXPECT_EQ(list()->topLevelItem(0)->text(2), QStringLiteral("A"));
    EXPECT_EQ(list()->currentItem(), list()->topLevelItem(0));
    // The zone menu's Show entry is disabled while the viewer is open.
    m.window.parts().zoneMenu()->setPopupHook([](QMenu*, QPoint) {});
    // The menu is opened on the graveyard while the viewer shows the library, so the entry is
    // disabled for other zones too.
    const auto& menu = m.window.parts().zoneMenu()->open(0, QStringLiteral("GRAVEYARD"), {});
    EXPECT_FALSE(menu.item(core::ZoneItem::Show).enabled);

    // The draw button moves the selected card; the list follows the zone.
    sent.clear();
    QTest::mouseClick(v->button(ViewerButton::Draw), Qt::LeftButton);
    // I=1 is the selected row 0 counted from 1.
    EXPECT_EQ(sent, QStringList{QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1")});
    // The view shrinks from three rows to two; D does not move up to fill the gap.
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Hand)->GetCount(), 1);
    // A card leaving the library elsewhere refills the list through the zone layer.
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0"));
    // The draw took A, which left B on top. The message names no I=, so B goes to the graveyard
    // and C becomes the first row.
    EXPECT_EQ(list()->topLevelItem(0)->text(2), QStringLiteral("C"));

    // Closing announces the end of viewing and hides the window.
    sent.clear();
    QTest::mouseClick(v->button(ViewerButton::Cancel), Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    // The text keeps the count asked for at opening, 3, although two cards have left the view
    // since.
    EXPECT_EQ(sent, QStringList{QStringLiteral("=H;T=*Alice stopped viewing the top 3 cards in Alice's library")});
}

TEST_F(ZoneViewerWindow, TheTableWindowTakesTheKeyboardBackWhenTheViewerCloses)
{
    fill(0, ZoneKind::Library, 1, {"A", "B", "C"});
    for (const bool closeBox : {false, true}) {
        show(0, "LIBRARY", QStringLiteral("2"));
        ASSERT_TRUE(viewer()->isVisible());
        // Activation arrives through the event loop, hence the wait. The viewer must hold it
        // first, or the check after closing could pass without the keyboard ever having moved.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == viewer(); }, 1000));
        if (closeBox)
            viewer()->close();
        else
            QTest::mouseClick(viewer()->button(ViewerButton::Cancel), Qt::LeftButton);
        EXPECT_FALSE(viewer()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m.window.window(); }, 1000))
            << "close box " << closeBox;
    }
}

TEST_F(ZoneViewerWindow, FindBoxAndListKeysSelectRows)
{
    fill(0, ZoneKind::Graveyard, 1, {"Shade", "Goblin", "Shore"});
    show(0, "GRAVEYARD", QStringLiteral("3"));
    QLineEdit* find = viewer()->findBox();
    // The search runs while typing and ignores case: "sh" finds Shade in row 0. Enter then looks
    // further down from the selected row, passes Goblin and stops at Shore in row 2.
    QTest::keyClicks(find, QStringLiteral("sh"));
    EXPECT_EQ(selected(), 0);
    release(find, Qt::Key_Return);
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(list()->currentItem(), list()->topLevelItem(2));
    release(find, Qt::Key_Return); // nothing after the last row
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(find->text(), QStringLiteral("sh")); // Enter is not typed
    QTest::keyClicks(find, QStringLiteral("x"));
    // "shx" matches no title, so the selection is dropped instead of staying on the last match.
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(list()->selectedItems().size(), 0);

    // Shift with a letter on the list: the next title with that capital, wrapping.
    list()->setCurrentItem(list()->topLevelItem(0));
    release(list(), Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 2);
    release(list(), Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 0);
    // A plain letter leaves the selection where it is.
    release(list(), Qt::Key_G);
    // Goblin in row 1 would match G, so staying on row 0 shows that the letter was not used as a
    // search.
    EXPECT_EQ(selected(), 0);

    // Ctrl+G on the list runs the graveyard button (to the top of the same graveyard).
    list()->setCurrentItem(list()->topLevelItem(2));
    sent.clear();
    release(list(), Qt::Key_G, Qt::ControlModifier);
    // Row 2 is sent as I=3. Shore moves to the top of its own zone, which is why it is the first
    // row below.
    EXPECT_EQ(sent, QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=GRAVEYARD;P=0;S=0;I=3")});
    EXPECT_EQ(list()->topLevelItem(0)->text(2), QStringLiteral("Shore"));
}

TEST_F(ZoneViewerWindow, DragsOutOfTheListAndDropsOntoIt)
{
    fill(0, ZoneKind::Library, 1, {"A", "B", "C", "D", "E"});
    fill(0, ZoneKind::Graveyard, 10, {"G1", "G2", "G3", "G4", "G5"});
    show(0, "GRAVEYARD", QStringLiteral("5"));
    ASSERT_EQ(list()->topLevelItemCount(), 5);

    // The right button pressed on row 2 with Ctrl and moved: a viewer session with "2".
    std::optional<core::DragSession> dragged;
    // The session is copied out by value, so it can still be checked after the mouse events are
    // over.
    m.window.parts().tableDrops()->dragHook = [&dragged](QWidget*, const core::DragSession& s) { dragged = s; };
    // Item views take mouse and drag events on their viewport, and visualItemRect() gives its
    // coordinates there too.
    QWidget* vp = list()->viewport();
    const QPoint row2 = list()->visualItemRect(list()->topLevelItem(1)).center();
    QTest::mousePress(vp, Qt::RightButton, Qt::ControlModifier, row2);
    // QTest::mouseMove() can't state held buttons, so the move is built by hand with the right
    // button and Ctrl down.
    QMouseEvent move(QEvent::MouseMove, QPointF(row2 + QPoint(0, 20)), vp->mapToGlobal(QPointF(row2 + QPoint(0, 20))),
                     Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::RightButton, Qt::ControlModifier, row2 + QPoint(0, 20));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->kind, core::DragKind::Viewer);
    EXPECT_EQ(dragged->mods, QStringLiteral("2"));
    EXPECT_EQ(dragged->viewer.row, 2);
    EXPECT_EQ(dragged->viewer.zoneName, QStringLiteral("Graveyard"));
    // The same row is 2 in the session, counted from 1, and 1 in the model.
    EXPECT_EQ(selected(), 1);

    // The library pile dropped over row 3: TI=2.
    core::DragSession pile;
    pile.kind = core::DragKind::Pile;
    pile.index = 0;
    pile.zoneWord = QStringLiteral("LIBRARY");
    cards::TableDrops* drops = m.window.parts().tableDrops();
    // The events keep only a raw pointer to this data, so it must outlive both the enter and the
    // drop.
    std::unique_ptr<QMimeData> mime(cards::TableDrops::mimeData(drops->record(pile)));
    const QPoint row3 = list()->visualItemRect(list()->topLevelItem(2)).center();
    QDragEnterEvent enter(row3, Qt::MoveAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(row3), Qt::MoveAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    sent.clear();
    QApplication::sendEvent(vp, &drop);
    ASSERT_EQ(sent.size(), 1);
    // The text between X= and TI= is left open; only the start and end of the message are fixed.
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X="))) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral(";TI=2"))) << sent[0].toStdString();
    EXPECT_EQ(viewer()->lastDrop(), sent);
    ASSERT_EQ(list()->topLevelItemCount(), 6);
    // TI=2 is a position counted from 0: A lands at index 2 and pushes the old third row, G3, down
    // to index 3.
    EXPECT_EQ(list()->topLevelItem(2)->text(2), QStringLiteral("A"));

    // Foreign data is refused.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x"))});
    QDragEnterEvent foreign(row3, Qt::CopyAction, &files, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &foreign);
    EXPECT_FALSE(foreign.isAccepted());
}

TEST_F(ZoneViewerWindow, AWideCostWidensItsColumn)
{
    fill(0, ZoneKind::Graveyard, 1, {"Wide"}, QStringLiteral("{2}{G}{G}{W}"));
    show(0, "GRAVEYARD", QStringLiteral("1"));
    const QFontMetrics fm(list()->font());
    // The cost column is expected at twice the width of its text.
    const int wide = 2 * fm.horizontalAdvance(QStringLiteral("{2}{G}{G}{W}"));
    ASSERT_GT(wide, 60); // wider than the column was
    EXPECT_EQ(list()->columnWidth(1), wide);
    // The title column gets what remains, never below 0: a list 400 wide with a cost column of 120
    // leaves 259.
    EXPECT_EQ(list()->columnWidth(2), qMax(0, list()->width() - wide - 21));
}

TEST_F(ZoneViewerWindow, TheAutomationsDropReachesTheRows)
{
    fill(0, ZoneKind::Library, 1, {"A", "B", "C", "D", "E"});
    fill(0, ZoneKind::Graveyard, 10, {"G1", "G2", "G3", "G4", "G5"});
    show(0, "GRAVEYARD", QStringLiteral("5"));
    cards::TableDrops* drops = m.window.parts().tableDrops();
    const auto messages = [](const QJsonObject& reply) {
        QStringList out;
        for (const QJsonValue& v : reply.value(QStringLiteral("messages")).toArray())
            out.append(v.toString());
        return out;
    };
    struct Case {
        const char* source;
        const char* target;
        QString begins;
        QString ends;
    };
    // The cases build on each other. A at index 2 makes six rows, so viewerrow:7 is one past the
    // end and appends B with TI=6. Then row 4 is G3, which goes to index 0.
    const Case cases[] = {
        {"library:0", "viewerrow:3", QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X="), QStringLiteral(";TI=2")},
        {"library:0", "viewerrow:7", QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X="), QStringLiteral(";TI=6")},
        {"viewer:4", "viewerrow:1", QStringLiteral("=M;SP=0;P=0;F=GRAVEYARD;T=GRAVEYARD;S=0;I=4;X="), QStringLiteral(";TI=0")},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = drops->command({QString::fromLatin1(c.source), QString::fromLatin1(c.target), QStringLiteral("4,3")});
        // This local list hides the fixture's sent; the messages checked here come from the
        // command's reply.
        const QStringList sent = messages(reply);
        ASSERT_EQ(sent.size(), 1) << c.source << " " << c.target;
        EXPECT_TRUE(sent[0].startsWith(c.begins)) << sent[0].toStdString();
        EXPECT_TRUE(sent[0].endsWith(c.ends)) << sent[0].toStdString();
    }
    // A and B went in below rows 2 and 6; row 4, G3, went to the top and the viewer stays open.
    EXPECT_TRUE(viewer()->isOpen());
    QStringList titles;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        titles.append(list()->topLevelItem(i)->text(2));
    EXPECT_EQ(titles, (QStringList{"G3", "G1", "G2", "A", "G4", "G5", "B"}));
    // With seven rows, row 99 lies beyond the place after the last one, and the command answers
    // with ok false.
    EXPECT_FALSE(drops->command({QStringLiteral("library:0"), QStringLiteral("viewerrow:99"), QStringLiteral("1,1")}).value("ok").toBool());

    // The last card of a top-1 view dragged onto the graveyard pile: counted down and closed.
    QTest::mouseClick(viewer()->button(ViewerButton::Cancel), Qt::LeftButton);
    show(0, "LIBRARY", QStringLiteral("1"));
    ASSERT_TRUE(viewer()->isOpen());
    // Closing the graveyard view has sent its own message, so the list is emptied to put the
    // coming move at index 0 and the closing text at index 1.
    sent.clear();
    const QStringList out = messages(drops->command({QStringLiteral("viewer:1"), QStringLiteral("graveyard:0"), QStringLiteral("3,3")}));
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out[0].startsWith(QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;I=1;"))) << out[0].toStdString();
    EXPECT_FALSE(viewer()->isOpen());
    EXPECT_FALSE(viewer()->isVisible());
    // value(1) gives an empty string when there is no second message, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(sent.value(1), QStringLiteral("=H;T=*Alice stopped viewing the top 1 cards in Alice's library"));
}
