#pragma once

#include "deckeditor/editor/CardMenuState.h"

#include <QJsonArray>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tavik::foundation::grids {
struct GridState;
}
namespace tavik::deckeditor::editor {
class DeckEditorCore;
}

namespace tavik::deckeditor {

class FlexGridView;

// The editing input of the two card grids: their keys, double clicks and right clicks, and the
// card menu (mnuEdit), built once. What a key does and what the menu shows come from the
// editor's tables; the commands are the core's.
class CardEditing final : public QObject {
    Q_OBJECT
public:
    CardEditing(editor::DeckEditorCore& core, foundation::grids::GridState& grids, FlexGridView& cards,
                FlexGridView& deckCards, editor::MenuTexts text, QWidget& window);

    QMenu& menu() { return *m_menu; }
    // The items of the card menu while it is open (name, text, visible, enabled); empty when closed.
    QJsonArray openMenuItems() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu(QWidget& window);
    QAction* item(QMenu* into, const char* name, const QString& caption, std::function<void()> action);
    bool keyPressed(FlexGridView& view, QEvent* event);
    bool rightPressed(FlexGridView& view, QEvent* event);
    void apply(const editor::CardMenuState& state);

    editor::DeckEditorCore& m_core;
    foundation::grids::GridState& m_grids;
    FlexGridView& m_cards;
    FlexGridView& m_deckCards;
    editor::MenuTexts m_text;
    QMenu* m_menu = nullptr;
    QMenu* m_add = nullptr;
    QMenu* m_addSideboard = nullptr;
};

} // namespace tavik::deckeditor
