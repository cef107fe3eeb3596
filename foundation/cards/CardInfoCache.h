#pragma once

#include "foundation/cards/CardInfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace tavik::foundation {

class TableServices;

using CardInfoPtr = std::shared_ptr<const CardInfo>;

// The card records of the program, by card id. The first record of an id wins. An id can be
// present without a record (a load that brought none); such an entry counts as absent. Records
// are shared: a reader keeps its record even when events run meanwhile empty the cache.
class CardInfoCache {
public:
    // The table window loads missing records (reading the database or asking the other players).
    explicit CardInfoCache(TableServices& table);

    // The services that load missing records from now on (the session's, once it exists); null
    // goes back to the ones given at construction.
    void bindTable(TableServices* table) { m_table = table ? table : &m_unbound; }
    const TableServices& table() const { return *m_table; }

    // The seat the local user sits in, passed to the loader (0 until the table says otherwise).
    void setLocalSeat(std::function<int()> localSeat) { m_localSeat = std::move(localSeat); }

    // The record of the id, loading it first when missing; none for id 0 or when the load
    // brought none (the id then stays as an entry without a record).
    CardInfoPtr GetCardInfo(qint32 cardId);
    // The cached record only; never loads.
    CardInfoPtr find(qint32 cardId) const;
    bool IsCardInfoCached(qint32 cardId) const;

    // Adds a record unless the id already has one. RulesText, FlavorText and OracleText lose
    // trailing CR, LF, TAB and space characters; Artist stays empty.
    void CacheCardInfo(const CardInfo& info);

    void clear() { m_entries.clear(); }
    // Keeps only the given ids and those of the token list.
    void trim(const QSet<qint32>& keep);
    // The token list's card ids: their records stay through every trim (the token menus and the
    // tokens on the table read them) until the token list is read again.
    void setTokenIds(QSet<qint32> ids) { m_tokenIds = std::move(ids); }
    int size() const { return int(m_entries.size()); }
    // The ids that have a record, in ascending order.
    QList<qint32> cachedIds() const;

private:
    TableServices& m_unbound;
    TableServices* m_table;
    std::function<int()> m_localSeat;
    QHash<qint32, CardInfoPtr> m_entries; // null: present without a record
    QSet<qint32> m_tokenIds;
};

} // namespace tavik::foundation
