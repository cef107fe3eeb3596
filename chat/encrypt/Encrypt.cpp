/*
 * Maps each character to its Windows-1252 byte, inverts the chosen bits and maps the byte back, so
 * the text keeps its length.
 */
#include "chat/encrypt/Encrypt.h"

#include "platform/Cp1252.h"

namespace tavik::chat::ModEncrypt {

namespace {

constexpr qint16 lastBytePosition = 7;

bool validPosition(qint16 position)
{
    return position >= 0 && position <= 15;
}

qint16 mask(qint16 position)
{
    return static_cast<qint16>(1u << position);
}

} // namespace

bool BitIsSet(qint16 code, qint16 position)
{
    // Bit 15 makes the masked value negative, so the test is for non-zero, not for above zero.
    return validPosition(position) && (code & mask(position)) != 0;
}

qint16 SetBit(qint16 code, qint16 position)
{
    return validPosition(position) ? static_cast<qint16>(code | mask(position)) : code;
}

qint16 FlipBit(qint16 code, qint16 position)
{
    return validPosition(position) ? static_cast<qint16>(code ^ mask(position)) : code;
}

QString ToggleBits(const QString& text, const QList<qint16>& positions)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        unsigned char byte = '?';
        platform::Cp1252::fromChar(ch, byte);
        qint16 code = byte;
        for (const qint16 position : positions) {
            // Stopping here keeps the code within one byte; {0, 9, 1} inverts bit 0 alone.
            if (position > lastBytePosition)
                break;
            if (position < 0)
                continue;
            // A position listed twice cancels itself out.
            code = BitIsSet(code, position) ? FlipBit(code, position) : SetBit(code, position);
        }
        result.append(platform::Cp1252::toChar(static_cast<unsigned char>(code)));
    }
    return result;
}

QString ScrambleText(const QString& text)
{
    // "A" is 65; inverting its three lowest bits gives 70, "F".
    const QList<qint16> positions = {0, 1, 2};
    return ToggleBits(text, positions);
}

} // namespace tavik::chat::ModEncrypt
