#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace datagen {

// One row of data/lang/texts.tsv: "id<TAB>English<TAB>second language", UTF-8, LF.
struct TextRow {
    int id = 0;
    QStringList texts; // column 1 up; trailing empty cells dropped
    int line = 0;      // line of the source, from 1
};

// Reads the language source. Lines beginning with "#" and empty lines are skipped. Errors (an id
// that is not a whole number, a duplicate id, an unreadable file) go to errors, one per problem;
// the rows that could be read are returned.
QList<TextRow> readTexts(const QString& path, QStringList& errors);

} // namespace datagen
