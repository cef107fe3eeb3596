// The deck statements and row sources on a fixture database: bound titles, ids, the grid fill
// and the engine's ISNUMERIC and VAL.
#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/db/RowSource.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "foundation/Texts.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/grids/FlexGrid.h"

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using namespace tavik::deckeditor::db;
using tavik::deckeditor::testing::DeckDb;
using tavik::foundation::grids::FlexGrid;

namespace {

// Card 12 names set 9, which has no row, to show how a lost set is listed. The two Bolts share a
// set and differ in version alone. Deck 5 gets its cards in the order 12, 11, 10, so a reader that
// returned them as inserted would fail the order checks.
const char* kFixture = R"(
INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (1, 'Alpha');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, CastingCost) VALUES (10, 'Bolt', 1, '', 'R');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, CastingCost) VALUES (11, 'Bolt', 1, '2', 'R');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, CastingCost) VALUES (12, 'Giant', 9, '', '4G');
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (5, 'O''Brien''s', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (6, 'Empty', 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (5, 12, 1, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (5, 11, 0, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (5, 10, 0, 1);
)";

} // namespace

TEST(DeckStatements, TitlesAreBoundNotSpliced)
{
    DeckDb f(QString::fromUtf8(kFixture));
    auto found = DeckStatements::DeckIdByTitle(f.db(), QStringLiteral("O'Brien's"));
    ASSERT_TRUE(found.ok()) << found.error.toStdString();
    EXPECT_EQ(found.value, std::optional<qint64>(5));
    // Spliced into the statement, this text would make the condition true for every deck. Bound,
    // it is just a title that no deck has, and finding nothing counts as success with an empty
    // value.
    auto injected = DeckStatements::DeckIdByTitle(f.db(), QStringLiteral("x' OR '1'='1"));
    ASSERT_TRUE(injected.ok());
    EXPECT_FALSE(injected.value.has_value());

    // The title must come back character for character, and the card table must still hold its
    // three rows.
    auto made = DeckStatements::InsertDeck(f.db(), QStringLiteral("'); DROP TABLE tblCards; --"));
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(DeckStatements::DeckTitleById(f.db(), made.value).value, QStringLiteral("'); DROP TABLE tblCards; --"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM tblCards")), QStringLiteral("3"));

    // A column name cannot be bound like a value, so the function has to check it. Text that would
    // smuggle in a second assignment is refused, while a real column is accepted whatever its
    // case.
    EXPECT_FALSE(DeckStatements::UpdateDeckColumn(f.db(), 5, QStringLiteral("DeckTitle = 'x', Creator"), 1).ok());
    EXPECT_TRUE(DeckStatements::UpdateDeckColumn(f.db(), 5, QStringLiteral("creator"), QStringLiteral("Zed")).ok());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Creator FROM tblDecks WHERE DeckID = 5")), QStringLiteral("Zed"));
}

TEST(DeckStatements, DeckRowsCopiesAndOwnedCards)
{
    DeckDb f(QString::fromUtf8(kFixture));
    auto rows = DeckStatements::DeckCardRows(f.db(), 5);
    ASSERT_TRUE(rows.ok());
    // Each pair is a card id and its sideboard flag.
    const QList<std::pair<qint64, int>> expected{{10, 0}, {11, 0}, {12, 1}};
    EXPECT_EQ(rows.value, expected);

    // Copying a deck takes two calls: this one makes the deck row alone, and CopyDeckCards then
    // brings over the three card rows. Had the first call copied cards too, the comparison with
    // the expected rows would see doubles.
    auto copy = DeckStatements::InsertDeckCopy(f.db(), 5, QStringLiteral("Copy"));
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(DeckStatements::CopyDeckCards(f.db(), 5, copy.value).value, 3);
    EXPECT_EQ(DeckStatements::DeckCardRows(f.db(), copy.value).value, expected);
    EXPECT_EQ(DeckStatements::DeleteDeckCards(f.db(), copy.value).value, 3);

    // Cards 10 and 11 are both titled Bolt, so one owned copy of each makes a count of 2 by title
    // but 1 by card id. The second copy gets the fixed number 500 so that it can be deleted by
    // number further down.
    const qint64 owned = DeckStatements::InsertMyCard(f.db(), 10, copy.value).value;
    EXPECT_GT(owned, 0);
    EXPECT_TRUE(DeckStatements::InsertMyCardWithId(f.db(), 500, 11, copy.value).ok());
    EXPECT_EQ(DeckStatements::CountMyCardsByTitle(f.db(), QStringLiteral("bolt")).value, 2) << "titles without case";
    // The source deck comes before the target deck; both copies leave the copied deck for deck 1.
    EXPECT_EQ(DeckStatements::MoveMyCardsToDeck(f.db(), copy.value, 1).value, 2);
    EXPECT_EQ(DeckStatements::DeleteMyCard(f.db(), 500).value, 1);
    EXPECT_EQ(DeckStatements::CountMyCardsById(f.db(), 10).value, 1);
    EXPECT_EQ(DeckStatements::CardIdsByTitle(f.db(), QStringLiteral("Bolt"), QStringLiteral("Alpha")).value,
              QList<qint64>({10, 11}));
}

TEST(RowSource, FillsTheGridWithHeadersAndCountsRecords)
{
    DeckDb f(QString::fromUtf8(kFixture));
    tavik::foundation::PlainTexts texts;
    // With these plain texts a header shows its text number, such as 12002, so the checks need no
    // wording.
    const auto t = tavik::foundation::db::QueryTemplates::Prepare(texts);
    // Header texts that are also column names of the statement's tables.
    FlexGrid grid(QStringLiteral("gridDeckCards"));
    RowSource deck(t.DeckCardsQuery);
    // The first list holds the clauses, the second the values for their question marks. The sort
    // puts card 10 (no version) in row 1, card 11 (version 2) in row 2 and the sideboard card 12
    // in row 3.
    deck.setClauses({QStringLiteral("WHERE tblCards.CardID = trelDecks_Cards.CardID AND trelDecks_Cards.DeckID = ?"),
                     QStringLiteral("ORDER BY trelDecks_Cards.Sideboard, tblCards.CardTitle, tblCards.CardSetID, "
                                    "tblCards.CardVersion")},
                    {5});
    auto r = deck.refresh(f.db(), grid);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The value counts records without the header, so here the grid has one row more than this
    // number.
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(grid.cols(), kCardCols);
    EXPECT_EQ(grid.textMatrix(0, col(CardCol::CardTitle)), QStringLiteral("12002"));
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("10"));
    EXPECT_EQ(grid.textMatrix(2, col(CardCol::CardVersion)), QStringLiteral("2"));
    EXPECT_EQ(grid.textMatrix(3, col(CardCol::Sideboard)), QStringLiteral("1"));
    EXPECT_EQ(grid.textMatrix(3, col(CardCol::CardSetName)), QString()) << "a missing set row lists empty";

    // An empty result keeps the header over one empty row; a failure leaves the grid alone.
    deck.setClauses({QStringLiteral("WHERE tblCards.CardID = trelDecks_Cards.CardID AND trelDecks_Cards.DeckID = ?")}, {6});
    // The returned 0 is what tells an empty result from a single record, since the grid has two
    // rows in both cases.
    EXPECT_EQ(deck.refresh(f.db(), grid).value, 0);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("12002"));
    RowSource broken(QStringLiteral("SELECT nothing FROM nowhere"));
    // The grid still holds its columns afterwards, which means it must not be cleared before the
    // statement has succeeded.
    EXPECT_FALSE(broken.refresh(f.db(), grid).ok());
    EXPECT_EQ(grid.cols(), kCardCols);

    // The deck list: counts of main deck and sideboard.
    FlexGrid decks(QStringLiteral("gridDecks"));
    // A source without clauses runs its template as it stands.
    ASSERT_TRUE(RowSource(t.DeckListQuery).refresh(f.db(), decks).ok());
    EXPECT_EQ(decks.textMatrix(2, col(DeckCol::DeckTitle)), QStringLiteral("O'Brien's"));
    EXPECT_EQ(decks.textMatrix(2, col(DeckCol::MainCount)), QStringLiteral("2"));
    EXPECT_EQ(decks.textMatrix(2, col(DeckCol::SideboardCount)), QStringLiteral("1"));
    // A deck without main deck cards is still listed, with "0" rather than an empty cell.
    EXPECT_EQ(decks.textMatrix(1, col(DeckCol::MainCount)), QStringLiteral("0"));
}

TEST(SqlCompat, FunctionsOnTheConnection)
{
    DeckDb f;
    struct Case {
        const char* arg;
        const char* isNumeric;
        const char* val;
    };
    // ISNUMERIC answers -1 for true and judges the whole text, while VAL reads the leading number:
    // '1+*' is not numeric yet has the value 1.0. Surrounding spaces are accepted by both. Text
    // without a leading number gives 0.0, but NULL stays NULL.
    const Case cases[] = {{"'+1'", "-1", "1.0"}, {"'-1'", "-1", "-1.0"}, {"'1.5'", "-1", "1.5"},
                          {"' 2 '", "-1", "2.0"}, {"'*'", "0", "0.0"},   {"'1+*'", "0", "1.0"},
                          {"'X'", "0", "0.0"},   {"''", "0", "0.0"},    {"NULL", "0", "NULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // The argument is a piece of SQL with its own quotes, so that NULL can be passed unquoted.
        const QString arg = QString::fromUtf8(c.arg);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT ISNUMERIC(%1)").arg(arg)), QString::fromUtf8(c.isNumeric));
        // COALESCE turns a NULL result into the word NULL, which keeps it apart from 0.0 and from
        // empty text.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT COALESCE(CAST(VAL(%1) AS TEXT), 'NULL')").arg(arg)),
                  QString::fromUtf8(c.val));
    }
}
