/*
 * Sorts a grid by a column, remembers the cursor's place, and finds, selects or clears rows, all
 * through GridView and a GridState that outlives the single call. With the mouse on a data row,
 * the grid's name, cursor position and first cell go into GridStatus. With the mouse on the
 * header, PrepareGrid calls SortGridByColumn, which uses that memory to bring the cursor back once
 * the rows have moved. The row order comes from MakeSortKey and CompareKeys, fed by the current
 * and previous column and a direction kept for each grid and column.
 */
#include "foundation/grids/GridOps.h"

#include "foundation/db/SqlCompat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavik::foundation::grids::GridOps {

namespace {

const QString kFree = QStringLiteral("Free");
const QString kResultsGrid = QStringLiteral("gridResults");

struct Position {
    int offset = 1;
    int col = 0;
};

// "3 2" gives offset 3 and column 2. Missing parts keep the defaults 1 and 0, while a part that is
// no number becomes 0.
Position parsePosition(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Position p;
    if (!parts.isEmpty())
        p.offset = parts.at(0).toInt();
    if (parts.size() > 1)
        p.col = parts.at(1).toInt();
    return p;
}

void remember(GridState& state, const GridView& grid)
{
    state.GridStatus.name = grid.name();
    // Row 7 with top row 5 and column 2 is stored as "2 2", the form parsePosition reads.
    state.GridStatus.position = QString::number(grid.row() - grid.topRow()) + QLatin1Char(' ') + QString::number(grid.col());
    state.GridStatus.key = grid.textMatrix(grid.row(), 0);
}

int countOf(const QString& text, QChar letter)
{
    return int(text.count(letter));
}

int compareValues(const SortValue& a, const SortValue& b)
{
    const bool an = std::holds_alternative<double>(a);
    const bool bn = std::holds_alternative<double>(b);
    if (an && bn) {
        const double x = std::get<double>(a);
        const double y = std::get<double>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (an != bn)
        return an ? -1 : 1; // a number counts as less than a text
    const int c = std::get<QString>(a).compare(std::get<QString>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

void RememberGrid(GridState& state, GridView& grid, QObject* lifetime)
{
    state.setFocusGrid(&grid, lifetime);
    // Over the header the earlier memory is kept, because the sort needs the row the cursor was
    // on.
    if (grid.mouseRow() != 0)
        remember(state, grid);
    state.FocusGridName = grid.name();
}

void GridGotFocus(GridState& state, GridView& grid, QObject* lifetime)
{
    // Comes before RememberGrid, so that a stored position names column 1 and not the key column.
    if (grid.col() == 0)
        grid.setCol(1);
    RememberGrid(state, grid, lifetime);
}

void PrepareGrid(GridState& state, GridView& grid)
{
    if (grid.mouseRow() == 0) {
        SortGridByColumn(state, grid);
        return;
    }
    remember(state, grid);
}

// Gives 1 / (n + 1), plus n + count for each weighted letter present, where n is the number left
// once the letters are stripped. "2WW" gives 1/3 + (2 + 2), about 4.33; weighted multiplies only
// the letter part. X is stripped but adds nothing, an empty cost gives 1, and a rest that is no
// number gives no value.
std::optional<double> CostValue(const QString& cost, bool weighted)
{
    static const QString kRemoved = QStringLiteral("WBGRUX");
    QString generic;
    for (QChar c : cost)
        if (!kRemoved.contains(c))
            generic += c;
    double n = 0;
    if (!generic.isEmpty()) {
        if (!db::IsNumeric(generic))
            return std::nullopt;
        n = db::Val(generic);
    }
    // A number of -1 would divide by zero below.
    if (n + 1 == 0)
        return std::nullopt;
    double v = 1.0 / (n + 1);
    // Weights of the tie-break order: B 1, U 256, G 265², R 256³, W 265⁴.
    static const struct {
        char letter;
        double weight;
    } kLetters[] = {{'W', 4931550625.0}, {'G', 70225.0}, {'U', 256.0}, {'R', 16777216.0}, {'B', 1.0}};
    for (const auto& l : kLetters) {
        const int count = countOf(cost, QLatin1Char(l.letter));
        if (count != 0)
            v += (weighted ? l.weight : 1.0) * (n + count);
    }
    return v;
}

SortKey MakeSortKey(const GridState& state, const GridView& grid, int row)
{
    const int c = state.SortState.currentCol;
    const int p = state.SortState.previousCol;
    SortKey key;
    key.t = grid.textMatrix(row, c);
    const QString q = grid.textMatrix(row, p);
    key.q = q;
    if (c == 6) {
        // A readable cost moves into v and clears t, so CompareKeys finds equal texts and decides
        // by v. An unreadable one keeps its text and, in ascending order, comes after them.
        if (const std::optional<double> v = CostValue(key.t, false)) {
            key.v = *v;
            key.t.clear();
        }
    }
    if (p == 6 && !key.t.isEmpty()) {
        if (const std::optional<double> v = CostValue(q, true))
            key.q = *v;
    }
    return key;
}

int CompareKeys(const GridState& state, const GridView& grid, const SortKey& a, const SortKey& b)
{
    int s1 = 0;
    int s2 = 0;
    const int t = a.t.compare(b.t);
    if (t > 0) {
        s1 = 5;
    } else if (t < 0) {
        s2 = 5;
    } else if (a.v > b.v) {
        s1 = 3;
    } else if (a.v < b.v) {
        s2 = 3;
    } else {
        const int d = state.SortState.direction;
        const int dP = state.SortDirections.value(grid.name() + QString::number(state.SortState.previousCol), 0);
        const int q = compareValues(a.q, b.q);
        // The return turns the whole answer round when direction is 1, so a tie-break with another
        // direction is turned here first and ends up in its own. With d = 1 and dP = 0, q > 0 sets
        // s2, which makes -1 and returns 1: ascending.
        if (dP == d) {
            if (q > 0)
                s1 = 1;
            else if (q < 0)
                s2 = 1;
        } else {
            if (q < 0)
                s1 = 1;
            else if (q > 0)
                s2 = 1;
        }
    }
    const int answer = s1 > s2 ? 1 : (s1 == s2 ? 0 : -1);
    return state.SortState.direction == 0 ? answer : -answer;
}

int GridCompare(const GridState& state, const GridView& grid, int first, int second)
{
    return CompareKeys(state, grid, MakeSortKey(state, grid, first), MakeSortKey(state, grid, second));
}

int GenericCompare(const QString& first, const QString& second)
{
    auto value = [](const QString& s) -> SortValue {
        if (db::IsNumeric(s))
            return db::Val(s);
        return s;
    };
    return compareValues(value(first), value(second));
}

void SortGridByColumn(GridState& state, GridView& grid)
{
    GridState::Status& status = state.GridStatus;
    // 1. Another grid's memory does not apply here.
    if (status.name != grid.name()) {
        status.name = grid.name();
        status.position = QStringLiteral("1 ") + QString::number(grid.col());
        status.key = kFree;
    }
    // A copy from before the cursor moves; steps 8 and 9 still read the old place from it.
    Position pos = parsePosition(status.position);
    // 2. Column 0 holds the key; only the console's result grid sorts by it.
    if (grid.col() == 0 && grid.name() != kResultsGrid) {
        const int colSel = pos.col;
        grid.setCol(pos.col != 0 ? pos.col : grid.mouseCol());
        grid.setColSel(colSel);
    }
    // 3. The column's direction flips on each sort.
    const QString key = grid.name() + QString::number(grid.col());
    int direction = 0;
    if (state.SortDirections.contains(key)) {
        direction = state.SortDirections.value(key) == 0 ? 1 : 0;
    }
    state.SortDirections.insert(key, direction);
    // 4. A new column pushes the last one back as the tie-break.
    if (grid.col() != state.SortState.currentCol) {
        // Sorting by column 3 and then 6 leaves 6 as current and 3 as previous. Sorting by 6 again
        // changes only its direction.
        state.SortState.previousCol = state.SortState.currentCol;
        state.SortState.currentCol = grid.col();
    }
    // 5.
    state.SortState.direction = direction;
    // 7. The custom order needs two different columns other than 0; until then ascending.
    const int c = state.SortState.currentCol;
    const int p = state.SortState.previousCol;
    const int rows = grid.rows();
    if (c != p && c != 0 && p != 0) {
        // One key for each row, built before the sort and indexed by grid row (slot 0 is unused),
        // so comparisons need not read the cells again.
        std::vector<SortKey> keys(size_t(std::max(rows, 1)));
        for (int r = 1; r < rows; ++r)
            keys[size_t(r)] = MakeSortKey(state, grid, r);
        grid.sortRows([&](int a, int b) { return CompareKeys(state, grid, keys[size_t(a)], keys[size_t(b)]); });
    } else {
        const int col = grid.col();
        std::vector<SortValue> values(size_t(std::max(rows, 1)));
        for (int r = 1; r < rows; ++r) {
            const QString s = grid.textMatrix(r, col);
            values[size_t(r)] = db::IsNumeric(s) ? SortValue(db::Val(s)) : SortValue(s);
        }
        grid.sortRows([&values](int a, int b) { return compareValues(values[size_t(a)], values[size_t(b)]); });
    }
    // 8. The selection.
    if (grid.selectionMode() == GridView::SelectionMode::ByRow) {
        // setCol must come first: it narrows the selection to one column, which setColSel then
        // widens to the whole row.
        grid.setCol(0);
        grid.setColSel(grid.cols() - 1);
    } else {
        grid.setCol(pos.col);
    }
    // 9. The remembered row again, at its offset from the top.
    int found = 0;
    if (status.key != kFree)
        found = FindGridRow(grid, 0, status.key);
    if (found > 0) {
        const int colSel = grid.colSel();
        grid.setRow(found);
        grid.setRowSel(found);
        grid.setColSel(colSel);
        // A row found at 12 with offset 3 puts row 9 at the top; a row nearer the start than its
        // offset stops at 1.
        grid.setTopRow(std::max(1, found - std::abs(pos.offset)));
    } else {
        const int colSel = grid.colSel();
        grid.setRow(1);
        grid.setColSel(colSel);
        grid.setTopRow(1);
    }
}

void GridTypeAhead(GridView& grid, QChar typed, int keyCol, bool wholeRow)
{
    if (typed == QLatin1Char('\r'))
        return;
    const QString k(typed);
    const QString K = k.toUpper();
    static const QString kAe = QStringLiteral("\u00C6");
    static const QString kBracket = QStringLiteral("[");
    auto letter = [&grid, keyCol](int row) { return grid.textMatrix(row, keyCol).left(1).toUpper(); };
    auto inBlock = [&](int row) {
        const QString l = letter(row);
        if (K == QLatin1String("A"))
            return l == QLatin1String("A") || l == kAe;
        return l == K;
    };
    const int last = grid.rows() - 1;
    // Looks for the first row whose letter is not below the typed one, which presumes ascending
    // keys. With letters A, B, B, C, typing b on row 1 goes to row 2, again to row 3, then back to
    // row 2, as row 4 is outside the block.
    for (int i = 1; i <= last; ++i) {
        const QString l = letter(i);
        // "[" and Æ have higher codes than Z, so without these two skips such a row could be taken
        // for the first one at or after a plain letter.
        if (l == kBracket && k != kBracket)
            continue;
        if (K != QLatin1String("A") && l == kAe)
            continue;
        if (l < K)
            continue;
        const int current = grid.row();
        if (inBlock(current) && current < last && inBlock(current + 1)) {
            grid.setTopRow(grid.topRow() + 1);
            GoToGridRow(grid, current + 1, wholeRow);
        } else {
            grid.setTopRow(i);
            GoToGridRow(grid, i, wholeRow);
        }
        return;
    }
    grid.setTopRow(last);
    GoToGridRow(grid, last, wholeRow);
}

// 0 can stand for "not found" because the search starts below the header. Of several equal texts
// the first wins.
int FindGridRow(const GridView& grid, int col, const QString& text)
{
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.textMatrix(r, col) == text)
            return r;
    return 0;
}

void GoToGridRow(GridView& grid, int row, bool wholeRow)
{
    if (wholeRow)
        SelectGridRow(grid, row);
    else
        grid.setRow(row);
}

void SelectGridRow(GridView& grid, int row)
{
    if (row < 1 || row >= grid.rows())
        return;
    grid.setRow(row);
    grid.setRowSel(row);
    grid.setTopRow(row);
    grid.setCol(0);
    grid.setColSel(grid.cols() - 1);
    // Called last, so that whoever listens sees the finished selection. A row out of range returns
    // above without this call.
    grid.selectionChanged();
}

void ClearGrid(GridView& grid)
{
    // setRows keeps the texts of the rows that remain, so the one data row has to be blanked cell
    // by cell. The header stays.
    grid.setRows(2);
    for (int c = 0; c < grid.cols(); ++c)
        grid.setTextMatrix(1, c, QString());
}

// Puts the replacement in column 4 and joins the cells with tabs, the form FlexGrid::addItem
// splits again.
QString GridRowText(const GridView& grid, int row, const QString& replacement)
{
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c)
        cells << (c == 4 ? replacement : grid.textMatrix(row, c));
    return cells.join(QLatin1Char('\t'));
}

} // namespace tavik::foundation::grids::GridOps
