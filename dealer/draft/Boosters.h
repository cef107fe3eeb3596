#pragma once

#include "foundation/Expected.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Why there is no pack: the error's code tells a set or kind that does not exist (nothing to
// report) from a query that failed (its text is the database's).
enum BoosterError { kNoSuchPack = 1, kQueryFailed = 2 };

// A set's id and rarity map for a kind of pack ("Booster" or "Starter"); kNoSuchPack when the set
// name (any case) is not in the database or the kind is neither, kQueryFailed when the query fails.
struct SetMap {
    qint64 setId = 0;
    QString map;
};
foundation::Expected<SetMap> readSetMap(QSqlDatabase db, const QString& setName, const QString& kind);

// The card ids of one slot's rows in CardID order, or the failing query's error.
foundation::Expected<QStringList> slotRows(QSqlDatabase db, qint64 setId, const QString& code);

// A pack of one set: every slot in map order draws its count of rows at random; a land slot ("L",
// any case) may repeat a row, every other slot takes distinct rows. A slot that asks more distinct
// rows than it has takes all of them in drawn order and notes it; a slot whose query fails is
// noted and left empty. readSetMap's error when the set or kind is unknown or its query fails.
struct BoosterDraw {
    QStringList ids;
    QStringList notes; // one line per slot that could not be filled
};
foundation::Expected<BoosterDraw> drawBooster(QSqlDatabase db, const QString& setName, const QString& kind,
                                              session::model::Rng& rng);

} // namespace tavik::dealer::draft
