#pragma once

#include "dealer/script/FunctionGroup.h"
#include "dealer/script/Value.h"
#include "dealer/timer/DealerTimer.h"

#include <QString>

#include <memory>

namespace tavik::dealer::script {
class DealerFunctions;
class ScriptHost;
} // namespace tavik::dealer::script

namespace tavik::dealer {

class CardSetDecks;
class DealerDraft;
class DealerTable;

// The game's scripts on this dealer: the script functions, bound to the state and the table once
// the dealer is bound, the dealer's timer, and the mark that keeps the tick out while the tick or
// a state script runs (nested waits run events).
class DealerScripts {
public:
    DealerScripts(DealerTable& table, script::FunctionServices& services);
    ~DealerScripts();
    DealerScripts(const DealerScripts&) = delete;
    DealerScripts& operator=(const DealerScripts&) = delete;

    // Keeps the mark set for its lifetime and puts back what it found.
    class Hold {
    public:
        explicit Hold(DealerScripts& scripts)
            : flag_(scripts.busy_)
            , was_(flag_)
        {
            flag_ = true;
        }
        ~Hold() { flag_ = was_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        bool& flag_;
        bool was_;
    };

    // The functions over the bound table (none before).
    void bind();
    script::ScriptHost* host();
    timer::DealerTimer& timer() { return timer_; }
    bool busy() const { return busy_; }
    // Runs a script for a seat under the mark; empty unbound or for an empty script.
    script::Value run(const QString& script, int seat);
    // The script of a state: the GameInfo entry named by the state up to its first ":".
    void runStateScript(const QString& state, int seat);
    // Evaluates an expression for a seat without the mark (a value the dealer reads); empty unbound.
    script::Value evaluate(const QString& expression, int seat);

private:
    DealerTable& t_;
    script::FunctionServices& services_;
    timer::DealerTimer timer_;
    std::unique_ptr<script::DealerFunctions> functions_;
    bool busy_ = false;
};

// The script functions' services on this dealer: messages through the table core, card titles
// from its records, the program's texts, card attacks and waits, and the card-set and draft
// duties a function starts.
class ScriptActions final : public script::FunctionServices {
public:
    ScriptActions(DealerTable& table, CardSetDecks& cardSets, DealerDraft& draft)
        : t_(table)
        , cardSets_(cardSets)
        , draft_(draft)
    {
    }

    void execute(const QString& message) override;
    QString cardTitle(qint32 cardId) override;
    void sendText(const QString& textId, const QStringList& args) override;
    void cardAttack(qint32 cardNumber, qint32 kind) override;
    void sleep(int rounds) override;
    void log(const QString& line) override;
    void dealCardSets() override;
    void openDraftChooser() override;
    void rotateDraftDecks(const QString& direction) override;
    void dealDraftRound() override;

private:
    DealerTable& t_;
    CardSetDecks& cardSets_;
    DealerDraft& draft_;
};

} // namespace tavik::dealer
