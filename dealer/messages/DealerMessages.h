#pragma once

#include "dealer/messages/DealerWords.h"

#include <QString>

#include <optional>

namespace tavik::session::links {
class Dealer;
}

namespace tavik::session::model {
class CardsByNumber;
}

namespace tavik::dealer {

class DealerDecks;
class DealerDraft;
class DealerMoves;
class DealerTable;
class DealerTick;
class GameDataSync;
class GameLoader;

// The duties a dealer word goes to, and the dealer itself for the words that reset it.
struct DealerDuties {
    session::links::Dealer& dealer;
    DealerDecks& decks;
    DealerMoves& moves;
    DealerTick& tick;
    GameLoader& loader;
    DealerDraft& draft;
    GameDataSync& sync;
};

// The word table: a dealer message goes to the duty that owns its word (DC); a table message
// without one is observed for the seats and decks it changes. The words of the panel and the
// windows (timer caption, locks, colours) and of the decks as a whole are applied here.
class DealerMessages {
public:
    DealerMessages(DealerTable& table, DealerDuties duties)
        : t_(table)
        , d_(duties)
    {
    }

    void execute(const session::proto::MessageFields& fields, session::proto::Origin origin);

private:
    using Handler = void (*)(DealerMessages& self, const DealerMessage& m);
    struct Word {
        const char16_t* dc;
        Handler handler;
    };
    static const Word kWords[];

    void observed(const session::proto::MessageFields& f, session::proto::Origin origin);
    void seatsChanged();
    void applyDeckEntries(bool emptySeatClears);
    void nameDeck(qint64 index, QString name, bool emptySeatClears);
    void showPlayerDecks();

    void onClearPlay(const DealerMessage& m);
    void onSetDeck(const DealerMessage& m);
    void onTimer(const DealerMessage& m);
    void lockWindows(const DealerMessage& m, bool lock);
    void onSetDealerColor(const DealerMessage& m);
    void onSetPlayerColor(const DealerMessage& m);

    DealerTable& t_;
    DealerDuties d_;
};

// Why a DEALER message that passed the field checks cannot be applied at a table of `decks`
// dealer decks (a deck, seat, card number or word outside what the dealer knows, new cards on
// numbers `cards` holds already, or more new cards than one message may create), or none.
std::optional<QString> malformedDealerMessage(const session::proto::MessageFields& fields, int decks,
                                              const session::model::CardsByNumber* cards = nullptr);

} // namespace tavik::dealer
