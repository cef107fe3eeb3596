/*
 * Shows the cards of one zone in a floating window and passes what the user does there to the
 * viewer model. Button presses, row choices, keys, drags and drops are handed to m_model, and
 * sync() then copies the model's state back into the widgets. The window keeps little state of its
 * own: the rows last drawn, an armed right-button drag and whether it counts as active. Zone and
 * dealer deck changes from outside take the same route, through the model and then sync().
 */
#include "table/ZoneViewer.h"
#include "table/TableProgram.h"

#include "table/cards/TableDrops.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "lookfeel/widgets/GButton.h"

#include "foundation/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QHideEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavik::table {

using core::ViewerButton;

namespace {

// The buttons in the order they stand in the window.
constexpr std::array<ViewerButton, core::kViewerButtons> kButtonOrder = {
    ViewerButton::Draw,        ViewerButton::ToGraveyard, ViewerButton::ToLibrary, ViewerButton::ToBottom, ViewerButton::ToRemoved,
    ViewerButton::ToTempStack, ViewerButton::ToSideboard, ViewerButton::ShowInfo,  ViewerButton::Cancel,
};

constexpr int kTitleMargin = 21; // the title column leaves this much of the list's width

} // namespace

// The model's callback runs sync(), which uses the widgets without checking them, so build() has
// to come before the first sync().
ZoneViewer::ZoneViewer(const Parts& parts, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_p(parts)
    , m_model({parts.core, parts.execute, parts.prompts, parts.zoneActions, parts.deckMenu, parts.autoShuffle,
               parts.showBigCard, [this](qint32 cardId) { m_p.program.showCardInfo(cardId); },
               [this] { sync(); }})
{
    setObjectName(QStringLiteral("dlgLibrary"));
    setModal(false);
    setWindowModality(Qt::NonModal);
    build();
    sync();
    m_p.program.applyTheme(this);
}

QString ZoneViewer::text(int id) const
{
    return m_p.texts.text(foundation::TextId(id));
}

void ZoneViewer::build()
{
    auto* layout = new QVBoxLayout(this);
    // The window always takes the size its contents ask for, so the user cannot resize it and it
    // follows the buttons as they appear and disappear.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstLibrary"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Cost"), QStringLiteral("Title")});
    m_list->setRootIsDecorated(false);
    m_list->setIndentation(0);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree's own drag and drop is off: listEvent() starts drags and dropEvent() takes drops.
    m_list->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFixedSize(400, 240);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    // The id is the row's own text; the cost and the title are what the user reads.
    m_list->setColumnWidth(0, 0);
    m_list->setColumnWidth(1, 60);
    // A widget only gets drag events if it accepts drops. Mouse and drag events arrive at the
    // viewport while keys arrive at the list itself, so the filter goes on both.
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    layout->addWidget(m_list);

    auto* findRow = new QHBoxLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtCardFind"));
    m_find->installEventFilter(this);
    findRow->addWidget(m_find, 1);
    m_label = new QLabel(m_p.texts.text(foundation::TextId(5098)), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    findRow->addWidget(m_label);
    m_moveTo = new QComboBox(this);
    m_moveTo->setObjectName(QStringLiteral("cmbMoveTo"));
    for (const foundation::TextId id : core::kMoveToTexts)
        m_moveTo->addItem(m_p.texts.text(id));
    m_moveTo->setCurrentIndex(0);
    // Connected after the entries are added and the first is chosen, because filling the box
    // already emits this signal and the model should not hear of it.
    QObject::connect(m_moveTo, &QComboBox::currentIndexChanged, this, [this](int i) { m_model.setMoveTo(i); });
    findRow->addWidget(m_moveTo);
    layout->addLayout(findRow);

    auto* grid = new QGridLayout;
    for (size_t i = 0; i < kButtonOrder.size(); ++i) {
        const ViewerButton b = kButtonOrder[i];
        auto* button = new lookfeel::GButton(this);
        button->setObjectName(core::viewerButtonName(b));
        button->setFixedSize(76, 24);
        // Without focus on the buttons, a click leaves the keyboard where it was, in the list or
        // the find box.
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QAbstractButton::clicked, this, [this, b] {
            m_model.press(b);
            sync();
        });
        // Stored by enum value, as the model's captions and visible flags are, while the grid
        // place comes from the position in kButtonOrder. ToTempStack is at position 5, so it opens
        // the second row at column 0.
        m_buttons[size_t(b)] = button;
        grid->addWidget(button, int(i / 5), int(i % 5));
    }
    layout->addLayout(grid);

    QObject::connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // sync() and fillRows() change the current item themselves. Without this check those
        // changes would come back to the model as choices by the user. No current item is passed
        // on as -1.
        if (!m_syncing)
            m_model.select(item ? m_list->indexOfTopLevelItem(item) : -1);
    });
    QObject::connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_model.rowClicked(m_list->indexOfTopLevelItem(item));
    });
}

// Opening -------------------------------------------------------------------------------------------

void ZoneViewer::showEntry(const core::MenuRegister& reg)
{
    m_model.showEntry(reg);
    sync();
}

void ZoneViewer::zoneChanged(const session::view::ZoneEvent& e)
{
    if (!isOpen())
        return;
    m_model.DeckUpdateIfShown(e.seat, e.zone);
    sync();
}

void ZoneViewer::dealerDeckChanged(int deck)
{
    if (!isOpen())
        return;
    m_model.dealerDeckChanged(deck);
    sync();
}

// Showing the state ----------------------------------------------------------------------------------

void ZoneViewer::sync()
{
    const core::ViewerState& s = m_model.state();
    m_syncing = true;
    setWindowTitle(s.caption);
    for (int i = 0; i < core::kViewerButtons; ++i) {
        m_buttons[size_t(i)]->setCaption(text(s.captions[size_t(i)]));
        m_buttons[size_t(i)]->setVisible(s.visible[size_t(i)]);
    }
    if (m_moveTo->currentIndex() != s.moveTo)
        m_moveTo->setCurrentIndex(s.moveTo);
    // Rows are rebuilt only when they differ, since clearing the tree loses its items and scroll
    // position. This must precede the selection and scrolling below, whose row numbers refer to
    // the new rows.
    if (m_shownRows != s.rows)
        fillRows();
    QTreeWidgetItem* current = s.selected >= 0 ? m_list->topLevelItem(s.selected) : nullptr;
    // In Qt an item can be current without being selected, so both are checked and a lost
    // highlight is restored.
    if (m_list->currentItem() != current || (current && !current->isSelected())) {
        m_list->setCurrentItem(current);
        if (!current)
            m_list->clearSelection();
    }
    if (const auto row = m_model.takeScroll(); row && m_list->topLevelItem(*row))
        m_list->scrollToItem(m_list->topLevelItem(*row));
    m_syncing = false;
    if (s.shown && !isVisible()) {
        if (!m_wasShown && parentWidget()) {
            // Centred on the table window when it opens.
            adjustSize();
            // The size was adjusted first so that width and height are the laid-out ones. For an
            // owner of 1000 x 800 at 0,0 the centre is 499,399, and a viewer of 412 x 320 goes to
            // 293,239.
            const QRect owner = parentWidget()->frameGeometry();
            move(owner.center() - QPoint(width() / 2, height() / 2));
        }
        // Stays set until the viewer closes, so a window hidden in some other way comes back where
        // the user left it instead of being centred again.
        m_wasShown = true;
        m_find->clear();
        m_p.program.applyTheme(this);
        show();
        raise();
        takeFocus();
    } else if (!s.shown && isVisible()) {
        hide();
        m_wasShown = false;
    }
}

void ZoneViewer::fillRows()
{
    const core::ViewerState& s = m_model.state();
    // Clearing and refilling can change the current item, so this runs only from sync(), while
    // m_syncing is set.
    m_list->clear();
    for (const core::ViewerRow& r : s.rows) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::number(r.cardId));
        item->setText(1, r.cost);
        item->setText(2, r.title);
    }
    // fitColumns() measures m_shownRows, so the copy has to be made before the call.
    m_shownRows = s.rows;
    fitColumns();
}

void ZoneViewer::fitColumns()
{
    const QFontMetrics fm(m_list->font());
    // Starting from the present width means the column grows but does not shrink for later zones.
    // A cost 35 pixels wide turns 60 into 70, which leaves 400 - 70 - 21 = 309 for the title.
    int cost = m_list->columnWidth(1);
    // A cost wider than half the column widens it to twice its width.
    for (const core::ViewerRow& r : m_shownRows)
        cost = qMax(cost, 2 * fm.horizontalAdvance(r.cost));
    m_list->setColumnWidth(1, cost);
    m_list->setColumnWidth(2, qMax(0, m_list->width() - cost - kTitleMargin));
}

void ZoneViewer::takeFocus()
{
    activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
    // Set at once instead of waiting for the activation event, so enterEvent() does not ask again
    // meanwhile. changeEvent() later puts in the real state.
    m_active = true;
}

// Events ---------------------------------------------------------------------------------------------

void ZoneViewer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_active = isActiveWindow();
        if (m_active && isVisible())
            m_list->setFocus(Qt::ActiveWindowFocusReason);
    }
    QDialog::changeEvent(event);
}

void ZoneViewer::enterEvent(QEnterEvent* event)
{
    // The pointer over the viewer gives it the focus.
    if (!m_active)
        takeFocus();
    QDialog::enterEvent(event);
}

void ZoneViewer::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent() calls the virtual reject() while the window is visible, which lands in
    // the override below. The model's close() can therefore run twice for one closing and must
    // tolerate that.
    m_model.close();
    m_wasShown = false;
    QDialog::closeEvent(event);
    sync();
}

void ZoneViewer::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // A spontaneous hide comes from the window system, for example on minimising, and must not
    // pull the owner forward. Only a hide by the program returns activation to the table window.
    if (!event->spontaneous() && owner && owner->isVisible())
        owner->activateWindow();
}

void ZoneViewer::reject()
{
    // QDialog's own reject() is not called: sync() hides the window once the model's state is no
    // longer shown, so the window follows the model.
    m_model.close();
    sync();
}

bool ZoneViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_find)
        return findEvent(event) || QDialog::eventFilter(watched, event);
    if (watched == m_list)
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ? listEvent(event) : false)
            || QDialog::eventFilter(watched, event);
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // dropEvent() returns true for all three types, so the tree never handles them itself.
            return dropEvent(event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return listEvent(event);
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ZoneViewer::listEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The list's own type-ahead search would move the selection: letters are the model's.
        const auto* k = static_cast<QKeyEvent*>(event);
        // Arrow keys have no text and Enter's is not printable, so they still reach the list.
        // Printable keys stop here and the model gets them on release.
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases; only the real one at the end counts.
        if (k->isAutoRepeat())
            return false;
        m_model.listKeyUp(k->key(), k->modifiers());
        sync();
        return false;
    }
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(event);
        takeFocus();
        // -1 means no drag is armed. Only a right press on a row arms one, and the modifiers held
        // at that moment are the ones the drag will use.
        m_pressRow = -1;
        if (m->button() == Qt::RightButton) {
            const QModelIndex at = m_list->indexAt(m->position().toPoint());
            m_pressRow = at.isValid() ? at.row() : -1;
            m_pressAt = m->position().toPoint();
            m_pressMods = m->modifiers();
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 and 4
        // starts the drag and one of 5 and 4 does not.
        if (!(m->buttons() & Qt::RightButton) || m_pressRow < 0
            || (m->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Disarmed before the drag starts, so further moves cannot start a second one without a
        // new press.
        const int row = std::exchange(m_pressRow, -1);
        const auto session = m_model.dragStart(row, m_pressMods);
        sync();
        if (!session)
            return false;
        if (cards::TableDrops* drops = m_p.drops ? m_p.drops() : nullptr)
            drops->startDrag(m_list->viewport(), *session, QPixmap(), QPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressRow = -1;
        return false;
    default:
        return false;
    }
}

bool ZoneViewer::findEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Control characters but backspace are dropped as they are typed (Enter does not beep).
        const auto* k = static_cast<QKeyEvent*>(event);
        return !k->text().isEmpty() && !core::findBoxAccepts(k->text().at(0));
    }
    case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->isAutoRepeat())
            return false;
        // By the release the box already holds the typed character. The text goes to the model
        // before the key, so the key is handled against the current text.
        m_model.setFindText(m_find->text());
        m_model.findKeyUp(k->key(), k->modifiers());
        sync();
        return false;
    }
    case QEvent::FocusIn:
        // Delayed until the current event is done, because the mouse press that gives the focus
        // would otherwise place the cursor and undo the selection.
        QTimer::singleShot(0, m_find, [f = m_find] { f->selectAll(); });
        return false;
    default:
        return false;
    }
}

bool ZoneViewer::dropEvent(QEvent* event)
{
    // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves all three
    // types.
    auto* d = static_cast<QDropEvent*>(event);
    cards::TableDrops* drops = m_p.drops ? m_p.drops() : nullptr;
    const auto session = drops ? drops->session(d->mimeData()) : std::nullopt;
    if (!session || !isOpen()) {
        d->ignore();
        return true;
    }
    d->acceptProposedAction();
    // Enter and move only need the answer that a drop is possible here.
    if (event->type() != QEvent::Drop)
        return true;
    takeFocus();
    const QPoint at = d->position().toPoint();
    const QModelIndex index = m_list->indexAt(at);
    // A drop below the last row has no index and is passed on as no row.
    const std::optional<int> row = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
    // The table's drops carry it out: the viewer counted down and closed through their hooks, the
    // rows refilled as the zone changes.
    drops->apply(m_model.dropOnList(*session, row, at, core::dropTable(m_p.core, false)));
    m_lastDrop = drops->lastMessages();
    m_model.DeckUpdate();
    sync();
    return true;
}

// Automation -------------------------------------------------------------------------------------------

std::optional<QPoint> ZoneViewer::rowPoint(int row, bool source) const
{
    const int rows = m_list->topLevelItemCount();
    // Rows count from 1. As a drop target one more is allowed: with 5 rows, a source may be 1 to 5
    // and a target 1 to 6.
    if (!isVisible() || row < 1 || row > rows + (source ? 0 : 1))
        return std::nullopt;
    if (row <= rows) {
        const QRect r = m_list->visualItemRect(m_list->topLevelItem(row - 1));
        return source ? r.center() : r.topLeft();
    }
    // Below the last row.
    const QRect last = rows > 0 ? m_list->visualItemRect(m_list->topLevelItem(rows - 1)) : QRect();
    // bottom() is the last pixel inside the row, so a row 20 high starting at 80 ends at 99 and
    // the point is at 100. An empty list gives 0,0.
    return QPoint(0, rows > 0 ? last.bottom() + 1 : 0);
}

QJsonObject ZoneViewer::viewJson() const
{
    const core::ViewerState& s = m_model.state();
    QJsonArray rows;
    for (const core::ViewerRow& r : s.rows)
        rows.append(QJsonArray{r.cardId, r.cost, r.title});
    QJsonArray buttons;
    for (const ViewerButton b : kButtonOrder)
        if (s.visible[size_t(b)])
            buttons.append(core::viewerButtonName(b));
    // "visible", "caption" and "find" are read from the widgets and the rest from the model, so a
    // test can compare the two.
    return {{QStringLiteral("open"), s.DlgOpen},
            {QStringLiteral("visible"), isVisible()},
            {QStringLiteral("caption"), windowTitle()},
            {QStringLiteral("tag"), s.tag},
            {QStringLiteral("index"), s.Index},
            {QStringLiteral("deckCount"), s.DeckCount},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("selected"), s.selected},
            {QStringLiteral("buttons"), buttons},
            {QStringLiteral("moveTo"), s.moveTo},
            {QStringLiteral("find"), m_find->text()}};
}

} // namespace tavik::table
