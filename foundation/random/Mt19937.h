#pragma once

#include <QtGlobal>

#include <array>

namespace tavik::foundation {

// The random source of every game action: MT19937 in its 1998 form (seeded by the linear
// congruential generator with multiplier 69069, so its seeded outputs differ from those of
// std::mt19937(seed)), with the standard tempering. One instance belongs to the program's
// context; it is used from one thread only.
class Mt19937 {
public:
    static constexpr int kWords = 624;

    // An unseeded generator seeds itself from the clock at its first draw.
    Mt19937() = default;
    explicit Mt19937(qint64 seedValue) { seed(seedValue); }

    // The first word is the seed modulo 2^32 (a negative seed equals that seed plus 2^32); each
    // further word is 69069 times the one before, modulo 2^32. The next draw makes a fresh block.
    void seed(qint64 seedValue);

    // The next raw tempered 32-bit output.
    quint32 next32();

    // (next32() >> 5) modulo n: a number from 0 to n - 1. n of 0 or below gives 0 (and still
    // draws, so the sequence does not depend on the argument).
    int randomNumber(int n);

    // The state words and the position of the next draw (kWords: a fresh block comes next).
    const std::array<quint32, kWords>& words() const { return m_words; }
    int index() const { return m_index; }

private:
    void regenerate();

    static constexpr int kUnseeded = kWords + 1;
    std::array<quint32, kWords> m_words{};
    int m_index = kUnseeded;
};

} // namespace tavik::foundation
