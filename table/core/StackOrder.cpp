/*
 * Works out which cards come forward together when one is raised, and in what order.
 * bringCardToFront starts with the given card, grows a search rectangle with each card that joins
 * and tests the others against it through cardSameSpace. The group stays sorted by top edge while
 * it grows, so its final sequence is the drawing order.
 */
#include "table/core/StackOrder.h"

#include <algorithm>

namespace tavik::table::core {

namespace {

int longerSide(const QRect& r) { return std::max(r.width(), r.height()); }
int shorterSide(const QRect& r) { return std::min(r.width(), r.height()); }

// The edges are not treated alike: with a picture at 100 and extent 113, a span starting at 213
// still meets it, but a picture starting exactly where the span ends does not.
bool spansMeet(int pictureStart, int extent, int start, int length)
{
    return (pictureStart > start && pictureStart < start + length)
        || (start >= pictureStart && start <= pictureStart + extent);
}

} // namespace

bool cardSameSpace(const QRect& picture, int left, int top, int height, int width)
{
    const int extent = longerSide(picture);
    return spansMeet(picture.y(), extent, top, height) && spansMeet(picture.x(), extent, left, width);
}

QList<qint32> bringCardToFront(qint32 number, const QList<StackCard>& cards, bool lowerFront)
{
    // A number that is not in play is still returned alone.
    const auto given = std::find_if(cards.begin(), cards.end(), [number](const StackCard& c) { return c.number == number; });
    if (!lowerFront || given == cards.end())
        return {number};

    QList<StackCard> group{*given};
    int minTop = given->rect.y(), maxTop = minTop;
    int minLeft = given->rect.x(), maxLeft = minLeft;
    int searchTop = minTop, searchLeft = minLeft;
    int searchHeight = longerSide(given->rect), searchWidth = shorterSide(given->rect);
    const auto inGroup = [&group](qint32 n) {
        return std::any_of(group.begin(), group.end(), [n](const StackCard& c) { return c.number == n; });
    };
    // The second pass picks up cards listed early that meet the rectangle only after later cards
    // have widened it.
    for (int pass = 0; pass < 2; ++pass) {
        for (const StackCard& c : cards) {
            if (inGroup(c.number) || !cardSameSpace(c.rect, searchLeft, searchTop, searchHeight, searchWidth))
                continue;
            minTop = std::min(minTop, c.rect.y());
            maxTop = std::max(maxTop, c.rect.y());
            minLeft = std::min(minLeft, c.rect.x());
            maxLeft = std::max(maxLeft, c.rect.x());
            searchTop = minTop;
            searchLeft = minLeft;
            // The joining card's side plus the spread of the group: tops 100 and 130 with a longer
            // side of 113 give 143.
            searchHeight = longerSide(c.rect) + (maxTop - minTop);
            searchWidth = shorterSide(c.rect) + (maxLeft - minLeft);
            // Before the first entry at or below its top; after it when the tops are equal and
            // it lies further right.
            qsizetype at = group.size();
            for (qsizetype i = 0; i < group.size(); ++i) {
                const QRect& e = group[i].rect;
                if (e.y() >= c.rect.y()) {
                    at = (e.y() == c.rect.y() && c.rect.x() > e.x()) ? i + 1 : i;
                    break;
                }
            }
            group.insert(at, c);
        }
    }
    QList<qint32> order;
    for (const StackCard& c : group)
        order.append(c.number);
    return order;
}

} // namespace tavik::table::core
