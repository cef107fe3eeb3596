/*
 * Computes MD5 digests of data that may arrive in pieces of any size. update() gathers bytes into
 * 64-byte blocks, block() mixes each one into the four state words, and finish() pads the message,
 * writes the state out and resets the object for the next message. Digest() feeds text through the
 * same path and returns it as hexadecimal.
 */
#include "foundation/crypto/Md5.h"

#include <algorithm>
#include <cstring>

namespace tavik::foundation {

namespace {

// c must lie between 1 and 31, since a shift by 32 is undefined; the steps below use 4 to 23.
inline std::uint32_t rotl(std::uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

// Assembles the word byte by byte, so neither the machine's byte order nor the alignment of p
// matters: 01 02 03 04 gives 0x04030201. The casts come before the shifts to keep them unsigned.
inline std::uint32_t load32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

// The four rounds; a, b, c, d rotate names from step to step.
#define MD5_STEP(f, a, b, c, d, x, t, s)                                                           \
    a += f(b, c, d) + (x) + (t);                                                                   \
    a = rotl(a, s) + b

// A bitwise choice: where x has a 1 the bit comes from y, elsewhere from z. MD5_G is the same
// choice steered by z, between x and y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

} // namespace

// The buffer's old bytes may stay, because m_buffered = 0 means none of them are read.
void Md5::reset()
{
    m_state[0] = 0x67452301u;
    m_state[1] = 0xEFCDAB89u;
    m_state[2] = 0x98BADCFEu;
    m_state[3] = 0x10325476u;
    m_length = 0;
    m_buffered = 0;
}

// Reads exactly 64 bytes at p and changes only m_state; the length and the buffer count belong to
// update().
void Md5::block(const std::uint8_t* p)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = load32(p + 4 * i);
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

    // Step i of each round, counted from 0, takes word i here, then (5i + 1), (3i + 5) and 7i
    // modulo 16 in the later rounds. Each step needs the result of the one before, so their order
    // is fixed.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478u, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756u, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070dbu, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceeeu, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0fafu, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62au, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613u, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501u, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8u, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7afu, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1u, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7beu, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122u, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193u, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438eu, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821u, 22);

    MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562u, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340u, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51u, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aau, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105du, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453u, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681u, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8u, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6u, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6u, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87u, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14edu, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905u, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8u, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9u, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8au, 20);

    MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942u, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681u, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122u, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380cu, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44u, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9u, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60u, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70u, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6u, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fau, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085u, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05u, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039u, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5u, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8u, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665u, 23);

    MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244u, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97u, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7u, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039u, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3u, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92u, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47du, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1u, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4fu, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0u, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314u, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1u, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82u, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235u, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bbu, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391u, 21);

    // Adding to the old state, modulo 2^32, chains this block to all earlier ones.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

// Between calls m_buffered stays below 64. With 10 bytes waiting, a call with 100 takes 54 to
// complete a block and leaves 46 in the buffer.
void Md5::update(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_length += size;
    if (m_buffered > 0) {
        const std::size_t take = std::min(size, sizeof m_buffer - m_buffered);
        std::memcpy(m_buffer + m_buffered, p, take);
        m_buffered += take;
        p += take;
        size -= take;
        // The input ran out before the block was full, so it waits for the next call.
        if (m_buffered < sizeof m_buffer)
            return;
        block(m_buffer);
        m_buffered = 0;
    }
    // Whole blocks are hashed straight from the caller's memory, without passing through the
    // buffer.
    while (size >= 64) {
        block(p);
        p += 64;
        size -= 64;
    }
    if (size > 0) {
        std::memcpy(m_buffer, p, size);
        m_buffered = size;
    }
}

Md5::Result Md5::finish()
{
    // Must be taken before the padding, because update() adds the padding bytes to m_length as
    // well.
    const std::uint64_t bits = m_length * 8;
    // The padding runs from 1 byte (55 buffered) to 64 (56 buffered), so this array is just large
    // enough. A 3-byte message gets 53, and 3 + 53 + 8 makes one block.
    std::uint8_t pad[64] = {0x80};
    // One 0x80 byte and zeros up to 56 bytes modulo 64, then the length in bits, little-endian.
    const std::size_t padLength = (m_buffered < 56 ? 56 : 120) - m_buffered;
    std::uint8_t tail[8];
    for (int i = 0; i < 8; ++i)
        tail[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    update(pad, padLength);
    // These 8 bytes complete the last block, so update() hashes it and the state is final.
    update(tail, sizeof tail);

    Result out;
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i)
            out[4 * w + i] = static_cast<std::uint8_t>(m_state[w] >> (8 * i));
    reset();
    return out;
}

QString Md5::toHex(const Result& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // The characters start uninitialized; the loop fills all 32, two for each of the 16 digest
    // bytes, high half first, so 0xA7 becomes "a7".
    QString out(32, Qt::Uninitialized);
    QChar* dst = out.data();
    for (std::size_t i = 0; i < digest.size(); ++i) {
        dst[2 * i] = QLatin1Char(kDigits[digest[i] >> 4]);
        dst[2 * i + 1] = QLatin1Char(kDigits[digest[i] & 0x0F]);
    }
    return out;
}

Md5::Result Md5::of(QByteArrayView bytes)
{
    Md5 md5;
    md5.update(bytes);
    return md5.finish();
}

// Hashes only the low byte of each UTF-16 unit: U+00E9 goes in as E9, and U+0141 as 41, the same
// as "A". Encoding the text as UTF-8 instead would change the digest of text outside ASCII.
QString Digest(const QString& text)
{
    Md5 md5;
    // The chunk merely saves calls; its size does not affect the digest, as update() accepts any
    // split.
    std::uint8_t chunk[1024];
    std::size_t filled = 0;
    for (const QChar ch : text) {
        chunk[filled++] = static_cast<std::uint8_t>(ch.unicode() & 0xFF);
        if (filled == sizeof chunk) {
            md5.update(chunk, filled);
            filled = 0;
        }
    }
    md5.update(chunk, filled);
    return Md5::toHex(md5.finish());
}

} // namespace tavik::foundation
