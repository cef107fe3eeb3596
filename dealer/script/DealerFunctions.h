#pragma once

#include "dealer/script/ScriptHost.h"
#include "dealer/script/Value.h"

#include "foundation/TableServices.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::session::model {
class Rng;
class TableState;
} // namespace tavik::session::model

namespace tavik::dealer {
class DealerState;
namespace timer {
class DealerTimer;
}
} // namespace tavik::dealer

namespace tavik::dealer::script {

// What the script functions reach: the dealer's state, the table, the timer and the random
// source to read, the dispatcher to act through, and the few services of the table window.
struct FunctionContext {
    DealerState& state;
    session::model::TableState& table;
    timer::DealerTimer& timer;
    session::model::Rng& rng;
    // Hands one message to the dispatcher as a local action; it is applied before this returns.
    std::function<void(const QString& message)> execute;
    // The title of a card id ("" when unknown).
    std::function<QString(qint32 cardId)> cardTitle;
    // MESSAGE: a numbered or game text with its arguments, sent to the whole table.
    std::function<void(const QString& textId, const QStringList& args)> sendText;
    // SETCARDSTATE: the table window's card attack of one card.
    std::function<void(qint32 cardNumber, qint32 kind)> cardAttack;
    // SLEEP: rounds of 1 ms that read the sockets without dispatching.
    std::function<void(int rounds)> sleep;
    foundation::LogLine log;
    // DEALERLOADDECK: deals every CARDSET entry of the game.
    std::function<void()> dealCardSets{};
    // The draft: SELECTDRAFT's set chooser, ROTATEDECKS's passing and NEXTROUND's deal.
    std::function<void()> openDraftChooser{};
    std::function<void(const QString& direction)> rotateDraftDecks{};
    std::function<void()> dealDraftRound{};
};

// The functions of the script language, bound as the evaluator's host: one table from the
// upper-cased name to a handler of (argument text, seat). Acting functions hand their messages
// to the dispatcher one by one; looking functions read the dealer's state and the table.
class DealerFunctions final : public ScriptHost {
public:
    explicit DealerFunctions(FunctionContext context);

    // The names of every function, upper-case, in table order.
    static QStringList names();

    Value call(const QString& name, const QString& argumentText, int seat) override;
    int localSeat() const override;
    void log(const QString& line) override;

private:
    using Handler = Value (DealerFunctions::*)(const QString& arg, int seat);
    struct Entry {
        const char16_t* name;
        Handler handler;
    };
    static const Entry kFunctions[];

    // Helpers.
    bool seated(qint64 seat) const;
    qint32 stateNumber(const QString& name) const;
    QString dealerMessage(int sp, QStringView dc, const QList<QPair<QString, QString>>& fields) const;
    void send(const QString& message);
    double valueOfTitle(const QString& title, int seat);
    qint32 sumOfCardValues(qint16 controller, int seat);
    qint32 cardsInPlay(qint16 controller) const;
    Value evaluateFor(const QString& expression, int seat);
    QString stateText(const QString& name) const;

    Value setLife(const QString& arg, int seat);
    Value setDealerLife(const QString& arg, int seat);
    Value dealerLoadDeck(const QString& arg, int seat);
    Value setPlayerState(const QString& arg, int seat);
    Value setState(const QString& arg, int seat);
    Value setDealerState(const QString& arg, int seat);
    Value setGameState(const QString& arg, int seat);
    Value gameState(const QString& arg, int seat);
    Value dealerState(const QString& arg, int seat);
    Value playerState(const QString& arg, int seat);
    Value playersState(const QString& arg, int seat);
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
    Value set(const QString& arg, int seat);
    Value count(const QString& arg, int seat);
    Value value(const QString& arg, int seat);
    Value dealer(const QString& arg, int seat);
    Value player(const QString& arg, int seat);
    Value ifFunction(const QString& arg, int seat);
    Value iifFunction(const QString& arg, int seat);
    Value forEachPlayer(const QString& arg, int seat);
    Value selectDraft(const QString& arg, int seat);
    Value rotateDecks(const QString& arg, int seat);
    Value nextRound(const QString& arg, int seat);
    Value draftEnd(const QString& arg, int seat);
    Value startTimer(const QString& arg, int seat);
    Value timerExpired(const QString& arg, int seat);
    Value sleep(const QString& arg, int seat);

    void deckProperties(const QStringList& parts, int seat);

    FunctionContext c_;
};

} // namespace tavik::dealer::script
