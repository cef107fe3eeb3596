/*
 * Keeps a grid's texts in a GridCells block and shows the data rows to Qt views, while callers
 * count the header as row 0. Any change that shrinks the grid ends in clampCursor, which pulls the
 * cursor, selection, top row and mouse cell back into range. That relies on at least two rows and
 * one column, which the constructor, setRows, removeItem and fill keep up. Sorting works out the
 * whole order with StableMergeOrder first and moves the cells afterwards.
 */
#include "foundation/grids/FlexGrid.h"

#include <algorithm>

namespace tavik::foundation::grids {

std::vector<int> StableMergeOrder(int n, const std::function<int(int, int)>& compare)
{
    std::vector<int> order(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    std::vector<int> buffer(order.size());
    // Bottom-up: runs of width w are merged pairwise; a later element goes first only when the
    // comparison says the earlier one comes after it.
    for (int width = 1; width < n; width *= 2) {
        // With n = 5 and width 2 the pass merges positions 0-1 with 2-3, then reaches lo = 4: mid
        // and hi are both cut to 5, so the second run is empty and the first is just copied.
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n);
            const int hi = std::min(lo + 2 * width, n);
            int a = lo;
            int b = mid;
            int out = lo;
            while (a < mid && b < hi) {
                if (compare(order[size_t(a)], order[size_t(b)]) > 0)
                    buffer[size_t(out++)] = order[size_t(b++)];
                else
                    buffer[size_t(out++)] = order[size_t(a++)];
            }
            while (a < mid)
                buffer[size_t(out++)] = order[size_t(a++)];
            while (b < hi)
                buffer[size_t(out++)] = order[size_t(b++)];
        }
        order.swap(buffer);
    }
    return order;
}

FlexGrid::FlexGrid(const QString& name, QObject* parent) : QAbstractTableModel(parent), m_name(name)
{
    // The header and one data row: std::clamp in clampCursor and the setters needs an upper bound
    // no lower than 1.
    m_cells.setRows(2);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    return m_cells.text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return;
    m_cells.set(row, col, text);
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        Q_EMIT dataChanged(i, i);
    }
}

void FlexGrid::setRows(int count)
{
    count = std::max(2, count);
    if (count == rows())
        return;
    beginResetModel();
    m_cells.setRows(count);
    endResetModel();
    clampCursor();
}

void FlexGrid::setCols(int count)
{
    beginResetModel();
    m_cells.setCols(count);
    endResetModel();
    clampCursor();
}

void FlexGrid::removeItem(int row)
{
    if (row < 1 || row >= rows())
        return;
    if (rows() == 2) {
        // The grid keeps one data row; it becomes empty.
        m_cells.setRows(1);
        m_cells.appendRow();
        // The row count ends as it began, so this is reported as changed data and not as a
        // removal. The header survives because setRows(1) keeps the first row.
        Q_EMIT dataChanged(index(0, 0), index(0, cols() - 1));
        return;
    }
    beginRemoveRows({}, row - 1, row - 1);
    m_cells.removeRow(row);
    endRemoveRows();
    clampCursor();
}

void FlexGrid::fill(const QStringList& header, const std::vector<QStringList>& rows)
{
    GridCells cells(int(header.size()));
    cells.appendRow(header);
    for (const QStringList& r : rows)
        cells.appendRow(r);
    fill(std::move(cells));
}

void FlexGrid::fill(GridCells cells)
{
    // Column widths, heights and merge flags are left alone and carry over to the new contents.
    // The cursor keeps its row number where that row still exists.
    beginResetModel();
    m_cells = std::move(cells);
    // A result without columns (a statement that returns nothing) still has one header cell,
    // and the grid always has one data row.
    if (m_cells.rows() < 1)
        m_cells.appendRow();
    if (m_cells.rows() < 2)
        m_cells.appendRow();
    endResetModel();
    clampCursor();
}

void FlexGrid::addItem(const QString& tabJoined, int before)
{
    // Anything outside the data rows means append. With 4 rows, before = 2 inserts at grid row 2
    // (model row 1), while before = 7 gives grid row 4 (model row 3).
    const int at = (before >= 1 && before < rows()) ? before : rows();
    beginInsertRows({}, at - 1, at - 1);
    m_cells.insertRow(at, tabJoined.split(QLatin1Char('\t')));
    endInsertRows();
}

// Emits no cursorChanged, even when a value moves. The mouse row may be 0, as the mouse can be
// over the header, while the cursor, selection and top row start at the first data row.
void FlexGrid::clampCursor()
{
    const int lastRow = rows() - 1;
    const int lastCol = cols() - 1;
    m_row = std::clamp(m_row, 1, lastRow);
    m_rowSel = std::clamp(m_rowSel, 1, lastRow);
    m_topRow = std::clamp(m_topRow, 1, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
    m_mouseRow = std::clamp(m_mouseRow, 0, lastRow);
    m_mouseCol = std::clamp(m_mouseCol, 0, lastCol);
}

void FlexGrid::setRow(int row)
{
    row = std::clamp(row, 1, rows() - 1);
    // Both must match before the call is dropped: with the cursor on 3 and the selection reaching
    // to 5, setRow(3) still has to shrink the selection.
    if (row == m_row && row == m_rowSel)
        return;
    // Moving the cursor collapses the selection onto it, as the grid control does.
    m_row = row;
    m_rowSel = row;
    Q_EMIT cursorChanged();
}

void FlexGrid::setCol(int col)
{
    col = std::clamp(col, 0, cols() - 1);
    if (col == m_col && col == m_colSel)
        return;
    m_col = col;
    m_colSel = col;
    Q_EMIT cursorChanged();
}

void FlexGrid::setRowSel(int row)
{
    row = std::clamp(row, 1, rows() - 1);
    if (row == m_rowSel)
        return;
    m_rowSel = row;
    Q_EMIT cursorChanged();
}

void FlexGrid::setColSel(int col)
{
    col = std::clamp(col, 0, cols() - 1);
    if (col == m_colSel)
        return;
    m_colSel = col;
    Q_EMIT cursorChanged();
}

void FlexGrid::setTopRow(int row)
{
    row = std::clamp(row, 1, rows() - 1);
    if (row == m_topRow)
        return;
    m_topRow = row;
    Q_EMIT cursorChanged();
}

void FlexGrid::setMouseCell(int row, int col)
{
    m_mouseRow = std::clamp(row, 0, rows() - 1);
    m_mouseCol = std::clamp(col, 0, cols() - 1);
}

void FlexGrid::sortRows(const std::function<int(int, int)>& compare)
{
    const int n = rows() - 1;
    if (n < 2)
        return;
    // The order counts positions from 0 and compare expects grid rows, hence the + 1. All
    // comparisons end before a cell moves, so keys a caller prepared by grid row stay valid.
    const std::vector<int> order = StableMergeOrder(n, [&compare](int a, int b) { return compare(a + 1, b + 1); });
    Q_EMIT layoutAboutToBeChanged();
    // An order of {2, 0, 1} brings grid row 3 up to row 1. The cursor keeps its row number and
    // does not follow the text.
    m_cells.reorder(1, order);
    Q_EMIT layoutChanged();
}

void FlexGrid::selectionChanged()
{
    if (m_selChange)
        m_selChange();
}

int FlexGrid::colWidth(int col) const
{
    return col >= 0 && size_t(col) < m_colWidths.size() ? m_colWidths[size_t(col)] : -1;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0)
        return;
    if (size_t(col) >= m_colWidths.size())
        m_colWidths.resize(size_t(col) + 1, -1);
    m_colWidths[size_t(col)] = twips;
    Q_EMIT layoutTwipsChanged();
}

void FlexGrid::setRowHeight(int row, int twips)
{
    (row == 0 ? m_headerHeight : m_rowHeight) = twips;
    Q_EMIT layoutTwipsChanged();
}

void FlexGrid::setMergeCells(bool on)
{
    beginResetModel();
    m_merge = on;
    endResetModel();
}

bool FlexGrid::mergeCol(int col) const
{
    return col >= 0 && size_t(col) < m_mergeCols.size() && m_mergeCols[size_t(col)];
}

void FlexGrid::setMergeCol(int col, bool on)
{
    if (col < 0)
        return;
    beginResetModel();
    if (size_t(col) >= m_mergeCols.size())
        m_mergeCols.resize(size_t(col) + 1, false);
    m_mergeCols[size_t(col)] = on;
    endResetModel();
}

// Compares the stored bytes and not what is shown, so in a run of three equal cells the second and
// third both go blank. Row 1 never merges, since the row above it is the header.
bool FlexGrid::mergedAway(int row, int col) const
{
    return m_merge && mergeCol(col) && row > 1 && row < rows() && col >= 0 && col < cols()
           && m_cells.bytes(row, col) == m_cells.bytes(row - 1, col);
}

int FlexGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows() - 1;
}

int FlexGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant FlexGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row() + 1;
    if (row >= rows() || index.column() >= cols())
        return {};
    // EditRole passes by this and gets the real text even where the cell shows blank.
    if (role == Qt::DisplayRole && mergedAway(row, index.column()))
        return QString();
    return m_cells.text(row, index.column());
}

QVariant FlexGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < cols() ? m_cells.text(0, section) : QVariant();
    return section + 1;
}

} // namespace tavik::foundation::grids
