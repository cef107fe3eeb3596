#pragma once

#include "dealer/script/Value.h"

#include <QPair>
#include <QSet>
#include <QString>

namespace tavik::dealer::script {

class NestingGuard;

// What the evaluator reaches of the table: the script functions by name, the local seat and
// the log. The host also keeps the count of one top-level evaluation: its nesting (a nested
// evaluation may arrive by way of a message and a state script rather than through one
// evaluator call) and the work it has done, which ends it when it passes the budget.
class ScriptHost {
public:
    // Evaluations nest at most this deep; a further one is empty (counted, logged once).
    static constexpr int MaxNesting = 64;
    // The work one top-level evaluation may do, in steps: each character read (also while a
    // group's end is sought), each evaluation begun and each function call is one step; each
    // message a function hands to the dispatcher is MessageSteps more. Past the budget every
    // further step is refused, the whole evaluation is empty and one line is logged. A step
    // costs some 0.1 to 0.2 us on an ordinary machine, a message some 10 to 15 us (it is applied
    // and sent): the budget ends any evaluation within about 0.3 s. The shipped games' largest
    // evaluation takes some 20,000 steps (most of them one SLEEP); a script of a million steps,
    // or a deal of 10,000 cards one message each, still runs.
    static constexpr qint64 StepBudget = 1'200'000;
    static constexpr qint64 MessageSteps = 64;
    // SLEEP's rounds of 1 ms are paid for too: the budget buys one longest SLEEP (3600 rounds)
    // and little more.
    static constexpr qint64 SleepRoundSteps = StepBudget / 4000;

    virtual ~ScriptHost() = default;
    // Calls the function of that name (any case) with its unevaluated argument text for a
    // seat; an unknown name gives the empty value.
    virtual Value call(const QString& name, const QString& argumentText, int seat) = 0;
    virtual int localSeat() const = 0;
    virtual void log(const QString& line) = 0;

    int nesting() const { return nesting_; }

    // Spends steps of the running evaluation's budget; false once it is spent (and ever after
    // until the top-level evaluation ends). Outside an evaluation nothing is counted.
    bool spend(qint64 steps)
    {
        if (nesting_ == 0)
            return true;
        if (cut_)
            return false;
        steps_ += steps;
        if (steps_ > StepBudget)
            cut_ = true;
        return !cut_;
    }
    // The running evaluation passed its budget: it ends empty.
    bool cut() const { return cut_; }
    // The steps of the running top-level evaluation, or of the last one once it ended.
    qint64 steps() const { return steps_; }
    // Whether the last top-level evaluation was cut.
    bool lastCut() const { return lastCut_; }

    // The running top-level script called a name no function has: true the first time for that
    // script and name, so that the host logs it once.
    bool firstUnknownCall(const QString& name);
    // The first 80 characters of the running (or last) top-level script.
    const QString& topLevelText() const { return topLevel_; }

private:
    friend class NestingGuard;
    // Opens and closes the count of a top-level evaluation; closing logs what it refused.
    void beginTopLevel(const QString& expression);
    void endTopLevel();

    int nesting_ = 0;
    qint64 steps_ = 0;
    bool cut_ = false;
    bool lastCut_ = false;
    qint64 refusedNesting_ = 0;
    QString topLevel_;
    QSet<QString> unknownLogged_;
    QPair<QString, QString> lastUnknown_;
};

} // namespace tavik::dealer::script
