#pragma once

#include "dealer/draft/DealerDraft.h"
#include "dealer/game/CardSetDecks.h"
#include "dealer/game/GameLoader.h"
#include "dealer/messages/DealerDecks.h"
#include "dealer/messages/DealerMessages.h"
#include "dealer/messages/DealerMoves.h"
#include "dealer/messages/DealerScripts.h"
#include "dealer/messages/DealerTick.h"
#include "dealer/messages/LoadWait.h"
#include "dealer/sealed/SealedRequests.h"
#include "dealer/state/DealerSeams.h"
#include "dealer/state/DealerState.h"
#include "dealer/state/DealerTable.h"
#include "dealer/sync/GameDataSync.h"

#include "session/links/Dealer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavik::dealer {

// The dealer of one machine: the seam the table core calls, over the dealer's duties, which
// share its one DealerState through one DealerTable:
//   DealerMessages  the word table, observed table messages, the panel's and windows' words
//   DealerDecks     dealer and draft decks, shuffles, A      DealerMoves  M and DEAL
//   DealerTick      the tick, states and the owner           DealerScripts  the game's scripts
//   GameLoader      loading and sending game files           CardSetDecks   CARDSET decks
//   DealerDraft     boosters and the draft                   GameDataSync   GAMEDATA for joiners
//   SealedRequests  the sealed play's proposal, answers and start
// Built before the table stack and bound to its core afterwards; unbound it applies nothing. It
// changes the table only through the core's zone and play operations and by handing new messages
// to the core's execute, which re-enters it: no duty keeps an iterator or a reference into the
// state, the card table or a zone across such a call.
class DealerEngine final : public session::links::Dealer {
public:
    explicit DealerEngine(DealerContext context = {});
    DealerEngine(const DealerEngine&) = delete;
    DealerEngine& operator=(const DealerEngine&) = delete;

    void bind(session::apply::TableCore& core, session::links::SessionLinks& links) override;
    // The panel and the windows, once they exist (null: none).
    void attach(DealerObserver* observer, DealerWindows* windows);
    // The program, once it can answer (null: none; each of its duties is then logged by name).
    void attachProgram(DealerProgram* program);
    // "DealerEngine.program" while no program is attached.
    QStringList unsetHooks() const;

    // The context's log and download wait may be changed after construction.
    DealerContext& context() { return table_.context(); }
    DealerState& state() { return state_; }
    const DealerState& state() const { return state_; }
    // The functions of the game scripts, bound to this dealer's state and table (none unbound).
    script::ScriptHost* scriptHost() { return scripts_.host(); }
    DealerDecks& decks() { return decks_; }
    DealerDraft& draft() { return draft_; }
    CardSetDecks& cardSets() { return cardSets_; }
    GameLoader& loader() { return loader_; }
    GameDataSync& sync() { return sync_; }
    SealedRequests& sealed() { return sealed_; }

    // The seam --------------------------------------------------------------------------------
    void DealerExecute(const session::proto::MessageFields* fields, session::proto::Origin origin) override;
    qint16 InitialCardState() const override { return static_cast<qint16>(state_.InitialCardState); }
    QString GameInfo(const QString& key) const override { return state_.info(key); }
    void DealerReset() override;
    bool RunsGame() const override { return state_.DealerActive; }
    qint16 OwnerSeat() const override { return state_.StartingIndex; }
    bool AutoKickForbidden() const override { return state_.DisableAutoKick; }
    int DealerDeckCount() const override { return state_.seatCount(); }
    void SetDealerDeckVisible(int deck, qint16 who) override { decks_.SetDealerDeckVisible(deck, who); }
    std::shared_ptr<const session::model::Zone> DealerDeck(int deck) const override { return state_.dealerDeck(deck); }
    void ShuffleDealerDeck(int deck) override { decks_.ShuffleDealerDeck(deck); }
    void ShuffleDealerDeckOnce(int deck, int kind) override { decks_.ShuffleDealerDeckOnce(deck, kind); }
    // MOVEDEALER: the panel shows with its corner at the point, kept inside the play area.
    void ExecuteMoveDealer(qint32 x, qint32 y) override;
    std::optional<QString> malformed(const session::proto::MessageFields& fields) const override;
    std::optional<QString> refusedFromPlayer(const session::proto::MessageFields& fields, qint16 seat) const override;
    void AskAcceptSealed(qint16 requester, const QString& starters, const QString& boosters,
                         std::function<void(bool)> answer) override
    {
        sealed_.AskAcceptSealed(requester, starters, boosters, std::move(answer));
    }
    void MarkSealedAccepted(qint16 seat) override { sealed_.MarkSealedAccepted(seat); }
    void ExecuteStartSealed(const QString& starters, const QString& boosters) override
    {
        sealed_.ExecuteStartSealed(starters, boosters);
    }
    QStringList dumpShared() const override;
    QStringList dumpLocal() const override;

private:
    // The dealer's cards leave the table; the panel goes back to its place and colour.
    void resetTable();

    DealerState state_;
    DealerTable table_;
    DealerDecks decks_{table_};
    // The script functions' services reach the card-set and draft duties declared below them.
    ScriptActions actions_{table_, cardSets_, draft_};
    DealerScripts scripts_{table_, actions_};
    CardSetDecks cardSets_{table_, decks_, scripts_};
    DealerDraft draft_{table_};
    DealerMoves moves_{table_, decks_};
    DealerTick tick_{table_, scripts_};
    GameLoader loader_{table_, cardSets_};
    GameDataSync sync_{table_, decks_, scripts_, loader_};
    DealerMessages messages_{table_, {*this, decks_, moves_, tick_, loader_, draft_, sync_}};
    LoadWait loadWait_{table_};
    SealedRequests sealed_{table_};
};

} // namespace tavik::dealer
