#include "foundation/db/CardList.h"

#include "foundation/db/SqliteStatement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

namespace tavik::foundation::db {
namespace {

// UTF-8 read once into the QString: SQLite's own UTF-16 form would be a second conversion and a
// second copy.
QString Text(sqlite3_stmt* s, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(s, column)) : QString();
}

} // namespace

Expected<std::vector<CardListRow>> ListCards(const QSqlDatabase& db)
{
    std::vector<CardListRow> rows;
    sqlite3* handle = SqliteHandle(db);
    if (!handle)
        return fail(QStringLiteral("The card database is not open"));
    {
        // The rows are counted first (a walk of the table's pages), so the list grows once.
        SqliteStatement count(handle, QStringLiteral("SELECT COUNT(*) FROM tblCards"));
        if (count.next())
            rows.reserve(size_t(std::max<qint64>(0, count.int64(0))));
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, kCardListSql, -1, &s, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle)), sqlite3_errcode(handle));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        CardListRow& r = rows.emplace_back();
        r.CardID = qint32(sqlite3_column_int(s, 0));
        r.CardTitle = Text(s, 1);
        r.CardSetID = sqlite3_column_int64(s, 2);
        r.CardVersion = Text(s, 3);
        r.ColorCode = Text(s, 4);
        r.CastingCost = Text(s, 5);
        r.Power = Text(s, 6);
        r.Toughness = Text(s, 7);
        r.SmallImagePath = Text(s, 8);
        r.LargeImagePath = Text(s, 9);
        r.RarityCode = Text(s, 10);
        r.SpellTypeID = sqlite3_column_int64(s, 11);
        r.CreatureClassID = sqlite3_column_int64(s, 12);
        r.ArtistID = sqlite3_column_int64(s, 13);
        r.CastCostTotal = sqlite3_column_int64(s, 14);
    }
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(s);
        return fail(why, rc);
    }
    sqlite3_finalize(s);
    return rows;
}

std::optional<CardLongTexts> ReadLongTexts(const QSqlDatabase& db, qint32 cardId)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT RulesText, FlavorText, OracleText FROM tblCards WHERE CardID = ?"));
    q.addBindValue(cardId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return CardLongTexts{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace tavik::foundation::db
