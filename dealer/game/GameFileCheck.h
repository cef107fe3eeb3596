#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavik::dealer {

// Bounds of a game file and of one of its lines, checked before the file is read, whether it
// comes from the games folder or from another machine. The shipped games are a few KiB.
inline constexpr qint64 kMaxGameFileBytes = 1024 * 1024;
inline constexpr qsizetype kMaxGameLineBytes = 64 * 1024;

// Why the bytes of a file are no game to load, in words for the table log; none when they may
// be read. A game file fits the bounds, holds no NUL byte, and has at least one entry the dealer
// knows (GAME, STATE, DECK, DEALERPLAYLOGIC and the like) before the word messagesection, which
// it must hold: without that word its checksum covers nothing, so any file would pass for any
// other. Random bytes, an empty file and a file cut short before its texts are refused.
std::optional<QString> gameFileProblem(const QByteArray& bytes);

} // namespace tavik::dealer
