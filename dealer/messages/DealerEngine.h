#pragma once

#include "dealer/game/GameFile.h"
#include "dealer/script/DealerFunctions.h"
#include "dealer/state/DealerSeams.h"
#include "dealer/state/DealerState.h"
#include "dealer/timer/DealerTimer.h"

#include "session/links/Dealer.h"
#include "session/model/ShuffleOptions.h"

#include "foundation/TableServices.h"

#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::dealer {

// The program-context services the dealer is built with. Null observer and windows: nothing is
// shown and no window exists.
struct DealerContext {
    DealerObserver* observer = nullptr;
    DealerWindows* windows = nullptr;
    foundation::LogLine log;
    // The program's clock (none: the system's time) and what the script functions reach of the
    // table window: MESSAGE's text sending, SETCARDSTATE's card attack and SLEEP's socket rounds.
    const platform::Clock* clock = nullptr;
    std::function<void(const QString& textId, const QStringList& args)> sendText{};
    std::function<void(qint32 cardNumber, qint32 kind)> cardAttack{};
    std::function<void(int rounds)> sleep{};
    // The data folder's Games folder (empty: this machine has no games).
    QString gamesFolder{};
    // The version a game's MINVERSION is compared with.
    std::function<QString()> version{};
    // The shared key of the official test.
    QString sharedKey{};
    // Game texts: added unless the language texts hold the key (true when added), removed.
    std::function<bool(const QString& key, const QString& text)> addGameText{};
    std::function<void(const QString& key)> removeGameText{};
    // How long a load waits for a requested game file.
    int downloadWaitMs = 30000;
};

// The dealer of one machine: its DealerState, the dealer messages and the observed table
// messages. Built before the table stack and bound to its core afterwards; unbound it applies
// nothing. It changes the table only through the core's zone and play operations and by
// handing new messages to the core's execute, which re-enters it: no handler keeps an
// iterator or a reference into the state, the card table or a zone across such a call.
class DealerEngine final : public session::links::Dealer {
public:
    explicit DealerEngine(DealerContext context = {});
    DealerEngine(const DealerEngine&) = delete;
    DealerEngine& operator=(const DealerEngine&) = delete;

    void bind(session::apply::TableCore& core, session::links::SessionLinks& links) override;
    // The panel and the windows, once they exist (null: none).
    void attach(DealerObserver* observer, DealerWindows* windows);

    // The services of the program context; hooks may be filled after construction.
    DealerContext& context() { return context_; }
    DealerState& state() { return state_; }
    // The functions of the game scripts, bound to this dealer's state and table (none unbound).
    script::ScriptHost* scriptHost() { return functions_.get(); }
    timer::DealerTimer& dealerTimer() { return timer_; }
    const DealerState& state() const { return state_; }
    // The table window's shuffle options, read by the dealer's own shuffles.
    session::model::ShuffleOptions shuffleOptions;

    // The seam --------------------------------------------------------------------------------
    void DealerExecute(const session::proto::MessageFields* fields, session::proto::Origin origin) override;
    qint16 InitialCardState() const override { return static_cast<qint16>(state_.InitialCardState); }
    QString GameInfo(const QString& key) const override { return state_.info(key); }
    void DealerReset() override;
    bool RunsGame() const override { return state_.DealerActive; }
    qint16 OwnerSeat() const override { return state_.StartingIndex; }
    bool AutoKickForbidden() const override { return state_.DisableAutoKick; }
    int DealerDeckCount() const override { return state_.seatCount(); }
    void SetDealerDeckVisible(int deck, qint16 who) override;
    std::shared_ptr<const session::model::Zone> DealerDeck(int deck) const override { return state_.dealerDeck(deck); }
    void ShuffleDealerDeck(int deck) override;
    void ShuffleDealerDeckOnce(int deck, int kind) override;
    std::optional<QString> malformed(const session::proto::MessageFields& fields) const override;
    QStringList dumpShared() const override;
    QStringList dumpLocal() const override;

    // Dealer decks ------------------------------------------------------------------------------
    // Takes the card at a 1-based position; pile is the panel pile to refresh (-1 none).
    std::shared_ptr<session::model::Card> DealerDeckPop(session::model::Zone& deck, int pile, qint32 position);
    // Puts a card on top, at the bottom or at a position; with redraw pile `pile` shows its
    // dealer deck afterwards.
    void DealerDeckPush(session::model::Zone& deck, int pile, std::shared_ptr<session::model::Card> card, bool bottom,
                        qint32 position, bool redraw);
    // DECKSHUFFLED: the new order of dealer deck n with its log line (none for kind -1).
    void SetDealerDeckContents(qint64 n, const QString& contents, bool sound, qint32 kind);
    // A: new cards numbered from `first` for the ids of a comma list, onto a dealer or draft deck.
    void AddDealerCards(const QString& deckKey, qint16 owner, qint32 first, const QString& ids);

    // Game files ---------------------------------------------------------------------------------
    // GAMEFILE for the machine of a seat, with the file of the named game.
    void SendGameFile(const QString& name, qint16 seat);
    // Stores a received game file when it is the one this machine waits for.
    void SaveGameFile(const QString& name, const QString& text);
    // The CARDSET entries of the loaded game, all (-1) or the one of a dealer deck: SetCounts of
    // each entry's deck becomes the number of cards it selects. Unless countOnly, each deck then
    // receives whole copies of its cards (A with P the own seat, a shuffle after each) until
    // DECKCOUNT's number is reached. A failed query or a refused card-number request ends the call.
    void DealCardSetDecks(int deck, bool countOnly);

    // Boosters and the draft ---------------------------------------------------------------------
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

    // Dealer state for joining machines -----------------------------------------------------------
    // GAMEDATA with this machine's whole dealer state for the machine of seat `receiver` (-1: one
    // without a player seat).
    QString gameDataMessage(qint32 receiver) const;
    // Without a connection: GAMEDATA with DI -1 to the host (the owner's answer to SENDDEALER).
    // With one: GAMEDATA to that connection, DI the player seat it holds (-1 for a spectator).
    void SendGameData(std::optional<int> connection);
    // A received dealer state, applied field by field in message order onto this machine's own;
    // the first field that cannot be applied ends it. Then the official test, a returning
    // drafter's picks and pack, and DEALERLOADED.
    void ApplyGameData(const session::proto::MessageFields& fields);

private:
    struct Message {
        const session::proto::MessageFields& f;
        session::proto::Origin origin;
        qint32 sp;
        QString dc;
    };
    using Handler = void (DealerEngine::*)(const Message&);
    struct Word {
        const char16_t* dc;
        Handler handler; // null: a word of a later part of the dealer, known and ignored
    };
    static const Word kWords[];

    void syncSeats();
    qint16 ownSeat() const;
    bool isPresent(qint64 seat) const;
    QString seatName(qint64 seat) const;
    void refreshPile(qint64 index);
    void log(const QString& line) const;
    bool execute(const QString& message);

    void observed(const session::proto::MessageFields& f, session::proto::Origin origin);
    void applyDeckEntries(bool emptySeatClears);
    void showPlayerDecks();

    void onAdd(const Message& m);
    void onMove(const Message& m);
    void onDeal(const Message& m);
    void onDeckShuffled(const Message& m);
    void onClearDealer(const Message& m);
    void onClearPlay(const Message& m);
    void onSetDeck(const Message& m);
    void onSetDeckVisible(const Message& m);
    void onUnloadDealer(const Message& m);
    void onTimer(const Message& m);
    void onLoadGame(const Message& m);
    void onDealerLoaded(const Message& m);
    void onLoadFailed(const Message& m);
    void onSendGame(const Message& m);
    void onGameFile(const Message& m);
    void onRequestDraft(const Message& m);
    void onAcceptDraft(const Message& m);
    void onDenyDraft(const Message& m);
    void onStartDraft(const Message& m);
    void draftLine(int textId, qint64 seat);
    QList<qint16> presentSeats() const;
    void onSendDealer(const Message& m);
    void onGameData(const Message& m);
    enum class GameDataStep { Applied, Stop, BadVersion };
    GameDataStep applyGameDataField(const QString& key, const QString& value);
    void restoreDrafter();

    // The game loader: one load at a time; a newer load or a reset abandons a pending one.
    void loadGameFile(const QString& name, qint16 seat, const QString& checksum);
    void ask(const QString& title, const QString& text, std::function<void(bool)> answer);
    void requestGame(quint64 generation, const QString& name, const QString& fileNotFound);
    void loadText(const QString& text, const QString& name);
    // What a game's entries are read into: this dealer's state, the table's seats, the texts.
    GameLoadTarget loadTarget();
    void answerOwner(const QString& message);
    QString gamePath(const QString& name) const;
    QString dealerMessage(QStringView dc) const;
    qint64 unixTime() const;
    void onSetState(const Message& m);
    void onSetGameState(const Message& m);
    void onSetDealerOwner(const Message& m);
    void onLock(const Message& m);
    void onUnlock(const Message& m);
    void onSetDealerColor(const Message& m);
    void onSetPlayerColor(const Message& m);

    // The tick and what it and the state words run.
    class BusyGuard;
    void tick();
    bool isLive(qint64 seat) const;
    QString ownMessage(qint32 sp, QStringView dc) const;
    script::Value runScript(const QString& script, int seat);
    // The script of a state: the GameInfo entry named by the state up to its first ":".
    void runStateScript(const QString& state, int seat);
    void lockWindows(const Message& m, bool lock);
    static std::optional<qint32> hexColor(const QString& text);
    // The cards a DECKCOUNT item asks for a deck (evaluated for the own seat); none without one.
    std::optional<qint32> wantedCards(int deck);
    const platform::Clock& clock() const { return context_.clock ? *context_.clock : systemClock_; }

    // The M helpers.
    std::shared_ptr<session::model::Card> takeCard(const QString& from, qint64 s, qint32 position);
    void moveLine(const Message& m, const session::model::Card& card, const QString& from, const QString& to);
    void putCard(const Message& m, std::shared_ptr<session::model::Card> card, const QString& from,
                 const QString& to, qint32 place, bool moreFollow);

    DealerContext context_;
    DealerObserver nullObserver_;
    DealerWindows nullWindows_;
    DealerObserver* observer_ = nullptr;
    DealerWindows* windows_ = nullptr;
    DealerState state_;
    session::apply::TableCore* core_ = nullptr;
    session::links::SessionLinks* links_ = nullptr;
    platform::Clock systemClock_;
    timer::DealerTimer timer_;
    std::unique_ptr<script::DealerFunctions> functions_;
    quint64 loadGeneration_ = 0;
    QString awaited_;                  // the game file a load waits for
    std::function<void()> awaitedDone_;
    QObject timerContext_;
    // Set while the tick or a state script runs: a tick from a nested wait returns at once.
    bool busy_ = false;
    // The draft proposed here waits for answers; a reset ends every open question of the draft.
    bool proposalPending_ = false;
    quint64 draftGeneration_ = 0;
};

// The words of a shuffle kind as the dealer's shuffle line shows them: one kind by number
// (0 to 3), or from 4 up a bit set (8 land separation, 16 split passes, 32 cutting) that
// always starts with the random passes.
QString dealerShuffleKindText(const std::function<QString(int)>& text, qint32 kind);

} // namespace tavik::dealer
