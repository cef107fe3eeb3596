/*
 * Turns the cell under the pointer into a menu state, with captions from the lookup the caller
 * passes. Clicks that open nothing return the closed state first; the card grid returns next,
 * before the rules that read the sideboard flag.
 */
#include "deckeditor/editor/CardMenuState.h"

namespace tavik::deckeditor::editor {

using foundation::TextId;

CardMenuState CardMenuFor(const CardMenuInput& input, const MenuTexts& text)
{
    CardMenuState state;
    if (input.mouseRow == 0 || input.cardId.isEmpty())
        return state;
    // Column 0 of the deck-card grid opens no menu even on a card's row; the card grid has no such
    // exception.
    if (input.grid == EditGrid::DeckCards && input.mouseCol == 0)
        return state;
    state.opens = true;
    state.moveCursor = true;
    state.addCaption = text(TextId(input.deckView ? 1230 : 1192));
    state.sideboardAdd.visible = input.deckView;
    if (input.grid == EditGrid::Cards) {
        state.name = input.title;
        state.removeAllCaption = text(TextId(1238)) + QStringLiteral(" <") + input.title + u'>';
        state.toDeck.visible = false;
        state.toSideboard.visible = false;
        return state;
    }
    // A row is in the sideboard when its flag holds a value other than 0.
    const bool inSideboard = !input.sideboard.trimmed().isEmpty() && input.sideboard.trimmed() != u"0";
    state.name =
        input.title + QStringLiteral(" (") + (inSideboard ? QStringLiteral("In Sideboard") : text(TextId(5088))) + u')';
    state.removeAllCaption = QStringLiteral("Delete all <") + input.title + u'>';
    // Just one move is enabled: flag "1" enables toDeck and disables toSideboard.
    state.toDeck = {input.deckView, inSideboard};
    state.toSideboard = {input.deckView, !inSideboard};
    return state;
}

} // namespace tavik::deckeditor::editor
