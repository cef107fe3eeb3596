#pragma once

#include "deckeditor/editor/EditingKeys.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tavik::foundation::grids {
class FlexGrid;
class GridView;
} // namespace tavik::foundation::grids

namespace tavik::deckeditor::editor {

class DeckEditorCore;
class DeckEditorView;
struct DeckEditorServices;

// The editing of the deck-card grid: copies added, moved and removed, every listed card added,
// and the owned collection beside the decks. Each command acts on the focus grid (the grid the
// user last worked in) and its cursor; adding and removing one copy do nothing while the
// pointer's row in that grid is the header. Deck edits stay in the grid until the deck is saved;
// in the owned view every change is written to tblMyCards at once.
class DeckEditing {
public:
    DeckEditing(DeckEditorCore& core, const DeckEditorServices& services, DeckEditorView& view);

    // 1 to 10 copies into the main deck or the sideboard (owned view: owned rows).
    void addCards(int count, bool sideboard);
    // The deck-card row's copy into the sideboard or the main deck.
    void setSideboardFlag(bool sideboard);
    void removeOne();
    // Every copy of the title, whatever its printing, main deck and sideboard alike.
    void removeAll();
    // Every card of the card grid, one copy each, after one question.
    void addAll();

    // Owned copies of the focus grid's card, assigned to the owned-cards deck.
    void addOwned(int count);
    // Deletes the card's first owned copy, whatever deck it belongs to.
    void removeOwned();
    // The owned collection in the deck-card grid (pending deck edits are left alone).
    void showOwned();
    // Every copy of the selected decks becomes an owned copy assigned to its deck.
    void addDecksToOwned();

    // A key's or a menu item's command.
    void run(EditCommand command);

private:
    foundation::grids::GridView* focusGrid() const;
    bool focusIs(const foundation::grids::FlexGrid& grid) const;
    void rememberDeckCards();
    // The next owned number: one more than the greatest of 1 and every number in column 22.
    qint64 nextOwnedNumber() const;
    QString copyOf(const foundation::grids::FlexGrid& source, int row, bool sideboard, qint64 owned) const;
    void addFromCards(const QList<int>& rows, int count, bool sideboard);
    void addFromDeckCards(int count, bool sideboard);
    void dropPlaceholder();
    void storeOwned(const QList<std::pair<qint64, qint64>>& numbersAndIds, qint64 deckId);
    // Counts the row out, deletes its owned copy in the owned view and removes it (the grid keeps
    // one empty row).
    void takeRow(int row);
    void editsDone();
    void message(const QString& text) const;
    // The focus grid's card for the owned commands: the card grid's or the deck-card grid's.
    qint64 ownedSourceId() const;

    DeckEditorCore& m_core;
    const DeckEditorServices& m_services;
    DeckEditorView& m_view;
};

} // namespace tavik::deckeditor::editor
