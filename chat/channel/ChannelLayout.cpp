/*
 * Computes the channel window's boxes in pixels and the size a too small frame is raised to,
 * rounding each twip measure before it is used.
 */
#include "chat/channel/ChannelLayout.h"

#include <QtGlobal>

namespace tavik::chat {

namespace {

constexpr int kTwipsPerPixel = 15;

// Adds half a pixel before dividing, so it rounds to the nearest: 64 twips give 71 / 15 = 4, 2470
// give 2477 / 15 = 165.
constexpr int px(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr int kNickListWidth = 120;

} // namespace

ChannelRects channelLayout(QSize inner, int inputHeight)
{
    const QRect topic(px(60), px(60), qMax(0, inner.width() - px(120)), px(315));
    const int width = qMax(0, inner.width() - px(180) - kNickListWidth);
    const int height = qMax(0, inner.height() - px(315 + 600));
    const QRect incoming(px(60), px(420), width, height);
    const QRect outgoing(px(64), incoming.top() + height + px(60), width, inputHeight);
    const QRect nickList(width + px(120), topic.height() + px(120), kNickListWidth, inputHeight + height + px(60));
    return {topic, incoming, outgoing, nickList};
}

// Each side is raised on its own: 100 x 200 becomes 165 x 200.
std::optional<QSize> snappedChannelSize(QSize frame)
{
    const QSize least(px(kChannelMinWidthTwips), px(kChannelMinHeightTwips));
    if (frame.width() >= least.width() && frame.height() >= least.height())
        return std::nullopt;
    return frame.expandedTo(least);
}

} // namespace tavik::chat
