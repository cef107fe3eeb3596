#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavik::foundation {

// MD5 (RFC 1321) with a streaming update.
class Md5 {
public:
    using Result = std::array<std::uint8_t, 16>;

    Md5() { reset(); }
    void reset();
    void update(const void* data, std::size_t size);
    void update(QByteArrayView bytes) { update(bytes.data(), static_cast<std::size_t>(bytes.size())); }
    // Pads, returns the digest and leaves the object reset for the next message.
    Result finish();

    // 32 lower-case hex digits: the state words A, B, C, D, each from its least significant byte.
    static QString toHex(const Result& digest);
    static Result of(QByteArrayView bytes);

private:
    void block(const std::uint8_t* p);

    std::uint32_t m_state[4];
    std::uint64_t m_length; // bytes so far
    std::uint8_t m_buffer[64];
    std::size_t m_buffered;
};

// The digest of a text: each character contributes the low byte of its UTF-16 code unit (not
// UTF-8, not Windows-1252: U+20AC hashes as the byte 0xAC). 32 lower-case hex digits.
QString Digest(const QString& text);

} // namespace tavik::foundation
