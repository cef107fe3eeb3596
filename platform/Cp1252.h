#pragma once

#include <QByteArray>
#include <QString>

namespace tavik::platform {

// Windows-1252 as a bijection between the 256 byte values and 256 characters.
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the control characters of the same value, so every byte survives a
// round trip. Characters outside the code page encode as '?'.
namespace Cp1252 {

QChar toChar(unsigned char byte);
// Returns false (and leaves byte untouched) when the character has no byte.
bool fromChar(QChar ch, unsigned char& byte);

QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
QByteArray encode(const QString& text);

} // namespace Cp1252
} // namespace tavik::platform
