#pragma once

#include "session/model/Card.h"

#include <map>
#include <memory>

namespace tavik::session::model {

// The game's card table: card number to the card instance. Zones refer to the same shared
// objects; a zone may keep a card that has left this table.
class CardsByNumber {
public:
    using Map = std::map<qint32, std::shared_ptr<Card>>;

    // The card of that number, or none.
    std::shared_ptr<Card> GetCardByNumber(qint32 number) const;
    // Removes that entry when present.
    void RemoveCardByNumber(qint32 number);

    // Registers a card under its number, replacing an earlier card of that number.
    void Add(std::shared_ptr<Card> card);
    bool Contains(qint32 number) const { return cards_.count(number) != 0; }
    std::size_t Count() const { return cards_.size(); }
    void Clear() { cards_.clear(); }
    const Map& All() const { return cards_; }

private:
    Map cards_;
};

} // namespace tavik::session::model
