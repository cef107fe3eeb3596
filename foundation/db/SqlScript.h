#pragma once

#include "foundation/Expected.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavik::foundation::db {

// Splits an SQL script into its statements at each ";" outside quotes ('...', "...", [...]) and
// comments ("--" to the line end, "/* */"). Comments are kept inside a statement; statements that
// hold nothing but blanks and comments are dropped.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of the script in one transaction; on the first failure everything is
// undone and the error holds the statement and the engine's message.
Expected<void> RunSqlScript(QSqlDatabase& db, const QString& script);

} // namespace tavik::foundation::db
