#pragma once

#include <QString>

namespace tavik::foundation {

// Takes the next word from the front of the line and removes it from the line. The line is
// first trimmed of spaces. A word that begins with a double quote or an apostrophe runs to the
// next such quote (two in a row stand for one quote character); otherwise it runs to the first
// space. The rest of the line begins after the closing quote or the space and is not trimmed.
QString NextToken(QString& line);

// The text without its last character; the empty text stays empty.
QString DropLastChar(const QString& text);

// The text without trailing CR, LF, TAB and space characters.
QString RTrimWhite(const QString& text);

// The text without spaces at either end (other white space stays).
QString TrimBlanks(const QString& text);

// Every LF that does not follow a CR gets a CR put before it.
QString NormalizeNewlines(const QString& text);

// Number of non-overlapping, case-sensitive occurrences of part in text (0 for an empty part).
int CountOccurrences(const QString& text, const QString& part);

// A text usable as a file name. Replaces, in this order: "%" ";" by "_", removes "#" and "&",
// NUL "|" by "_", "/" "\" by "-", the double quote "," by "_", ":" by "-", "*" "?" "<" ">" space
// "=" by "_". A result made only of dots (which would name the folder itself or its parent) has
// its dots replaced by "_". Folder separators never survive, so the result stays inside any
// folder it is joined to.
QString SafeFileName(const QString& text);

// Compares two dotted versions part by part as numbers (the digits at the start of each part,
// 0 when there are none). The first difference decides: -1 when a is older, 1 when newer. When
// all common parts are equal, the one with more parts is newer; else 0.
// "1.3" vs "1.3.0" gives -1; "1.10" vs "1.9" gives 1.
int CompareVersions(const QString& a, const QString& b);

} // namespace tavik::foundation
