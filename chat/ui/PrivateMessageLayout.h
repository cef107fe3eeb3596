#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tavik::chat {

// Where the message box and the input line of a query or server-messages window go, for the
// window's inner size (pixels): 4 px from the top left, the message box as wide as the inner width
// less 6 px and as high as it leaves room for the input line and 12 px, the input line 60 twips
// below it and as wide.
struct PrivateMessageRects {
    QRect incoming;
    QRect outgoing;
};
PrivateMessageRects privateMessageLayout(QSize inner, int inputHeight);

// The least size of a query window in the normal state (twips).
inline constexpr int kPrivateMinWidthTwips = 4200;
inline constexpr int kPrivateMinHeightTwips = 2000;
// A frame in the normal state smaller than the least size: the size it snaps back to.
std::optional<QSize> snappedPrivateSize(QSize frame);

// The services nicks whose query windows keep the state their stored placement gave them (every
// other query window starts in the normal state).
bool keepsRestoredState(const QString& caption);

} // namespace tavik::chat
