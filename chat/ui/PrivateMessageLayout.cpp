/*
 * Computes pixel rectangles and sizes for query windows and names the captions whose restored
 * state is kept, without touching a widget.
 */
#include "chat/ui/PrivateMessageLayout.h"

#include "lookfeel/KitServices.h"

#include <QtGlobal>

namespace tavik::chat {

using lookfeel::twips;

PrivateMessageRects privateMessageLayout(QSize inner, int inputHeight)
{
    const int width = qMax(0, inner.width() - 6);
    // An inner size of 400 x 300 with an input height of 20 gives a box of 394 x 268; too small a
    // window gives 0, not a negative size.
    const int height = qMax(0, inner.height() - (inputHeight + 12));
    const QRect incoming(4, 4, width, height);
    return {incoming, QRect(4, incoming.top() + height + twips(60), width, inputHeight)};
}

std::optional<QSize> snappedPrivateSize(QSize frame)
{
    const QSize least(twips(kPrivateMinWidthTwips), twips(kPrivateMinHeightTwips));
    if (frame.width() >= least.width() && frame.height() >= least.height())
        return std::nullopt;
    // Only a side that is too short grows; the other keeps its length.
    return frame.expandedTo(least);
}

bool keepsRestoredState(const QString& caption)
{
    return caption == QLatin1String("NickServ") || caption == QLatin1String("ChanServ")
           || caption == QLatin1String("Quessa");
}

} // namespace tavik::chat
