/*
 * Lets the user pick one card set from a list and reports the choice through a callback. choose()
 * creates the window, fills it with setMode() and shows it with open(), which returns at once; the
 * caller goes on when accept() runs. Both the OK button and a double click on a line lead to
 * accept(), and m_done makes sure that only the first one counts. Until then closeEvent() refuses
 * to close the window.
 */
#include "dealer/ui/SelectSetWindow.h"

#include "dealer/chooser/CardSetLists.h"
#include "dealer/chooser/SetChooserModel.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>

namespace tavik::dealer::ui {

SelectSetWindow::SelectSetWindow(const ChooserServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmSelectSet"));
    setWindowTitle(QStringLiteral("6016"));
    setFixedSize(260, 300);
    auto* label = new QLabel(QStringLiteral("5028"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 8, 244, 17);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstSet"));
    m_list->setGeometry(8, 30, 244, 226);
    m_okay = new lookfeel::GButton(this);
    m_okay->setObjectName(QStringLiteral("cmdOkay"));
    m_okay->setCaption(QStringLiteral("2028"));
    m_okay->setGeometry(92, 266, 75, 25);
    connect(m_okay, &QAbstractButton::clicked, this, &SelectSetWindow::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SelectSetWindow::accept);

    lookfeel::SetTopMost(this, true);
    // The kit's hooks are optional and receive the whole window, so they run after its widgets
    // exist.
    if (m_services.kit.applyTheme)
        m_services.kit.applyTheme(this);
    if (m_services.kit.localize)
        m_services.kit.localize(this);
}

void SelectSetWindow::setMode(bool starters)
{
    // Without a database source an unconnected QSqlDatabase is passed on, here and in accept().
    const QSqlDatabase db = m_services.database ? m_services.database() : QSqlDatabase();
    const auto sets = starters ? chooser::starterSets(db) : chooser::boosterSets(db);
    // Clearing first means a failed query leaves an empty list, not the sets of the previous mode.
    m_list->clear();
    if (sets)
        m_list->addItems(sets.value());
    // On an empty list this selects nothing, and OK then reports an empty name.
    m_list->setCurrentRow(0);
    setWindowTitle(m_services.kit.text(chooser::selectSetCaption(starters)));
}

void SelectSetWindow::open(Chosen chosen)
{
    // The callback is stored before the window is shown, so it is in place for any OK.
    m_chosen = std::move(chosen);
    lookfeel::CentreOnScreen(this);
    QDialog::open();
}

SelectSetWindow* SelectSetWindow::choose(const ChooserServices& services, QWidget* parent, bool starters, Chosen chosen)
{
    auto* window = new SelectSetWindow(services, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMode(starters);
    window->open(std::move(chosen));
    // The window deletes itself after the choice, so the returned pointer must not be used beyond
    // that.
    return window;
}

void SelectSetWindow::accept()
{
    if (m_done)
        return;
    const QListWidgetItem* line = m_list->currentItem();
    const QSqlDatabase db = m_services.database ? m_services.database() : QSqlDatabase();
    // The line's text is looked up again at this moment, as the database may have changed since
    // the list was filled.
    const QString name = line ? chooser::lookUpSet(db, line->text()) : QString();
    // Set before closing, so a repeated accept() returns early and a close event from here on is
    // let through.
    m_done = true;
    QDialog::accept();
    // The callback comes last, when the dialog is already closed. Deletion on close is deferred to
    // the event loop, so m_chosen still exists here.
    if (m_chosen)
        m_chosen(name);
}

QJsonObject SelectSetWindow::stateJson() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    // The row is -1 when the list is empty.
    return {{QStringLiteral("caption"), windowTitle()},
            {QStringLiteral("sets"), QJsonArray::fromStringList(lines)},
            {QStringLiteral("row"), m_list->currentRow()},
            {QStringLiteral("okEnabled"), m_okay->isEnabled()}};
}

void SelectSetWindow::closeEvent(QCloseEvent* event)
{
    // The close box is not there; a close from elsewhere is refused until OK was given.
    if (m_done)
        event->accept();
    else
        event->ignore();
}

} // namespace tavik::dealer::ui
