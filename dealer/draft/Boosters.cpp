/*
 * Draws the cards of one pack from the card database. A set's count columns are joined into a
 * rarity map, the map is split into slots, and each slot picks random rows among the cards of its
 * rarity codes. A set that cannot be read ends the draw with an error, while trouble in a single
 * slot only adds a note, so the rest of the pack is still drawn.
 */
#include "dealer/draft/Boosters.h"

#include "session/model/Rng.h"

#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlUtil.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace tavik::dealer::draft {

QList<BoosterSlot> readRarityMap(const QString& map)
{
    QList<BoosterSlot> out;
    // "C:11,U:3,R:1,L:,F:,SP:," gives three slots, C 11, U 3 and R 1: an empty count fails toInt,
    // and the empty tail has no colon.
    for (const QString& entry : map.split(QLatin1Char(','))) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (entry.isEmpty() || colon < 0)
            continue;
        bool ok = false;
        const int count = entry.mid(colon + 1).trimmed().toInt(&ok);
        if (!ok || count < 1)
            continue;
        out << BoosterSlot{entry.left(colon).trimmed(), count};
    }
    return out;
}

QStringList slotCodes(const QString& code)
{
    if (code.compare(u"F", Qt::CaseInsensitive) == 0)
        return {QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("R"), QStringLiteral("L")};
    return {code};
}

foundation::Expected<SetMap> readSetMap(QSqlDatabase db, const QString& setName, const QString& kind)
{
    // The kind becomes part of the column names below, where nothing can be bound, so it must be
    // one of these two words before the statement is built.
    if (kind != u"Booster" && kind != u"Starter")
        return foundation::fail(QStringLiteral("no pack kind ") + kind, kNoSuchPack);
    // A NULL column counts as an empty count, so one missing number does not lose the whole map.
    QString sql = QStringLiteral("SELECT CardSetID, 'C:' || IFNULL(Common<K>,'') || ',U:' || IFNULL(UnCommon<K>,'') || "
                                 "',R:' || IFNULL(Rare<K>,'') || ',L:' || IFNULL(Land<K>,'') || ',F:' || "
                                 "IFNULL(Foil<K>,'') || ',SP:' || IFNULL(Special<K>,'') || ',' || "
                                 "IFNULL(Custom<K>,'') AS CardMap FROM tlkpCardSets WHERE CardSetName = ? COLLATE NOCASE");
    // For "Booster" this turns Common<K> into CommonBooster, and likewise for the other columns.
    // The Custom column is appended without a code of its own, so its text has to bring complete
    // "code:count" entries.
    sql.replace(QStringLiteral("<K>"), kind);
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return foundation::fail(q.lastError().text(), kQueryFailed);
    q.addBindValue(setName);
    if (!q.exec())
        return foundation::fail(q.lastError().text(), kQueryFailed);
    if (!q.next())
        return foundation::fail(QStringLiteral("no set ") + setName, kNoSuchPack);
    return SetMap{q.value(0).toLongLong(), q.value(1).toString()};
}

foundation::Expected<QStringList> slotRows(QSqlDatabase db, qint64 setId, const QString& code)
{
    const QStringList codes = slotCodes(code);
    QStringList marks;
    // The set id comes first because its placeholder stands before those of the IN list; the codes
    // then follow in the order of their marks.
    QVariantList binds{setId};
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        binds << c;
    }
    const QString sql = foundation::db::QueryTemplates::Raw().AllCardsQuery
                        + QStringLiteral(" WHERE CardSetID = ? AND RarityCode IN (%1) ORDER BY CardID").arg(marks.join(u','));
    auto rows = foundation::db::FillCombo(db, sql, binds);
    if (!rows.ok())
        return foundation::fail(rows.error, kQueryFailed);
    return rows.value;
}

foundation::Expected<BoosterDraw> drawBooster(QSqlDatabase db, const QString& setName, const QString& kind,
                                              session::model::Rng& rng)
{
    const foundation::Expected<SetMap> set = readSetMap(db, setName, kind);
    if (!set)
        return foundation::unexpected(set.error());
    BoosterDraw pack;
    for (const BoosterSlot& slot : readRarityMap(set->map)) {
        const foundation::Expected<QStringList> found = slotRows(db, set->setId, slot.code);
        if (!found) {
            pack.notes << QStringLiteral("Booster of %1: %2").arg(setName, found.error().text);
            continue;
        }
        const QStringList& rows = *found;
        const int n = static_cast<int>(rows.size());
        if (n == 0)
            continue;
        const bool repeats = slot.code.compare(u"L", Qt::CaseInsensitive) == 0;
        int wanted = slot.count;
        if (!repeats && wanted > n) {
            pack.notes << QStringLiteral("Booster of %1: slot %2 asks %3 distinct cards of %4")
                              .arg(setName, slot.code)
                              .arg(slot.count)
                              .arg(n);
            // Lowering the count to n also guarantees that the search for a free row below ends:
            // fewer than n rows are taken whenever another is drawn.
            wanted = n;
        }
        // Started anew for each slot, so rows are distinct only within a slot: an F slot can draw
        // a card that the C slot already gave.
        QSet<int> taken;
        for (int k = 0; k < wanted; ++k) {
            // The clamp keeps the index inside the rows whatever number the generator returns.
            int r = std::clamp(rng.RandomNumber(n), 0, n - 1);
            if (!repeats) {
                // Drawn again while taken; a source that keeps repeating itself cannot hold the
                // pack: after many tries the lowest free row is taken.
                for (int tries = 0; taken.contains(r) && tries < 64 * n; ++tries)
                    r = std::clamp(rng.RandomNumber(n), 0, n - 1);
                // A free r is kept. Otherwise the search starts at 0: with rows 0 and 1 of three
                // taken, it stops at 2.
                for (r = taken.contains(r) ? 0 : r; taken.contains(r); ++r) {
                }
                taken.insert(r);
            }
            pack.ids << rows.at(r);
        }
    }
    return pack;
}

} // namespace tavik::dealer::draft
