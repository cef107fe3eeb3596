/*
 * Turns message text into socket frames and back: encodeFrame adds the closing NUL, while
 * decodeFrame removes nothing and expects it already gone.
 */
#include "session/proto/Wire.h"

#include "platform/Cp1252.h"

namespace tavik::session::proto {

QByteArray encodeFrame(const QString& message)
{
    const qsizetype nul = message.indexOf(QChar(u'\0'));
    QByteArray bytes = platform::Cp1252::encode(nul < 0 ? message : message.left(nul));
    bytes.append('\0');
    return bytes;
}

QString decodeFrame(const QByteArray& frame)
{
    return platform::Cp1252::decode(frame);
}

} // namespace tavik::session::proto
