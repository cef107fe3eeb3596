// Editing a deck in the deck editor window offscreen, through real key and mouse events on the
// two card grids: copies added, moved and removed, the card menu of a right click, the owned view
// writing at once, and Ctrl+S storing the grid's copies.
#include "deckeditor/db/Columns.h"
#include "deckeditor/db/RowSource.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/ScreenScale.h"
#include "foundation/db/QueryTemplates.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::db::CardCol;
using tavik::deckeditor::db::col;
using tavik::deckeditor::testing::CardToolsEnv;

namespace {

// The ids fix the layout the tests click on: ordered by CardID, Bolt is row 1 of the card grid and
// Giant row 2.
const QString kDecksAndCards =
    QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (5, 'Alpha', 1);\n"
                   "INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (6, 'Beta', 1);\n"
                   "INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (1, 'First', 1);\n"
                   "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (10, 'Bolt', 1, '');\n"
                   "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (11, 'Giant', 1, '');\n");

// sendEvent delivers straight to the target and returns once the event is handled, so no focus is
// needed and the effect can be checked on the next line. The modifiers matter for plus and minus,
// where KeypadModifier tells the keypad key from the main one.
void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// The window is deleted in the destructor body, before the members go, so it is gone while the
// environment and its connection still exist.
struct Window {
    Window()
        : t(kDecksAndCards)
    {
        tavik::foundation::ScreenScale screen;
        DeckEditorParts parts;
        w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts);
        w->load();
        w->show();
        // The card grid lists every card, as a search would.
        db::FillGrid(t.db(),
                     tavik::foundation::db::QueryTemplates::Raw().AllCardsQuery + QStringLiteral(" ORDER BY CardID"),
                     {}, w->core().cards());
        // Lets the show and the pending layout take effect before a test asks for cell positions.
        QCoreApplication::processEvents();
    }
    ~Window() { delete w; }
    // Rows count as in the grid, where row 0 is the header; the model leaves the header out, so
    // grid row 2 is model row 1. Scrolling comes first because the centre of a row outside the
    // viewport could not be clicked.
    QPoint cell(FlexGridView* view, int row, int column = 1)
    {
        view->scrollTo(view->model()->index(row - 1, column));
        return view->visualRect(view->model()->index(row - 1, column)).center();
    }
    void click(FlexGridView* view, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view->viewport(), button, Qt::NoModifier, cell(view, row));
    }
    QString label(const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Owned copies are stored one row each, so the row count is the number of copies.
    int myCards() { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM tblMyCards")).toInt(); }
    // The grid's copies and the deck's stored rows as sorted (CardID, Sideboard) lists.
    QStringList gridCopies()
    {
        QStringList out;
        const auto& g = w->core().deckCards();
        // Starts past the header row. A row without a CardID is the placeholder of an empty deck
        // and is skipped, so an empty deck gives an empty list.
        for (int r = 1; r < g.rows(); ++r) {
            if (!g.textMatrix(r, 0).isEmpty())
                out << g.textMatrix(r, 0) + u',' + g.textMatrix(r, col(CardCol::Sideboard));
        }
        out.sort();
        return out;
    }
    QStringList storedCopies(int deckId)
    {
        QStringList out;
        QSqlQuery q(t.db());
        q.exec(QStringLiteral("SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = %1").arg(deckId));
        while (q.next())
            out << q.value(0).toString() + u',' + q.value(1).toString();
        // The query has no ORDER BY and the grid has its own order, so both lists are sorted
        // before they are compared. Duplicates stay in, so the number of equal copies counts too.
        out.sort();
        return out;
    }

    CardToolsEnv t;
    DeckEditorWindow* w = nullptr;
    FlexGridView* cards() { return w->findChild<FlexGridView*>(QStringLiteral("gridCards")); }
    FlexGridView* deckCards() { return w->findChild<FlexGridView*>(QStringLiteral("gridDeckCards")); }
};

} // namespace

TEST(CardEditingWindow, KeysAndDoubleClicksEditTheDeckAndCtrlSStoresIt)
{
    Window e;
    // The window opens on Alpha, deck 5, the deck whose stored rows are checked at the end.
    ASSERT_EQ(e.w->core().decks().textMatrix(e.w->core().decks().row(), 1), QStringLiteral("Alpha"));
    e.click(e.cards(), 1);
    for (int i = 0; i < 4; ++i)
        key(e.cards(), Qt::Key_Insert);
    // Main copies stand before the slash and sideboard copies after it. Four Inserts give 4/0, and
    // F6 below puts a fifth copy straight into the sideboard, 4/1.
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("4/0"));
    // The first copy takes the place of the placeholder row; had it stayed, there would be five
    // rows.
    EXPECT_EQ(e.deckCards()->model()->rowCount(), 4) << "no placeholder left";
    key(e.cards(), Qt::Key_F6);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("4/1"));
    // Main "+" is neither a command nor typed ahead.
    key(e.cards(), Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("4/1"));

    // In the deck-card grid: a main copy to the sideboard twice counts once, and back.
    const auto& deck = e.w->core().deckCards();
    // Looks for a main copy instead of assuming where the grid sorts the sideboard one. Four main
    // copies exist at this point, so the loop stops inside the grid.
    int main = 1;
    while (deck.textMatrix(main, col(CardCol::Sideboard)) == u"1")
        ++main;
    e.click(e.deckCards(), main);
    key(e.deckCards(), Qt::Key_F5);
    // The moved copy has to stay current. If the second F5 hit another main copy, the count would
    // be 2/3 and not 3/2.
    key(e.deckCards(), Qt::Key_F5);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("3/2"));
    // The same copy goes back to the main deck, from 3/2 to 4/1, and the Delete that follows takes
    // one main copy, leaving 3/1.
    key(e.deckCards(), Qt::Key_F4);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("4/1"));
    key(e.deckCards(), Qt::Key_Delete);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("3/1"));
    // With Shift the remaining four copies go in one stroke, main and sideboard alike.
    key(e.deckCards(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("0/0"));
    // An empty deck still has one model row, the placeholder.
    EXPECT_EQ(e.deckCards()->model()->rowCount(), 1);

    // A double click (its first press a click) adds from the card grid and removes in the
    // deck-card grid.
    e.click(e.cards(), 2);
    QTest::mouseDClick(e.cards()->viewport(), Qt::LeftButton, Qt::NoModifier, e.cell(e.cards(), 2));
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("1/0"));
    // The variable deck refers to the window's live grid, so it shows the new row without being
    // fetched again. Column 1 holds the title.
    EXPECT_EQ(deck.textMatrix(1, 1), QStringLiteral("Giant"));
    e.click(e.deckCards(), 1);
    QTest::mouseDClick(e.deckCards()->viewport(), Qt::LeftButton, Qt::NoModifier, e.cell(e.deckCards(), 1));
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("0/0"));

    // Builds a deck with each case the save must keep apart: Bolt in the main deck, Bolt in the
    // sideboard, and Giant in the main deck.
    e.click(e.cards(), 1);
    key(e.cards(), Qt::Key_Insert);
    key(e.cards(), Qt::Key_F6);
    e.click(e.cards(), 2);
    key(e.cards(), Qt::Key_Insert);
    EXPECT_TRUE(e.storedCopies(5).isEmpty()) << "edits stay in the grid";
    key(e.cards(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(e.storedCopies(5), e.gridCopies());
    // The literal list pins the result down; the comparison above would also pass if grid and
    // table were wrong in the same way.
    EXPECT_EQ(e.gridCopies(), QStringList({QStringLiteral("10,0"), QStringLiteral("10,1"), QStringLiteral("11,0")}));
}

TEST(CardEditingWindow, KeypadPlusOwnsACopyAndTheOwnedViewWritesAtOnce)
{
    Window e;
    e.click(e.cards(), 1);
    // Unlike the main plus key, the keypad one adds an owned copy: a row in tblMyCards, with the
    // deck count still at 0/0.
    key(e.cards(), Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(e.myCards(), 1);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("0/0")) << "the deck is untouched";
    EXPECT_EQ(e.label("lblNumberOwned"), QStringLiteral("1"));

    QTest::mouseClick(e.w->findChild<QPushButton*>(QStringLiteral("cmdOwned")), Qt::LeftButton);
    EXPECT_FALSE(e.w->core().DeckView);
    // In the owned view the label is a single number, as owned copies have no sideboard. It starts
    // at the copy added before the switch.
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("1"));
    e.click(e.cards(), 2);
    key(e.cards(), Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    // Insert means the same as keypad plus in this view, so the count goes 1, 2, 3 and the deck
    // gains nothing.
    key(e.cards(), Qt::Key_Insert);
    EXPECT_EQ(e.myCards(), 3) << "written before any save";
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("3"));
    e.click(e.deckCards(), 1);
    // Takes one copy, not all copies of the card: three rows become two, in the table and in the
    // label.
    key(e.deckCards(), Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    EXPECT_EQ(e.myCards(), 2);
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("2"));
}

TEST(CardEditingWindow, RightClicksOpenTheCardMenuOnRowsOnly)
{
    Window e;
    auto* menu = e.w->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(menu);
    const auto caption = [menu](const char* name) {
        auto* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        return a ? a->text() : QStringLiteral("<none>");
    };
    const auto shown = [menu](const char* name) {
        auto* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        return a && a->isVisible();
    };

    // The header: no menu.
    QHeaderView* header = e.cards()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A card-grid row becomes current and names the menu.
    e.click(e.cards(), 1);
    // The left click made row 1 current, so finding row 2 current afterwards can only come from
    // the right click.
    e.click(e.cards(), 2, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(e.w->core().cards().row(), 2);
    EXPECT_EQ(caption("mnuEditCardName"), QStringLiteral("Giant"));
    EXPECT_TRUE(caption("mnuEditRemoveAll").startsWith(QStringLiteral("1238 <Giant>")));
    // A row of the card grid is no copy in the deck, so there is nothing to move and the item is
    // hidden.
    EXPECT_FALSE(shown("mnuEditToDeck"));
    // The array has entries while the menu is open and is empty again after it closes, which the
    // last check of this test confirms.
    EXPECT_FALSE(e.w->automationState().value(QStringLiteral("cardMenu")).toArray().isEmpty());
    // Its Add item acts on that row.
    menu->findChildren<QAction*>(QStringLiteral("mnuEditAddN")).at(1)->trigger();
    // Triggering an action from code does not close the popup, so it is closed by hand before the
    // next right click.
    menu->close();
    // Several Add items share one object name. The one at index 1 adds two copies, hence 2/0.
    EXPECT_EQ(e.label("lblCount"), QStringLiteral("2/0"));
    EXPECT_EQ(e.w->core().deckCards().textMatrix(1, 1), QStringLiteral("Giant"));

    // A deck-card row: its place in the deck, To sideboard only.
    e.click(e.deckCards(), 1, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(caption("mnuEditCardName"), QStringLiteral("Giant (5088)"));
    EXPECT_TRUE(shown("mnuEditToDeck") && shown("mnuEditToSideboard"));
    // A main copy is already where To deck would put it, so the item is visible but off.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("mnuEditToDeck"))->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("mnuEditToSideboard"))->isEnabled());
    menu->close();
    EXPECT_TRUE(e.w->automationState().value(QStringLiteral("cardMenu")).toArray().isEmpty());
}
