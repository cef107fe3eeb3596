#pragma once

#include <QString>

namespace tavik::chat {

// TavikChat's own version (major, minor, revision), apart from Tavik's.
inline constexpr int kChatVersionMajor = 1;
inline constexpr int kChatVersionMinor = 0;
inline constexpr int kChatVersionRevision = 31;

// "1.0.31": the three numbers as plain decimals joined by ".".
QString ChatAppVersion();

} // namespace tavik::chat
