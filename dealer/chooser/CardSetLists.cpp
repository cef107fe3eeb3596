/*
 * Reads card set names from tlkpCardsets for the chooser. Both lists share one query that differs
 * only in the column tested, and a line can be turned back into its stored name.
 */
#include "dealer/chooser/CardSetLists.h"

#include "foundation/db/SqlUtil.h"

namespace tavik::dealer::chooser {

namespace {

foundation::Expected<QStringList> setNames(QSqlDatabase db, const QString& where)
{
    // The column name becomes part of the statement, so callers pass fixed text. A NULL in that
    // column is not "<> 0" and leaves the set out.
    const auto rows = foundation::db::FillCombo(
        db, QStringLiteral("SELECT CardSetName FROM tlkpCardsets WHERE %1 <> 0 ORDER BY CardSetName").arg(where));
    if (!rows.ok())
        return foundation::fail(rows.error);
    return rows.value;
}

} // namespace

foundation::Expected<QStringList> starterSets(QSqlDatabase db)
{
    return setNames(db, QStringLiteral("StarterExists"));
}

foundation::Expected<QStringList> boosterSets(QSqlDatabase db)
{
    return setNames(db, QStringLiteral("CommonBooster"));
}

QString lookUpSet(QSqlDatabase db, const QString& line)
{
    // The line is bound, not quoted into the statement: a set name may hold a quote.
    const auto name = foundation::db::SqlScalar(
        db, QStringLiteral("SELECT CardSetName FROM tlkpCardsets WHERE CardSetName LIKE ?"), {line});
    return name.ok() ? name.value : QString();
}

} // namespace tavik::dealer::chooser
