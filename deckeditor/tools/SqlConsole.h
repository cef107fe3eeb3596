#pragma once

#include <QString>
#include <QStringList>

namespace tavik::deckeditor::tools {

// The SQL console's rules, without its window.
namespace SqlConsole {

// The tables the console lists, in this order (fixed; the database is not asked).
const QStringList& TableNames();

// The initial query text; the console opens with its last 8 characters (the table) selected.
inline const QString kInitialQuery = QStringLiteral("SELECT COUNT(*) FROM tblCards");

enum class Kind {
    Change, // UPDATE, INSERT or DELETE: asked first, then run for its count of changed rows
    Query,  // anything else: run as the result grid's row source, without a question
};

// The statement as it runs: blanks trimmed, then leading and trailing CR and LF removed.
QString Statement(const QString& queryText);
// The first six characters, upper-cased, decide.
Kind Classify(const QString& statement);

} // namespace SqlConsole

} // namespace tavik::deckeditor::tools
