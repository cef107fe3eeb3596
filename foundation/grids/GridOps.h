#pragma once

#include "foundation/grids/GridView.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <variant>

namespace tavik::foundation::grids {

// What every grid of the program shares while it runs: the grid that last had the focus, the
// remembered position, the sort columns and each grid column's last direction. One object in
// the program context.
struct GridState {
    // The grid that last got the focus; null once that grid is gone.
    GridView* focusGrid() const { return m_focusObject ? m_focusGrid : nullptr; }
    void setFocusGrid(GridView* grid, QObject* lifetime)
    {
        m_focusGrid = grid;
        m_focusObject = lifetime;
    }
    QString FocusGridName;

    // GridStatus: the grid whose position is remembered, "offset col" and the row's key.
    struct Status {
        QString name;
        QString position = QStringLiteral("1 0");
        QString key = QStringLiteral("Free");
    } GridStatus;

    struct Sort {
        int currentCol = 0;
        int previousCol = 0;
        int direction = 0; // 0 ascending, 1 descending
    } SortState;

    // grid name + column number -> 0 or 1
    QHash<QString, int> SortDirections;

private:
    GridView* m_focusGrid = nullptr;
    QPointer<QObject> m_focusObject;
};

// The grid operations of the card and deck windows. Windows wire their grids' events to these.
namespace GridOps {

// Focus: column 0 holds the key, so the cursor moves to column 1; then RememberGrid.
void GridGotFocus(GridState& state, GridView& grid, QObject* lifetime);
void RememberGrid(GridState& state, GridView& grid, QObject* lifetime);
// A click: on the header it sorts, elsewhere it remembers the row.
void PrepareGrid(GridState& state, GridView& grid);
void SortGridByColumn(GridState& state, GridView& grid);

// One cell as the comparison sees it: a number, or a text.
using SortValue = std::variant<double, QString>;
// What the comparison reads of one row, worked out once per row before a sort.
struct SortKey {
    QString t;
    double v = 0;
    SortValue q;
};
SortKey MakeSortKey(const GridState& state, const GridView& grid, int row);
// -1, 0 or 1 for two rows' keys (GridCompare).
int CompareKeys(const GridState& state, const GridView& grid, const SortKey& first, const SortKey& second);
int GridCompare(const GridState& state, const GridView& grid, int first, int second);
// The grid's own ascending order by one column: cells that read as numbers compare as numbers
// and before texts; texts by character code.
int GenericCompare(const QString& first, const QString& second);
// A casting cost as a number: the plain value (no letter weights) or, with weights, the order
// of the previous sort column. nullopt when the generic part is not a number.
std::optional<double> CostValue(const QString& cost, bool weighted);

void GridTypeAhead(GridView& grid, QChar typed, int keyCol, bool wholeRow);
int FindGridRow(const GridView& grid, int col, const QString& text);
void GoToGridRow(GridView& grid, int row, bool wholeRow);
void SelectGridRow(GridView& grid, int row);
void ClearGrid(GridView& grid);
QString GridRowText(const GridView& grid, int row, const QString& replacement);

} // namespace GridOps

} // namespace tavik::foundation::grids
