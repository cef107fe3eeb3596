#include "dealer/messages/Deal.h"

#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"
#include "session/view/TableMetrics.h"

namespace tavik::dealer {

namespace {

struct DealEntry {
    qint32 deck = 0;
    qint32 a = 0;
    qint32 b = 0;
    bool dealer = false;
};

// "n:a/b" with an optional "/D" anywhere, in any case; a missing second count is 0.
std::optional<DealEntry> readEntry(QString entry)
{
    DealEntry e;
    const qsizetype mark = entry.indexOf(QStringLiteral("/D"), 0, Qt::CaseInsensitive);
    if (mark >= 0) {
        e.dealer = true;
        entry.remove(mark, 2);
    }
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const auto deck = session::proto::parseInt32(entry.left(colon).trimmed());
    const QStringList counts = entry.mid(colon + 1).split(QLatin1Char('/'));
    const auto a = session::proto::parseInt32(counts.value(0).trimmed());
    if (!deck || !a)
        return std::nullopt;
    e.deck = *deck;
    e.a = *a;
    if (counts.size() > 1) {
        const auto b = session::proto::parseInt32(counts.value(1).trimmed());
        if (!b)
            return std::nullopt;
        e.b = *b;
    }
    return e;
}

QString moveMessage(const DealInput& in, const DealEntry& e, qint16 seat, qint64 x, qint64 y, bool faceDown)
{
    return session::proto::MessageBuilder(u"DEALER")
        .number(u"SP", in.ownSeat)
        .word(u"DC", u"M")
        .number(u"F", qint64(e.deck) - 1)
        .word(u"T", in.dealTarget)
        .number(u"P", seat)
        .number(u"S", 1)
        .number(u"X", x)
        .number(u"Y", y)
        .number(u"B", faceDown ? 1 : 0)
        .toString();
}

// b cards with B=1, then a cards with B=0, the k-th (from 1) at left + 50 + 20k px and
// y0 + yPx + 20k px.
void dealShare(QStringList& out, const DealInput& in, const DealEntry& e, qint16 seat, qint64 left, qint64 y0,
               qint64 yPx, const session::view::TableMetrics& metrics)
{
    qint64 n = 1;
    for (int pass = 0; pass < 2; ++pass) {
        const bool faceDown = pass == 0;
        const qint32 count = faceDown ? e.b : e.a;
        for (qint32 k = 0; k < count; ++k, ++n)
            out << moveMessage(in, e, seat, left + metrics.pixels(50 + 20 * n), y0 + metrics.pixels(yPx + 20 * n),
                               faceDown);
    }
}

} // namespace

QStringList dealMessages(const DealInput& in, const session::view::TableMetrics& metrics)
{
    QStringList out;
    const QString target = in.dealTarget.isEmpty() ? QStringLiteral("HAND") : in.dealTarget;
    DealInput input = in;
    input.dealTarget = target;
    for (const QString& text : in.dealList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto entry = readEntry(text);
        if (!entry)
            continue;
        for (const DealAnchor& s : in.seats) {
            // Below the area when its centre lies in the upper three quarters of the window,
            // else above it.
            const qint64 centre = qint64(s.top) + s.height / 2;
            const bool below = centre * 4 < qint64(metrics.windowInnerHeight()) * 3;
            const qint64 y0 = below ? qint64(s.top) + s.height : qint64(s.top) - s.height;
            dealShare(out, input, *entry, s.seat, s.left, y0, below ? 50 : 0, metrics);
        }
        if (entry->dealer) {
            const DealAnchor& d = in.dealer;
            dealShare(out, input, *entry, -1, d.left, qint64(d.top) + d.height, 50, metrics);
        }
    }
    return out;
}

} // namespace tavik::dealer
