#pragma once

#include "foundation/Expected.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace tavik::foundation::db {

// One card of the card list: every column of tblCards but the long texts (rules, flavour and
// oracle text), which are read for one card when it is shown (CardLongTexts).
struct CardListRow {
    qint32 CardID = 0;
    QString CardTitle;
    qint64 CardSetID = 0;
    QString CardVersion;
    QString ColorCode;
    QString CastingCost;
    QString Power;
    QString Toughness;
    QString SmallImagePath;
    QString LargeImagePath;
    QString RarityCode;
    qint64 SpellTypeID = 0;
    qint64 CreatureClassID = 0;
    qint64 ArtistID = 0; // 0: none
    qint64 CastCostTotal = 0;
};

struct CardLongTexts {
    QString RulesText;
    QString FlavorText;
    QString OracleText;
};

// The SELECT of the card list.
inline constexpr const char* kCardListSql =
    "SELECT CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, Power, Toughness, SmallImagePath, "
    "LargeImagePath, RarityCode, SpellTypeID, CreatureClassID, ArtistID, CastCostTotal FROM tblCards ORDER BY CardID";

// Every card in CardID order, without the long texts. It reads through SQLite's own interface on
// the connection's handle (the same library Qt's driver uses), since the deck editor and the
// card search list tens of thousands of cards.
Expected<std::vector<CardListRow>> ListCards(const QSqlDatabase& db);

// The long texts of one card; none when the card is not there or the query fails.
std::optional<CardLongTexts> ReadLongTexts(const QSqlDatabase& db, qint32 cardId);

} // namespace tavik::foundation::db
