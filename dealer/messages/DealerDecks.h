#pragma once

#include "dealer/messages/DealerWords.h"

#include "session/model/ShuffleOptions.h"

#include "foundation/TextId.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavik::session::model {
class Card;
class Zone;
} // namespace tavik::session::model

namespace tavik::dealer {

class DealerTable;

// The dealer decks and the draft decks: cards taken and put, shuffles with their line, new
// cards for a deck (A), and the words that change a deck as a whole.
class DealerDecks {
public:
    explicit DealerDecks(DealerTable& table)
        : t_(table)
    {
    }

    // The table window's shuffle options, read by the dealer's own shuffles.
    session::model::ShuffleOptions shuffleOptions;

    // Takes the card at a 1-based position; pile is the panel pile to refresh (-1 none).
    std::shared_ptr<session::model::Card> DealerDeckPop(session::model::Zone& deck, int pile, qint32 position);
    // Puts a card on top, at the bottom or at a position; with redraw pile `pile` shows its
    // dealer deck afterwards.
    void DealerDeckPush(session::model::Zone& deck, int pile, std::shared_ptr<session::model::Card> card, bool bottom,
                        qint32 position, bool redraw);
    // Shuffles dealer deck n with the shuffle options and announces the new order.
    void ShuffleDealerDeck(int n);
    // One shuffle of a single kind (0 random pass, 1 land separation, 2 split, 3 cut), announced
    // with kind 0.
    void ShuffleDealerDeckOnce(int n, int kind);
    // DECKSHUFFLED: the new order of dealer deck n with its log line (none for kind -1).
    void SetDealerDeckContents(qint64 n, const QString& contents, bool sound, qint32 kind);
    // A: new cards numbered from `first` for the ids of a comma list, onto a dealer or draft deck.
    void AddDealerCards(const QString& deckKey, qint16 owner, qint32 first, const QString& ids);
    // Who sees the faces of dealer deck n.
    void SetDealerDeckVisible(int n, qint16 who);
    // With DEALERDECKS "PLAYERS": every empty seat's dealer deck is made anew and its state, loaded
    // flag and deck count start afresh, as LOADPLAYER and UNLOADPLAYER have it on every machine.
    // False (and nothing changed) for a game without such decks.
    bool ResetEmptySeats();

    // The words.
    void onAdd(const DealerMessage& m);
    void onDeckShuffled(const DealerMessage& m);
    void onClearDealer(const DealerMessage& m);

private:
    void announceOrder(int n, qint32 kind);

    DealerTable& t_;
};

// The words of a shuffle kind as the dealer's shuffle line shows them: one kind by number
// (0 to 3), or from 4 up a bit set (8 land separation, 16 split passes, 32 cutting) that
// always starts with the random passes.
QString dealerShuffleKindText(const std::function<QString(foundation::TextId)>& text, qint32 kind);

} // namespace tavik::dealer
