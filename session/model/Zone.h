#pragma once

#include "session/model/Card.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavik::session::model {

class CardInfoProvider;
class CardsByNumber;
class Rng;
struct ShuffleOptions;

// Seat values of the zone fields.
inline constexpr qint16 kEveryone = -1;
inline constexpr qint16 kNobody = -2;

// One zone or pile: an ordered list of shared card objects (position 1 is the top, the last
// position the bottom) with the seats that may see, look through, control and draw from it.
// Positions in the interface are 1-based, as the protocol counts them.
class Zone {
public:
    using CardList = std::vector<std::shared_ptr<Card>>;

    qint16 Visible = 0;   // who sees the card faces; -1 everyone, -2 nobody
    qint16 RevealTo = 0;  // to whom the contents are revealed
    qint16 ControlTo = 0; // who may act on the zone
    qint16 DrawTo = 0;    // who draws from it (dealer decks)

    void Init(const QString& name) { name_ = name; }
    const QString& GetName() const { return name_; }

    bool IsVisible(qint16 localSeat) const { return Visible == localSeat || Visible == kEveryone; }
    bool IsRevealed(qint16 localSeat) const { return RevealTo == localSeat || RevealTo == kEveryone; }
    void SetVisible(qint16 seat) { Visible = seat; }

    void AddCard(std::shared_ptr<Card> card);
    void AddCardTop(std::shared_ptr<Card> card);
    // Becomes position `position` + 1 when position is below the count (0 is the top; a
    // negative position counts as 0); otherwise goes to the bottom.
    void AddCardPosition(std::shared_ptr<Card> card, qint32 position);
    qint32 GetCount() const { return static_cast<qint32>(cards_.size()); }
    void Clear() { cards_.clear(); }

    // The card id at a position; none outside 1 to the count.
    std::optional<qint32> GetCard(qint32 position) const;
    // The card object at a position; null outside 1 to the count.
    std::shared_ptr<Card> CardAt(qint32 position) const;
    // Takes the card at a position out and returns it; null outside 1 to the count.
    std::shared_ptr<Card> Remove(qint32 position);
    const CardList& Cards() const { return cards_; }

    // The zone menu's and the dealer's shuffle, as the options say.
    void Shuffle(const ShuffleOptions& options, Rng& rng, const CardInfoProvider& records);
    void RandomShuffle(Rng& rng);
    // Land separation: lands go on top in their order, the other cards below them in theirs.
    void SeperateShuffle(const CardInfoProvider& records);
    void SplitShuffle(Rng& rng);
    void CutShuffle(Rng& rng);

    // The card numbers, top first, joined by ","; empty for an empty zone.
    QString GetContents() const;
    // Replaces the contents with the cards named by such a list; items naming no card are skipped.
    void SetContents(const QString& contents, const CardsByNumber& cards);

private:
    QString name_;
    CardList cards_;
};

} // namespace tavik::session::model
