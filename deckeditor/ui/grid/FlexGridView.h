#pragma once

#include <QTableView>

namespace tavik::foundation::grids {
class FlexGrid;
struct GridState;
} // namespace tavik::foundation::grids

namespace tavik::deckeditor {

// The view of one FlexGrid, kept in step with it both ways: the grid's cursor, selection and top
// row show here, and the user's clicks, keys and scrolling go back into the grid. Widths and
// heights in twips become pixels at the screen's ratio (a 15-twip column is one pixel; 0 hides
// a column). A header click sorts through the grid operations; a data click, a press and the
// focus remember the row; typed letters jump when type-ahead is on; Ctrl+C copies the selected
// cells (TAB between cells, CR LF between rows).
class FlexGridView final : public QTableView {
    Q_OBJECT
public:
    FlexGridView(foundation::grids::FlexGrid& grid, foundation::grids::GridState& state, QWidget* parent = nullptr);

    foundation::grids::FlexGrid& grid() { return m_grid; }

    // Type-ahead on the key column; whole rows are selected when wholeRow is set.
    void setTypeAhead(int keyColumn, bool wholeRow);
    void setHeaderSorts(bool on) { m_headerSorts = on; }

    // Twips per pixel of the screen the view is on (horizontal).
    static int twipsPerPixel();
    static int toPixels(int twips);

    // The selected cells of the grid as text.
    QString selectionText() const;

Q_SIGNALS:
    // The user moved the cursor or the selection (the grid's SelChange).
    void selChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void applyTwips();
    void showGridCursor();
    void headerClicked(int section);

    foundation::grids::FlexGrid& m_grid;
    foundation::grids::GridState& m_state;
    bool m_syncing = false;
    bool m_headerSorts = true;
    int m_typeAheadCol = -1;
    bool m_typeAheadWholeRow = false;
};

} // namespace tavik::deckeditor
