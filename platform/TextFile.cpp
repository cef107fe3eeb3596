/*
 * Reads, writes and appends whole text files, converting between QString and bytes in memory and
 * passing the bytes to Qt in one piece. The helpers in the unnamed namespace do the conversion.
 * The encoder adds no byte-order mark, so write and append put it in front themselves, while the
 * decoder skips one if it is there.
 */
#include "platform/TextFile.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tavik::platform::TextFile {

namespace {

const QByteArray kBom("\xFF\xFE", 2);

QByteArray encodeUtf16Le(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // Low byte first: U+20AC goes out as AC 20. A character outside the BMP is two QChars and
        // so four bytes.
        const char16_t u = c.unicode();
        out.append(static_cast<char>(u & 0xFF));
        out.append(static_cast<char>(u >> 8));
    }
    return out;
}

QString decodeUtf16Le(const QByteArray& bytes)
{
    qsizetype start = bytes.startsWith(kBom) ? 2 : 0;
    QString out;
    out.reserve((bytes.size() - start) / 2);
    // An odd last byte is dropped: of 5 bytes without a mark, the pairs at 0 and 2 are decoded and
    // byte 4 is ignored.
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes.at(i));
        const auto hi = static_cast<unsigned char>(bytes.at(i + 1));
        out.append(QChar(char16_t(lo | (hi << 8))));
    }
    return out;
}

QByteArray encode(const QString& text, Encoding encoding)
{
    return encoding == Encoding::Cp1252 ? Cp1252::encode(text) : encodeUtf16Le(text);
}

} // namespace

std::optional<QString> read(const QString& path, Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() gives no sign of a failed read, so the error state is what tells a broken read
    // from an empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return encoding == Encoding::Cp1252 ? Cp1252::decode(bytes) : decodeUtf16Le(bytes);
}

bool write(const QString& path, const QString& text, Encoding encoding)
{
    // The bytes go to a temporary file until commit(), so an early return leaves the old file
    // untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = encoding == Encoding::Utf16Le ? kBom : QByteArray();
    bytes += encode(text, encoding);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool append(const QString& path, const QString& text, Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes;
    // An existing file of size 0 gets the mark too; in a longer one it would land in the middle of
    // the text.
    if (encoding == Encoding::Utf16Le && file.size() == 0)
        bytes = kBom;
    bytes += encode(text, encoding);
    // flush() hands Qt's buffer to the system, so that a failure there still reaches the return
    // value.
    return file.write(bytes) == bytes.size() && file.flush();
}

QString joinLines(const QStringList& lines)
{
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace tavik::platform::TextFile
