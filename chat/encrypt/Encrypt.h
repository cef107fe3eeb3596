#pragma once

#include <QList>
#include <QString>

namespace tavik::chat {

// Scrambles text by inverting fixed bit positions in each character's Windows-1252 code.
// Scrambling twice gives the text back for every character of the code page; characters
// outside it are handled as "?".
namespace ModEncrypt {

// Inverts bits 0, 1 and 2 of every character.
QString ScrambleText(const QString& text);
// Inverts the listed bits of every character, going through the list in order and stopping at
// the first position above 7 (a negative position changes nothing).
QString ToggleBits(const QString& text, const QList<qint16>& positions);

// Bit operations on a code with the mask 2^position; positions outside 0..15 change nothing.
bool BitIsSet(qint16 code, qint16 position);
qint16 SetBit(qint16 code, qint16 position);
qint16 FlipBit(qint16 code, qint16 position);

} // namespace ModEncrypt
} // namespace tavik::chat
