#pragma once

#include <QString>

namespace tavik::foundation {

class RegKeys;

// The routines of the challenge and response handshake: each side sends a random token, and each
// answers with the digest of both tokens combined with a shared key that is never sent. The key
// is never logged either; this class has no text form and writes nothing.
class Security {
public:
    // The settings value (under Tavik's settings key, read by both programs) that replaces the
    // built-in key. A value that is not 12 hex digits counts as missing.
    static inline const QString kHandshakeKeySetting = QStringLiteral("HandshakeKey");

    // A key that is not 12 hex digits gives the built-in key. Hex digits are kept upper-case.
    explicit Security(const QString& sharedKey);
    // The key from the HandshakeKey setting, or the built-in one.
    static Security fromSettings(const RegKeys& regKeys);

    // The built-in key: the six bytes of the handshake constants as 12 upper-case hex digits.
    static QString defaultSharedKey();
    static bool isValidKey(const QString& key);

    const QString& SharedKey() const { return m_key; }

    // CC = Digest(SR + CR + key); SC = Digest(key + SR + CR).
    QString ClientResponse(const QString& sr, const QString& cr) const;
    QString ServerResponse(const QString& sr, const QString& cr) const;
    // Exact, case-sensitive comparisons with the recomputed answers.
    bool CheckClientResponse(const QString& sr, const QString& cr, const QString& cc) const;
    bool CheckServerResponse(const QString& sr, const QString& cr, const QString& sc) const;

    // A new token: the digest of 16 bytes from the system's secure generator written as 32
    // upper-case hex digits; 32 lower-case hex digits, 2^128 possible values.
    static QString NewChallenge();

    // Two upper-case hex digits per character: its Windows-1252 code ("€" gives "80").
    static QString HexEncode(const QString& text);
    // The Windows-1252 character of |number| rounded (halves to even), modulo 256.
    static QChar ByteChar(double number);
    // The MD5 digest of a text (low byte of each UTF-16 code unit), lower-case hex.
    static QString Digest(const QString& text);

private:
    QString m_key;
};

} // namespace tavik::foundation
