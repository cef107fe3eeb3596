#pragma once

#include <QString>

namespace tavik::session::model {

class CardInfoProvider;

// One card instance of the game: a card of the card database brought onto the table under a
// game-wide card number. Cards are shared objects (std::shared_ptr): the card table and the
// zones refer to the same instance.
class Card {
public:
    Card() = default;
    Card(qint32 cardId, qint32 cardNumber, qint16 ownerSeat, const CardInfoProvider* records = nullptr)
    {
        SetID(cardId, cardNumber, ownerSeat, records);
    }

    // Sets card number, card id and owner; HasToolTip follows the card record (false without one).
    void SetID(qint32 cardId, qint32 newCardNumber, qint16 ownerSeat, const CardInfoProvider* records);
    qint32 GetID() const { return cardId_; }
    qint32 GetCardNumber() const { return cardNumber_; }
    qint16 GetPlayerIndex() const { return ownerSeat_; }
    void SetPlayerIndex(qint16 seat) { ownerSeat_ = seat; }

    bool InPlay = false;
    bool IsToken = false;
    bool Tapped = false;
    bool TappedVisible = false;
    qint16 State = 0;          // CardState bits
    qint16 Controller = 0;     // seat that controls the card; -1 the dealer
    bool Selected = false;
    QString Counter;
    QString Text;
    qint32 LinkTo = 0;         // card number this card is attached to, 0 none
    bool HasToolTip = false;
    // Top-left corner on the play area, in virtual units.
    qint32 Left = 0;
    qint32 Top = 0;

private:
    qint32 cardId_ = 0;
    qint32 cardNumber_ = 0;
    qint16 ownerSeat_ = 0;
};

} // namespace tavik::session::model
