#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::deckeditor::files {

// One printing of a card: its CardID, its title as the database spells it and its set's name.
struct CardPrinting {
    qint64 cardId = 0;
    QString title;
    QString setName;
};

// The card database as the converter asks it.
class CardPrintings {
public:
    virtual ~CardPrintings() = default;
    // Every printing of the title, by CardSetID from lowest to highest.
    virtual QList<CardPrinting> printings(const QString& title) const = 0;
};

struct NetDraftResult {
    // The XML deck file's text (see XmlDeckText; no stylesheet instruction).
    QString xml;
    // The titles (as corrected) of card lines no printing was found for, one per line.
    QStringList notFound;
};

// Converts a NetDraft text list into an XML deck file's text.
// Lines end at CR LF, a lone CR or a lone LF. The header is the leading run of lines beginning
// with "//": a "//NAME:" line (any case) gives the title, the rest of the line without leading
// spaces; without one, or with nothing after it, the title is the file name less its last four
// characters. Every other header line is a line of the description: its text after "//" and
// the spaces that follow it. A card line is any line without "//" that is not blank: runs of spaces count as
// one, "SB:" as first word makes it a sideboard line, then the count (the integer part of a
// number; a word that is not a number counts 0, and 0 or less adds nothing) and the title, which
// the fixed corrections may replace. The printing is the one of the highest set that is not a
// special set, the highest of all when every one is.
NetDraftResult ConvertNetDraft(const QString& text, const QString& fileName, const CardPrintings& cards);

// The text with every run of spaces reduced to one space.
QString CollapseSpaces(const QString& text);
// The title the corrections table gives for a read title (unchanged when none matches).
QString CorrectedTitle(const QString& title);
// Lines at CR LF, lone CR or lone LF.
QStringList SplitLines(const QString& text);

} // namespace tavik::deckeditor::files
