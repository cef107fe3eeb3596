#pragma once

#include <QString>

namespace tavik::dealer {

// The checksum of a game file: the digest of its text up to and including the first character
// of the first "messagesection" in any case; the digest of the empty text without it.
QString gameChecksum(const QString& text);
// The stamp of an official game: the digest of its checksum followed by the shared key.
QString gameStamp(const QString& checksum, const QString& sharedKey);
// A stamp made from the checksum and the shared key marks an official game.
bool isOfficial(const QString& stamp, const QString& checksum, const QString& sharedKey);

} // namespace tavik::dealer
