/*
 * Declares the four groups of script functions that DealerFunctions holds and asks in turn. Their
 * handlers share one signature, argument text and seat, so that they fit a table entry even when
 * they ignore one of the two. The argument arrives as the raw text between the parentheses, and a
 * handler parses or evaluates it itself. The groups have no data of their own: what they read or
 * change lies behind the shared context and host.
 */
#pragma once

#include "dealer/script/FunctionGroup.h"

namespace tavik::dealer::script {

// Life and the dealer's, the game's and the players' states: set by message, compared by number.
class StateFunctions final : public FunctionGroup {
public:
    using FunctionGroup::FunctionGroup;
    // The optional tells whether the name was found, not whether the function achieved anything. A
    // handler's empty Value still ends the search in DealerFunctions; nullopt alone passes the
    // name on to the next group.
    std::optional<Value> call(QStringView name, const QString& arg, int seat) override;
    static QStringList names();

private:
    static std::span<const Entry<StateFunctions>> table();
    qint32 stateNumber(const QString& name) const;

    Value setLife(const QString& arg, int seat);
    Value setDealerLife(const QString& arg, int seat);
    Value setPlayerState(const QString& arg, int seat);
    Value setState(const QString& arg, int seat);
    Value setDealerState(const QString& arg, int seat);
    Value setGameState(const QString& arg, int seat);
    Value gameState(const QString& arg, int seat);
    Value dealerState(const QString& arg, int seat);
    Value playerState(const QString& arg, int seat);
    Value playersState(const QString& arg, int seat);
};

// What acts on the table: dealing, the decks and their properties, card states, the windows'
// locks, colours and the table's messages.
class TableFunctions final : public FunctionGroup {
public:
    using FunctionGroup::FunctionGroup;
    std::optional<Value> call(QStringView name, const QString& arg, int seat) override;
    static QStringList names();

private:
    static std::span<const Entry<TableFunctions>> table();
    void deckProperties(const QStringList& parts, int seat);

    Value dealerLoadDeck(const QString& arg, int seat);
    Value deal(const QString& arg, int seat);
    Value dealCard(const QString& arg, int seat);
    Value clearDealer(const QString& arg, int seat);
    Value clearPlay(const QString& arg, int seat);
    Value moveRandom(const QString& arg, int seat);
    Value unloadDeck(const QString& arg, int seat);
    Value setDeck(const QString& arg, int seat);
    Value setPlayerDeckProperties(const QString& arg, int seat);
    Value setDeckProperties(const QString& arg, int seat);
    Value setCardState(const QString& arg, int seat);
    Value lock(const QString& arg, int seat);
    Value unlock(const QString& arg, int seat);
    Value setDealerColor(const QString& arg, int seat);
    Value setPlayerColor(const QString& arg, int seat);
    Value message(const QString& arg, int seat);
};

// What reads the table and the game's values, and the control functions.
class LookFunctions final : public FunctionGroup {
public:
    using FunctionGroup::FunctionGroup;
    std::optional<Value> call(QStringView name, const QString& arg, int seat) override;
    static QStringList names();

private:
    static std::span<const Entry<LookFunctions>> table();
    double valueOfTitle(const QString& title, int seat);
    // Runs card-value scripts, which may act on the table, so a caller must not hold an iteration
    // over the cards across it. Controller -1 stands for the dealer.
    qint32 sumOfCardValues(qint16 controller, int seat);
    qint32 cardsInPlay(qint16 controller) const;

    Value set(const QString& arg, int seat);
    Value count(const QString& arg, int seat);
    Value value(const QString& arg, int seat);
    Value dealer(const QString& arg, int seat);
    Value player(const QString& arg, int seat);
    // Must receive its branches as text: were they evaluated before the call, the actions of both
    // would take place.
    Value ifFunction(const QString& arg, int seat);
    Value iifFunction(const QString& arg, int seat);
    // Evaluates the same text anew for each occupied seat, so functions inside it see that player
    // as their seat and not the caller's.
    Value forEachPlayer(const QString& arg, int seat);
};

// The draft's rounds, the dealer's timer and the bounded wait.
class DraftTimerFunctions final : public FunctionGroup {
public:
    using FunctionGroup::FunctionGroup;
    std::optional<Value> call(QStringView name, const QString& arg, int seat) override;
    static QStringList names();

private:
    static std::span<const Entry<DraftTimerFunctions>> table();

    Value selectDraft(const QString& arg, int seat);
    Value rotateDecks(const QString& arg, int seat);
    Value nextRound(const QString& arg, int seat);
    Value draftEnd(const QString& arg, int seat);
    Value startTimer(const QString& arg, int seat);
    Value timerExpired(const QString& arg, int seat);
    // Takes the cost of the wait from the evaluation's step budget, so repeated waits in one
    // script are bounded together.
    Value sleep(const QString& arg, int seat);
};

} // namespace tavik::dealer::script
