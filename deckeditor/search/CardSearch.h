#pragma once

#include "deckeditor/search/SearchBuilder.h"
#include "deckeditor/search/SearchForm.h"
#include "foundation/Expected.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace tavik::foundation {
class Log;
}

namespace tavik::deckeditor::editor {
class DeckEditorCore;
class DeckEditorView;
} // namespace tavik::deckeditor::editor

namespace tavik::deckeditor::search {

// What the card search uses of the program.
struct CardSearchServices {
    std::function<QSqlDatabase()> database;
    // The card rows of the grid queries (QueryTemplates::AllCardsQuery).
    QString allCardsQuery;
    foundation::Log& log;
};

// The search window's commands without the window: the query of a form goes into the deck
// editor's card grid, which then shows its first card.
class CardSearch {
public:
    CardSearch(CardSearchServices services, editor::DeckEditorCore& core, editor::DeckEditorView& view);

    // The search of the form: nothing when the form asks for nothing; else the statement and
    // its values are logged and run into the card grid. An error when the database refused it
    // (the grid is then as it was).
    foundation::Expected<void> run(const SearchForm& form);
    // Every card into the card grid (no log line).
    foundation::Expected<void> listAll();

private:
    foundation::Expected<void> show(const QString& sql, const QVariantList& binds);

    CardSearchServices m_services;
    editor::DeckEditorCore& m_core;
    editor::DeckEditorView& m_view;
};

// The names and ids of the three lists from their tables (spell types, card sets, creature
// classes), replacing the lists' items.
foundation::Expected<void> LoadSearchLists(QSqlDatabase db, SearchForm& form);

} // namespace tavik::deckeditor::search
