// Prints the throughput of our MD5 beside QCryptographicHash for messages of 64 B, 4 KiB and
// 1 MiB, and the draws per second of our MT19937 beside std::mt19937 loaded with the same state.
// Every pair is checked for equal results before it is timed. Exits 1 on a mismatch.

#include "foundation/crypto/Md5.h"
#include "foundation/random/Mt19937.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

using tavik::foundation::Md5;
using tavik::foundation::Mt19937;

namespace {

using Clock = std::chrono::steady_clock;
// Lower bound for one figure, not an exact length. With four pairs that all match, the program
// runs for at least 8 x 0.6 = 4.8 s.
constexpr double kSecondsPerFigure = 0.6;

// Runs body in batches until kSecondsPerFigure have passed; returns work units per second.
template <class Body>
double rate(Body body, double unitsPerCall)
{
    std::uint64_t calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        // The clock is read once per 16 calls, so its cost hardly weighs on the short 64-byte
        // messages.
        for (int i = 0; i < 16; ++i)
            body();
        calls += 16;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < kSecondsPerFigure);
    // Elapsed time covers the last batch in full, so overshooting the limit doesn't skew the rate.
    // For 64 B, 3,000,000 calls in 0.6 s give 3,000,000 * 0.000064 / 0.6 = 320 MB/s.
    return static_cast<double>(calls) * unitsPerCall / elapsed;
}

volatile unsigned g_sink; // keeps results alive

bool benchMd5(const char* label, qsizetype size)
{
    QByteArray input(size, Qt::Uninitialized);
    // Seeded by the size, so each run hashes the same bytes.
    std::mt19937 gen(static_cast<unsigned>(size));
    for (char& c : input)
        c = static_cast<char>(gen());

    // The comparison is byte for byte and QByteArray::toHex writes lower case, so Md5::toHex has
    // to do so too.
    const QByteArray ours = Md5::toHex(Md5::of(input)).toLatin1();
    const QByteArray theirs = QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex();
    if (ours != theirs) {
        std::printf("MD5 %-6s digests differ: ours %s, QCryptographicHash %s\n", label,
                    ours.constData(), theirs.constData());
        return false;
    }

    const double megabytes = static_cast<double>(size) / 1e6;
    const double oursRate = rate([&] { g_sink = g_sink + Md5::of(input)[0]; }, megabytes);
    QCryptographicHash qt(QCryptographicHash::Md5);
    const double qtRate = rate(
        [&] {
            // The hash object is reused across calls; without the reset, each call would not start
            // a new message.
            qt.reset();
            qt.addData(input);
            g_sink = g_sink + static_cast<unsigned char>(qt.resultView()[0]);
        },
        megabytes);
    std::printf("MD5 %-6s  ours %9.1f MB/s   QCryptographicHash %9.1f MB/s   ratio %.2f\n", label,
                oursRate, qtRate, oursRate / qtRate);
    return true;
}

bool benchMt()
{
    Mt19937 ours(4357);
    std::ostringstream words;
    for (quint32 w : ours.words())
        words << w << ' ';
    // The index follows the words because libstdc++ reads its position in the state after the 624
    // words.
    words << ours.index();
    std::istringstream in(words.str());
    std::mt19937 theirs;
    in >> theirs;
    if (in.fail())
        return false;
    // 100000 draws go through the 624-word state about 160 times, so its regeneration is compared
    // as well as the loaded words.
    for (int i = 0; i < 100000; ++i) {
        if (ours.next32() != theirs()) {
            std::printf("MT19937 outputs differ at draw %d\n", i);
            return false;
        }
    }

    constexpr int kBatch = 4096;
    const double oursRate = rate(
        [&] {
            // Folding the draws into a local leaves one volatile write per 4096 draws, while every
            // draw still affects the result.
            unsigned acc = 0;
            for (int i = 0; i < kBatch; ++i)
                acc ^= ours.next32();
            g_sink = g_sink + acc;
        },
        kBatch / 1e6);
    const double stdRate = rate(
        [&] {
            unsigned acc = 0;
            for (int i = 0; i < kBatch; ++i)
                acc ^= static_cast<unsigned>(theirs());
            g_sink = g_sink + acc;
        },
        kBatch / 1e6);
    std::printf("MT19937     ours %9.1f M draws/s   std::mt19937 %9.1f M draws/s   ratio %.2f\n",
                oursRate, stdRate, oursRate / stdRate);
    return true;
}

} // namespace

int main()
{
    bool ok = benchMd5("64 B", 64);
    // The call stands left of && so that it runs even after an earlier mismatch.
    ok = benchMd5("4 KiB", 4096) && ok;
    ok = benchMd5("1 MiB", 1 << 20) && ok;
    ok = benchMt() && ok;
    return ok ? 0 : 1;
}
