/*
 * Keeps shared cards in a map keyed by the number each had when added; a later SetID on the card
 * does not move its entry.
 */
#include "session/model/CardsByNumber.h"

namespace tavik::session::model {

std::shared_ptr<Card> CardsByNumber::GetCardByNumber(qint32 number) const
{
    const auto it = cards_.find(number);
    return it == cards_.end() ? nullptr : it->second;
}

void CardsByNumber::RemoveCardByNumber(qint32 number)
{
    cards_.erase(number);
}

void CardsByNumber::Add(std::shared_ptr<Card> card)
{
    // Null is never stored, so a null from GetCardByNumber means the number has no entry.
    if (!card)
        return;
    const qint32 number = card->GetCardNumber();
    cards_[number] = std::move(card);
}

} // namespace tavik::session::model
