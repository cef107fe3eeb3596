#pragma once

#include <QList>

namespace tavik::foundation {
class Mt19937;
}

namespace tavik::session::model {

// The random source of the table's random actions (shuffles, dice, choices). Only the machine
// that performs a random action draws; the result travels as a message.
class Rng {
public:
    virtual ~Rng() = default;
    // A whole number from 0 to n - 1; 0 when n is 0 or negative. Every call is one draw.
    virtual int RandomNumber(int n) = 0;
};

// The program's generator (MT19937 of the program context) as the table's random source.
class Mt19937Rng final : public Rng {
public:
    explicit Mt19937Rng(foundation::Mt19937& generator) : generator_(generator) {}
    int RandomNumber(int n) override;

private:
    foundation::Mt19937& generator_;
};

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
