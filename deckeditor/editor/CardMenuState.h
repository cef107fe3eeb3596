#pragma once
// The card menu of the two card grids as data: which items a right click shows, enables and
// captions. The window builds the menu once and applies the state; the rules need no display.

#include "foundation/TextId.h"

#include <QString>

#include <functional>

namespace tavik::deckeditor::editor {

enum class EditGrid { Cards, DeckCards };

// What the menu is opened on: the grid, the view of the deck-card grid, the cell under the
// pointer (row 0 the header) and that row's id, title and sideboard cells.
struct CardMenuInput {
    EditGrid grid = EditGrid::Cards;
    bool deckView = true;
    int mouseRow = 0;
    int mouseCol = 0;
    QString cardId;
    QString title;
    QString sideboard;
};

struct CardMenuItem {
    bool visible = true;
    bool enabled = true;
};

struct CardMenuState {
    // False: no menu opens.
    bool opens = false;
    // Whether the right click makes the row under the pointer the current row first.
    bool moveCursor = false;
    QString name;       // the disabled first item: which card the menu is for
    QString addCaption; // the Add submenu
    QString removeAllCaption;
    CardMenuItem sideboardAdd; // the sideboard submenu
    CardMenuItem toDeck;
    CardMenuItem toSideboard;
    CardMenuItem remove;
    CardMenuItem removeAll;
};

using MenuTexts = std::function<QString(foundation::TextId)>;

CardMenuState CardMenuFor(const CardMenuInput& input, const MenuTexts& text);

} // namespace tavik::deckeditor::editor
