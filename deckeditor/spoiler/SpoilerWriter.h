#pragma once

#include "foundation/Expected.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::foundation::grids {
class GridView;
}

namespace tavik::deckeditor::spoiler {

// One card of the card grid as a card-set file lists it.
struct SpoilerCard {
    qint64 id = 0;
    QString title;
    QString setName;
    QString colorCode;
    QString castingCost;
    QString power;
    QString toughness;
    QString rulesText;
    QString flavorText;
    QString oracleText;
    QString smallImagePath;
    QString largeImagePath;
    QString rarityCode;
    QString spellType;
    QString creatureClass;
};

// The cards of a card grid's rows (header row 0 left out, as are rows without an id).
QList<SpoilerCard> CardsOfGrid(const foundation::grids::GridView& grid);

// A card text as the file writes it: every double line break (CR LF CR LF) becomes one, every
// line break is followed by two tabs, spaces are trimmed at both ends, and every right single
// quotation mark becomes an apostrophe.
QString FormatSpoilerText(const QString& text);

// The name offered for a file of these cards: each set name with its number of cards, in the
// order the sets first appear ("Alpha 3 Beta 2").
QString ProposeSpoilerName(const QList<SpoilerCard>& cards);

// The folder and file stem of a name: " ", ".", "\", "/" and ":" become "_". An empty name is
// refused, and so is a stem that would name the folder itself or its parent.
foundation::Expected<QString> SpoilerStem(const QString& name);

// "(Released <Month> <day>, <year>)" with the English month name.
QString ReleaseLine(const QDate& date);

// The file's first lines: the name with " Spoiler", the patch line, the release line and the
// count; every line ends in CR LF, the text is Windows-1252.
QByteArray SpoilerHeader(const QString& name, int count, const QDate& date);
// One card's record and the empty line after it. The standard picture paths are left out.
QByteArray SpoilerRecord(const SpoilerCard& card, const QString& artist);
// The whole file: the header, then the record of each card with the artist the look-up gives.
QByteArray SpoilerFile(const QString& name, const QList<SpoilerCard>& cards,
                       const std::function<QString(qint64 cardId)>& artistOf, const QDate& date);

// The name of a picture copy: the card id, "." and the extension of the source file's name
// (the id alone when that has none).
QString PictureCopyName(qint64 cardId, const QString& source);

} // namespace tavik::deckeditor::spoiler
