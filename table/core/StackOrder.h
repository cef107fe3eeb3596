#pragma once

// The stacking of cards in play. With the ZOrder option off the card brought forward simply comes
// to the front; with it on, cards lower on the table are drawn in front of the cards they overlap:
// the card and every card overlapping its group come forward from the highest to the lowest.

#include <QList>
#include <QRect>

namespace tavik::table::core {

struct StackCard {
    qint32 number = 0;
    QRect rect; // the visible picture (upright or tapped)
};

// Whether a picture shares space with a search rectangle; the picture's extent is its longer side
// both ways, so an upright and a tapped picture count alike.
bool cardSameSpace(const QRect& picture, int left, int top, int height, int width);

// The cards that come to the front when `number` is brought forward, in order (the last ends in
// front). cards: every card in play, in the order of their controls.
QList<qint32> bringCardToFront(qint32 number, const QList<StackCard>& cards, bool lowerFront);

} // namespace tavik::table::core
