#pragma once

#include <QByteArray>
#include <QString>

namespace tavik::session::proto {

// The text of a message as it goes on the socket: Windows-1252 bytes (a character outside the
// code page becomes "?") followed by one NUL. A message never carries a NUL of its own (values
// escape it); should one slip in, the text is cut there so the rest can never pass for a
// second message.
QByteArray encodeFrame(const QString& message);

// The text of one received frame (without its NUL), decoded byte by byte from Windows-1252.
QString decodeFrame(const QByteArray& frame);

} // namespace tavik::session::proto
