#pragma once

#include <QString>
#include <QStringList>

namespace datagen {

// Reads every C++ source (.cpp, .h) below root for text ids written TextId(n) and
// TextIdRange(a, b) and reports, one line each, every id that the language source lacks, and
// every duplicate id of the source. Folders named "fixtures", and at the top folders whose names
// begin with "build" or ".", are not read. Returns true when nothing was reported.
bool checkTextIds(const QString& tsvPath, const QString& root, QStringList& report);

} // namespace datagen
