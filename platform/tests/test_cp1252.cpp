/*
 * Checks Cp1252 in both directions, against itself for all 256 bytes and against the system's
 * iconv for the defined ones.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace tavik::platform;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1252::decode(all);
    // One character for each byte, the undefined ones included, so decoding loses nothing.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, DefinedBytesMatchIconv)
{
    QByteArray defined;
    for (int b = 0; b < 256; ++b) {
        // CP1252 assigns no character to these five, so iconv is not asked about them: 256 - 5 =
        // 251.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        defined.append(static_cast<char>(b));
    }
    ASSERT_EQ(defined.size(), 251);
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"), QStringLiteral("UTF-8")});
    ASSERT_TRUE(iconv.waitForStarted(5000));
    iconv.write(defined);
    // iconv reads until its input ends; without this the wait below would run out.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished(5000));
    const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
    EXPECT_EQ(Cp1252::decode(defined), expected);
}

TEST(Cp1252, UnmappedCharactersBecomeQuestionMarks)
{
    // The literal is split because "b" is a hex digit and would be read as part of the \x80
    // escape.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u0100\u20ACb")), QByteArray("a?\x80" "b"));
    EXPECT_EQ(Cp1252::decode(QByteArray("\x80")), QStringLiteral("\u20AC"));
    EXPECT_EQ(Cp1252::decode(QByteArray("\x86")), QStringLiteral("\u2020"));
}
