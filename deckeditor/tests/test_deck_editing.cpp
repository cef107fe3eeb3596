// Editing a deck's contents and the owned collection on a fixture database: copies added from
// either grid, moved, removed one by one and by title, every listed card added, owned copies added
// and removed, the owned view and whole decks taken into the collection. Also the card menu's
// and the editing keys' tables.
#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/editor/CardMenuState.h"
#include "deckeditor/editor/EditingKeys.h"
#include "deckeditor/tests/EditorFixture.h"

#include <gtest/gtest.h>

using namespace tavik::deckeditor::editor;
using tavik::deckeditor::db::CardCol;
using tavik::deckeditor::db::col;
using tavik::deckeditor::testing::EditorOn;
using tavik::foundation::TextId;
using tavik::foundation::grids::FlexGrid;

namespace {

// Bolt has two printings (10 Alpha, 13 Mirage); "Ice_Age" and "IceXAge" differ in one letter.
const char* kCards = R"(
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (1, 'Alpha', 1);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (2, 'Mirage', 5);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (10, 'Bolt', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (11, 'Giant', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (12, 'Ring', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (13, 'Bolt', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (14, 'Ice_Age', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (15, 'IceXAge', 2, '');
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (7, 'Deck 7', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (8, 'Empty', 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 10, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 11, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 13, 1);
INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (1, 11, 7);
INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (2, 11, 1);
)";

// Adds shorthands for these tests to the shared editor fixture. The extra SQL is appended to the
// base rows, so it may refer to their cards and decks but must not reuse their ids.
struct Editing : EditorOn {
    explicit Editing(const QString& more = {})
        : EditorOn(QString::fromUtf8(kCards) + more)
    {
    }
    FlexGrid& deck() { return core.deckCards(); }
    DeckEditing& edit() { return core.editing(); }
    // Searches column 0, which holds the card id, so it suits cards that stand in the deck once.
    int rowOf(const QString& id) { return tavik::foundation::grids::GridOps::FindGridRow(deck(), 0, id); }
    // The condition goes into the statement as raw SQL; passing "1" counts every owned copy.
    QString count(const QString& where)
    {
        return f.scalar(QStringLiteral("SELECT COUNT(*) FROM tblMyCards WHERE ") + where);
    }
};

} // namespace

TEST(DeckEditing, CopiesFromTheCardGridReplaceThePlaceholderAndSortIn)
{
    Editing e;
    e.select(QStringLiteral("Empty"));
    e.listCards(QStringLiteral("11, 12"));
    e.focus(e.core.cards());
    // The arguments are the number of copies and whether they go to the sideboard.
    e.edit().addCards(4, false);
    EXPECT_EQ(e.column(0), QStringList(4, QStringLiteral("11"))) << "the placeholder is gone";
    EXPECT_EQ(e.column(col(CardCol::Sideboard)), QStringList(4, QStringLiteral("0")));
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("4/0"));
    // An edit in the deck view leaves the deck's id here.
    EXPECT_EQ(e.core.PendingDeckID, QStringLiteral("8"));

    // Row 2 of the card grid is card 12, the Ring; row 1 was the Giant added above.
    e.core.cards().setRow(2);
    e.edit().addCards(1, true);
    // One header, four main deck rows and one sideboard row.
    EXPECT_EQ(e.deck().rows(), 6);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("4/1"));
    EXPECT_EQ(e.deck().textMatrix(e.deck().row(), 1), QStringLiteral("Ring")) << "the added title is current";

    // With the pointer on the card grid's header nothing is added.
    e.core.cards().setMouseCell(0, 1);
    // The focus grid and its current row still point at a card here, so it is the pointer's cell
    // alone that stops the add.
    e.edit().addCards(3, false);
    EXPECT_EQ(e.deck().rows(), 6);
}

TEST(DeckEditing, CopiesFromTheDeckCardGridGoRightBelowTheSourceUnsorted)
{
    Editing e;
    e.select(QStringLiteral("Deck 7"));
    const QStringList before = e.column(0);
    const int source = e.rowOf(QStringLiteral("10"));
    // Row 0 is the header, so a usable row is above 0; going on without one would test the wrong
    // place.
    ASSERT_GT(source, 0);
    e.deck().setRow(source);
    e.focus(e.deck());
    e.edit().addCards(2, true);
    QStringList expected = before;
    // The column list leaves out the header, so grid row n is index n - 1, and inserting at index
    // n lands right below the source. For a source in row 1 the copies take rows 2 and 3.
    expected.insert(source, QStringLiteral("10"));
    expected.insert(source, QStringLiteral("10"));
    EXPECT_EQ(e.column(0), expected);
    EXPECT_EQ(e.deck().textMatrix(source + 1, col(CardCol::Sideboard)), QStringLiteral("1"));
    EXPECT_EQ(e.deck().textMatrix(source + 2, col(CardCol::Sideboard)), QStringLiteral("1"));
    // Deck 7 starts at 2/1. The source stays in the main deck and both copies go to the sideboard,
    // which makes 2/3.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/3"));
}

TEST(DeckEditing, MovingChangesTheCountsOnce)
{
    Editing e;
    e.select(QStringLiteral("Deck 7"));
    e.focus(e.deck());
    e.deck().setRow(e.rowOf(QStringLiteral("11")));
    e.edit().setSideboardFlag(false);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/1")) << "already in the main deck";
    e.edit().setSideboardFlag(true);
    // The second call finds the card already in the sideboard. If it counted again, the label
    // would read 0/3 instead of 1/2.
    e.edit().setSideboardFlag(true);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("1/2"));
    // The command takes the same way as clearing the flag, so the label returns to where it began.
    e.edit().run(EditCommand::ToDeck);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/1"));
    // From the card grid nothing moves.
    e.focus(e.core.cards());
    e.edit().setSideboardFlag(true);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/1"));
}

TEST(DeckEditing, RemovingOneCopy)
{
    Editing e;
    e.select(QStringLiteral("Deck 7"));
    // A card the deck does not hold, from the card grid: nothing.
    e.listCards(QStringLiteral("12"));
    e.focus(e.core.cards());
    e.edit().removeOne();
    // The three cards of deck 7 and the header are all still there.
    EXPECT_EQ(e.deck().rows(), 4);
    // One it holds: its first row goes, and the deck-card grid becomes the focus grid.
    e.listCards(QStringLiteral("11"));
    // The card grid only names the card; the row that goes is in the deck-card grid.
    e.edit().removeOne();
    EXPECT_EQ(e.column(0), QStringList({QStringLiteral("10"), QStringLiteral("13")}));
    EXPECT_EQ(e.grids.focusGrid(), &e.deck());
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("1/1"));

    // The last data row leaves the placeholder; the placeholder alone is nothing to remove.
    e.select(QStringLiteral("Empty"));
    e.listCards(QStringLiteral("11"));
    e.focus(e.core.cards());
    e.edit().addCards(1, false);
    e.focus(e.deck());
    e.edit().removeOne();
    EXPECT_EQ(e.deck().rows(), 2);
    // The placeholder is a row with an empty id, which is how it differs from a card.
    EXPECT_EQ(e.deck().textMatrix(1, 0), QString());
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("0/0"));
    // A second removal must stop at the placeholder; otherwise the counts would fall below zero.
    e.edit().removeOne();
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("0/0"));
    // The pointer on the header: nothing.
    e.focus(e.core.cards());
    e.edit().addCards(2, false);
    e.deck().setMouseCell(0, 1);
    e.focus(e.deck());
    e.edit().removeOne();
    // Both new copies remain, because the pointer rests on the header of the deck-card grid.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/0"));
}

TEST(DeckEditing, RemoveAllTakesEveryPrintingOfTheTitle)
{
    Editing e;
    e.select(QStringLiteral("Deck 7"));
    e.focus(e.deck());
    // Card 13 is the sideboard printing of Bolt. Card 10 has the same title but another id and
    // lies in the main deck, so matching by id or by part of the deck would leave it behind.
    e.deck().setRow(e.rowOf(QStringLiteral("13")));
    e.edit().removeAll();
    EXPECT_EQ(e.column(0), QStringList({QStringLiteral("11")}));
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("1/0"));
    // From the card grid, case apart; the single row leaves the placeholder.
    e.listCards(QStringLiteral("11"));
    // The title is changed in the card grid alone; the deck still says "Giant", so the rows match
    // only if case is ignored.
    e.core.cards().setTextMatrix(1, col(CardCol::CardTitle), QStringLiteral("GIANT"));
    e.focus(e.core.cards());
    e.edit().removeAll();
    EXPECT_EQ(e.deck().rows(), 2);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("0/0"));
}

TEST(DeckEditing, AddAllAsksOnceAndAddsEveryListedCard)
{
    // This editor is the yardstick: it adds the same three cards one at a time, and adding all
    // must end with the same order and the same current row.
    Editing single;
    single.select(QStringLiteral("Empty"));
    single.listCards(QStringLiteral("10, 11, 12"));
    single.focus(single.core.cards());
    for (int r = 1; r <= 3; ++r) {
        single.core.cards().setRow(r);
        single.edit().addCards(1, false);
    }

    Editing e;
    e.select(QStringLiteral("Empty"));
    e.listCards(QStringLiteral("10, 11, 12"));
    // The list holds the answers to come. The single "no" is used up by the first question, and
    // the next one goes through as a yes.
    e.view.answers = {false};
    e.edit().addAll();
    // The question is logged as its text number and the number of listed cards.
    EXPECT_EQ(e.view.questions, QStringList{QStringLiteral("8006:3")});
    EXPECT_EQ(e.deck().rows(), 2) << "cancelled";
    e.edit().addAll();
    // One question for each of the two calls, not one for each card.
    EXPECT_EQ(e.view.questions.size(), 2);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("3/0"));
    EXPECT_EQ(e.column(0), single.column(0)) << "the grid of three single adds";
    EXPECT_EQ(e.deck().row(), single.deck().row());
    EXPECT_GE(e.view.searches, 1);
}

TEST(DeckEditing, OwnedCopiesInTheDeckView)
{
    Editing e;
    // No deck has the id 999, so the first owned copy must create the owned deck and store its id
    // before the copy can be written.
    e.ownedSetting = 999;
    e.select(QStringLiteral("Deck 7"));
    e.listCards(QStringLiteral("10"));
    e.focus(e.core.cards());
    e.edit().run(EditCommand::AddOwned);
    const QString owned = e.f.scalar(QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = 'Owned'"));
    EXPECT_EQ(QString::number(e.ownedSetting), owned) << "the missing owned deck is made and stored";
    EXPECT_EQ(e.count(QStringLiteral("CardID = 10 AND DeckID = ") + owned), QStringLiteral("1"));
    EXPECT_EQ(e.core.NumberOwned, QStringLiteral("1"));
    // Deck 7 still has its three cards, although a copy of one of them is now owned.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/1")) << "the deck is not touched";

    // Removing: a card not owned, nothing; else the first copy, whatever deck holds it.
    e.listCards(QStringLiteral("12"));
    e.edit().removeOwned();
    // The two stored copies of card 11 and the new copy of card 10 are untouched, as card 12 has
    // no owned copy.
    EXPECT_EQ(e.count(QStringLiteral("1")), QStringLiteral("3"));
    e.listCards(QStringLiteral("11"));
    e.edit().run(EditCommand::RemoveOwned);
    EXPECT_EQ(e.count(QStringLiteral("CardID = 11")), QStringLiteral("1"));
    // Card 11 has copy 1 in deck 7 and copy 2 in deck 1. Copy 1 goes, even though a deck holds it.
    EXPECT_EQ(e.count(QStringLiteral("MyCardsID = 1")), QStringLiteral("0"));
    EXPECT_TRUE(e.messages.isEmpty());
}

TEST(DeckEditing, TheOwnedViewWritesEveryEditAtOnce)
{
    Editing e;
    e.select(QStringLiteral("Deck 7"));
    e.edit().showOwned();
    EXPECT_FALSE(e.core.DeckView);
    // Copies 1 and 2 belong to different decks, so the owned view is not limited to the deck that
    // was selected.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2")) << "the owned rows, without \"/\"";
    // Owned copies have no sideboard flag, so the column is hidden by a width of zero and keeps
    // its index.
    EXPECT_EQ(e.deck().colWidth(col(CardCol::Sideboard)), 0);
    EXPECT_EQ(e.view.searches, 1);

    // n copies: n rows, each with its own number, and n stored copies with those numbers.
    e.listCards(QStringLiteral("12"));
    e.focus(e.core.cards());
    e.edit().addCards(3, false);
    // Gathers the copy numbers of card 12 from the grid. They are sorted afterwards because the
    // order of equal cards in the grid is not what is tested.
    QStringList numbers;
    for (int r = 1; r < e.deck().rows(); ++r) {
        if (e.deck().textMatrix(r, 0) == u"12")
            numbers << e.deck().textMatrix(r, col(CardCol::MyCardsID));
    }
    numbers.sort();
    // Numbering goes on from the highest stored number, which is 2. The same three numbers must be
    // in the table, or a later removal from the grid would delete the wrong copy.
    EXPECT_EQ(numbers, QStringList({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(e.count(QStringLiteral("CardID = 12 AND MyCardsID IN (3, 4, 5) AND DeckID = ")
                      + QString::number(e.ownedSetting)),
              QStringLiteral("3"));
    // Two copies from the fixture and three new ones.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("5"));

    // Removing one deletes exactly its copy; keypad "-" in the owned view removes the row too.
    const int r4 =
        tavik::foundation::grids::GridOps::FindGridRow(e.deck(), col(CardCol::MyCardsID), QStringLiteral("4"));
    // Three rows share card id 12, so the row has to be found by its copy number.
    ASSERT_GT(r4, 0);
    e.deck().setRow(r4);
    e.focus(e.deck());
    // In the owned view a row stands for one stored copy, so both must go together: the label
    // falls from 5 to 4, and copies 3 and 5 of the card remain.
    e.edit().run(EditCommand::RemoveOwned);
    EXPECT_EQ(e.count(QStringLiteral("MyCardsID = 4")), QStringLiteral("0"));
    EXPECT_EQ(e.count(QStringLiteral("CardID = 12")), QStringLiteral("2"));
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("4"));

    // From the deck-card grid, a copy is assigned to the deck grid's deck.
    e.deck().setRow(1);
    const QString id = e.deck().textMatrix(1, 0);
    e.edit().addCards(1, false);
    // The new copy gets number 6, since the gap left by 4 is not filled. It belongs to deck 7,
    // whereas the copies added from the card grid went to the owned deck.
    EXPECT_EQ(e.count(QStringLiteral("MyCardsID = 6 AND DeckID = 7 AND CardID = ") + id), QStringLiteral("1"));
    // Remove all deletes every owned copy of the title.
    e.edit().removeAll();
    EXPECT_EQ(e.count(QStringLiteral("CardID = ") + id), QStringLiteral("0"));
}

TEST(DeckEditing, DecksTakenIntoTheCollection)
{
    QString big = QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (30, 'Big', 1);\n");
    // Makes 75 rows that alternate between cards 12 and 10. The first 60 are main deck and the
    // last 15 sideboard, so a total of 75 shows that both parts are taken.
    for (int i = 0; i < 75; ++i)
        big += QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (30, %1, %2);\n")
                   .arg(i % 2 ? 10 : 12)
                   .arg(i < 60 ? 0 : 1);
    Editing e(big);
    e.select(QStringLiteral("Big"));
    e.view.answers = {false};
    // The question is answered with no, so nothing may be stored and no message shown.
    e.edit().addDecksToOwned();
    EXPECT_EQ(e.view.questions, QStringList{QStringLiteral("8101")});
    EXPECT_EQ(e.count(QStringLiteral("DeckID = 30")), QStringLiteral("0"));
    e.edit().addDecksToOwned();
    EXPECT_EQ(e.count(QStringLiteral("DeckID = 30")), QStringLiteral("75"));
    EXPECT_EQ(e.messages, QStringList{QStringLiteral("Tavik|8016")});

    // Two decks selected: each copy is assigned to its own deck.
    e.core.decks().setRow(e.row(QStringLiteral("Big")));
    // The selection runs from the current row to this one and covers both decks.
    e.core.decks().setRowSel(e.row(QStringLiteral("Deck 7")));
    e.edit().addDecksToOwned();
    // Taking a deck in again adds to what is there: 75 + 75 = 150. Deck 7 has one copy from the
    // fixture and gains its three cards, sideboard included, which makes 4.
    EXPECT_EQ(e.count(QStringLiteral("DeckID = 30")), QStringLiteral("150"));
    EXPECT_EQ(e.count(QStringLiteral("DeckID = 7")), QStringLiteral("4"));

    // An empty deck and the owned view: a message, nothing asked.
    const qsizetype asked = e.view.questions.size();
    e.select(QStringLiteral("Empty"));
    e.edit().addDecksToOwned();
    e.edit().showOwned();
    e.edit().addDecksToOwned();
    // The first message belongs to the first take and was checked above. The rest come in order:
    // the two decks taken, the empty deck, the owned view.
    EXPECT_EQ(e.messages.mid(1),
              QStringList({QStringLiteral("Tavik|8016"), QStringLiteral("Tavik|8013"), QStringLiteral("Tavik|8012")}));
    EXPECT_EQ(e.view.questions.size(), asked);
}

TEST(DeckEditing, OwnedCountsMatchTitlesExactly)
{
    // Only card 15, IceXAge, gets an owned copy. In a LIKE pattern the underscore stands for any
    // one character, so such a match would wrongly count this copy for Ice_Age. The second check
    // shows that case is still ignored.
    Editing e(QStringLiteral("INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (9, 15, 1);\n"));
    namespace S = tavik::deckeditor::db::DeckStatements;
    EXPECT_EQ(S::CountMyCardsByTitle(e.f.db(), QStringLiteral("Ice_Age")).value, 0);
    EXPECT_EQ(S::CountMyCardsByTitle(e.f.db(), QStringLiteral("icexage")).value, 1);
}

TEST(CardMenu, WhatARightClickShows)
{
    // Turns a text id into its number, so captions are compared without any wording.
    const auto text = [](TextId id) { return QString::number(id.value); };
    // The values are the grid, whether it is the deck view, the row, the column, the card id, the
    // title and the sideboard flag. Row 0 is the header, which opens no menu.
    CardMenuInput header{EditGrid::Cards, true, 0, 2, QStringLiteral("10"), QStringLiteral("Bolt"), {}};
    EXPECT_FALSE(CardMenuFor(header, text).opens);
    // The row is a data row, but its empty id and title mark it as the placeholder.
    CardMenuInput placeholder{EditGrid::DeckCards, true, 1, 2, {}, {}, {}};
    EXPECT_FALSE(CardMenuFor(placeholder, text).opens);
    // A real card, yet a click in column 0 keeps the menu closed.
    CardMenuInput idColumn{EditGrid::DeckCards, true, 1, 0, QStringLiteral("10"), QStringLiteral("Bolt"), {}};
    EXPECT_FALSE(CardMenuFor(idColumn, text).opens);

    struct Case {
        CardMenuInput in;
        QString name, add, removeAll;
        // Shown and enabled are held apart because a hidden item still gets its enabled state:
        // from the card grid both moves are enabled though neither is shown.
        bool sideboardAdd, toDeckShown, toDeckOn, toSideShown, toSideOn;
    };
    // The cases follow a few rules. Moves are shown only for the deck-card grid in the deck view,
    // and the move to where the card already lies is disabled. Adding to the sideboard needs the
    // deck view, and the add caption is 1230 there but 1192 in the owned view. The name tells the
    // card's place only when it comes from the deck-card grid.
    const Case cases[] = {
        {{EditGrid::Cards, true, 3, 1, QStringLiteral("10"), QStringLiteral("Bolt"), {}},
         QStringLiteral("Bolt"),
         QStringLiteral("1230"),
         QStringLiteral("1238 <Bolt>"),
         true,
         false,
         true,
         false,
         true},
        {{EditGrid::Cards, false, 3, 1, QStringLiteral("10"), QStringLiteral("Bolt"), {}},
         QStringLiteral("Bolt"),
         QStringLiteral("1192"),
         QStringLiteral("1238 <Bolt>"),
         false,
         false,
         true,
         false,
         true},
        {{EditGrid::DeckCards, true, 2, 1, QStringLiteral("10"), QStringLiteral("Bolt"), QStringLiteral("1")},
         QStringLiteral("Bolt (In Sideboard)"),
         QStringLiteral("1230"),
         QStringLiteral("Delete all <Bolt>"),
         true,
         true,
         true,
         true,
         false},
        {{EditGrid::DeckCards, true, 2, 1, QStringLiteral("10"), QStringLiteral("Bolt"), QStringLiteral("0")},
         QStringLiteral("Bolt (5088)"),
         QStringLiteral("1230"),
         QStringLiteral("Delete all <Bolt>"),
         true,
         true,
         false,
         true,
         true},
        {{EditGrid::DeckCards, false, 2, 1, QStringLiteral("10"), QStringLiteral("Bolt"), QString()},
         QStringLiteral("Bolt (5088)"),
         QStringLiteral("1192"),
         QStringLiteral("Delete all <Bolt>"),
         false,
         false,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        const CardMenuState s = CardMenuFor(c.in, text);
        SCOPED_TRACE(c.name.toStdString() + (c.in.deckView ? " deck view" : " owned view"));
        EXPECT_TRUE(s.opens);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.addCaption, c.add);
        EXPECT_EQ(s.removeAllCaption, c.removeAll);
        EXPECT_EQ(s.sideboardAdd.visible, c.sideboardAdd);
        EXPECT_EQ(s.toDeck.visible, c.toDeckShown);
        EXPECT_EQ(s.toDeck.enabled, c.toDeckOn);
        EXPECT_EQ(s.toSideboard.visible, c.toSideShown);
        EXPECT_EQ(s.toSideboard.enabled, c.toSideOn);
        // Whatever the grid or view, an open menu offers both removals.
        EXPECT_TRUE(s.remove.visible && s.remove.enabled && s.removeAll.visible);
    }
}

TEST(EditingKeys, KeyTable)
{
    using C = EditCommand;
    constexpr auto Cards = EditGrid::Cards;
    constexpr auto Deck = EditGrid::DeckCards;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    struct Case {
        EditGrid grid;
        bool deckView;
        int key;
        Qt::KeyboardModifiers mods;
        EditCommand command;
    };
    // Modifiers must match exactly: Shift+Delete removes all copies, but Ctrl+Delete and
    // Shift+Insert do nothing. Plus and minus work only from the keypad, where the card grid
    // changes owned copies in the deck view and the deck-card grid changes its own rows in the
    // owned view. F4 and F5 move cards, so they need the deck-card grid, and the sideboard keys F5
    // and F6 give nothing in the owned view.
    const Case cases[] = {
        {Cards, true, Qt::Key_Insert, none, C::AddMain},
        {Deck, false, Qt::Key_Insert, none, C::AddMain},
        {Cards, true, Qt::Key_Plus, pad, C::AddOwned},
        {Deck, false, Qt::Key_Plus, pad, C::AddMain},
        {Cards, true, Qt::Key_Plus, none, C::None},
        {Deck, false, Qt::Key_Minus, none, C::None},
        {Cards, true, Qt::Key_Minus, pad, C::RemoveOwned},
        {Deck, false, Qt::Key_Minus, pad, C::Remove},
        {Cards, true, Qt::Key_Delete, none, C::Remove},
        {Deck, true, Qt::Key_Delete, Qt::ShiftModifier, C::RemoveAll},
        {Deck, true, Qt::Key_Delete, Qt::ControlModifier, C::None},
        {Cards, true, Qt::Key_F3, none, C::Search},
        {Deck, true, Qt::Key_F3, none, C::None},
        {Cards, true, Qt::Key_F4, none, C::None},
        {Deck, true, Qt::Key_F4, none, C::ToDeck},
        {Deck, false, Qt::Key_F5, none, C::None},
        {Deck, true, Qt::Key_F5, none, C::ToSideboard},
        {Cards, true, Qt::Key_F6, none, C::AddSideboard},
        {Deck, false, Qt::Key_F6, none, C::None},
        {Cards, true, Qt::Key_Insert, Qt::ShiftModifier, C::None},
    };
    // A failed row does not end the loop, so each one prints its grid, view, key and modifiers to
    // be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(EditCommandForKey(c.grid, c.deckView, c.key, c.mods), c.command)
            << (c.grid == Cards ? "cards " : "deck cards ") << c.deckView << ' ' << c.key << ' ' << c.mods.toInt();
    // Plus is an editing key and must not start a search by typing, while a letter has to get
    // through.
    EXPECT_TRUE(IgnoredTypeAheadKey(Qt::Key_Plus));
    EXPECT_FALSE(IgnoredTypeAheadKey(Qt::Key_A));
}
