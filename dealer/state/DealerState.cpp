/*
 * Keeps the dealer decks, the per-seat lists and the panel's piles at one common length. resize
 * preserves the entries of remaining seats, while recreateSeatArrays throws all of them away. A
 * new per-seat list has to be added to both, because seatCount looks only at DealerDecks.
 */
#include "dealer/state/DealerState.h"

namespace tavik::dealer {

DealerState::DealerState()
{
    recreateSeatArrays(1);
}

std::shared_ptr<session::model::Zone> DealerState::resetDeck()
{
    auto deck = std::make_shared<session::model::Zone>();
    deck->Init(QString());
    deck->Visible = session::model::kNobody;
    deck->RevealTo = session::model::kNobody;
    return deck;
}

void DealerState::resize(int seats)
{
    if (seats < 1)
        seats = 1;
    // Read before DealerDecks changes, because seatCount is the size of that vector.
    const int old = seatCount();
    if (seats == old)
        return;
    DealerDecks.resize(static_cast<std::size_t>(seats));
    // Growing the vector adds null pointers, so each new seat gets a deck object of its own. Going
    // from 2 to 4 seats fills indexes 2 and 3; shrinking skips the loop.
    for (int i = old; i < seats; ++i)
        DealerDecks[static_cast<std::size_t>(i)] = resetDeck();
    PlayerStates.resize(seats);
    PlayerValues.resize(seats);
    DeckCounts.resize(seats);
    SetCounts.resize(seats);
    DealerLoaded.resize(seats);
    panel.decks.resize(seats);
}

void DealerState::recreateSeatArrays(int seats)
{
    if (seats < 1)
        seats = 1;
    DealerDecks.clear();
    for (int i = 0; i < seats; ++i)
        DealerDecks.push_back(resetDeck());
    PlayerStates = QList<QString>(seats);
    PlayerValues = QList<qint32>(seats, 0);
    DeckCounts = QList<qint32>(seats, 0);
    SetCounts = QList<qint32>(seats, 0);
    DealerLoaded = QList<bool>(seats, false);
    panel.decks = QList<PanelDeck>(seats);
}

std::shared_ptr<session::model::Zone> DealerState::dealerDeck(qint64 index) const
{
    return isDeckIndex(index) ? DealerDecks[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace tavik::dealer
