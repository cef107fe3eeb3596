/*
 * Checks the challenge and answer scheme in which two sides prove that they hold the same shared
 * key. Each answer is a digest over both challenges and the key, and the client's and the server's
 * answers differ in where the key stands. The key is a checked value of twelve hex digits, taken
 * from the settings or else built in. The tests also cover the byte and hex helpers and the form
 * of new challenges.
 */
#include "foundation/RegKeys.h"
#include "foundation/crypto/Security.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using tavik::foundation::RegKeys;
using tavik::foundation::Security;

namespace {

// Fixed challenges in the form NewChallenge yields, 32 lower-case hex digits, keep the answers
// repeatable.
const QString kSr = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kCr = QStringLiteral("fedcba9876543210fedcba9876543210");

} // namespace

TEST(Security, AnswersAndChecks)
{
    const Security ours(Security::defaultSharedKey());
    const Security other(QStringLiteral("00112233AABB"));
    const QString cc = ours.ClientResponse(kSr, kCr);
    const QString sc = ours.ServerResponse(kSr, kCr);

    EXPECT_NE(cc, sc);
    // The key comes last for the client and first for the server. This order is what stops one
    // side's answer from passing as the other's.
    EXPECT_EQ(cc, Security::Digest(kSr + kCr + ours.SharedKey()));
    EXPECT_EQ(sc, Security::Digest(ours.SharedKey() + kSr + kCr));
    EXPECT_TRUE(ours.CheckClientResponse(kSr, kCr, cc));
    EXPECT_TRUE(ours.CheckServerResponse(kSr, kCr, sc));

    // Refused: another key, an upper-case copy, the other side's answer, swapped tokens, nothing.
    EXPECT_FALSE(ours.CheckClientResponse(kSr, kCr, other.ClientResponse(kSr, kCr)));
    EXPECT_FALSE(ours.CheckServerResponse(kSr, kCr, other.ServerResponse(kSr, kCr)));
    // The comparison is exact: case counts here, although keys are accepted in either case.
    EXPECT_FALSE(ours.CheckClientResponse(kSr, kCr, cc.toUpper()));
    EXPECT_FALSE(ours.CheckServerResponse(kSr, kCr, sc.toUpper()));
    EXPECT_FALSE(ours.CheckClientResponse(kSr, kCr, sc));
    EXPECT_FALSE(ours.CheckClientResponse(kCr, kSr, cc));
    EXPECT_FALSE(ours.CheckClientResponse(kSr, kCr, QString()));
    // A correct answer with one more character fails, so the whole text is compared and not just
    // its beginning.
    EXPECT_FALSE(ours.CheckClientResponse(kSr, kCr, cc + QLatin1Char('0')));
}

TEST(Security, KeysAreTwelveHexDigits)
{
    const QString builtIn = Security::defaultSharedKey();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{12}$")).match(builtIn).hasMatch()) << builtIn.toStdString();
    EXPECT_EQ(Security(builtIn).SharedKey(), builtIn);
    // Lower-case digits are accepted but kept in upper case, so both spellings give the same
    // digests.
    EXPECT_EQ(Security(QStringLiteral("00112233aabb")).SharedKey(), QStringLiteral("00112233AABB"));
    // Anything malformed falls back to the built-in key: nothing, 11 digits, 13 digits, a letter
    // beyond F, and a leading space, which is not trimmed even though the length is 12.
    for (const char* bad : {"", "00112233AAB", "00112233AABBC", "00112233AABG", " 0112233AABB"})
        EXPECT_EQ(Security(QString::fromLatin1(bad)).SharedKey(), builtIn) << bad;
}

TEST(Security, ByteCharAndHexEncodeGoThroughWindows1252)
{
    EXPECT_EQ(Security::HexEncode(QStringLiteral("abc")), QStringLiteral("616263"));
    EXPECT_EQ(Security::HexEncode(QStringLiteral("€ÿ")), QStringLiteral("80FF"));
    EXPECT_EQ(Security::HexEncode(QString()), QString());
    EXPECT_EQ(Security::ByteChar(65.0), QLatin1Char('A'));
    // The sign is dropped and the number rounded, so -65.4 gives 65. Larger numbers wrap at 256:
    // 321 also ends at 65.
    EXPECT_EQ(Security::ByteChar(-65.4), QLatin1Char('A'));
    EXPECT_EQ(Security::ByteChar(256.0 + 65.0), QLatin1Char('A'));
    EXPECT_EQ(Security::ByteChar(64.5), QLatin1Char('@')); // half to even
    EXPECT_EQ(Security::ByteChar(65.5), QLatin1Char('B'));
    // The result is the Windows-1252 character for the byte, so 128 is the euro sign and not
    // U+0080.
    EXPECT_EQ(Security::ByteChar(128.0), QChar(0x20AC));
    // Every byte, including the ones Windows-1252 leaves undefined, survives the round trip.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Security::HexEncode(QString(Security::ByteChar(b))),
                  QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper()) << b;
}

TEST(Security, ChallengesAreFreshLowerCaseDigests)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString token = Security::NewChallenge();
        ASSERT_TRUE(form.match(token).hasMatch()) << token.toStdString();
        // A set drops duplicates, so a final size of 1000 means that no token came twice.
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(Security, HandshakeKeySetting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tavik::platform::SettingsStore store(dir.filePath(QStringLiteral("registry.ini")),
                                         dir.filePath(QStringLiteral("machine.ini")));
    const tavik::platform::Protect protect(dir.filePath(QStringLiteral("protect.key")));
    RegKeys regKeys(store, protect);

    const Security builtIn(Security::defaultSharedKey());
    // With no stored value the built-in key is used, so both sides agree without any setup.
    EXPECT_EQ(Security::fromSettings(regKeys).SharedKey(), builtIn.SharedKey()); // missing

    ASSERT_TRUE(regKeys.set(Security::kHandshakeKeySetting, QStringLiteral("0123456789AB")));
    const Security fromSetting = Security::fromSettings(regKeys);
    EXPECT_EQ(fromSetting.SharedKey(), QStringLiteral("0123456789AB"));
    EXPECT_NE(fromSetting.ClientResponse(kSr, kCr), builtIn.ClientResponse(kSr, kCr));
    EXPECT_NE(fromSetting.ServerResponse(kSr, kCr), builtIn.ServerResponse(kSr, kCr));
    // A side with the built-in key refuses an answer made with the configured one, so the setting
    // has to match on both sides.
    EXPECT_FALSE(builtIn.CheckClientResponse(kSr, kCr, fromSetting.ClientResponse(kSr, kCr)));

    for (const char* ignored : {"0123456789A", "0123456789ABC", "0123456789AZ", "secret"}) {
        // Storing succeeds even for an unusable key; the check happens when fromSettings reads it.
        // Each round also replaces the valid key stored before.
        ASSERT_TRUE(regKeys.set(Security::kHandshakeKeySetting, QString::fromLatin1(ignored)));
        const Security s = Security::fromSettings(regKeys);
        EXPECT_EQ(s.SharedKey(), builtIn.SharedKey()) << ignored;
        EXPECT_EQ(s.ClientResponse(kSr, kCr), builtIn.ClientResponse(kSr, kCr)) << ignored;
    }
}
