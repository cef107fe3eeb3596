/*
 * Converts lines between wire bytes and QString. Incoming bytes are read as ASCII, else as valid
 * UTF-8, else as Windows-1252; decodeInto() widens the ASCII case straight into a reused string
 * and leaves the others to decode(). Outgoing text in Auto mode is tried as Windows-1252 first and
 * becomes UTF-8 when a character does not fit. The choice is made for a whole line, never for a
 * part of it.
 */
#include "chat/irc/IrcText.h"

#include "platform/Cp1252.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavik::chat::IrcText {

namespace {

// Gathers all bytes by OR and tests the top bits once at the end. The odd bytes of the tail land
// in the lowest byte of the sum, which the mask covers too.
bool isAscii(const char* p, qsizetype n)
{
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        any |= w;
    }
    for (; i < n; ++i)
        any |= quint64(static_cast<unsigned char>(p[i]));
    return (any & 0x8080808080808080ull) == 0;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // 0xC0 and 0xC1 could only start overlong forms. They fall through to the rejection, as do
        // stray continuation bytes and anything above 0xF4.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90; // overlong
            else if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        // The sequence must end inside the text: three bytes starting at 5 need n to be at least
        // 8.
        if (i + more >= n)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

QString decode(QByteArrayView line)
{
    if (std::memchr(line.data(), 0, size_t(line.size()))) {
        QByteArray clean;
        clean.reserve(line.size());
        for (const char c : line)
            if (c != 0)
                clean.append(c);
        // The copy holds no NUL, so this recursion goes one level deep.
        return decode(QByteArrayView(clean));
    }
    if (isAscii(line.data(), line.size()))
        return QString::fromLatin1(line.data(), line.size());
    // Must come before the fallback, which would turn each UTF-8 sequence into several characters.
    // A Windows-1252 0xE9 before a blank fails here, since 0x20 is no continuation byte.
    if (isValidUtf8(line))
        return QString::fromUtf8(line.data(), line.size());
    return platform::Cp1252::decode(line.data(), line.size());
}

void assignInto(QString& out, QStringView text)
{
    // Resizing a shared string would first copy its old content, only to overwrite it. The text
    // must not point into out, whose storage may change here.
    if (!out.isDetached())
        out = QString();
    out.resize(text.size());
    if (!text.isEmpty())
        std::memcpy(out.data(), text.data(), size_t(text.size()) * sizeof(QChar));
}

void decodeInto(QByteArrayView line, QString& out)
{
    // Nearly every line is plain ASCII without NUL: it is widened into out in one pass that also
    // looks for the bytes that need the full decoding.
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    if (!out.isDetached())
        out = QString();
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The first mask flags bytes from 0x80 up, the second NULs. Either one discards what was
        // widened so far and decodes the line from its start.
        if (_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) {
            out = decode(line);
            return;
        }
        // Interleaving with zero bytes makes each byte a 16-bit character, the low eight first and
        // then the high eight.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == 0 || p[i] >= 0x80) {
            out = decode(line);
            return;
        }
        d[i] = p[i];
    }
}

QByteArray encode(const QString& line, LineEncoding encoding)
{
    if (encoding == LineEncoding::Cp1252)
        return platform::Cp1252::encode(line);
    QByteArray out(line.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < line.size(); ++i) {
        unsigned char b = 0;
        // One character that does not fit drops the bytes gathered so far, so a line never mixes
        // two encodings.
        if (!platform::Cp1252::fromChar(line.at(i), b))
            return line.toUtf8();
        dst[i] = static_cast<char>(b);
    }
    return out;
}

} // namespace tavik::chat::IrcText
