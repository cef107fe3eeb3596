#include "foundation/db/CardList.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace tavik::foundation::db {
namespace {

sqlite3* Handle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString Text(sqlite3_stmt* s, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, column));
    const int bytes = sqlite3_column_bytes16(s, column);
    return text ? QString::fromUtf16(text, bytes / 2) : QString();
}

} // namespace

std::vector<CardListRow> ListCards(const QSqlDatabase& db, QString* error)
{
    std::vector<CardListRow> rows;
    sqlite3* handle = Handle(db);
    if (!handle) {
        if (error)
            *error = QStringLiteral("The card database is not open");
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, kCardListSql, -1, &s, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return rows;
    }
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
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle));
        rows.clear();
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
