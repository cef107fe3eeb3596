#pragma once

#include "dealer/messages/DealerWords.h"

#include <QString>

#include <memory>

namespace tavik::session::model {
class Card;
}

namespace tavik::dealer {

class DealerDecks;
class DealerTable;

// M, the move of cards between dealer decks, play and the seats' zones with its log lines, and
// DEAL, the game's deal list as M messages.
class DealerMoves {
public:
    DealerMoves(DealerTable& table, DealerDecks& decks)
        : t_(table)
        , decks_(decks)
    {
    }

    void onMove(const DealerMessage& m);
    void onDeal(const DealerMessage& m);

private:
    std::shared_ptr<session::model::Card> takeCard(const QString& from, qint64 s, qint32 position);
    void moveLine(const DealerMessage& m, const session::model::Card& card, const QString& from, const QString& to);
    void putCard(const DealerMessage& m, std::shared_ptr<session::model::Card> card, const QString& from,
                 const QString& to, qint32 place, bool moreFollow);

    DealerTable& t_;
    DealerDecks& decks_;
};

} // namespace tavik::dealer
