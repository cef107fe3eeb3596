// The zone shuffles on a scripted generator: each formula against orders worked out by hand.

#include "ZoneHelpers.h"

#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/ShuffleOptions.h"

#include "foundation/random/Mt19937.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavik::session;
using namespace tavik::session::testing;

namespace {

using Order = std::vector<qint32>;

struct ShuffleCase {
    const char* what;
    Order before;
    QList<int> answers;
    QList<int> calls; // the n of every draw
    Order after;
};

void expectCase(const ShuffleCase& c, void (model::Zone::*shuffle)(model::Rng&))
{
    model::Zone zone = zoneOf(c.before);
    model::ScriptedRng rng(c.answers);
    (zone.*shuffle)(rng);
    EXPECT_EQ(order(zone), c.after) << c.what;
    EXPECT_EQ(rng.calls(), c.calls) << c.what;
    EXPECT_EQ(rng.remaining(), 0) << c.what;
    EXPECT_EQ(rng.misuses(), 0) << c.what;
}

TEST(ZoneShuffles, RandomShuffle)
{
    const ShuffleCase cases[] = {
        {"empty: no draw", {}, {}, {}, {}},
        {"one card: one draw, nothing moves", {1}, {0}, {1}, {1}},
        {"two cards: redraws until r differs from a", {1, 2}, {1, 0, 0, 1}, {2, 2, 2, 2}, {2, 1}},
        // a=3: r=3 again, then r=1: 3 to the top [3,1,2]; a=2: r=3: 1 becomes position 2;
        // a=1: r=2: 3 becomes position 1.
        {"three cards", {1, 2, 3}, {2, 0, 2, 1}, {3, 3, 3, 3}, {3, 1, 2}},
        // a=3: r=2: [3,1,2]; a=2: r=3: [3,1,2]; a=1: r=1 twice, then r=3: 3 becomes position 2.
        {"three cards, redraw on the last", {1, 2, 3}, {1, 2, 0, 0, 2}, {3, 3, 3, 3, 3}, {1, 3, 2}},
        // a=5: r=5 no, r=5 no, r=4: 5 becomes position 3 [1,2,5,3,4]; a=4: r=1: 3 to the top
        // [3,1,2,5,4]; a=3: r=5: 2 becomes position 4 [3,1,5,2,4]; a=2: r=2 no, r=4: 1 becomes
        // position 3 [3,5,1,2,4]; a=1: r=2: 3 stays on top.
        {"five cards", {1, 2, 3, 4, 5}, {4, 4, 3, 0, 4, 1, 3, 1}, {5, 5, 5, 5, 5, 5, 5, 5}, {3, 5, 1, 2, 4}},
    };
    for (const ShuffleCase& c : cases)
        expectCase(c, &model::Zone::RandomShuffle);
}

TEST(ZoneShuffles, SplitShuffle)
{
    const ShuffleCase cases[] = {
        {"empty: m = -1, k = 1", {}, {0}, {-1}, {}},
        {"one card: m = -1, k = 1", {1}, {0}, {-1}, {1}},
        {"two cards: m = 0, k = 2", {1, 2}, {0}, {0}, {1, 2}},
        {"three cards: m = 0, k = 2", {1, 2, 3}, {0}, {0}, {3, 1, 2}},
        {"four cards: k = 2", {1, 2, 3, 4}, {0}, {0}, {3, 1, 4, 2}},
        {"five cards: k = 3, the last split card to the bottom", {1, 2, 3, 4, 5}, {0}, {1}, {4, 1, 5, 2, 3}},
        // 6 x 0.3333333333333333 is just below 2; 1 + that rounds to 3.
        {"six cards: k = 3", upTo(6), {0}, {1}, {4, 1, 5, 2, 6, 3}},
        {"ten cards: m = 2, r = 1, k = 5", upTo(10), {1}, {2}, {6, 1, 7, 2, 8, 3, 9, 4, 10, 5}},
        {"ten cards: r = 0, k = 4", upTo(10), {0}, {2}, {5, 1, 6, 2, 7, 3, 8, 4, 9, 10}},
    };
    for (const ShuffleCase& c : cases)
        expectCase(c, &model::Zone::SplitShuffle);
}

TEST(ZoneShuffles, CutShuffle)
{
    const ShuffleCase cases[] = {
        {"empty: draws, moves nothing", {}, {0}, {-1}, {}},
        {"one card: k = 1", {1}, {0}, {-1}, {1}},
        {"two cards: k = 2", {1, 2}, {0}, {-1}, {1, 2}},
        {"three cards: m = 0, k = 2", {1, 2, 3}, {0}, {0}, {3, 1, 2}},
        {"ten cards: m = 1, k = 5", upTo(10), {0}, {1}, {6, 7, 8, 9, 10, 1, 2, 3, 4, 5}},
        {"twelve cards: m = 1, k = 6", upTo(12), {0}, {1}, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"twenty cards: m = 3, r = 3, k = 11", upTo(20), {2},
         {3}, {12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const ShuffleCase& c : cases)
        expectCase(c, &model::Zone::CutShuffle);
}

model::MemoryCardInfoProvider landRecords()
{
    // Cards 1-9 are lands by their type text, 10-19 are not.
    model::MemoryCardInfoProvider records;
    records.add(1, {QStringLiteral("Basic Land"), QStringLiteral("Forest")});
    records.add(2, {QStringLiteral("Snow land"), QString()});
    records.add(3, {QStringLiteral("\r\n Artifact LAND\r\n"), QString()});
    records.add(4, {QString(), QStringLiteral("Legendary Land")}); // " Legendary Land" after the trim
    records.add(5, {QStringLiteral("Creature"), QStringLiteral("Landwalker")});
    records.add(10, {QStringLiteral("Land"), QString()});
    records.add(11, {QStringLiteral(" Land"), QStringLiteral("Forest")}); // begins with "Land" once trimmed
    records.add(12, {QStringLiteral("Creature"), QStringLiteral("Elf")});
    records.add(13, {QStringLiteral("\r\nLand"), QString()});
    // 14: no record at all
    return records;
}

TEST(ZoneShuffles, SeperateShuffle)
{
    const model::MemoryCardInfoProvider records = landRecords();
    struct Case { Order before; Order after; };
    const Case cases[] = {
        {{}, {}},
        {{1}, {1}},
        {{12}, {12}},
        {{12, 1}, {1, 12}},
        {{1, 12}, {1, 12}},
        {{12, 1, 2}, {1, 2, 12}},
        {{1, 12, 2}, {1, 2, 12}},
        {{12, 13, 14}, {12, 13, 14}},
        {{10, 3, 11, 4, 12, 5, 13, 14}, {3, 4, 5, 10, 11, 12, 13, 14}},
        {{2, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        model::Zone zone = zoneOf(c.before);
        zone.SeperateShuffle(records);
        EXPECT_EQ(order(zone), c.after);
    }
}

// The draws a random pass on n cards makes with answers that never need a redraw.
void pushRandomPass(model::ScriptedRng& rng, QList<int>& calls, int n)
{
    for (int a = n; a >= 1; --a) {
        rng.push(a % n); // r = a % n + 1, never a for n >= 2
        calls.append(n);
    }
}

TEST(ZoneShuffles, ShuffleRunsThePassesTheOptionsChoose)
{
    const model::MemoryCardInfoProvider records;
    constexpr int n = 10; // split draws from m = 2, cut from m = 1, random passes from 10
    for (int bits = 0; bits < 16; ++bits) {
        model::ShuffleOptions o;
        o.RandomShuffle = bits & 1;
        o.SeparateLands = bits & 2;
        o.SplitShuffle = bits & 4;
        o.CutDeck = bits & 8;

        model::ScriptedRng rng;
        QList<int> expected;
        pushRandomPass(rng, expected, n);
        if (o.RandomShuffle || (!o.SplitShuffle && !o.CutDeck)) {
            for (int i = 0; i < 7; ++i)
                pushRandomPass(rng, expected, n);
        }
        if (o.SplitShuffle) {
            for (int i = 0; i < 7; ++i) {
                rng.push(0);
                expected.append(2);
            }
        }
        if (o.CutDeck) {
            for (int i = 0; i < 3; ++i) {
                rng.push(0);
                expected.append(1);
            }
        }
        model::Zone zone = zoneOf(upTo(n));
        zone.Shuffle(o, rng, records);
        EXPECT_EQ(rng.calls(), expected) << "options " << bits;
        EXPECT_EQ(rng.remaining(), 0) << "options " << bits;
        EXPECT_EQ(rng.misuses(), 0) << "options " << bits;
        Order sorted = order(zone);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, upTo(n)) << "options " << bits;
    }
}

TEST(ZoneShuffles, ShuffleOrdersWorkedByHand)
{
    // Two cards: a random pass exchanges them, split and cut passes keep them. Card 1 is a land.
    model::MemoryCardInfoProvider records;
    records.add(1, {QStringLiteral("Basic Land"), QString()});
    struct Case { bool random, lands, split, cut; Order after; };
    const Case cases[] = {
        {false, false, false, false, {1, 2}}, // eight random passes
        {true, false, false, false, {1, 2}},
        {false, false, true, false, {2, 1}},  // one random pass
        {false, false, false, true, {2, 1}},
        {false, false, true, true, {2, 1}},
        {true, false, true, true, {1, 2}},
        {false, true, true, false, {1, 2}},   // the land comes back up after the first pass
        {false, true, false, false, {2, 1}},  // land up, then seven exchanges
    };
    for (const Case& c : cases) {
        model::ShuffleOptions o{c.random, c.lands, c.split, c.cut};
        model::Zone zone = zoneOf({1, 2});
        // Random passes draw 0 then 1 (r = 1, then r = 2); split and cut on two cards draw from
        // m = 0 and m = -1, whose only answer is 0.
        model::ScriptedRng exact;
        const int randomPasses = 1 + ((c.random || (!c.split && !c.cut)) ? 7 : 0);
        for (int i = 0; i < randomPasses; ++i) {
            exact.push(0);
            exact.push(1);
        }
        for (int i = 0; i < (c.split ? 7 : 0) + (c.cut ? 3 : 0); ++i)
            exact.push(0);
        zone.Shuffle(o, exact, records);
        EXPECT_EQ(order(zone), c.after) << c.random << c.lands << c.split << c.cut;
        EXPECT_EQ(exact.remaining(), 0);
        EXPECT_EQ(exact.misuses(), 0);
    }
}

TEST(ZoneShuffles, NoCardIsLostWithTheRealGenerator)
{
    tavik::foundation::Mt19937 generator(4357);
    model::Mt19937Rng rng(generator);
    model::MemoryCardInfoProvider records = landRecords();
    model::ShuffleOptions all{true, true, true, true};
    for (int n = 0; n <= 61; ++n) {
        model::Zone zone = zoneOf(upTo(n));
        zone.Shuffle(all, rng, records);
        Order sorted = order(zone);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, upTo(n)) << n;
    }
}

TEST(ZoneShuffles, Mt19937AdapterDrawsLikeTheGenerator)
{
    tavik::foundation::Mt19937 a(1);
    tavik::foundation::Mt19937 b(1);
    model::Mt19937Rng rng(a);
    for (int n : {100, 1, 0, -1, 7, 32767})
        EXPECT_EQ(rng.RandomNumber(n), b.randomNumber(n)) << n;
}

} // namespace
