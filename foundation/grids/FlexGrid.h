#pragma once

#include "foundation/grids/GridCells.h"
#include "foundation/grids/GridView.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavik::foundation::grids {

// The grid under every card and deck window: rows of texts (row 0 the header), a cursor, a
// selection, the first visible row, the cell under the mouse, column widths and row heights in
// twips, merge flags and a name. As a table model it shows the data rows (model row r is grid
// row r + 1) with row 0 as the horizontal header. The texts live in one GridCells block; a fill
// replaces them in one reset, and the view asks only for the cells it shows.
class FlexGrid final : public QAbstractTableModel, public GridView {
    Q_OBJECT
public:
    explicit FlexGrid(const QString& name, QObject* parent = nullptr);

    // GridView
    QString name() const override { return m_name; }
    int rows() const override { return m_cells.rows(); }
    int cols() const override { return m_cells.cols(); }
    QString textMatrix(int row, int col) const override;
    void setTextMatrix(int row, int col, const QString& text) override;
    void setRows(int count) override;
    void removeItem(int row) override;
    int row() const override { return m_row; }
    int col() const override { return m_col; }
    int rowSel() const override { return m_rowSel; }
    int colSel() const override { return m_colSel; }
    int topRow() const override { return m_topRow; }
    int mouseRow() const override { return m_mouseRow; }
    int mouseCol() const override { return m_mouseCol; }
    void setRow(int row) override;
    void setCol(int col) override;
    void setRowSel(int row) override;
    void setColSel(int col) override;
    void setTopRow(int row) override;
    SelectionMode selectionMode() const override { return m_selectionMode; }
    void sortRows(const std::function<int(int, int)>& compare) override;
    void selectionChanged() override;

    void setSelectionMode(SelectionMode mode) { m_selectionMode = mode; }
    void setMouseCell(int row, int col);
    void setCols(int count);
    // Replaces everything: the header and the data rows (each padded or cut to the header's
    // width). No data rows leaves one empty row, as the grid always has one.
    void fill(const QStringList& header, const std::vector<QStringList>& rows);
    // The same from cells already in one block: row 0 the header, then the data rows.
    void fill(GridCells cells);
    // AddItem: one TAB-joined row appended, or inserted before `before` (1 up).
    void addItem(const QString& tabJoined, int before = -1);
    // A cell's UTF-8 bytes, valid until the grid changes.
    std::string_view cellBytes(int row, int col) const { return m_cells.bytes(row, col); }

    // Widths and heights in twips; -1 is the view's default.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const { return row == 0 ? m_headerHeight : m_rowHeight; }
    // Row 0 sets the header's height, any other row the height of every data row.
    void setRowHeight(int row, int twips);

    // Merging of equal neighbouring cells down a column (shown blank under an equal cell).
    bool mergeCells() const { return m_merge; }
    void setMergeCells(bool on);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool on);
    // Whether the cell shows blank because it equals the one above in a merged column.
    bool mergedAway(int row, int col) const;

    void setSelChangeHook(std::function<void()> hook) { m_selChange = std::move(hook); }

    // QAbstractTableModel: the data rows.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The cursor, the selection or the top row changed through the setters.
    void cursorChanged();
    void layoutTwipsChanged();

private:
    void clampCursor();

    QString m_name;
    GridCells m_cells{2}; // row 0 is the header
    int m_row = 1;
    int m_col = 0;
    int m_rowSel = 1;
    int m_colSel = 0;
    int m_topRow = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    SelectionMode m_selectionMode = SelectionMode::Free;
    std::vector<int> m_colWidths;
    int m_rowHeight = -1;
    int m_headerHeight = -1;
    bool m_merge = false;
    std::vector<bool> m_mergeCols;
    std::function<void()> m_selChange;
};

// A stable merge sort of the positions 0..n-1 by the comparison (-1, 0, 1). It only ever takes
// the comparison's answer for one pair at a time, so it ends after at most n log n comparisons
// and yields each position exactly once even when the answers are inconsistent.
std::vector<int> StableMergeOrder(int n, const std::function<int(int, int)>& compare);

} // namespace tavik::foundation::grids
