#pragma once

#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include "session/model/Zone.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::links {

class SessionLinks;

// The dealer's services that the table core calls. The dealer library implements it;
// NullDealer stands in while no dealer is loaded, tests record.
class Dealer {
public:
    virtual ~Dealer() = default;
    // The table core and the links the dealer acts through, bound once they exist (the dealer is
    // built before them); unbound it applies nothing.
    virtual void bind(apply::TableCore& core, SessionLinks& links)
    {
        (void)core;
        (void)links;
    }
    // The fields of a message the dispatcher applied (with its origin), or none for a tick.
    virtual void DealerExecute(const proto::MessageFields* fields, proto::Origin origin) = 0;
    // The loaded game's state for cards entering play; 0 without a game.
    virtual qint16 InitialCardState() const = 0;
    // A value of the loaded game ("DEALERRETURNDECK", "DRAWTARGET"); empty when none.
    virtual QString GameInfo(const QString& key) const = 0;
    virtual void DealerReset() = 0;
    // Whether a game is loaded and running (peers that cannot follow a dealer are refused seats).
    virtual bool RunsGame() const { return false; }
    // The seat whose machine owns the dealer and runs the game's scripts; -1 none.
    virtual qint16 OwnerSeat() const { return -1; }
    // The loaded game forbids the table timer to unload long-disconnected players.
    virtual bool AutoKickForbidden() const { return false; }
    // Dealer deck i for reading (zone menu, viewer, drops); null outside the dealer decks.
    virtual std::shared_ptr<const model::Zone> DealerDeck(int deck) const
    {
        (void)deck;
        return nullptr;
    }
    // Shuffles dealer deck i and announces the new order to every machine (zone menu).
    virtual void ShuffleDealerDeck(int deck) { (void)deck; }
    // One shuffle of a single kind (0 random pass, 1 land separation, 2 split, 3 cut) of dealer
    // deck i, announced to every machine with kind 0 (zone menu).
    virtual void ShuffleDealerDeckOnce(int deck, int kind)
    {
        (void)deck;
        (void)kind;
    }
    // Why a DEALER message that passed the field checks cannot be applied (a deck, seat, card
    // number or word outside what the dealer knows), or none.
    virtual std::optional<QString> malformed(const proto::MessageFields& fields) const
    {
        (void)fields;
        return std::nullopt;
    }
    // Why a DEALER message from the connection of player seat `seat`, which does not own the
    // dealer, is refused by its word's sender rule (the dealer's own word table), or none.
    virtual std::optional<QString> refusedFromPlayer(const proto::MessageFields& fields, qint16 seat) const
    {
        (void)fields;
        (void)seat;
        return std::nullopt;
    }
    // The dealer's lines of the table dump: what every machine holds alike, and what is this
    // machine's own. None without a dealer.
    virtual QStringList dumpShared() const { return {}; }
    virtual QStringList dumpLocal() const { return {}; }

    // Table-window hooks of the dealer panel and the sealed play; by default there is no panel,
    // no dealer deck, and a proposed sealed play is declined.
    // Asks the local user whether to join the sealed play a seat proposes; the answer comes later.
    virtual void AskAcceptSealed(qint16 requester, const QString& starters, const QString& boosters,
                                 std::function<void(bool)> answer)
    {
        (void)requester;
        (void)starters;
        (void)boosters;
        if (answer)
            answer(false);
    }
    // The proposer's machine: that seat accepted.
    virtual void MarkSealedAccepted(qint16 seat) { (void)seat; }
    // Keeps the two lists and opens the sealed deck editor.
    virtual void ExecuteStartSealed(const QString& starters, const QString& boosters)
    {
        (void)starters;
        (void)boosters;
    }
    // The dealer panel to a top-left point (virtual units), kept inside the play area.
    virtual void ExecuteMoveDealer(qint32 x, qint32 y)
    {
        (void)x;
        (void)y;
    }
    // Number of dealer decks (indexes 0 up) and who sees the faces of one.
    virtual int DealerDeckCount() const { return 0; }
    virtual void SetDealerDeckVisible(int deck, qint16 who)
    {
        (void)deck;
        (void)who;
    }
};

// No game loaded: observes nothing, initial card state 0.
class NullDealer final : public Dealer {
public:
    void DealerExecute(const proto::MessageFields*, proto::Origin) override {}
    qint16 InitialCardState() const override { return 0; }
    QString GameInfo(const QString&) const override { return QString(); }
    void DealerReset() override {}
};

} // namespace tavik::session::links
