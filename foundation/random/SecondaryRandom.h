#pragma once

#include <QtGlobal>

namespace tavik::foundation {

// The plain clock-seeded source of uniform numbers in [0, 1), used where a draw needs no
// Mersenne Twister (the random discard). Not for secrets. SplitMix64 underneath.
class SecondaryRandom {
public:
    SecondaryRandom(); // seeded from the clock
    explicit SecondaryRandom(qint64 seedValue) { seed(seedValue); }

    void seed(qint64 seedValue);
    void seedFromClock();

    // A number r with 0 <= r < 1 (53 random bits).
    double next();

private:
    quint64 m_state = 0;
};

} // namespace tavik::foundation
