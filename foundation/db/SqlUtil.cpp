/*
 * Wraps QSqlQuery in helpers that report failure through their return value. Those returning an
 * SqlResult go through Run, which binds, executes and fills in the error fields, and then read the
 * rows they need. SqlEachRow returns plain error text instead, and SqlExec measures its effect by
 * calling TotalChanges before and after. The remaining functions turn SQLite's errors into report
 * details or prepare and check text.
 */
#include "foundation/db/SqlUtil.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tavik::foundation::db {
namespace {

// Executes the statement and leaves q ready for reading rows. Values are bound by position, so
// their order must be that of the placeholders.
template <typename T>
bool Run(QSqlQuery& q, const QString& sql, const QVariantList& binds, SqlResult<T>& result)
{
    bool ok = false;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        result.error = q.lastError().text();
        // SqlResult::ok() tests for an empty error text, so a failure has to leave some text here.
        if (result.error.trimmed().isEmpty())
            result.error = QStringLiteral("The statement failed");
        result.info = SqlErrInfo(q.lastError());
    }
    return ok;
}

} // namespace

ErrInfo SqlErrInfo(const QSqlError& error)
{
    ErrInfo info;
    if (!error.isValid())
        return info;
    bool ok = false;
    // A violated unique constraint can arrive as 2067, for instance; 2067 & 0xff is 19, SQLite's
    // general constraint code.
    info.number = error.nativeErrorCode().toLong(&ok);
    // Extended result codes carry the primary code in their low byte.
    if (ok)
        info.number &= 0xff;
    info.description = error.databaseText().trimmed();
    if (info.description.isEmpty())
        info.description = error.driverText().trimmed();
    if (!ok || info.number == 0)
        info.number = 1; // SQLITE_ERROR: a failure without its own code
    return info;
}

ErrInfo ExplainReadOnly(ErrInfo info, const QString& path, bool folderWritable, bool fileWritable)
{
    constexpr long kReadOnly = 8;
    constexpr long kCantOpen = 14;
    if ((info.number != kReadOnly && info.number != kCantOpen) || (folderWritable && fileWritable))
        return info;
    // The folder is named when both are unwritable. The earlier description follows in brackets,
    // as in "the folder /data is read-only (unable to open database file)".
    const QString what = folderWritable
                             ? QStringLiteral("the database file %1 is read-only").arg(path)
                             : QStringLiteral("the folder %1 is read-only").arg(QFileInfo(path).absolutePath());
    info.description = info.description.isEmpty() ? what : what + QStringLiteral(" (") + info.description + u')';
    return info;
}

QString SqlQuote(const QString& text)
{
    // O'Brien becomes 'O''Brien', with the outer quotes included, so callers add none.
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

QString LikePattern(const QString& text)
{
    // "red dragon" becomes %red%dragon%, which finds the words in that order with anything between
    // them. Empty text gives %%, which matches any text that is not null.
    QString inner = text;
    inner.replace(u' ', u'%');
    return u'%' + inner + u'%';
}

QString JoinArray(const QStringList& items, const QString& separator)
{
    return items.join(separator);
}

SqlResult<QString> SqlScalar(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QString> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Run(q, sql, binds, r))
        return r;
    if (q.next()) {
        const QVariant v = q.value(0);
        // This error comes from the helper and not from the engine, so info keeps its default.
        if (v.isNull())
            r.error = QStringLiteral("Invalid use of Null");
        else
            r.value = v.toString();
    }
    return r;
}

SqlResult<QString> SqlLastValue(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QString> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Run(q, sql, binds, r))
        return r;
    // Each row overwrites the one before. A null in the last row gives empty text and no error,
    // unlike a null in SqlScalar.
    while (q.next())
        r.value = q.value(0).toString();
    return r;
}

SqlResult<QStringList> FillCombo(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QStringList> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Run(q, sql, binds, r))
        return r;
    while (q.next())
        r.value.append(q.value(0).toString());
    return r;
}

qint64 TotalChanges(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT total_changes()")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

QString SqlEachRow(QSqlDatabase db, const QString& sql, const QVariantList& binds,
                   const std::function<void(const QSqlQuery&)>& reader)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    while (q.next())
        reader(q);
    // next() returns false both at the end and on an error, so lastError has to decide. Rows read
    // before an error have already gone to the reader.
    return q.lastError().isValid() ? q.lastError().text() : QString();
}

SqlResult<qint64> SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<qint64> r;
    // The count runs on for as long as the connection is open, so 10 before and 13 after means 3
    // records. Changes made by triggers are included.
    const qint64 before = TotalChanges(db);
    QSqlQuery q(db);
    if (!Run(q, sql, binds, r))
        return r;
    q.finish();
    r.value = TotalChanges(db) - before;
    return r;
}

bool ParseStrictInt(const QString& text, qint64& value)
{
    // The characters are checked by hand because toLongLong would accept surrounding blanks: "+12"
    // passes, "-" and " 12" do not. These early returns leave value untouched, while an overflow
    // such as 9223372036854775808 sets it to 0.
    if (text.isEmpty())
        return false;
    qsizetype i = (text.at(0) == u'-' || text.at(0) == u'+') ? 1 : 0;
    if (i >= text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

} // namespace tavik::foundation::db
