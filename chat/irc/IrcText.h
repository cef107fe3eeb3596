#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>

namespace tavik::chat {

// How a line leaves for the server. Auto: Windows-1252 when every character of the line has a
// byte there, UTF-8 otherwise (nothing is replaced by "?"). Cp1252: always Windows-1252, for
// peers of this program that read the game-server directory's data that way.
enum class LineEncoding { Auto, Cp1252 };

namespace IrcText {

// One received line to text: NUL bytes removed, then UTF-8 when the bytes are valid UTF-8 and
// Windows-1252 otherwise (plain ASCII reads the same either way).
QString decode(QByteArrayView line);
// The same into out, reusing its storage when nothing else holds it (the per-line receive path).
void decodeInto(QByteArrayView line, QString& out);
// Sets out to text, reusing out's storage when nothing else holds it and it is large enough.
void assignInto(QString& out, QStringView text);
// Equal texts, compared as bytes (no case folding, no locale).
inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0);
}
// One line to send, without its line end.
QByteArray encode(const QString& line, LineEncoding encoding);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

} // namespace IrcText
} // namespace tavik::chat
