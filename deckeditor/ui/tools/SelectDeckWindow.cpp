/*
 * Lists the decks of the card database and passes the chosen one to the table for loading. The
 * constructor reads the decks and fills the list; the caller then sets Pindex and the state of the
 * OK button before showing the dialog. Enter, a double click and the OK button all lead to okay(),
 * which stores the choice in the host's shared selection and then calls the table; Esc and Cancel
 * close without a choice. A window loads a deck at most once, since m_done blocks a second okay().
 */
#include "deckeditor/ui/tools/SelectDeckWindow.h"

#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/editor/DeckRules.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"

#include <QKeyEvent>
#include <QListWidget>

namespace tavik::deckeditor {

using lookfeel::twips;

namespace {
constexpr int kDeckIdRole = Qt::UserRole;
// The plain title is kept apart from the label, which can differ from it; okay() passes on the
// title.
constexpr int kTitleRole = Qt::UserRole + 1;
} // namespace

SelectDeckWindow::SelectDeckWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_host(host)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmSelectDeck"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(5670), twips(8475));
    m_decks = new QListWidget(this);
    m_decks->setObjectName(QStringLiteral("lstDecks"));
    m_decks->setGeometry(twips(120), twips(120), twips(5430), twips(7560));
    // The filter sees the list's keys before the list does, so Enter and Esc reach handleKey()
    // while the list has the focus.
    m_decks->installEventFilter(this);
    connect(m_decks, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            okay();
    });
    m_ok = new lookfeel::GButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOkay"));
    m_ok->setCaption(QStringLiteral("2064"));
    m_ok->setGeometry(twips(120), twips(7920), twips(2655), twips(435));
    connect(m_ok, &QAbstractButton::clicked, this, &SelectDeckWindow::okay);
    m_cancel = new lookfeel::GButton(this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setCaption(QStringLiteral("2027"));
    m_cancel->setGeometry(twips(2895), twips(7920), twips(2655), twips(435));
    connect(m_cancel, &QAbstractButton::clicked, this, &SelectDeckWindow::cancel);

    // 1. Above the other windows.
    lookfeel::SetTopMost(this, true);
    // 2. The titles.
    const auto decks = db::DeckStatements::DeckList(m_host.database());
    // 3. Caption, theme, language.
    setWindowTitle(QStringLiteral("6008"));
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
    if (m_kit.localize)
        m_kit.localize(this);
    // 4. The list, its first entry selected.
    if (!decks.ok()) {
        QString message = m_host.context.texts.text(foundation::TextId(6008));
        m_host.context.errors.ReportError(message, false, decks.info);
    }
    // Each entry keeps its deck: the id chosen is the id loaded, whatever the titles.
    for (const editor::ChooserEntry& entry : editor::ChooserEntries(decks.value)) {
        auto* item = new QListWidgetItem(entry.label, m_decks);
        item->setData(kDeckIdRole, entry.id);
        item->setData(kTitleRole, entry.title);
    }
    selectFirst();
}

void SelectDeckWindow::selectFirst()
{
    if (m_decks->count() > 0) {
        m_decks->setCurrentRow(0);
        m_decks->setFocus();
    }
}

void SelectDeckWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Centres on the owner's frame: a centre at (800, 450) and a dialog of 400 by 600 give the
    // corner (600, 150).
    if (owner && owner->isVisible())
        move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    else
        lookfeel::CentreOnScreen(this);
}

void SelectDeckWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Each activation moves the selection back to the first row and gives the list the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        selectFirst();
}

void SelectDeckWindow::okay()
{
    if (m_done)
        return;
    // Set before the load starts, so a second click or key during it does nothing.
    m_done = true;
    hide();
    tools::Announce(m_host, foundation::TextId(9098), QStringLiteral(" stopped viewing decks"));
    const QListWidgetItem* item = m_decks->currentItem();
    const QString title = item ? item->data(kTitleRole).toString() : QString();
    // The table call passes only the seat, so the selection must be filled before it. With no
    // current row the id is 0 and the title empty.
    m_host.selection.SelectedDeckID = item ? item->data(kDeckIdRole).toLongLong() : 0;
    m_host.selection.SelectedDeckName = title;
    m_host.table().playerLoadDeck(Pindex);
    close();
}

void SelectDeckWindow::cancel()
{
    // A later okay() then returns without loading a deck.
    m_done = true;
    close();
}

bool SelectDeckWindow::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    // The dialog's keys: never twice for one press, never with Shift, Ctrl or Alt.
    if (event->isAutoRepeat() || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return true;
    if (key == Qt::Key_Escape)
        cancel();
    else if (m_ok->isEnabled())
        okay();
    // Enter is used up even with OK off, so the dialog's default key handling does not see it.
    return true;
}

bool SelectDeckWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_decks && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SelectDeckWindow::keyPressEvent(QKeyEvent* event)
{
    // Covers keys that reach the dialog by another way than the list's filter, under the same
    // rules.
    if (handleKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavik::deckeditor
