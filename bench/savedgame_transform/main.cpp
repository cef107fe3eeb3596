// Checks that every value from 1 to 2^31-1 comes back from the saved-game number transform's text,
// and prints how long the text form takes per value.
#include "session/saved/NumberTransform.h"

#include <QElapsedTimer>

#include <cstdio>
#include <limits>

namespace NT = tavik::session::saved::NumberTransform;

int main(int argc, char** argv)
{
    // A stride of 1 checks every value; the default samples every 7th.
    const qint64 stride = argc > 1 ? std::max<qint64>(1, QByteArray(argv[1]).toLongLong()) : 7;
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    QElapsedTimer timer;
    timer.start();
    qint64 checked = 0;
    qint64 failures = 0;
    for (qint64 v = 1; v <= kMax; v += stride) {
        const auto back = NT::decode(NT::encode(v));
        if (!back || *back != v) {
            if (++failures <= 10)
                std::printf("fails: %lld\n", static_cast<long long>(v));
        }
        ++checked;
    }
    const double ns = checked ? double(timer.nsecsElapsed()) / double(checked) : 0.0;
    std::printf("checked %lld values (stride %lld), %lld failures, %.1f ns per value\n", static_cast<long long>(checked),
                static_cast<long long>(stride), static_cast<long long>(failures), ns);
    return failures == 0 ? 0 : 1;
}
