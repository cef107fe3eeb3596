#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tavik::deckeditor::files {

// A binary Magic Online deck file, little-endian: 8 bytes, the main-deck count (its low 16 bits;
// the file is of this format only when byte 8 is at least 2 and bytes 10 and 11 are 0), 16 bytes
// per main-deck copy, the sideboard count (its low byte), 16 bytes per sideboard copy, 8 bytes,
// then the title with one character per 4 bytes, then 8 bytes. A copy's first 4 bytes are its
// Magic Online card number.
struct MtgoDeckFile {
    QList<qint32> main;
    QList<qint32> sideboard;
    QString title;
};

struct MtgoParse {
    enum class Kind { NotThisFormat, TooShort, Read };
    Kind kind = Kind::NotThisFormat;
    MtgoDeckFile deck;
};

// Reads the bytes; a file shorter than its counts ask for is TooShort and nothing of it is read.
// A title character is taken while its offset is at most the length less 9; NUL characters are
// left out.
MtgoParse ParseMtgoDeck(const QByteArray& bytes);

// Card numbers of 256 or less stand for no card.
inline bool IsMtgoCardNumber(qint32 number)
{
    return number > 256;
}

// A line of a card map: number, "," the title in double quotes (it may hold commas), "," a number
// (optionally "/" and another), "," a text, "," the set code.
struct MtgoMapEntry {
    qint32 number = 0;
    QString title;
    QString setCode;
};
using MtgoCardMap = QHash<qint32, MtgoMapEntry>;
// Set code to the set's name in the card database.
using MtgoSetMap = QHash<QString, QString>;

// Adds the lines of a card map to the table. A line without a quoted title, with an empty title,
// missing a field or with a card number that is not a whole number adds nothing; a number the
// table already holds keeps its first line.
void ReadMtgoCardMap(const QString& text, MtgoCardMap& into);
// "code,name" lines; a line without "," adds nothing; the first line of a code wins.
MtgoSetMap ReadMtgoSetMap(const QString& text);

// The one-card file written for a card number no map knows: the deck layout with one main-deck
// copy of the number and the file's own path (each "\" as "/") as its title; 48 + 4 * length bytes.
QByteArray MtgoUnknownCardFile(qint32 number, const QString& ownPath);

// The first of "Untitled", "Untitled2" ... "Untitled100" that taken() refuses; the last when all are.
QString MtgoUntitledTitle(const std::function<bool(const QString&)>& taken);

} // namespace tavik::deckeditor::files
