#pragma once

#include <QString>

#include <functional>

namespace tavik::foundation::grids {

// A card or deck grid as the grid operations see it. Row 0 is the header, data rows are 1 to
// rows() - 1; column 0 holds each row's key. Cursor and selection use the same numbering.
class GridView {
public:
    enum class SelectionMode { Free, ByRow };

    virtual ~GridView() = default;

    virtual QString name() const = 0;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual QString textMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const QString& text) = 0;
    // Leaves the header and the first `count` rows (at least 1).
    virtual void setRows(int count) = 0;
    virtual void removeItem(int row) = 0;

    // The cursor (Row, Col), the selection end (RowSel, ColSel), the first visible data row and
    // the cell under the mouse (0 on the header).
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual int rowSel() const = 0;
    virtual int colSel() const = 0;
    virtual int topRow() const = 0;
    virtual int mouseRow() const = 0;
    virtual int mouseCol() const = 0;
    virtual void setRow(int row) = 0;
    virtual void setCol(int col) = 0;
    virtual void setRowSel(int row) = 0;
    virtual void setColSel(int col) = 0;
    virtual void setTopRow(int row) = 0;
    virtual SelectionMode selectionMode() const = 0;

    // Reorders the data rows by the comparison (rows named by their index before the sort;
    // -1 first before second, 0 equal, 1 after). Stable; ends and keeps every row once whatever
    // the comparison answers.
    virtual void sortRows(const std::function<int(int first, int second)>& compare) = 0;

    // The owner's handler of a new selection (the deck editor's deck grid shows that deck).
    virtual void selectionChanged() = 0;
};

} // namespace tavik::foundation::grids
