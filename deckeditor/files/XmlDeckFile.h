#pragma once

#include "foundation/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavik::deckeditor::files {

// One copy of a card in a deck file: its CardID and its title.
struct DeckFileCard {
    qint64 id = 0;
    QString title;
    // False for a card element without an id attribute (read as id 0).
    bool hasId = true;
};

// One deck as an XML deck file carries it.
struct XmlDeck {
    QString title;
    // The position of the deck's type in the type list (tlkpDeckTypes by DeckTypeID), 0 for none.
    int deckType = 0;
    QString creator;
    QString version;
    QString description;
    QString email;
    QString comments;
    QList<DeckFileCard> main;
    QList<DeckFileCard> sideboard;
};

// The document as text: declaration (no encoding), the stylesheet instruction when a stylesheet
// is named, the root with its header, deck information, main deck and sideboard; one element per
// line, two spaces of indent per level, every line ended by CR LF. Line breaks inside a value are
// written as CR LF.
QString XmlDeckText(const XmlDeck& deck, const QString& stylesheetPath);

// Text as the file's bytes: Windows-1252, and every character the code page lacks as a character
// reference "&#N;", which any XML reader turns back into the character.
QByteArray EncodeDeckFileText(const QString& text);

inline QByteArray WriteXmlDeck(const XmlDeck& deck, const QString& stylesheetPath)
{
    return EncodeDeckFileText(XmlDeckText(deck, stylesheetPath));
}

// A remark of the reader on a file it still reads: a missing deck-information element (text
// 8023 with its name) or a card without an id (text 8025 with "id").
struct XmlDeckNote {
    int textId = 0;
    QString argument;
};

struct XmlDeckRead {
    XmlDeck deck;
    QList<XmlDeckNote> notes;
};

// Reads a file's bytes. They are Windows-1252 text; before parsing, "<dectypeid>0</decktypeid>"
// becomes "<decktypeid>0</decktypeid>" and "wizardsmagicdeck" becomes "TavikDeck", both without
// regard to case. Element and attribute names match exactly. In every deck-information value a
// line feed becomes CR LF, and in the comments "<BR><BR>" (any case) then becomes CR LF too.
// Failures carry the text id in their code: 8026 for a text that does not parse or holds a
// document type declaration (no entity of a file is ever expanded), 8023 with the element's
// name for a missing root, deck, deckinfo, maindeck or sideboard.
foundation::Expected<XmlDeckRead> ReadXmlDeck(const QByteArray& bytes);

// Whole numbers only: an optional sign and digits, nothing else; nullopt otherwise.
std::optional<qint64> StrictInteger(const QString& text);

} // namespace tavik::deckeditor::files
