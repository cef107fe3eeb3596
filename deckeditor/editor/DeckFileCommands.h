#pragma once

#include "deckeditor/editor/DeckFileContext.h"
#include "deckeditor/editor/DeckImport.h"

namespace tavik::deckeditor::editor {

// The deck editor's export and import commands, headless: they work on the editor's grids and
// Deck Info values and ask through the prompts.
class DeckFileCommands {
public:
    DeckFileCommands(DeckEditorCore& core, DeckEditorView& view, DeckFileServices services);

    // Writes each selected deck of the deck grid as an XML deck file, asking for each file;
    // cancelling a dialog ends the command (files written stay).
    void cmdExport();
    // Imports the chosen files (XML, NetDraft and Magic Online decks) and names the ones
    // imported whole.
    void cmdImport() { m_import.run(); }

private:
    // Writes the deck the editor shows; false when the user cancelled.
    bool exportShownDeck();

    DeckFileContext m_context;
    DeckImport m_import{m_context};
};

} // namespace tavik::deckeditor::editor
