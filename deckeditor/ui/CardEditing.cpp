#include "deckeditor/ui/CardEditing.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/EditingKeys.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/grids/GridOps.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace tavik::deckeditor {

using db::CardCol;
using db::col;
using editor::EditCommand;
using editor::EditGrid;
using foundation::TextId;

CardEditing::CardEditing(editor::DeckEditorCore& core, foundation::grids::GridState& grids, FlexGridView& cards,
                         FlexGridView& deckCards, editor::MenuTexts text, QWidget& window)
    : QObject(&window)
    , m_core(core)
    , m_grids(grids)
    , m_cards(cards)
    , m_deckCards(deckCards)
    , m_text(std::move(text))
{
    buildMenu(window);
    for (FlexGridView* view : {&m_cards, &m_deckCards}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    connect(&m_cards, &QAbstractItemView::doubleClicked, this, [this] { m_core.editing().addCards(1, false); });
    connect(&m_deckCards, &QAbstractItemView::doubleClicked, this, [this] { m_core.editing().removeOne(); });
}

QAction* CardEditing::item(QMenu* into, const char* name, const QString& caption, std::function<void()> action)
{
    QAction* a = into->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (action)
        connect(a, &QAction::triggered, this, std::move(action));
    return a;
}

void CardEditing::buildMenu(QWidget& window)
{
    m_menu = new QMenu(&window);
    m_menu->setObjectName(QStringLiteral("mnuEdit"));
    item(m_menu, "mnuEditCardName", m_text(TextId(1229)), {})->setEnabled(false);
    m_add = m_menu->addMenu(m_text(TextId(1229)));
    m_add->setObjectName(QStringLiteral("mnuEditAdd"));
    m_addSideboard = m_menu->addMenu(m_text(TextId(1232)));
    m_addSideboard->setObjectName(QStringLiteral("mnuEditAddS"));
    editor::DeckEditing& edit = m_core.editing();
    for (int n = 1; n <= 10; ++n) {
        item(m_add, "mnuEditAddN", n == 1 ? m_text(TextId(1231)) : QString::number(n), [&edit, n] {
            edit.addCards(n, false);
        })->setProperty("index", n);
        item(m_addSideboard, "mnuEditAddSN", n == 1 ? QStringLiteral("1\tF6") : QString::number(n), [&edit, n] {
            edit.addCards(n, true);
        })->setProperty("index", n);
    }
    const auto command = [&edit](EditCommand c) { return [&edit, c] { edit.run(c); }; };
    item(m_menu, "mnuEditAddOwned", m_text(TextId(1233)), command(EditCommand::AddOwned));
    item(m_menu, "mnuEditRemoveOwned", m_text(TextId(1234)), command(EditCommand::RemoveOwned));
    item(m_menu, "mnuEditToDeck", m_text(TextId(1235)) + QStringLiteral("\tF4"), command(EditCommand::ToDeck));
    item(m_menu, "mnuEditToSideboard", m_text(TextId(1236)) + QStringLiteral("\tF5"),
         command(EditCommand::ToSideboard));
    item(m_menu, "mnuEditRemove", m_text(TextId(1237)) + QStringLiteral("\tDel"), command(EditCommand::Remove));
    item(m_menu, "mnuEditRemoveAll", m_text(TextId(1238)) + QStringLiteral("\tShift+Del"),
         command(EditCommand::RemoveAll));
}

bool CardEditing::eventFilter(QObject* watched, QEvent* event)
{
    for (FlexGridView* view : {&m_cards, &m_deckCards}) {
        if (watched == view && event->type() == QEvent::KeyPress)
            return keyPressed(*view, event);
        if (watched == view->viewport() && event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return rightPressed(*view, event);
    }
    return false;
}

bool CardEditing::keyPressed(FlexGridView& view, QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    foundation::grids::GridOps::RememberGrid(m_grids, view.grid(), &view);
    const EditGrid grid = &view == &m_cards ? EditGrid::Cards : EditGrid::DeckCards;
    const EditCommand command = editor::EditCommandForKey(grid, m_core.DeckView, key->key(), key->modifiers());
    if (command != EditCommand::None) {
        m_core.editing().run(command);
        return true;
    }
    // "+" and "-" move to no title.
    return editor::IgnoredTypeAheadKey(key->key());
}

bool CardEditing::rightPressed(FlexGridView& view, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    foundation::grids::FlexGrid& grid = view.grid();
    const QPoint at = mouse->position().toPoint();
    grid.setMouseCell(view.rowAt(at.y()) + 1, std::max(0, view.columnAt(at.x())));
    foundation::grids::GridOps::RememberGrid(m_grids, grid, &view);
    if (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return true;
    const int row = grid.mouseRow();
    editor::CardMenuInput input;
    input.grid = &view == &m_cards ? EditGrid::Cards : EditGrid::DeckCards;
    input.deckView = m_core.DeckView;
    input.mouseRow = row;
    input.mouseCol = grid.mouseCol();
    input.cardId = grid.textMatrix(row, col(CardCol::CardID));
    input.title = grid.textMatrix(row, col(CardCol::CardTitle));
    input.sideboard = grid.textMatrix(row, col(CardCol::Sideboard));
    const editor::CardMenuState state = editor::CardMenuFor(input, m_text);
    if (!state.opens)
        return true;
    // The row under the pointer becomes the current row, so the menu's commands act on the card
    // its title names.
    grid.setRow(row);
    grid.setCol(std::max(1, input.mouseCol));
    view.setFocus();
    if (input.grid == EditGrid::Cards)
        m_core.showSearchCardInfo();
    else
        m_core.showDeckCardInfo();
    apply(state);
    m_menu->popup(mouse->globalPosition().toPoint());
    return true;
}

void CardEditing::apply(const editor::CardMenuState& state)
{
    const auto set = [this](const char* name, const editor::CardMenuItem& shown) {
        if (auto* a = m_menu->findChild<QAction*>(QString::fromLatin1(name))) {
            a->setVisible(shown.visible);
            a->setEnabled(shown.enabled);
        }
    };
    if (auto* name = m_menu->findChild<QAction*>(QStringLiteral("mnuEditCardName")))
        name->setText(state.name);
    m_add->setTitle(state.addCaption);
    m_addSideboard->menuAction()->setVisible(state.sideboardAdd.visible);
    set("mnuEditToDeck", state.toDeck);
    set("mnuEditToSideboard", state.toSideboard);
    set("mnuEditRemove", state.remove);
    set("mnuEditRemoveAll", state.removeAll);
    if (auto* all = m_menu->findChild<QAction*>(QStringLiteral("mnuEditRemoveAll")))
        all->setText(state.removeAllCaption + QStringLiteral("\tShift+Del"));
}

QJsonArray CardEditing::openMenuItems() const
{
    QJsonArray items;
    if (!m_menu->isVisible())
        return items;
    for (const QAction* a : m_menu->actions()) {
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        items.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("text"), a->text()},
                                 {QStringLiteral("visible"), a->isVisible()},
                                 {QStringLiteral("enabled"), a->isEnabled()}});
    }
    return items;
}

} // namespace tavik::deckeditor
