/*
 * Holds one key in a fixed form and derives both handshake answers from it, so a check is a
 * recomputation followed by a comparison of texts. The constructor settles the key once and the
 * answer methods are const, so one object can serve many handshakes. The key's place, last or
 * first in the hashed text, is what sets the two answers apart for the same pair of tokens.
 */
#include "foundation/crypto/Security.h"

#include "foundation/RegKeys.h"
#include "foundation/crypto/Md5.h"

#include <sodium.h>

#include <random>

namespace tavik::foundation {

namespace {

bool isHexDigit(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Compares without an early exit, so the time taken tells nothing about where answers differ.
bool sameText(const QString& a, const QString& b)
{
    // Equal lengths also keep b.at(i) in range in the loop below.
    if (a.size() != b.size())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a.at(i).unicode() ^ b.at(i).unicode();
    return diff == 0;
}

void secureRandomBytes(unsigned char* out, std::size_t size)
{
    if (sodium_init() >= 0) { // 1 when already done; safe to repeat
        randombytes_buf(out, size);
        return;
    }
    std::random_device device; // the kernel's generator as well
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(device());
}

} // namespace

// The key is hashed as text, so "a1" and "A1" would give different answers; upper-casing makes
// both spellings of a setting the same key.
Security::Security(const QString& sharedKey)
    : m_key(isValidKey(sharedKey) ? sharedKey.toUpper() : defaultSharedKey())
{
}

Security Security::fromSettings(const RegKeys& regKeys)
{
    return Security(regKeys.get(kHandshakeKeySetting));
}

bool Security::isValidKey(const QString& key)
{
    if (key.size() != 12)
        return false;
    for (const QChar ch : key)
        if (!isHexDigit(ch))
            return false;
    return true;
}

QString Security::ClientResponse(const QString& sr, const QString& cr) const
{
    return Digest(sr + cr + m_key);
}

QString Security::ServerResponse(const QString& sr, const QString& cr) const
{
    return Digest(m_key + sr + cr);
}

bool Security::CheckClientResponse(const QString& sr, const QString& cr, const QString& cc) const
{
    return sameText(cc, ClientResponse(sr, cr));
}

bool Security::CheckServerResponse(const QString& sr, const QString& cr, const QString& sc) const
{
    return sameText(sc, ServerResponse(sr, cr));
}

QString Security::NewChallenge()
{
    unsigned char bytes[16];
    secureRandomBytes(bytes, sizeof bytes);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(32);
    // The high half of each byte comes first: 0x3F is written as "3F".
    for (unsigned char b : bytes) {
        hex.append(QLatin1Char(kDigits[b >> 4]));
        hex.append(QLatin1Char(kDigits[b & 0x0F]));
    }
    return Digest(hex);
}

} // namespace tavik::foundation
