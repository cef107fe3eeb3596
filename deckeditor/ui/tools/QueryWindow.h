#pragma once

#include "foundation/ErrInfo.h"
#include "foundation/TextId.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace tavik::lookfeel {
class GButton;
struct KitServices;
} // namespace tavik::lookfeel

namespace tavik::foundation::grids {
class FlexGrid;
}

namespace tavik::deckeditor {

class FlexGridView;
namespace tools {
struct CardToolsHost;
}

// The SQL console (frmQuery): any statement against the card database; a query fills the result
// grid, a change is asked first and reports how many rows it changed; a statement that changes
// the schema, the connection or the files is asked first too, then fills the grid. A failure shows
// SQLite's cause. Shown without blocking; it tells the table when it opens and closes. F5 runs the
// statement while cmdExecute is on.
class QueryWindow final : public QWidget {
    Q_OBJECT
public:
    QueryWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit, QWidget* owner = nullptr);
    ~QueryWindow() override;

    void execute();

    QPlainTextEdit* queryBox() const { return m_query; }
    QListWidget* tableList() const { return m_tables; }
    lookfeel::GButton* executeButton() const { return m_execute; }
    QLineEdit* rowsBox() const { return m_rows; }
    FlexGridView* results() const { return m_view; }
    foundation::grids::FlexGrid& resultGrid() const { return *m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tableChosen(const QString& name);
    void report(foundation::TextId id, const foundation::ErrInfo& cause);
    void layoutControls();

    tools::CardToolsHost& m_host;
    lookfeel::KitServices& m_kit;
    QPlainTextEdit* m_query = nullptr;
    lookfeel::GButton* m_execute = nullptr;
    QLabel* m_rowsLabel = nullptr;
    QLineEdit* m_rows = nullptr;
    QListWidget* m_tables = nullptr;
    foundation::grids::FlexGrid* m_grid = nullptr;
    FlexGridView* m_view = nullptr;
    bool m_closed = false;
};

} // namespace tavik::deckeditor
