#pragma once

#include "foundation/ErrInfo.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <utility>

class QSqlQuery;

class QSqlError;

namespace tavik::foundation::db {

// The result of an SQL helper: a value, or the engine's error text. No exception leaves these.
// A failure also carries SQLite's code and cause (SqlErrInfo) for the error report.
template <typename T>
struct SqlResult {
    SqlResult() = default;
    SqlResult(T v, QString e = {}, ErrInfo i = {})
        : value(std::move(v))
        , error(std::move(e))
        , info(std::move(i))
    {
    }

    T value{};
    QString error;
    ErrInfo info;
    bool ok() const { return error.isEmpty(); }
};

// The error report's details of a database error: SQLite's result code as the number and its own
// text ("database or disk is full", "file is not a database") as the description, so that every
// report reads "Error 13: database or disk is full".
ErrInfo SqlErrInfo(const QSqlError& error);
// The cause of a failed open of the database file at `path` when its folder or the file cannot be
// written: SQLite says only "unable to open database file" (14) or "attempt to write a readonly
// database" (8), so the description then says which folder or file is read-only. Other causes
// stay as they are.
ErrInfo ExplainReadOnly(ErrInfo info, const QString& path, bool folderWritable, bool fileWritable);

// "'" + the text with every "'" doubled + "'". For callers that compose search SQL; the
// program's own statements bind their values instead.
QString SqlQuote(const QString& text);
// "%" + the text with every space replaced by "%" + "%".
QString LikePattern(const QString& text);
// The elements with the separator between two of them and none after the last.
QString JoinArray(const QStringList& items, const QString& separator = QStringLiteral(" "));

// Runs a query with bound values. Each helper reports a failing statement as an error.
// SqlScalar: the first column of the first row as text; empty when there is no row; a null
// first value is an error.
SqlResult<QString> SqlScalar(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});
// The first column of the last row as text; empty when there are no rows.
SqlResult<QString> SqlLastValue(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});
// The first column of every row as text, in result order (the caller appends them to its list).
SqlResult<QStringList> FillCombo(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});
// Runs a query with bound values and hands each row to the reader, in result order; the text of
// the error that stopped it, empty when it ran through.
QString SqlEachRow(QSqlDatabase db, const QString& sql, const QVariantList& binds,
                   const std::function<void(const QSqlQuery&)>& reader);
// Runs a statement that returns no rows; the value is the number of records it changed.
SqlResult<qint64> SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

// The connection's count of changed records since it opened (changes made by statements, not by
// schema changes); the difference around a statement is what that statement changed.
qint64 TotalChanges(QSqlDatabase db);

// A whole number written in decimal (optional sign, no other characters); false otherwise.
bool ParseStrictInt(const QString& text, qint64& value);

} // namespace tavik::foundation::db
