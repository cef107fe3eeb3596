/*
 * Runs SQL typed by the user against the card database and shows the rows in a grid or the number
 * of changed rows in a message. The button, F5 and the constructor all lead to execute(), which
 * classifies the statement, asks first where its kind needs it, and then takes either the change
 * path or the grid path. The enabled state of the execute button doubles as the busy flag that F5
 * checks. Clicking a table name edits the query text but runs nothing.
 */
#include "deckeditor/ui/tools/QueryWindow.h"

#include "deckeditor/db/RowSource.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/tools/SqlConsole.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/grids/FlexGrid.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/WidgetPlacement.h"
#include "lookfeel/widgets/GButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace tavik::deckeditor {

using lookfeel::twips;
namespace SqlConsole = tools::SqlConsole;

namespace {
const QString kPlacement = QStringLiteral("QueryPosition");
constexpr int kQueryTop = 540;
constexpr int kTablesWidth = 3405;
} // namespace

QueryWindow::QueryWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit, QWidget* owner)
    : QWidget(owner, Qt::Window), m_host(host), m_kit(kit)
{
    setObjectName(QStringLiteral("frmQuery"));
    // Closing destroys the window, which is what empties the guarded pointer in CardTools.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SQL Query"));
    resize(twips(10500), twips(7500));

    m_execute = new lookfeel::GButton(this);
    m_execute->setObjectName(QStringLiteral("cmdExecute"));
    m_execute->setCaption(QStringLiteral("2035"));
    m_execute->setGeometry(twips(60), twips(60), twips(1500), twips(375));
    connect(m_execute, &QAbstractButton::clicked, this, &QueryWindow::execute);

    m_rowsLabel = new QLabel(QStringLiteral("5045"), this);
    m_rowsLabel->setObjectName(QStringLiteral("Label1"));
    m_rowsLabel->setGeometry(twips(1800), twips(120), twips(1000), twips(255));
    m_rows = new QLineEdit(this);
    m_rows->setObjectName(QStringLiteral("txtRows"));
    m_rows->setReadOnly(true);
    m_rows->setGeometry(twips(2850), twips(75), twips(1200), twips(345));

    m_query = new QPlainTextEdit(SqlConsole::kInitialQuery, this);
    m_query->setObjectName(QStringLiteral("txtQuery"));
    m_query->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_tables = new QListWidget(this);
    m_tables->setObjectName(QStringLiteral("lstTables"));
    connect(m_tables, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            tableChosen(item->text());
    });

    m_grid = new foundation::grids::FlexGrid(QStringLiteral("gridResults"), this);
    m_view = new FlexGridView(*m_grid, host.grids, this);

    // Key presses go to the focused child first, so the filter sits on each control where F5
    // should run the statement.
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_query, m_tables, m_view, m_rows, m_execute})
        w->installEventFilter(this);

    // 1. The table learns that the user queries the database.
    tools::Announce(m_host, foundation::TextId(9124), QStringLiteral(" is querying database..."));
    // 2. The tables.
    m_tables->addItems(SqlConsole::TableNames());
    // 3. The table name of the initial text selected.
    QTextCursor cursor = m_query->textCursor();
    const int length = int(m_query->toPlainText().size());
    // Selects the last eight characters, or the whole text if it is shorter: of 20 characters, 12
    // to 20. The first table clicked then replaces this selection.
    cursor.setPosition(std::max(0, length - 8));
    cursor.setPosition(length, QTextCursor::KeepAnchor);
    m_query->setTextCursor(cursor);
    // 4. The placement.
    lookfeel::WidgetPlacement placement(*this);
    foundation::Startup::RestoreFormPlacement(m_host.context.regKeys, kPlacement, placement);
    // Runs after the placement is restored, so the controls are laid out for the restored size.
    layoutControls();
    // 6. The first run, the theme and the language.
    execute();
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
    if (m_kit.localize)
        m_kit.localize(this);
}

QueryWindow::~QueryWindow() = default;

void QueryWindow::execute()
{
    // Off for the whole run, prompts included, so neither a click nor F5 can start a second
    // statement before this one ends.
    m_execute->setEnabled(false);
    const QString statement = SqlConsole::Statement(m_query->toPlainText());
    platform::Prompts& prompts = m_host.context.prompts;
    const foundation::Texts& texts = m_host.context.texts;
    const SqlConsole::Kind kind = SqlConsole::Classify(statement);
    // A statement that changes data, the schema or the files runs only after the user said OK.
    const bool allowed =
        !SqlConsole::AsksFirst(kind)
        || prompts.message(texts.text(foundation::TextId(8066), {statement}), platform::Prompts::Buttons::OkCancel,
                           platform::Prompts::Icon::Question, windowTitle())
               == platform::Prompts::Answer::Ok;
    if (!allowed) {
        // Cancel: nothing runs.
    } else if (kind == SqlConsole::Kind::Change) {
        // A change leaves the result grid and the rows box as they were; its count goes into a
        // message.
        const auto changed = foundation::db::SqlExec(m_host.database(), statement);
        if (!changed.ok())
            report(foundation::TextId(8067), changed.info);
        else
            prompts.message(texts.text(foundation::TextId(8068), {QString::number(changed.value)}),
                            platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information, windowTitle());
    } else {
        const auto read = db::FillGrid(m_host.database(), statement, {}, *m_grid);
        if (!read.ok()) {
            // On failure the rows box keeps the count of the last successful read.
            report(foundation::TextId(8069), read.info);
        } else {
            m_rows->setText(QString::number(read.value));
            m_grid->setMergeCells(true);
            // The column count comes from the result just read, so merging is set after each fill.
            for (int c = 0; c < m_grid->cols(); ++c)
                m_grid->setMergeCol(c, true);
        }
    }
    m_execute->setEnabled(true);
}

void QueryWindow::report(foundation::TextId id, const foundation::ErrInfo& cause)
{
    QString message = m_host.context.texts.text(id);
    m_host.context.errors.ReportError(message, false, cause);
}

void QueryWindow::tableChosen(const QString& name)
{
    QTextCursor cursor = m_query->textCursor();
    // The name replaces the selection, or goes in at the caret without one, and is selected again
    // so that the next click swaps it. With the selection starting at 14 and a name of 5
    // characters, 14 to 19 ends up selected.
    const int start = cursor.selectionStart();
    cursor.insertText(name);
    cursor.setPosition(start);
    cursor.setPosition(start + int(name.size()), QTextCursor::KeepAnchor);
    m_query->setTextCursor(cursor);
    m_query->setFocus();
}

bool QueryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored; with Shift, Ctrl or Alt the key goes on to the widget.
        if (key->key() == Qt::Key_F5 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!m_execute->isEnabled())
                return false;
            execute();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QueryWindow::layoutControls()
{
    if (isMinimized())
        return;
    // Sizes are worked out in twips and turned back into pixels at the end. At 10500 by 7500 twips
    // the query box is 7035 wide and 3480 high, the table list starts at 7065, and the grid starts
    // at 4050 with 3450 left.
    const int ratio = FlexGridView::twipsPerPixel();
    const int w = width() * ratio;
    const int h = height() * ratio;
    const int queryHeight = std::max(0, (h - kQueryTop) / 2);
    m_query->setGeometry(twips(0), twips(kQueryTop), twips(std::max(0, w - kTablesWidth - 60)), twips(queryHeight));
    m_tables->setGeometry(twips(w - kTablesWidth - 30), twips(kQueryTop), twips(kTablesWidth), twips(queryHeight));
    const int gridTop = kQueryTop + queryHeight + 30;
    m_view->setGeometry(0, twips(gridTop), width(), std::max(0, twips(h - gridTop)));
}

void QueryWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void QueryWindow::closeEvent(QCloseEvent* event)
{
    // A window can be asked to close again before it is deleted; the flag keeps the saved
    // placement and the announcement to one time.
    if (!m_closed) {
        m_closed = true;
        lookfeel::WidgetPlacement placement(*this);
        foundation::Startup::SaveFormPlacement(m_host.context.regKeys, kPlacement, placement);
        tools::Announce(m_host, foundation::TextId(9125), QStringLiteral(" stopped querying database."));
    }
    event->accept();
}

} // namespace tavik::deckeditor
