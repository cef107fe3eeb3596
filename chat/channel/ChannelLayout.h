#pragma once

#include <QRect>
#include <QSize>

#include <optional>

namespace tavik::chat {

// The channel window's boxes for its inner size and the input line's height (pixels), from the
// design's measures in twips at 15 twips per pixel: the topic box one line high across the top,
// the message box and the input line under it on the left, the nick list (120 px wide) on the
// right from under the topic down to the input line's foot.
struct ChannelRects {
    QRect topic;
    QRect incoming;
    QRect outgoing;
    QRect nickList;
};
ChannelRects channelLayout(QSize inner, int inputHeight);

// The least frame of a channel window in the normal state (twips).
inline constexpr int kChannelMinWidthTwips = 2470;
inline constexpr int kChannelMinHeightTwips = 1710;
// A frame smaller than the least one: the size it snaps back to.
std::optional<QSize> snappedChannelSize(QSize frame);

} // namespace tavik::chat
