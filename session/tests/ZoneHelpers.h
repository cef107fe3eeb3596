#pragma once

// Small helpers for tests that work on zones: cards numbered as given, and a zone's order.

#include "session/model/CardsByNumber.h"
#include "session/model/Zone.h"

#include <memory>
#include <vector>

namespace tavik::session::testing {

// A card whose number and id are both `number`, owned by seat 0.
inline std::shared_ptr<model::Card> makeCard(qint32 number, qint32 id = 0)
{
    return std::make_shared<model::Card>(id ? id : number, number, qint16(0));
}

// A zone holding cards of the given numbers, top first.
inline model::Zone zoneOf(const std::vector<qint32>& numbers)
{
    model::Zone zone;
    for (qint32 n : numbers)
        zone.AddCard(makeCard(n));
    return zone;
}

// 1, 2, ..., n.
inline std::vector<qint32> upTo(qint32 n)
{
    std::vector<qint32> out;
    for (qint32 i = 1; i <= n; ++i)
        out.push_back(i);
    return out;
}

// The card numbers of a zone, top first.
inline std::vector<qint32> order(const model::Zone& zone)
{
    std::vector<qint32> out;
    for (const auto& card : zone.Cards())
        out.push_back(card->GetCardNumber());
    return out;
}

} // namespace tavik::session::testing
