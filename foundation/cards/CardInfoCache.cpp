/*
 * Keeps one shared record per card id and has the table load those it lacks. The loader returns
 * nothing: GetCardInfo calls it and then looks in the map again for what CacheCardInfo may have
 * put there.
 */
#include "foundation/cards/CardInfoCache.h"

#include "foundation/TableServices.h"
#include "foundation/text/TextHelpers.h"

#include <algorithm>

namespace tavik::foundation {

CardInfoCache::CardInfoCache(TableServices& table)
    : m_unbound(table)
    , m_table(&table)
{
}

CardInfoPtr CardInfoCache::find(qint32 cardId) const
{
    return m_entries.value(cardId);
}

bool CardInfoCache::IsCardInfoCached(qint32 cardId) const
{
    return find(cardId) != nullptr;
}

CardInfoPtr CardInfoCache::GetCardInfo(qint32 cardId)
{
    if (cardId == 0)
        return nullptr;
    if (CardInfoPtr cached = find(cardId))
        return cached;
    // The loader may run events that read, fill or empty the cache meanwhile.
    m_table->loadCardInfo(QString::number(cardId), m_localSeat ? m_localSeat() : 0);
    CardInfoPtr loaded = find(cardId);
    // The null entry counts as not cached: the next request calls the loader again, and
    // CacheCardInfo may still fill it.
    if (!loaded)
        m_entries.insert(cardId, nullptr);
    return loaded;
}

void CardInfoCache::CacheCardInfo(const CardInfo& info)
{
    // The first record of an id wins; later ones are ignored while it is held.
    if (IsCardInfoCached(info.CardID))
        return;
    // Edited as a copy before it is inserted, since records are shared from then on.
    auto record = std::make_shared<CardInfo>(info);
    record->RulesText = RTrimWhite(record->RulesText);
    record->FlavorText = RTrimWhite(record->FlavorText);
    record->OracleText = RTrimWhite(record->OracleText);
    record->Artist.clear();
    m_entries.insert(info.CardID, std::move(record));
}

QList<qint32> CardInfoCache::cachedIds() const
{
    QList<qint32> ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it.value())
            ids.append(it.key());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CardInfoCache::trim(const QSet<qint32>& keep)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Null entries go by the same rule. Records already handed out live on through their
        // shared pointers.
        if (keep.contains(it.key()) || m_tokenIds.contains(it.key()))
            ++it;
        else
            it = m_entries.erase(it);
    }
}

} // namespace tavik::foundation
