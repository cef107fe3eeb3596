#pragma once

#include "dealer/messages/DealerWords.h"

#include "foundation/TextId.h"

#include <QObject>
#include <QString>

namespace tavik::dealer {

class DealerTable;

// Boosters and the draft: packs drawn once on the owner's machine and announced with A, the
// proposal and its answers, the rounds dealt and the packs passed round the present seats. A
// reset ends every open question of the draft.
class DealerDraft {
public:
    explicit DealerDraft(DealerTable& table)
        : t_(table)
    {
    }

    // A random pack of a set ("Booster" or "Starter" counts of its rarity map) onto a dealer deck
    // or a draft deck key, announced with one A of the dealer's cards. Nothing for an unknown set.
    void GenerateBooster(const QString& set, const QString& kind, const QString& deckKey);
    void GenerateBoosterPack(const QString& set, const QString& deckKey);
    // The set chooser in draft mode; its OK proposes the draft.
    void OpenDraftSetChooser();
    // Alone it starts the draft at once; otherwise the other present seats are asked.
    void ProposeDraft(const QString& boosters, const QString& starters);
    void AskAcceptDraft(qint16 seat, const QString& starters, const QString& boosters);
    // Marks a seat's acceptance; the proposing machine starts the draft with the last one.
    void MarkDraftAccepted(qint64 seat);
    // One pack per round and seat index (present or not), then round 0 is dealt.
    void StartDraft(const QString& boosters);
    // The packs of round DraftRound become the present seats' dealer decks.
    void DealDraftRound();
    // LEFT or RIGHT (any case): every present seat's pack goes to its neighbour.
    void RotateDraftDecks(const QString& direction);
    // The draft deck editor of a seat whose dealer deck holds cards, after the running dispatch.
    void OpenDraftEditor(qint16 seat);
    int CountPresentPlayers() const;
    // This machine proposed the draft in force and waits for its answers.
    bool draftProposalPending() const { return proposalPending_; }
    // A reset: no proposal waits and no answer or editor of before is acted on.
    void abandon();

    // The words.
    void onRequestDraft(const DealerMessage& m);
    void onAcceptDraft(const DealerMessage& m);
    void onDenyDraft(const DealerMessage& m);
    void onStartDraft(const DealerMessage& m);

private:
    void draftLine(foundation::TextId id, qint64 seat);

    DealerTable& t_;
    bool proposalPending_ = false;
    quint64 generation_ = 0;
    QObject timerContext_;
};

} // namespace tavik::dealer
