#pragma once

#include <QtGlobal>

#include <optional>

namespace tavik::dealer {

class DealerDecks;
class DealerScripts;
class DealerTable;

// The CARDSET entries of the loaded game dealt as dealer decks.
class CardSetDecks {
public:
    CardSetDecks(DealerTable& table, DealerDecks& decks, DealerScripts& scripts)
        : t_(table)
        , decks_(decks)
        , scripts_(scripts)
    {
    }

    // The entries of all decks (-1) or of one dealer deck: SetCounts of each entry's deck becomes
    // the number of cards it selects. Unless countOnly, each deck then receives whole copies of its
    // cards (A with P the own seat, a shuffle after each) until DECKCOUNT's number is reached. A
    // failed query or a refused card-number request ends the call.
    void DealCardSetDecks(int deck, bool countOnly);

private:
    // The cards a DECKCOUNT item asks for a deck (evaluated for the own seat); none without one.
    std::optional<qint32> wantedCards(int deck);

    DealerTable& t_;
    DealerDecks& decks_;
    DealerScripts& scripts_;
};

} // namespace tavik::dealer
