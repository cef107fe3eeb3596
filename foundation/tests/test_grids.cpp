// The grid under the card and deck windows and the operations on it: sorting with the
// remembered row, the casting-cost order, type-ahead, clearing and row texts.
#include "foundation/db/SqlCompat.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <set>

using namespace tavik::foundation::grids;
using tavik::foundation::db::IsNumeric;
using tavik::foundation::db::Val;

namespace {

// A card grid: key, title, and the cost in column 6.
std::unique_ptr<FlexGrid> cardGrid(const std::vector<QStringList>& rows, const QString& name = QStringLiteral("gridCards"))
{
    // The title row gives the grid seven columns even when the rows passed in are shorter, so
    // whole-row selections in these tests end at column 6.
    auto g = std::make_unique<FlexGrid>(name);
    g->fill({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Set"), QStringLiteral("V"),
             QStringLiteral("SB"), QStringLiteral("C"), QStringLiteral("Cost")},
            rows);
    return g;
}

QStringList column(const FlexGrid& g, int col)
{
    // Starts at row 1 because row 0 holds the titles. The texts come back in grid order, so
    // comparing this list checks the order after a sort.
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

// A header click as the view makes it.
void clickHeader(GridState& state, FlexGrid& g, int col)
{
    // Row 0 as the mouse row is what makes this a header click. In Free mode the cursor column
    // moves along with the click; in a whole-row grid it stays put, and the sort has to find its
    // column another way.
    g.setMouseCell(0, col);
    if (g.selectionMode() == GridView::SelectionMode::Free)
        g.setCol(col);
    GridOps::PrepareGrid(state, g);
}

QStringList row(std::initializer_list<const char*> cells)
{
    QStringList out;
    for (const char* c : cells)
        out << QString::fromUtf8(c);
    return out;
}

} // namespace

TEST(SqlCompat, IsNumericAndValFollowTheOldEngine)
{
    struct Case {
        const char* text;
        bool numeric;
        double val;
    };
    // IsNumeric judges the whole text, while Val reads as far as it can and gives 0 when nothing
    // fits. Val passes over blanks, so "1 2" gives 12 although it is not numeric, "1.2.3" stops at
    // the second point with 1.2, and "&H1F" is hexadecimal: 16 + 15 = 31.
    const Case cases[] = {{"+1", true, 1},   {"-1", true, -1},  {"1.5", true, 1.5}, {" 2 ", true, 2},
                          {"*", false, 0},   {"1+*", false, 1}, {"X", false, 0},    {"", false, 0},
                          {"&H1F", true, 31}, {"1e3", true, 1000}, {"1 2", false, 12}, {".", false, 0},
                          {"1.2.3", false, 1.2}, {"1e", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.numeric);
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.val);
    }
    EXPECT_FALSE(IsNumeric(QString()));
}

TEST(FlexGrid, KeepsHeaderAndOneRowAndShowsDataRowsAsModelRows)
{
    FlexGrid g(QStringLiteral("g"));
    g.fill({QStringLiteral("A"), QStringLiteral("B")}, {});
    // An empty fill still leaves one blank data row. rows() counts the title row and rowCount()
    // does not, hence 2 against 1.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.rowCount(), 1);
    // The third text has no column in a two-column grid. This item lands in row 2 behind the blank
    // row, and the next one, inserted at 2, pushes it to row 3, which is model row 2.
    g.addItem(QStringLiteral("1\tx\textra"));
    g.addItem(QStringLiteral("0"), 2);
    EXPECT_EQ(column(g, 0), QStringList({QString(), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("x"));
    EXPECT_EQ(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    EXPECT_EQ(g.data(g.index(2, 0)).toString(), QStringLiteral("1"));
    // Four rows shrink to three and then two. The third call meets the last data row and can only
    // blank it.
    g.removeItem(1);
    g.removeItem(1);
    g.removeItem(1);
    EXPECT_EQ(g.rows(), 2) << "the last data row is emptied, not removed";
    EXPECT_EQ(g.textMatrix(1, 0), QString());

    // A merged column shows a cell blank under an equal one.
    g.fill({QStringLiteral("A")}, {row({"x"}), row({"x"}), row({"y"})});
    g.setMergeCells(true);
    g.setMergeCol(0, true);
    EXPECT_EQ(g.data(g.index(0, 0)).toString(), QStringLiteral("x"));
    EXPECT_EQ(g.data(g.index(1, 0)).toString(), QString());
    // Merging changes only what is displayed; the edit role still returns the stored text of the
    // blank cell.
    EXPECT_EQ(g.data(g.index(1, 0), Qt::EditRole).toString(), QStringLiteral("x"));
    EXPECT_EQ(g.data(g.index(2, 0)).toString(), QStringLiteral("y"));
}

TEST(GridCells, EditsSharingAndReorderingKeepEveryTextAndReplacedTextsAreDropped)
{
    GridCells cells(3);
    cells.appendRow({QStringLiteral("id"), QStringLiteral("r\u00E8gle"), QStringLiteral("oracle")});
    const int r = cells.appendRow();
    cells.set(r, 0, std::string_view("7"));
    cells.set(r, 1, QStringLiteral("Flying \u2014 long text"));
    // Column 2 of the row takes over the text of column 1 without a copy being passed in. The row
    // inserted next moves both cells to row 2, and its fourth text is cut because there are three
    // columns.
    cells.share(r, 2, 1);
    cells.insertRow(1, {QStringLiteral("5"), QStringLiteral("five"), QStringLiteral("x"), QStringLiteral("cut")});
    EXPECT_EQ(cells.rowTexts(1), QStringList({QStringLiteral("5"), QStringLiteral("five"), QStringLiteral("x")}));
    EXPECT_EQ(cells.text(2, 2), QStringLiteral("Flying \u2014 long text"));
    cells.set(2, 1, QStringLiteral("changed"));
    EXPECT_EQ(cells.text(2, 2), QStringLiteral("Flying \u2014 long text")) << "a shared cell keeps its text";

    // The order list counts from the given first row, so {1, 0} swaps rows 1 and 2 and leaves row
    // 0, the titles, alone.
    cells.reorder(1, {1, 0});
    EXPECT_EQ(cells.text(1, 0), QStringLiteral("7"));
    EXPECT_EQ(cells.text(2, 0), QStringLiteral("5"));
    // Narrowing to two columns drops the third text of every row, also after a widening in
    // between.
    cells.setCols(4);
    cells.setCols(2);
    EXPECT_EQ(cells.rowTexts(0), QStringList({QStringLiteral("id"), QStringLiteral("r\u00E8gle")}));

    // A cell written again and again (a count column) does not grow the block without end.
    const QString big(64 * 1024, QLatin1Char('z'));
    // The 200 texts together hold over 13 million characters, far beyond the 4 MiB limit below, so
    // the check passes only if replaced texts are released. The neighbouring cells must survive
    // that clean-up.
    for (int i = 0; i < 200; ++i)
        cells.set(1, 1, big + QString::number(i));
    EXPECT_LT(cells.heldBytes(), size_t(4) << 20);
    EXPECT_EQ(cells.text(1, 1), big + QStringLiteral("199"));
    EXPECT_EQ(cells.rowTexts(2), QStringList({QStringLiteral("5"), QStringLiteral("five")}));
    EXPECT_EQ(cells.text(0, 1), QStringLiteral("r\u00E8gle"));
}

TEST(GridOps, FirstSortsAscendThenClicksAlternateWithTheFirstColumnAsTieBreak)
{
    GridState state;
    auto g = cardGrid({row({"1", "B", "s2"}), row({"2", "A", "s1"}), row({"3", "B", "s1"}), row({"4", "A", "s2"})});
    clickHeader(state, *g, 2);
    EXPECT_EQ(column(*g, 2), QStringList({"s1", "s1", "s2", "s2"}));
    clickHeader(state, *g, 2);
    EXPECT_EQ(column(*g, 2), QStringList({"s1", "s1", "s2", "s2"})) << "the second click still ascends";
    // The direction is already 1 although the column still ascends. The value stays with column 2
    // and decides how it breaks ties once another column is sorted.
    EXPECT_EQ(state.SortState.direction, 1);

    clickHeader(state, *g, 1); // new column: direction 0, tie-break column 2 (last direction 1)
    // Titles ascend, so the two A rows lead. Within them column 2 runs descending: key 4 with s2
    // comes before key 2 with s1, and likewise 1 before 3 among the B rows.
    EXPECT_EQ(column(*g, 0), QStringList({"4", "2", "1", "3"}));
    clickHeader(state, *g, 1); // descending titles, the tie-break keeps its own direction
    EXPECT_EQ(column(*g, 0), QStringList({"1", "3", "4", "2"}));
    clickHeader(state, *g, 1);
    EXPECT_EQ(column(*g, 0), QStringList({"4", "2", "1", "3"}));
}

TEST(GridOps, CastingCostsSortByValueAndColourAfterColourless)
{
    GridState state;
    auto g = cardGrid({row({"1", "a", "", "", "", "", "1UU"}), row({"2", "b", "", "", "", "", "3"}),
                       row({"3", "c", "", "", "", "", "2G"}), row({"4", "d", "", "", "", "", "5"}),
                       row({"5", "e", "", "", "", "", "XR"})});
    clickHeader(state, *g, 1);
    clickHeader(state, *g, 6);
    // As plain text 1UU would lead the list. By cost the two colourless numbers come first and 1UU
    // ends last.
    EXPECT_EQ(column(*g, 6), QStringList({"5", "3", "XR", "2G", "1UU"}));
    EXPECT_DOUBLE_EQ(*GridOps::CostValue(QStringLiteral("2G"), false), 1.0 / 3 + 3);
    EXPECT_DOUBLE_EQ(*GridOps::CostValue(QStringLiteral("1W"), true), 0.5 + 4931550625.0 * 2);
    // A text without a cost value gives an empty optional, so a caller must test the result before
    // dereferencing it as the two lines above do.
    EXPECT_FALSE(GridOps::CostValue(QStringLiteral("*"), false).has_value());
}

TEST(GridOps, SortKeepsTheRememberedRowAtItsOffset)
{
    std::vector<QStringList> rows;
    // Titles run from 99 down to 70, all of two digits, so text order and number order agree and
    // an ascending sort exactly reverses the rows.
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QString::number(i), QString::number(100 - i)});
    GridState state;
    auto g = cardGrid(rows);
    // A click on row 12 while row 8 is the top row: offset 4.
    g->setTopRow(8);
    g->setRow(12);
    g->setCol(1);
    g->setMouseCell(12, 1);
    GridOps::PrepareGrid(state, *g);
    // The row is remembered by its key in column 0, not by its number, which is how it can be
    // found again after the sort.
    EXPECT_EQ(state.GridStatus.key, QStringLiteral("12"));
    EXPECT_EQ(g->row(), 12) << "a click on a data row does not sort";
    clickHeader(state, *g, 1);
    EXPECT_EQ(g->textMatrix(1, 0), QStringLiteral("30"));
    EXPECT_EQ(g->textMatrix(g->row(), 0), QStringLiteral("12"));
    // Key 12 has title 88, and 18 titles from 70 to 87 sort before it, so it lands in row 19.
    // Keeping the offset of 4 puts the top row at 15.
    EXPECT_EQ(g->row(), 19);
    EXPECT_EQ(g->topRow(), 15);

    // When the offset would put the top above row 1, row 1 is the top row.
    GridState fresh;
    auto h = cardGrid({row({"1", "b"}), row({"2", "c"}), row({"3", "a"})});
    h->setRow(3);
    h->setCol(1);
    h->setMouseCell(3, 1);
    GridOps::PrepareGrid(fresh, *h);
    clickHeader(fresh, *h, 1);
    // Title "a" sorts first, so the remembered row moves from 3 to 1 and there is no room left
    // above it for an offset.
    EXPECT_EQ(h->row(), 1);
    EXPECT_EQ(h->topRow(), 1);
}

TEST(GridOps, KeyColumnSortsOnlyInTheResultGrid)
{
    // A whole-row grid keeps column 0 as its cursor; a header click sorts by the remembered
    // column instead.
    GridState state;
    auto cards = cardGrid({row({"1", "b"}), row({"2", "a"})});
    cards->setSelectionMode(GridView::SelectionMode::ByRow);
    cards->setRow(1);
    cards->setCol(1);
    cards->setMouseCell(1, 1);
    GridOps::PrepareGrid(state, *cards);
    // The cursor goes back to column 0 and the click hits the key header, yet the sort must use
    // column 1, remembered from the click on the data row.
    cards->setCol(0);
    cards->setMouseCell(0, 0);
    GridOps::PrepareGrid(state, *cards);
    EXPECT_EQ(state.SortState.currentCol, 1);
    EXPECT_EQ(column(*cards, 0), QStringList({"2", "1"}));
    EXPECT_EQ(cards->col(), 0);
    // Cursor column 0 with a selection end of 6 means the whole row is still selected after the
    // sort.
    EXPECT_EQ(cards->colSel(), 6);
    EXPECT_EQ(cards->row(), 2) << "the remembered card";

    GridState console;
    FlexGrid results(QStringLiteral("gridResults"));
    // Text order would put 10 before 9, so the expected list shows that numbers are compared by
    // value.
    results.fill({QStringLiteral("n")}, {row({"10"}), row({"9"}), row({"x"}), row({"-1"})});
    results.setMouseCell(0, 0);
    GridOps::PrepareGrid(console, results);
    EXPECT_EQ(column(results, 0), QStringList({"-1", "9", "10", "x"})) << "numbers by value, before texts";
}

TEST(GridOps, ARandomComparisonStillEndsWithEveryRowOnce)
{
    FlexGrid g(QStringLiteral("g"));
    std::vector<QStringList> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back({QString::number(i)});
    g.fill({QStringLiteral("n")}, rows);
    QRandomGenerator random(7);
    // The comparison returns -1, 0 or 1 at random and contradicts itself, which std::sort does not
    // allow. sortRows has to cope with it without losing or doubling a row; the fixed seed keeps
    // the run repeatable.
    g.sortRows([&random](int, int) { return int(random.bounded(3)) - 1; });
    std::set<QString> seen;
    for (int r = 1; r < g.rows(); ++r)
        seen.insert(g.textMatrix(r, 0));
    EXPECT_EQ(seen.size(), 10000u);
    EXPECT_EQ(g.rows(), 10001);
}

TEST(GridOps, TypeAheadWalksABlockOfOneLetter)
{
    auto g = cardGrid({row({"1", "Alpha"}), row({"2", "Bear"}), row({"3", "bone"}), row({"4", "Cat"})});
    g->setRow(1);
    auto typeB = [&] {
        GridOps::GridTypeAhead(*g, QLatin1Char('b'), 1, false);
        return g->row();
    };
    EXPECT_EQ(typeB(), 2);
    EXPECT_EQ(typeB(), 3);
    // Case does not matter, so rows 2 and 3 form the block for b, and after its last row the
    // search starts again at its first.
    EXPECT_EQ(typeB(), 2);
    // No title starts with z, so the cursor goes to the last row. The carriage return that follows
    // is not a search letter and moves nothing.
    GridOps::GridTypeAhead(*g, QLatin1Char('z'), 1, false);
    EXPECT_EQ(g->row(), 4);
    EXPECT_EQ(g->topRow(), 4);
    GridOps::GridTypeAhead(*g, QLatin1Char('\r'), 1, false);
    EXPECT_EQ(g->row(), 4);

    // "[" rows only for "[", "Æ" rows belong to A's block.
    auto h = cardGrid({row({"1", "[token]"}), row({"2", "Aether"}), row({"3", "\u00C6ther"}), row({"4", "Bog"})});
    int changes = 0;
    h->setSelChangeHook([&changes] { ++changes; });
    h->setRow(4);
    GridOps::GridTypeAhead(*h, QLatin1Char('a'), 1, true);
    EXPECT_EQ(h->row(), 2);
    EXPECT_EQ(h->colSel(), h->cols() - 1) << "whole rows are selected";
    GridOps::GridTypeAhead(*h, QLatin1Char('a'), 1, true);
    EXPECT_EQ(h->row(), 3);
    // The hook was in place before setRow(4), so this total covers that call as well as the two
    // letters typed.
    EXPECT_EQ(changes, 2);
    GridOps::GridTypeAhead(*h, QLatin1Char('['), 1, false);
    EXPECT_EQ(h->row(), 1);
    GridOps::GridTypeAhead(*h, QLatin1Char('b'), 1, false);
    EXPECT_EQ(h->row(), 4) << "the \u00C6 row is passed over for other letters";
}

TEST(GridOps, ClearSelectAndRowText)
{
    auto g = cardGrid({row({"1", "a", "s", "v", "0", "W", "1W"}), row({"2", "b"})});
    // The third argument replaces the text of the SB column, here "0" by "1", and the grid itself
    // is not asked to change.
    EXPECT_EQ(GridOps::GridRowText(*g, 1, QStringLiteral("1")), QStringLiteral("1\ta\ts\tv\t1\tW\t1W"));
    int changes = 0;
    g->setSelChangeHook([&changes] { ++changes; });
    GridOps::SelectGridRow(*g, 2);
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->topRow(), 2);
    EXPECT_EQ(g->col(), 0);
    EXPECT_EQ(g->colSel(), 6);
    GridOps::SelectGridRow(*g, 3); // no such row: nothing
    EXPECT_EQ(changes, 1);
    // Clearing keeps the titles and the one data row that a grid must have, now blank.
    GridOps::ClearGrid(*g);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 0), QString());
    EXPECT_EQ(g->textMatrix(0, 1), QStringLiteral("Title"));
}
