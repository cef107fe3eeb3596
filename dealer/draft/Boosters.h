#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::session::model {
class Rng;
}

namespace tavik::dealer::draft {

// One slot of a set's rarity map: a rarity code and how many cards of it a pack gets.
struct BoosterSlot {
    QString code;
    int count = 0;
    bool operator==(const BoosterSlot&) const = default;
};

// The slots of a rarity map "C:n,U:n,...,custom" in order. Entries without ":", with a count that
// is empty or not a whole number, or with a count below 1 are left out.
QList<BoosterSlot> readRarityMap(const QString& map);

// The rarity codes a slot draws from: "F" (any case) stands for C, U, R and L.
QStringList slotCodes(const QString& code);

// A set's id and rarity map for a kind of pack ("Booster" or "Starter"); none when the set name
// (any case) is not in the database, the kind is neither, or the query fails (error set).
struct SetMap {
    qint64 setId = 0;
    QString map;
};
std::optional<SetMap> readSetMap(QSqlDatabase db, const QString& setName, const QString& kind, QString* error = nullptr);

// The card ids of one slot's rows in CardID order (empty on a failing query, error set).
QStringList slotRows(QSqlDatabase db, qint64 setId, const QString& code, QString* error = nullptr);

// A pack of one set: every slot in map order draws its count of rows at random; a land slot ("L",
// any case) may repeat a row, every other slot takes distinct rows. A slot that asks more distinct
// rows than it has takes all of them in drawn order and notes it. None when the set or kind is
// unknown.
struct BoosterDraw {
    QStringList ids;
    QStringList notes; // one line per slot that could not be filled
};
std::optional<BoosterDraw> drawBooster(QSqlDatabase db, const QString& setName, const QString& kind,
                                       session::model::Rng& rng, QString* error = nullptr);

} // namespace tavik::dealer::draft
