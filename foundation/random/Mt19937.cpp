/*
 * Makes random words in blocks of 624: regenerate() renews the whole state in place, and next32()
 * hands it out word by word, tempering a copy. The position steers this: 624 asks for a new block,
 * 625 marks a generator that still has to be seeded.
 */
#include "foundation/random/Mt19937.h"

#include "foundation/random/ClockSeed.h"

namespace tavik::foundation {

namespace {
constexpr int kMiddle = 397;
constexpr quint32 kMatrixA = 0x9908B0DFu;
constexpr quint32 kUpperMask = 0x80000000u;
constexpr quint32 kLowerMask = 0x7FFFFFFFu;
constexpr quint32 kTemperingB = 0x9D2C5680u;
constexpr quint32 kTemperingC = 0xEFC60000u;
} // namespace

void Mt19937::seed(qint64 seedValue)
{
    m_words[0] = static_cast<quint32>(seedValue); // modulo 2^32
    for (int i = 1; i < kWords; ++i)
        m_words[i] = 69069u * m_words[i - 1];
    m_index = kWords;
}

void Mt19937::regenerate()
{
    int k = 0;
    // Each word mixes its neighbour and the word 397 further on; this works for the first 227
    // words.
    for (; k < kWords - kMiddle; ++k) {
        const quint32 y = (m_words[k] & kUpperMask) | (m_words[k + 1] & kLowerMask);
        m_words[k] = m_words[k + kMiddle] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    // From here the partner lies 227 words back and is already renewed, so the loops must run in
    // this order.
    for (; k < kWords - 1; ++k) {
        const quint32 y = (m_words[k] & kUpperMask) | (m_words[k + 1] & kLowerMask);
        m_words[k] = m_words[k + (kMiddle - kWords)] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    const quint32 y = (m_words[kWords - 1] & kUpperMask) | (m_words[0] & kLowerMask);
    m_words[kWords - 1] = m_words[kMiddle - 1] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    m_index = 0;
}

quint32 Mt19937::next32()
{
    if (m_index >= kWords) {
        if (m_index == kUnseeded)
            seed(clockSeed());
        regenerate();
    }
    quint32 y = m_words[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & kTemperingB;
    y ^= (y << 15) & kTemperingC;
    y ^= y >> 18;
    return y;
}

int Mt19937::randomNumber(int n)
{
    const quint32 y = next32();
    if (n <= 0)
        return 0;
    // The shift leaves 27 bits, so the result stays below 134217728 even for a larger n.
    return static_cast<int>((y >> 5) % static_cast<quint32>(n));
}

} // namespace tavik::foundation
