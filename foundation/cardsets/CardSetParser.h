#pragma once

#include "foundation/cards/CardInfo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::foundation::cardsets {

// What the header of a card-set file says.
struct CardSetHeader {
    QString setName;
    QDate released;      // invalid when the file has no usable release line
    int year = 0;        // as read from the release line (0 without one)
    int month = 0;
    int day = 0;
    qint64 setNumber = 0; // (year mod 100) * 10000 + month * 100 + day; 0 without a release line
    qint64 count = 0;
    bool cacheOnly = false; // "#NOSAVE": the cards go into the card cache only

    // The set number followed by "XXX": the name of the set's two picture folders.
    QString pictureFolderName() const;
};

// A header that stops the import: the text id of its report and the report's arguments.
struct CardSetError {
    int textId = 0;
    QStringList args;
};

// A card-set file read into its header and its finished card records.
struct ParsedCardSet {
    CardSetHeader header;
    QList<CardInfo> cards;
    CardSetError error; // textId 0: none; the cards are then empty
    bool ok() const { return error.textId == 0; }
};

// Reads a card-set file's text (already decoded from Windows-1252). Lines end in CR LF or LF.
// Records get their ids, version letters, legality texts and (unless cache-only) the "N/A" of
// an empty spell type and creature class, as the import stores them.
ParsedCardSet ParseCardSet(const QString& text);

// Every right single quotation mark becomes an apostrophe.
QString StraightenApostrophes(const QString& text);
// A name beginning "Urza'" gets the right single quotation mark in place of that apostrophe.
QString FixSetNameApostrophe(const QString& name);
// Each word (separated by single spaces) with its first character in upper case and the rest in
// lower case, joined again with single spaces, trimmed.
QString ProperCase(const QString& text);

// A type line split into spell type and creature class (the class "N/A" when there is none).
struct TypeLine {
    QString spellType;
    QString creatureClass;
};
TypeLine SplitTypeLine(const QString& value);

// The whole number a text starts with (after leading spaces and an optional sign); 0 when there
// is none. Numbers too long for 64 bits stop at the last digit that fits.
qint64 LeadingInteger(const QString& text);

} // namespace tavik::foundation::cardsets
