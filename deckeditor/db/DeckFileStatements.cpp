/*
 * Looks up cards by id, title and set name for the deck file import. The queries run through
 * SqlEachRow, and a small callback per query turns the rows into the result. Where one id is
 * wanted, LastId supplies it and lets the last row win, so the ORDER BY of the statement decides
 * between duplicates. A miss is an empty optional, false or an empty list without an error, while
 * a failed query fills the error.
 */
#include "deckeditor/db/DeckFileStatements.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace tavik::deckeditor::db::DeckFileStatements {

namespace {

using foundation::db::SqlEachRow;

// The callback overwrites the value on every row: ids 10 and 12 in ascending order give 12.
// Without a row the optional stays empty.
SqlResult<std::optional<qint64>> LastId(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<std::optional<qint64>> r;
    r.error = SqlEachRow(db, sql, binds, [&r](const QSqlQuery& q) { r.value = q.value(0).toLongLong(); });
    return r;
}

} // namespace

SqlResult<bool> CardExists(QSqlDatabase db, qint64 cardId)
{
    const auto found = LastId(db, QStringLiteral("SELECT CardID FROM tblCards WHERE CardID = ?"), {cardId});
    return {found.value.has_value(), found.error};
}

SqlResult<std::optional<qint64>> HighestCardIdOfTitle(QSqlDatabase db, const QString& title)
{
    // MAX without GROUP BY returns one NULL row even when no card matches, which would read as id
    // 0. The HAVING clause drops that row, so an unknown title gives nullopt.
    return LastId(db, QStringLiteral("SELECT MAX(CardID) FROM tblCards WHERE CardTitle = ? HAVING COUNT(*) > 0"),
                  {title});
}

SqlResult<QList<files::CardPrinting>> PrintingsOfTitle(QSqlDatabase db, const QString& title)
{
    SqlResult<QList<files::CardPrinting>> r;
    r.error = SqlEachRow(db,
                      QStringLiteral("SELECT CardID, CardTitle, tlkpCardSets.CardSetName FROM tblCards, tlkpCardSets "
                                     "WHERE tlkpCardSets.CardSetID = tblCards.CardSetID AND CardTitle = ? "
                                     "ORDER BY tblCards.CardSetID, CardID"),
                      {title}, [&r](const QSqlQuery& q) {
                          r.value.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
                      });
    return r;
}

SqlResult<std::optional<qint64>> CardIdInSet(QSqlDatabase db, const QString& title, const QString& setName)
{
    SqlResult<std::optional<qint64>> set;
    set.error = SqlEachRow(db, QStringLiteral("SELECT CardSetID FROM tlkpCardSets WHERE CardSetName = ? ORDER BY CardSetID"),
                        {setName}, [&set](const QSqlQuery& q) {
                            // Keeps the first set, unlike LastId below: with sets 3 and 7 of the
                            // same name, only cards of set 3 are searched.
                            if (!set.value)
                                set.value = q.value(0).toLongLong();
                        });
    // Serves both exits: a failed query passes on its error, an unknown set name an empty
    // optional.
    if (!set.ok() || !set.value)
        return set;
    return LastId(db, QStringLiteral("SELECT CardID FROM tblCards WHERE CardTitle = ? AND CardSetID = ? ORDER BY CardID"),
                  {title, *set.value});
}

} // namespace tavik::deckeditor::db::DeckFileStatements
