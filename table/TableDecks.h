#pragma once

// Decks in a seat on the table window: the player menu's deck entries (load through the
// program's deck chooser, save, unload, legality check), loading the program's chosen deck into
// a seat, and the table timer's deferred reload after a join. Made again with the session parts.

#include <memory>

class QWidget;

namespace tavik::table {
namespace core {
class DeckActions;
}

class DeckBoxes;
class SessionParts;
class TableShared;

class TableDecks {
public:
    TableDecks(TableShared& shared, SessionParts& parts, QWidget* window);
    ~TableDecks();

    // The deck actions for the session parts bound now.
    void bind();
    core::DeckActions* actions() const { return m_actions.get(); }
    // Loads the chosen deck into a seat; nothing before a session is bound.
    void playerLoadDeck(int seat);
    // The table timer's deferred deck load.
    void deferredDeckLoad();
    // The automation's loaddeck: the deck selected as the chooser's OK does and loaded into the
    // local seat; false for an id no deck has.
    bool loadDeckById(qint64 deckId);

private:
    TableShared& m_shared;
    SessionParts& m_parts;
    QWidget* m_window;
    std::unique_ptr<DeckBoxes> m_boxes;
    std::unique_ptr<core::DeckActions> m_actions;
};

} // namespace tavik::table
