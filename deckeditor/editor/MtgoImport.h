#pragma once

#include "deckeditor/files/MtgoDeck.h"

#include <QString>

namespace tavik::deckeditor::editor {

struct DeckFileContext;

// Reads a Magic Online deck file into a new deck: the map files translate each card number into
// a title and a set; numbers no map knows are written as one-card files into "Unknown Cards".
class MtgoImport {
public:
    enum class Result {
        NotThisFormat, // not a Magic Online file: the NetDraft converter may take it
        Imported,      // the deck was made with every card
        Incomplete,    // the deck was made without the cards the database lacks (reported)
        Failed,        // refused or stopped (reported); no deck, or an empty one
    };

    explicit MtgoImport(DeckFileContext& context) : m_context(context) {}
    Result import(const QString& path);

private:
    // Reads the set map and both card maps; false after the message of a missing one.
    bool readMaps();
    // The path of a map file: the first folder (by the file's search order) that holds it.
    QString mapFile(const QString& name, bool dbFirst) const;
    void saveUnknownCard(qint32 number);
    qint64 newUntitledDeck();

    DeckFileContext& m_context;
    files::MtgoSetMap m_sets;
    files::MtgoCardMap m_cards;
};

} // namespace tavik::deckeditor::editor
