#pragma once
// The editing keys of the two card grids as one table: (grid, view, key, modifiers) to a command.

#include "deckeditor/editor/CardMenuState.h"

#include <Qt>

namespace tavik::deckeditor::editor {

enum class EditCommand {
    None,
    AddMain,      // one copy into the main deck (the owned view: one owned row)
    AddSideboard, // one copy into the sideboard
    AddOwned,     // one owned copy of the card
    RemoveOwned,  // the card's first owned copy
    Remove,       // one copy
    RemoveAll,    // every copy of the title
    ToDeck,
    ToSideboard,
    Search,
};

// The key's command; None for keys the grids leave alone. The number pad's "+" and "-" carry
// Qt::KeypadModifier; the main keyboard's are no command (and are not typed ahead).
EditCommand EditCommandForKey(EditGrid grid, bool deckView, int key, Qt::KeyboardModifiers modifiers);

// "+" and "-" typed in a grid are ignored instead of moving to a title.
bool IgnoredTypeAheadKey(int key);

} // namespace tavik::deckeditor::editor
