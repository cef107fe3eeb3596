#pragma once

#include "session/model/Rng.h"

#include <QList>

namespace tavik::session::model {

// Answers from a fixed list, in order, and records every n asked for. For tests: every formula
// that uses random numbers can then be checked against orders worked out by hand. An answer
// outside 0 to n - 1 is counted in misuses() and gives 0. A call after the list ran out throws
// std::logic_error, so a loop that keeps drawing ends the test instead of spinning.
class ScriptedRng final : public Rng {
public:
    ScriptedRng() = default;
    explicit ScriptedRng(QList<int> answers) : answers_(std::move(answers)) {}

    void push(int answer) { answers_.append(answer); }
    int RandomNumber(int n) override;

    const QList<int>& calls() const { return calls_; }
    qsizetype remaining() const { return answers_.size() - next_; }
    int misuses() const { return misuses_; }

private:
    QList<int> answers_;
    QList<int> calls_;
    qsizetype next_ = 0;
    int misuses_ = 0;
};

} // namespace tavik::session::model
