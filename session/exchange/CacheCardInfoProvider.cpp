/*
 * Answers a question about a card id with traits copied from the record the cache returns, or with
 * nothing when there is no record.
 */
#include "session/exchange/CacheCardInfoProvider.h"

#include "foundation/cards/CardInfoCache.h"

namespace tavik::session::exchange {

std::optional<model::CardTraits> CacheCardInfoProvider::cardTraits(qint32 cardId) const
{
    const foundation::CardInfoPtr record = cache_.GetCardInfo(cardId);
    if (!record)
        return std::nullopt;
    model::CardTraits traits;
    traits.SpellTypeName = record->SpellTypeName;
    traits.CreatureClassName = record->CreatureClassName;
    // Calling an empty std::function throws, so an unset isToken_ is replaced by one that answers
    // false.
    const auto isToken = isToken_ ? isToken_ : std::function<bool(qint32)>([](qint32) { return false; });
    traits.ShowToolTip = record->ShowToolTip(isToken);
    return traits;
}

} // namespace tavik::session::exchange
