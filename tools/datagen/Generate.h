#pragma once

#include <QString>
#include <QStringList>

namespace datagen {

// db\Language.dat from the language source: UTF-16LE with BOM, CR LF; texts 1 and 2 first, the
// other ids ascending, then a sentinel line and a final CR LF (the reader never reads a file's
// last line). Texts 1 and 2 must be present.
bool writeLanguageFile(const QString& tsvPath, const QString& outPath, QStringList& errors);

// An 8-bit list (db\Feature.dat, db\Version.dat, Layouts\Original.del) from a UTF-8 source:
// every line that is not empty and does not begin with "#", in Windows-1252 with CR LF. A
// character outside the code page is an error.
bool writeCp1252List(const QString& inPath, const QString& outPath, QStringList& errors);

} // namespace datagen
