/*
 * Compares the generator with std::mt19937 after loading that engine with the older seeding, then
 * pins its known outputs, its block index and the mapping to a limited range. Most checks run two
 * generators in lockstep, so both sides must make the same number of draws.
 */
#include "foundation/random/Mt19937.h"
#include "foundation/random/SecondaryRandom.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using tavik::foundation::Mt19937;
using tavik::foundation::SecondaryRandom;

namespace {

// A std::mt19937 loaded, through operator>>, with the 624 words of the 1998 seeding
// (word 0 = seed mod 2^32, word i = 69069 * word i-1), the next draw making a fresh block.
std::mt19937 reference1998(qint64 seed)
{
    std::ostringstream words;
    std::uint32_t w = static_cast<std::uint32_t>(seed);
    for (int i = 0; i < 624; ++i) {
        words << w << ' ';
        w = 69069u * w;
    }
    words << 624; // libstdc++ also reads the position of the next draw
    std::istringstream in(words.str());
    std::mt19937 ref;
    in >> ref;
    // EXPECT is needed here because gtest's ASSERT macros return without a value, which a function
    // returning an engine cannot do.
    EXPECT_FALSE(in.fail());
    return ref;
}

} // namespace

TEST(Mt19937, EqualsReferenceWith1998Seeding)
{
    for (qint64 seed : {qint64(4357), qint64(1), qint64(-5), qint64(4294967295)}) {
        Mt19937 mt(seed);
        std::mt19937 ref = reference1998(seed);
        for (int i = 0; i < 2000; ++i) // crosses three block regenerations
            ASSERT_EQ(mt.next32(), ref()) << "seed " << seed << " draw " << i;
    }
}

TEST(Mt19937, KnownOutputsAndBlockBoundaries)
{
    Mt19937 mt(4357);
    EXPECT_EQ(mt.index(), 624);
    EXPECT_EQ(mt.next32(), 3510405877u);
    EXPECT_EQ(mt.index(), 1);
    EXPECT_EQ(mt.next32(), 4290933890u);
    EXPECT_EQ(mt.next32(), 2191955339u);
    // Three draws are done, so 621 more use up the block. The index rests at 624 until another
    // draw replaces the words.
    for (int i = 3; i < 624; ++i)
        mt.next32();
    EXPECT_EQ(mt.index(), 624);
    const auto firstBlock = mt.words();
    mt.next32(); // the 625th draw regenerates
    EXPECT_EQ(mt.index(), 1);
    EXPECT_NE(mt.words(), firstBlock);

    // The library's own seeding is no reference: it differs from the 1998 one.
    std::mt19937 own(4357);
    EXPECT_NE(own(), 3510405877u);
}

TEST(Mt19937, RandomNumberMapping)
{
    Mt19937 mt(4357);
    // A twin with the same seed supplies the raw draws. The first is 3510405877; shifted right by
    // 5 it is 109700183, and modulo 100 that gives 83.
    Mt19937 raw(4357);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(mt.randomNumber(100), static_cast<int>((raw.next32() >> 5) % 100));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(mt.randomNumber(1), 0);
        // Limits of zero and below must yield 0 without reaching the modulo, which would divide by
        // zero.
        EXPECT_EQ(mt.randomNumber(0), 0);
        EXPECT_EQ(mt.randomNumber(-3), 0);
    }
    Mt19937 wide(99);
    for (int i = 0; i < 1000; ++i) {
        const int r = wide.randomNumber(32767);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 32767);
    }
}

TEST(Mt19937, NegativeSeedEqualsSeedPlus2To32)
{
    Mt19937 negative(-5);
    // Only the low 32 bits of a seed count: -5 + 4294967296 = 4294967291, and 4294967296 + 7
    // becomes 7.
    Mt19937 positive(4294967291);
    Mt19937 wrapped(qint64(4294967296) + 7);
    Mt19937 seven(7);
    EXPECT_EQ(negative.words(), positive.words());
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(negative.randomNumber(6), positive.randomNumber(6));
        ASSERT_EQ(wrapped.next32(), seven.next32());
    }
}

TEST(Mt19937, UnseededGeneratorSeedsItselfFromTheClock)
{
    Mt19937 mt;
    // 625 marks a generator without a seed, as distinct from 624, a seeded one whose block is used
    // up.
    EXPECT_EQ(mt.index(), 625);
    mt.next32();
    EXPECT_EQ(mt.index(), 1);
}

TEST(SecondaryRandom, UniformInUnitInterval)
{
    SecondaryRandom a(42), b(42);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = a.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_EQ(r, b.next());
        sum += r;
    }
    // The mean of 10000 uniform draws has a standard error near 0.003, so 0.02 leaves a wide
    // margin.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}
