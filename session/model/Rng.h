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

} // namespace tavik::session::model
