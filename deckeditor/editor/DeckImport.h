#pragma once

#include "deckeditor/files/XmlDeckFile.h"

#include <QStringList>

namespace tavik::deckeditor::editor {

struct DeckFileContext;

// The import command: the open dialog, each chosen file by its kind, the summary 8011.
class DeckImport {
public:
    explicit DeckImport(DeckFileContext& context) : m_context(context) {}

    void run();
    // Reads one XML deck file into a new deck; true only when the deck was made and every card
    // was found by its id.
    bool readXmlDeck(const QString& path);
    // Converts a NetDraft list into "<path>.xml" beside it; false when it could not be read or
    // written (reported).
    bool convertNetDraft(const QString& path);

private:
    // Adds the copies to the new deck; the titles not found and found by title only are noted.
    // The error of a failed insert, "" when all went in.
    QString addCards(qint64 deckId, const QList<files::DeckFileCard>& cards, int sideboard, QStringList& missing,
                     QStringList& substituted);
    void fillDeckInfo(const files::XmlDeck& deck);

    DeckFileContext& m_context;
};

} // namespace tavik::deckeditor::editor
