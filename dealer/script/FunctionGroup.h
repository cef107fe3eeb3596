#pragma once

#include "dealer/script/ScriptHost.h"
#include "dealer/script/Value.h"
#include "dealer/state/DealerSeams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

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

// What the script functions reach beyond the dealer's state and the table: the dispatcher
// (execute, from DealerOutlet: one message as a local action, applied before it returns), the card
// records, the program's services and the dealer's own duties that a function starts.
class FunctionServices : public DealerOutlet {
public:
    // The title of a card id ("" when unknown).
    virtual QString cardTitle(qint32 cardId) = 0;
    // MESSAGE: a numbered or game text with its arguments, sent to the whole table.
    virtual void sendText(const QString& textId, const QStringList& args) = 0;
    // SETCARDSTATE: the table's card attack of one card in play.
    virtual void cardAttack(qint32 cardNumber, qint32 kind) = 0;
    // SLEEP: rounds of 1 ms that read the sockets without dispatching.
    virtual void sleep(int rounds) = 0;
    virtual void log(const QString& line) = 0;
    // DEALERLOADDECK: deals every CARDSET entry of the game.
    virtual void dealCardSets() = 0;
    // The draft: SELECTDRAFT's set chooser, ROTATEDECKS's passing and NEXTROUND's deal.
    virtual void openDraftChooser() = 0;
    virtual void rotateDraftDecks(const QString& direction) = 0;
    virtual void dealDraftRound() = 0;
};

// What the script functions read and act through.
struct FunctionContext {
    DealerState& state;
    session::model::TableState& table;
    timer::DealerTimer& timer;
    session::model::Rng& rng;
    FunctionServices& services;
};

// The words of a row (PLAYER, ALL, NONE, VISIBLE, ...) compare without regard to case or to
// the blanks a list part keeps.
bool isWord(const QString& text, QStringView word);
// A whole number written in an argument (blanks around it allowed); none otherwise.
std::optional<qint64> wholeNumber(const QString& text);

// One group of script functions by duty: a table from the upper-cased name to a handler of
// (argument text, seat), and the helpers every group shares. Nested evaluations go through the
// host that owns the group, so they count against its nesting.
class FunctionGroup {
public:
    FunctionGroup(FunctionContext& context, ScriptHost& host)
        : c_(context)
        , host_(host)
    {
    }
    virtual ~FunctionGroup() = default;
    FunctionGroup(const FunctionGroup&) = delete;
    FunctionGroup& operator=(const FunctionGroup&) = delete;

    // The function of that upper-cased name, called; none when the group has no such function.
    // (Each group also lists its names in table order: static QStringList names().)
    virtual std::optional<Value> call(QStringView name, const QString& arg, int seat) = 0;

protected:
    template <class Group>
    struct Entry {
        QStringView name; // its length known at compile time: compared on every call
        Value (Group::*handler)(const QString& arg, int seat);
    };
    template <class Group>
    static std::optional<Value> callIn(Group& group, std::span<const Entry<Group>> table, QStringView name,
                                       const QString& arg, int seat)
    {
        for (const Entry<Group>& e : table) {
            if (e.name == name)
                return (group.*e.handler)(arg, seat);
        }
        return std::nullopt;
    }
    template <class Group>
    static QStringList namesIn(std::span<const Entry<Group>> table)
    {
        QStringList out;
        for (const Entry<Group>& e : table)
            out << e.name.toString();
        return out;
    }

    bool seated(qint64 seat) const;
    int localSeat() const;
    QString dealerMessage(int sp, QStringView dc, const QList<QPair<QString, QString>>& fields) const;
    // Hands a message to the dispatcher when the evaluation's budget allows; false once it is
    // spent (a loop of sends then ends).
    bool send(const QString& message)
    {
        if (!host_.spend(ScriptHost::MessageSteps))
            return false;
        c_.services.execute(message);
        return true;
    }
    Value evaluateFor(const QString& expression, int seat);

    FunctionContext& c_;
    ScriptHost& host_;
};

} // namespace tavik::dealer::script
