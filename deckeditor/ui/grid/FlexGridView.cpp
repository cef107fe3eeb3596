/*
 * Shows a FlexGrid model in a Qt table and keeps cursor, selection and scroll position equal on
 * both sides. The grid counts its header as row 0, so its row is the model's row plus 1. Changes
 * from the grid arrive in applyTwips() and showGridCursor(); changes by the user go back through
 * currentChanged(), selectionChanged() and the scroll bar. m_syncing is shared by both directions,
 * so that one side's update does not come back as the other's. Mouse, focus and key events also
 * call GridOps, for which the grid's mouse cell must be set first.
 */
#include "deckeditor/ui/grid/FlexGridView.h"

#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavik::deckeditor {

using foundation::grids::FlexGrid;
using foundation::grids::GridView;
namespace GridOps = foundation::grids::GridOps;

namespace {
// Used where the grid gives a negative width or height; 0 is a real size.
constexpr int kDefaultColTwips = 1200;
constexpr int kDefaultRowTwips = 240;
} // namespace

// An inch has 1440 twips, so 96 dpi gives 15 and 144 dpi gives 10. The result is at least 1,
// because callers divide by it.
int FlexGridView::twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15;
}

int FlexGridView::toPixels(int twips)
{
    const int ratio = twipsPerPixel();
    // Adding half the ratio rounds to the nearest pixel: at 15 twips per pixel, 100 becomes 107 /
    // 15 = 7, where plain division would give 6.
    return (twips + ratio / 2) / ratio;
}

FlexGridView::FlexGridView(FlexGrid& grid, foundation::grids::GridState& state, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_state(state)
{
    setObjectName(grid.name());
    setModel(&grid);
    verticalHeader()->hide();
    // Lets a column of width 0 vanish; Qt's own minimum would keep a strip of it.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setMinimumSectionSize(0);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setMouseTracking(true);
    horizontalHeader()->viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(grid.selectionMode() == GridView::SelectionMode::ByRow ? QAbstractItemView::SelectRows
                                                                                 : QAbstractItemView::SelectItems);
    // A header click sorts; it does not select the column as the table view would.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGridView::headerClicked);
    connect(&grid, &FlexGrid::cursorChanged, this, &FlexGridView::showGridCursor);
    connect(&grid, &FlexGrid::layoutTwipsChanged, this, &FlexGridView::applyTwips);
    // After a reset, both the sizes and the cursor are taken from the grid again.
    connect(&grid, &QAbstractItemModel::modelReset, this, [this] {
        applyTwips();
        showGridCursor();
    });
    connect(&grid, &QAbstractItemModel::layoutChanged, this, &FlexGridView::showGridCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_syncing = true;
        // Scrolling goes by whole rows, so the bar's value is the first visible model row: value 0
        // is grid row 1.
        m_grid.setTopRow(value + 1);
        m_syncing = false;
    });
    applyTwips();
    showGridCursor();
}

// A negative key column turns type-ahead off, as keyPressEvent() tests for 0 or more.
void FlexGridView::setTypeAhead(int keyColumn, bool wholeRow)
{
    m_typeAheadCol = keyColumn;
    m_typeAheadWholeRow = wholeRow;
}

void FlexGridView::applyTwips()
{
    for (int c = 0; c < m_grid.cols(); ++c) {
        const int twips = m_grid.colWidth(c);
        horizontalHeader()->resizeSection(c, toPixels(twips < 0 ? kDefaultColTwips : twips));
    }
    // Row 1 sets the height of all data rows. Two pixels are added: 240 twips at 15 per pixel give
    // 16, so the row is 18 high.
    const int rowTwips = m_grid.rowHeight(1);
    verticalHeader()->setDefaultSectionSize(toPixels(rowTwips < 0 ? kDefaultRowTwips : rowTwips) + 2);
    const int headerTwips = m_grid.rowHeight(0);
    // A negative header height leaves the header at Qt's own size.
    if (headerTwips >= 0)
        horizontalHeader()->setFixedHeight(toPixels(headerTwips));
}

void FlexGridView::showGridCursor()
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Read again at each call, because the grid's selection mode may have changed since the last
    // one.
    setSelectionBehavior(m_grid.selectionMode() == GridView::SelectionMode::ByRow ? QAbstractItemView::SelectRows
                                                                                   : QAbstractItemView::SelectItems);
    // The selection may run upwards, so the ends are put in order first: with row 5 and rowSel 3,
    // the model rows are 2 to 4.
    const int r0 = std::min(m_grid.row(), m_grid.rowSel()) - 1;
    const int r1 = std::max(m_grid.row(), m_grid.rowSel()) - 1;
    const int c0 = std::min(m_grid.col(), m_grid.colSel());
    const int c1 = std::max(m_grid.col(), m_grid.colSel());
    if (QItemSelectionModel* sel = selectionModel()) {
        // Moves the current cell without touching the selection, which the next call replaces as a
        // whole.
        sel->setCurrentIndex(model()->index(m_grid.row() - 1, m_grid.col()), QItemSelectionModel::NoUpdate);
        // A whole-row grid shows its selected rows whole.
        const bool byRow = m_grid.selectionMode() == GridView::SelectionMode::ByRow;
        sel->select(QItemSelection(model()->index(r0, c0), model()->index(r1, c1)),
                    byRow ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                          : QItemSelectionModel::ClearAndSelect);
    }
    verticalScrollBar()->setValue(m_grid.topRow() - 1);
    m_syncing = false;
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Changes made by showGridCursor() end here, since the grid already holds them. The base class
    // has to see them all the same.
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    m_grid.setRow(current.row() + 1);
    m_grid.setCol(current.column());
    m_syncing = false;
}

void FlexGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_syncing)
        return;
    // The user's selection: the cursor stays, the end is the far corner of the selected block.
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    // Looks in each direction for the selected cell furthest from the cursor. With the cursor in
    // model row 5 and rows 2 to 5 selected, rowSel ends at 2, which is grid row 3.
    int rowSel = cur.row();
    int colSel = cur.column();
    for (const QModelIndex& i : indexes) {
        if (std::abs(i.row() - cur.row()) > std::abs(rowSel - cur.row()))
            rowSel = i.row();
        if (std::abs(i.column() - cur.column()) > std::abs(colSel - cur.column()))
            colSel = i.column();
    }
    // The values are set under one guard, so a cursorChanged in between cannot make
    // showGridCursor() draw a half-updated selection.
    m_syncing = true;
    m_grid.setRow(cur.row() + 1);
    m_grid.setCol(cur.column());
    m_grid.setRowSel(rowSel + 1);
    m_grid.setColSel(colSel);
    m_grid.setTopRow(verticalScrollBar()->value() + 1);
    m_syncing = false;
    // Listeners are told only after the guard is lifted and the grid holds the complete selection.
    m_grid.selectionChanged();
    Q_EMIT selChanged();
}

void FlexGridView::headerClicked(int section)
{
    // Set even when the header does not sort, so that the mouse cell still shows where the click
    // was.
    m_grid.setMouseCell(0, section);
    if (!m_headerSorts)
        return;
    // With free selection the clicked column becomes the cursor's column before PrepareGrid() gets
    // the grid; in other modes the cursor stays.
    if (m_grid.selectionMode() == GridView::SelectionMode::Free)
        m_grid.setCol(section);
    GridOps::PrepareGrid(m_state, m_grid);
}

void FlexGridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // rowAt() and columnAt() give -1 outside the cells. Below the last row the mouse row passed is
    // therefore 0, and right of the last column the column is 0.
    m_grid.setMouseCell(rowAt(p.y()) + 1, std::max(0, columnAt(p.x())));
    QTableView::mousePressEvent(event);
    // Comes after the base class, whose handling may move the cursor and selection, so
    // RememberGrid() sees the grid as the press left it.
    GridOps::RememberGrid(m_state, m_grid, this);
    if (m_grid.mouseRow() != 0)
        GridOps::PrepareGrid(m_state, m_grid);
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_grid.setMouseCell(rowAt(p.y()) + 1, std::max(0, columnAt(p.x())));
    QTableView::mouseMoveEvent(event);
}

bool FlexGridView::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse row keeps the last row the pointer was over: the header's (0) once the pointer is
    // on the header, a data row's when it leaves the cells anywhere else (keys act on it).
    if (watched == horizontalHeader()->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        // An Enter event is not a mouse event and must not be cast to one, so its position comes
        // from the cursor.
        const int x = event->type() == QEvent::MouseMove
                          ? static_cast<QMouseEvent*>(event)->position().toPoint().x()
                          : horizontalHeader()->viewport()->mapFromGlobal(QCursor::pos()).x();
        // Right of the last section logicalIndexAt() gives -1, which becomes column 0.
        m_grid.setMouseCell(0, std::max(0, horizontalHeader()->logicalIndexAt(x)));
    }
    return QTableView::eventFilter(watched, event);
}

void FlexGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    GridOps::GridGotFocus(m_state, m_grid, this);
}

// Reads the block from the grid, not from the view's selection: cells are parted by tabs and rows
// by line breaks, with none after the last. Two rows of three cells give two lines with two tabs
// each.
QString FlexGridView::selectionText() const
{
    const int r0 = std::min(m_grid.row(), m_grid.rowSel());
    const int r1 = std::max(m_grid.row(), m_grid.rowSel());
    const int c0 = std::min(m_grid.col(), m_grid.colSel());
    const int c1 = std::max(m_grid.col(), m_grid.colSel());
    QStringList lines;
    for (int r = r0; r <= r1; ++r) {
        QStringList cells;
        for (int c = c0; c <= c1; ++c)
            cells << m_grid.textMatrix(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

void FlexGridView::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class, which would copy just the current cell.
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(selectionText());
        event->accept();
        return;
    }
    const QString text = event->text();
    // Takes single printable characters, with Shift allowed; Ctrl and Alt combinations go on to
    // the table view.
    if (m_typeAheadCol >= 0 && text.size() == 1 && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int before = m_grid.row();
        GridOps::GridTypeAhead(m_grid, text.at(0), m_typeAheadCol, m_typeAheadWholeRow);
        if (m_grid.row() != before) {
            // Type-ahead moves the cursor as the arrow keys do, and tells the same listeners (the
            // card picture and text follow); a whole-row grid's hook ran in SelectGridRow.
            if (!m_typeAheadWholeRow)
                m_grid.selectionChanged();
            Q_EMIT selChanged();
        }
        // Accepted even when no row matched, so that the table view's own keyboard search does not
        // run too.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tavik::deckeditor
