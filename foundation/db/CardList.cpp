/*
 * Reads the card table in two ways: ListCards steps a statement on the connection's SQLite handle
 * to fetch all cards at once, while ReadLongTexts runs an ordinary Qt query for one card. Both
 * work on the caller's connection and keep nothing between calls.
 */
#include "foundation/db/CardList.h"

#include "foundation/db/SqliteStatement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace tavik::foundation::db {

Expected<std::vector<CardListRow>> ListCards(const QSqlDatabase& db)
{
    sqlite3* handle = SqliteHandle(db);
    if (!handle)
        return fail(QStringLiteral("The card database is not open"));
    std::vector<CardListRow> rows;
    {
        // The rows are counted first (a walk of the table's pages), so the list grows once.
        SqliteStatement count(handle, QStringLiteral("SELECT COUNT(*) FROM tblCards"));
        // The count is just a capacity hint: if it cannot be read, the list grows as rows arrive.
        if (count.next())
            rows.reserve(size_t(std::max<qint64>(0, count.int64(0))));
    }
    SqliteStatement s(handle, QString::fromLatin1(kCardListSql));
    // Versions, colours, costs, power, toughness and rarities repeat: one string per value.
    RepeatedTexts texts(15);
    int rc;
    while ((rc = s.step()) == SqliteStatement::kRow) {
        CardListRow& r = rows.emplace_back();
        // The numbers are column positions in kCardListSql, so a change to its column order must
        // be made here too.
        r.CardID = qint32(s.int64(0));
        r.CardTitle = s.text(1);
        r.CardSetID = s.int64(2);
        r.CardVersion = texts.text(s, 3);
        r.ColorCode = texts.text(s, 4);
        r.CastingCost = texts.text(s, 5);
        r.Power = texts.text(s, 6);
        r.Toughness = texts.text(s, 7);
        r.SmallImagePath = s.text(8);
        r.LargeImagePath = s.text(9);
        r.RarityCode = texts.text(s, 10);
        r.SpellTypeID = s.int64(11);
        r.CreatureClassID = s.int64(12);
        r.ArtistID = s.int64(13);
        r.CastCostTotal = s.int64(14);
    }
    // The loop also ends on an error midway. The rows read so far are then dropped, so the caller
    // gets a full list or a failure.
    if (rc != SqliteStatement::kDone) {
        const ErrInfo why = s.error();
        return fail(why.description, int(why.number));
    }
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
