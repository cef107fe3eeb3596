/*
 * Gives a card its identity and derives its tool tip flag from the card's record.
 */
#include "session/model/Card.h"

#include "session/model/CardInfoProvider.h"

namespace tavik::session::model {

void Card::SetID(qint32 cardId, qint32 newCardNumber, qint16 ownerSeat, const CardInfoProvider* records)
{
    cardNumber_ = newCardNumber;
    cardId_ = cardId;
    ownerSeat_ = ownerSeat;
    // Reset first: a card given a new id without a provider or record must not keep the flag of
    // its former id.
    HasToolTip = false;
    if (records) {
        if (const auto traits = records->cardTraits(cardId))
            HasToolTip = traits->ShowToolTip;
    }
}

} // namespace tavik::session::model
