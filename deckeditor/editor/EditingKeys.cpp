/*
 * Maps a key press in either card grid to an edit command by plain branching, with no state, while
 * a second test picks out the plus and minus keys that must not start a title search.
 */
#include "deckeditor/editor/EditingKeys.h"

namespace tavik::deckeditor::editor {

EditCommand EditCommandForKey(EditGrid grid, bool deckView, int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Keeps just Shift, Ctrl and Alt, so the keypad flag cannot make a plain number pad key look
    // like a combination.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool deckCards = grid == EditGrid::DeckCards;
    // Shift has one use, with Delete; together with Insert, a function key or the number pad signs
    // it gives None.
    if (held == Qt::ShiftModifier)
        return key == Qt::Key_Delete ? EditCommand::RemoveAll : EditCommand::None;
    if (held != Qt::NoModifier)
        return EditCommand::None;
    switch (key) {
    case Qt::Key_Insert:
        return EditCommand::AddMain;
    case Qt::Key_Delete:
        return EditCommand::Remove;
    case Qt::Key_Plus:
        if (!keypad)
            return EditCommand::None;
        return deckView ? EditCommand::AddOwned : EditCommand::AddMain;
    case Qt::Key_Minus:
        if (!keypad)
            return EditCommand::None;
        return deckView ? EditCommand::RemoveOwned : EditCommand::Remove;
    case Qt::Key_F3:
        return deckCards ? EditCommand::None : EditCommand::Search;
    case Qt::Key_F4:
        return deckCards && deckView ? EditCommand::ToDeck : EditCommand::None;
    case Qt::Key_F5:
        return deckCards && deckView ? EditCommand::ToSideboard : EditCommand::None;
    case Qt::Key_F6:
        return deckView ? EditCommand::AddSideboard : EditCommand::None;
    default:
        return EditCommand::None;
    }
}

bool IgnoredTypeAheadKey(int key)
{
    return key == Qt::Key_Plus || key == Qt::Key_Minus;
}

} // namespace tavik::deckeditor::editor
