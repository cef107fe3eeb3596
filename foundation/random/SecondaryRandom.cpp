/*
 * Advances a 64-bit counter by a fixed step for each draw and scrambles a copy, so equal seeds
 * give equal sequences.
 */
#include "foundation/random/SecondaryRandom.h"

#include "foundation/random/ClockSeed.h"

namespace tavik::foundation {

SecondaryRandom::SecondaryRandom()
{
    seedFromClock();
}

void SecondaryRandom::seed(qint64 seedValue)
{
    m_state = static_cast<quint64>(seedValue);
}

void SecondaryRandom::seedFromClock()
{
    seed(clockSeed());
}

double SecondaryRandom::next()
{
    m_state += 0x9E3779B97F4A7C15ull;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly; the largest result is 1 - 2^-53.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

} // namespace tavik::foundation
