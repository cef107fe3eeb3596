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

namespace tavik::foundation {
class RegKeys;
}

namespace tavik::chat {

// Tavik's own version as its settings hold it ("1.3.527" before Tavik stored one).
QString MainProgramVersion(const foundation::RegKeys& reg);

} // namespace tavik::chat

namespace tavik::chat {

class ChatContext;

// Start-up's version step: after a version change (the stored Version differs from the own
// version) "#Tavik" joins the global auto-joins and db\AutoJoins.lst is written again; the own
// version is stored. True when the splash shows (a version change, or ShowSplash).
bool ChatVersionStep(ChatContext& context);

} // namespace tavik::chat
