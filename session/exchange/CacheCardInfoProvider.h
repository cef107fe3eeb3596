#pragma once

#include "session/model/CardInfoProvider.h"

#include <functional>

namespace tavik::foundation {
class CardInfoCache;
}

namespace tavik::session::exchange {

// The session's card records: the card-record cache, which loads a missing id from the card
// database or the other machines.
class CacheCardInfoProvider final : public model::CardInfoProvider {
public:
    // isToken tells whether a card id is one of the token cards.
    CacheCardInfoProvider(foundation::CardInfoCache& cache, std::function<bool(qint32)> isToken = {})
        : cache_(cache)
        , isToken_(std::move(isToken))
    {
    }

    std::optional<model::CardTraits> cardTraits(qint32 cardId) const override;

private:
    foundation::CardInfoCache& cache_;
    std::function<bool(qint32)> isToken_;
};

} // namespace tavik::session::exchange
