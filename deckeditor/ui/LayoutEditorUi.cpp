/*
 * Connects the layout editor's logic to the window. Mouse events come from the overlay, the bare
 * client area or the select button, are turned from pixels into twips and go to m_editor, whose
 * answer decides whether a move starts or the menu opens. A move lives in m_move from startMove()
 * to release(), and meanwhile only the overlay's outline follows the pointer; the control itself
 * is handed to the editor at the drop. The editor calls back through hooks set in the constructor,
 * and menu items arrive in command().
 */
#include "deckeditor/ui/LayoutEditorUi.h"

#include "deckeditor/ui/EditorLayout.h"
#include "deckeditor/ui/LayoutOverlay.h"
#include "deckeditor/ui/LayoutPopupMenu.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/Check.h"
#include "lookfeel/widgets/GButton.h"

#include <QAction>
#include <QMainWindow>
#include <QMouseEvent>

namespace tavik::deckeditor {

using layout::LayoutEditor;

// Static, because the button has to exist before the object does: the constructor looks it up by
// this object name among the direct children of the central widget.
lookfeel::GButton* LayoutEditorUi::addUnlockButton(QWidget& central)
{
    auto* button = new lookfeel::GButton(&central);
    button->setObjectName(QStringLiteral("cmdUnlock"));
    // Two values: pressed while the layout editor is on.
    button->setMode(1);
    button->setCaption(QStringLiteral("Edit"));
    button->setToolTip(QStringLiteral("Edit Layout"));
    return button;
}

// The menu is built before m_editor, which its handler uses. That works because the handler runs
// only when an item is triggered, after construction.
LayoutEditorUi::LayoutEditorUi(LayoutEditorUiParts parts)
    : m_parts(std::move(parts))
    , m_twipsPerPixel(FlexGridView::twipsPerPixel())
    , m_unlock(m_parts.central.findChild<lookfeel::GButton*>(QStringLiteral("cmdUnlock"), Qt::FindDirectChildrenOnly))
    , m_select(m_parts.central.findChild<QWidget*>(QStringLiteral("cmdSelect"), Qt::FindDirectChildrenOnly))
    , m_menu(std::make_unique<LayoutPopupMenu>(m_parts.window, [this](const QString& item) { command(item); }))
{
    // Has to come before the hooks copy the handler, or the copy would be the empty one.
    TAVIK_CHECK(
        m_parts.setEditorState, m_parts.setEditorState = [](int) {});
    layout::LayoutEditorHooks hooks;
    hooks.applyActiveLayout = [this] {
        m_parts.layout.applyActiveLayout();
        // The layout may have raised controls over the overlay.
        if (m_overlay && !m_overlay->isHidden())
            m_overlay->cover();
    };
    hooks.setEditorState = m_parts.setEditorState;
    // With no button to carry the value, it goes straight to the editor.
    hooks.setUnlockValue = [this](int value) {
        TAVIK_CHECK(m_unlock, m_editor->unlockClicked(value); return );
        m_unlock->setValue(value);
    };
    hooks.customMode = [this] { m_parts.layout.switchToCustom(); };
    hooks.layoutScale = [this] { return m_parts.layout.layoutScale(); };
    m_editor = std::make_unique<LayoutEditor>(m_parts.layout.layoutWindow(), m_parts.layout.activeTable(),
                                              m_parts.prompts, m_twipsPerPixel, std::move(hooks));

    // Without the button the set-up ends here: the menu item stays unconnected and no event filter
    // is installed.
    TAVIK_CHECK(m_unlock, return );
    connect(m_unlock, &QAbstractButton::clicked, this, [this] { unlockClicked(); });
    if (auto* item = m_parts.window.findChild<QAction*>(QStringLiteral("mnuMainUtilitiesLayout"))) {
        item->setEnabled(true);
        // The menu item only sets the button's value, so the button stays the one place that holds
        // the on state.
        connect(item, &QAction::triggered, this, [this] { m_unlock->setValue(1); });
    }
    m_parts.central.installEventFilter(this);
    if (m_select)
        m_select->installEventFilter(this);
}

LayoutEditorUi::~LayoutEditorUi() = default;

void LayoutEditorUi::unlockClicked()
{
    m_editor->unlockClicked(m_unlock->Value());
    // The overlay follows what the editor made of the click, not the button's value, since the two
    // may differ.
    showOverlay(m_editor->editing());
}

void LayoutEditorUi::showOverlay(bool shown)
{
    if (!shown) {
        // While a control is being moved the overlay stays, because it draws the outline.
        // release() clears m_move before it asks again, so the overlay can go then.
        if (m_overlay && !m_move) {
            m_overlay->setOutline({});
            m_overlay->hide();
        }
        return;
    }
    // Made at first need and then reused; as a child of the central widget it is deleted with it.
    if (!m_overlay) {
        m_overlay =
            new LayoutOverlay(m_parts.central, {[this](Qt::MouseButton b, QPoint at) { press(b, at); },
                                                [this](QPoint at) { move(at); }, [this](QPoint at) { release(at); }});
    }
    m_overlay->cover();
    m_overlay->show();
}

void LayoutEditorUi::press(Qt::MouseButton button, QPoint at)
{
    // A second button pressed during a move is ignored, so the move under way keeps its control
    // and grab point.
    if (m_move)
        return;
    if (button == Qt::LeftButton) {
        const LayoutEditor::Press p = m_editor->leftPress(twips(at.x()), twips(at.y()));
        if (p.kind == LayoutEditor::Press::Move)
            startMove(*p.control);
    } else if (button == Qt::RightButton) {
        if (m_editor->rightPress(twips(at.x()), twips(at.y())).kind == LayoutEditor::Press::Menu)
            m_menu->popup(m_editor->menu(), m_parts.central.mapToGlobal(at));
    }
}

// Also used for moves begun while the overlay is hidden, such as the select button's. The editor
// gives the grab point in twips: at 15 twips per pixel a dragX() of 300 is 20 pixels from the
// control's left edge.
void LayoutEditorUi::startMove(layout::LayoutControl& control)
{
    const int t = m_twipsPerPixel;
    m_move = Move{&control, QPoint(m_editor->dragX() / t, m_editor->dragY() / t),
                  QSize(control.width() / t, control.height() / t)};
    // The overlay draws the outline, over the control that was just raised.
    showOverlay(true);
    // showOverlay(true) has to run first, since it creates the overlay if there is none yet.
    m_overlay->setOutline(QRect(QPoint(control.left() / t, control.top() / t), m_move->size));
}

void LayoutEditorUi::move(QPoint at)
{
    // Taking off the grab point keeps the same spot of the outline under the pointer: grabbed at
    // (20, 10) and now at (200, 100), its corner lies at (180, 90).
    if (m_move && m_overlay)
        m_overlay->setOutline(QRect(at - m_move->grab, m_move->size));
}

void LayoutEditorUi::release(QPoint at)
{
    if (!m_move)
        return;
    // The control is taken out before m_move is cleared, and m_move is cleared before the drop, so
    // that showOverlay() below may hide the overlay.
    layout::LayoutControl& control = *m_move->control;
    m_move.reset();
    auto* deckInfo = m_parts.central.findChild<QWidget*>(QString(layout::kDeckInfoName), Qt::FindDirectChildrenOnly);
    if (deckInfo && !deckInfo->isHidden() && deckInfo->geometry().contains(at)) {
        // A drop on the visible deck info panel is measured from the panel's corner. With the
        // panel at (400, 50), a drop at (450, 80) counts as (50, 30), or 750 and 450 twips at 15
        // per pixel.
        const QPoint inside = at - deckInfo->pos();
        m_editor->dropOnDeckInfo(control, twips(inside.x()), twips(inside.y()));
    } else {
        m_editor->drop(control, twips(at.x()), twips(at.y()));
    }
    m_overlay->setOutline({});
    showOverlay(m_editor->editing());
}

void LayoutEditorUi::command(const QString& item)
{
    if (item == QLatin1String("mnuLayoutLoadFile"))
        m_parts.layout.loadLayoutFile();
    else if (item == QLatin1String("mnuLayoutSave"))
        m_parts.layout.saveLayout();
    else if (item == QLatin1String("mnuLayoutSaveAs"))
        m_parts.layout.saveLayoutAs();
    else if (m_editor->command(item))
        m_menu->apply(m_editor->menu());
}

bool LayoutEditorUi::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == &m_parts.central && type == QEvent::Resize && m_overlay && !m_overlay->isHidden()) {
        // After the layout the resize runs.
        QMetaObject::invokeMethod(m_overlay.data(), &LayoutOverlay::cover, Qt::QueuedConnection);
        return false;
    }
    if (!mouse)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint at = e->position().toPoint();
    if (watched == &m_parts.central) {
        // Moves and releases matter here only during a move; otherwise they go on to the central
        // widget as usual.
        if (type != QEvent::MouseButtonPress) {
            if (!m_move)
                return false;
            type == QEvent::MouseMove ? move(at) : release(at);
            return true;
        }
        // Controls keep their own presses; the bare client area's go to the editor.
        QWidget* child = m_parts.central.childAt(at);
        if (child && child != m_overlay)
            return false;
        press(e->button(), at);
        return true;
    }
    if (watched == m_select) {
        // The select button reports positions in its own pixels. selectPress() takes them so, but
        // the outline and the drop work in the central widget's pixels.
        const QPoint client = m_select->mapTo(&m_parts.central, at);
        if (type == QEvent::MouseButtonPress) {
            const LayoutEditor::Press p =
                m_editor->selectPress(e->button() == Qt::RightButton, twips(at.x()), twips(at.y()));
            // A press that starts no move goes on to the button, which then behaves as a normal
            // button.
            if (p.kind != LayoutEditor::Press::Move)
                return false;
            startMove(*p.control);
            return true;
        }
        // Qt sends the moves and the release to the widget that took the press, even though the
        // overlay now lies above it, so the rest of the move is handled here.
        if (!m_move)
            return false;
        type == QEvent::MouseMove ? move(client) : release(client);
        return true;
    }
    return false;
}

// Gives the editor's flags and drag point with the active layout's entries as texts under their
// keys. The values are read afresh at each call.
QJsonObject LayoutEditorUi::automationState() const
{
    QJsonObject entries;
    for (const auto& [key, value] : m_parts.layout.activeLayout().entries())
        entries.insert(key, value.toText());
    return QJsonObject{
        {QStringLiteral("on"), m_editor->on()},
        {QStringLiteral("editing"), m_editor->editing()},
        {QStringLiteral("PendingPick"), m_editor->pendingPick()},
        {QStringLiteral("edited"), m_editor->edited()},
        {QStringLiteral("DragX"), m_editor->dragX()},
        {QStringLiteral("DragY"), m_editor->dragY()},
        {QStringLiteral("entries"), entries},
    };
}

} // namespace tavik::deckeditor
