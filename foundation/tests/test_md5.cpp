/*
 * Checks the MD5 code against a table of known digests and against Qt's QCryptographicHash.
 * One-shot, streaming and text hashing are compared as hex strings, so a mismatch prints both
 * digests. The long inputs come from fixed seeds, which makes a failing case repeatable.
 */
#include "foundation/crypto/Md5.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <random>

using tavik::foundation::Digest;
using tavik::foundation::Md5;

namespace {

QString oracle(const QByteArray& bytes)
{
    // Qt's toHex() gives lower-case digits and the comparison is case-sensitive, so Md5::toHex
    // must write lower case too.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(gen());
    return out;
}

} // namespace

TEST(Md5, Rfc1321Vectors)
{
    struct Case { const char* text; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Digest(QString::fromLatin1(c.text)), QLatin1String(c.digest)) << c.text;
        EXPECT_EQ(Md5::toHex(Md5::of(QByteArray(c.text))), QLatin1String(c.digest)) << c.text;
    }
}

TEST(Md5, PaddingBoundariesAndLargeInputMatchOracle)
{
    // MD5 padding needs one marker byte and an 8-byte length: 55 + 9 = 64 still fits one block,
    // while 56 spills into a second. 119 and 120 are the same edge one block later.
    for (qsizetype size : {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1 << 20}) {
        const QByteArray bytes = randomBytes(size, static_cast<unsigned>(size));
        EXPECT_EQ(Md5::toHex(Md5::of(bytes)), oracle(bytes)) << size;
    }
}

TEST(Md5, StreamingInPiecesEqualsOneShot)
{
    const QByteArray bytes = randomBytes(100000, 7);
    std::mt19937 gen(3);
    Md5 md5;
    for (int round = 0; round < 2; ++round) { // finish() leaves the object ready for the next message
        qsizetype at = 0;
        while (at < bytes.size()) {
            // Pieces run from 0 to 199 bytes, so empty updates and pieces longer than a 64-byte
            // block both occur.
            const qsizetype piece = std::min<qsizetype>(gen() % 200, bytes.size() - at);
            md5.update(bytes.constData() + at, static_cast<std::size_t>(piece));
            at += piece;
        }
        EXPECT_EQ(Md5::toHex(md5.finish()), oracle(bytes));
    }
}

TEST(Md5, TextsContributeTheLowByteOfEachCodeUnit)
{
    EXPECT_EQ(Digest(QStringLiteral("€")), oracle(QByteArray("\xAC", 1))); // U+20AC, not 0x80
    EXPECT_EQ(Digest(QStringLiteral("Łx")), oracle(QByteArray("Ax")));        // U+0141
    // Code units 0 to 255 map to the same byte values. Zero is among them, so hashing must not
    // stop at a NUL.
    QString latin;
    QByteArray bytes;
    for (int c = 0; c < 256; ++c) {
        latin.append(QChar(c));
        bytes.append(static_cast<char>(c));
    }
    EXPECT_EQ(Digest(latin.repeated(20)), oracle(bytes.repeated(20)));
}
