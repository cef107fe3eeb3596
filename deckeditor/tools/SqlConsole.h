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
    Change, // INSERT, UPDATE, DELETE or REPLACE: asked first, then run for its count of changed rows
    Schema, // changes the schema, the connection or the file (DROP, ALTER, CREATE, ATTACH, DETACH,
            // VACUUM, REINDEX, a PRAGMA that sets a value): asked first, then run as a query
    Query,  // anything else: run as the result grid's row source, without a question
};

// The statement as it runs: blanks trimmed, then leading and trailing CR and LF removed.
QString Statement(const QString& queryText);
// The statement's first word decides, read past blanks and comments, without regard to case. A
// statement opened by WITH changes data when one of the four change words follows its common
// table expressions; a PRAGMA sets a value when it holds "=".
Kind Classify(const QString& statement);
// Whether the console asks before running the statement.
inline bool AsksFirst(Kind kind)
{
    return kind != Kind::Query;
}

} // namespace SqlConsole

} // namespace tavik::deckeditor::tools
