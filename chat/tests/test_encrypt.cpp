/*
 * Checks the text scrambler and the bit helpers beside it. ScrambleText flips the three low bits
 * of a character's Windows-1252 code, so a second pass restores the text; characters outside that
 * code page become "?" first and cannot be restored. ToggleBits does the same with a list of bit
 * positions chosen by the caller.
 */
#include "chat/encrypt/Encrypt.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

namespace {

TEST(Scrambler, KnownTexts)
{
    EXPECT_EQ(ModEncrypt::ScrambleText(QString()), QString());
    // "H" is 0x48, and 0x48 ^ 7 is 0x4F, "O"; the other letters follow in the same way.
    EXPECT_EQ(ModEncrypt::ScrambleText(QStringLiteral("Hello")), QStringLiteral("Obkkh"));
    // The dagger (0x86) becomes the code page's unassigned 0x81, and back.
    const QString dagger = QStringLiteral("\u2020");
    EXPECT_EQ(tavik::platform::Cp1252::encode(ModEncrypt::ScrambleText(dagger)), QByteArray("\x81"));
    EXPECT_EQ(ModEncrypt::ScrambleText(ModEncrypt::ScrambleText(dagger)), dagger);
    // Characters outside the code page are handled as "?" (0x3F -> 0x38).
    EXPECT_EQ(ModEncrypt::ScrambleText(QStringLiteral("\u0100")), QStringLiteral("8"));
}

TEST(Scrambler, EveryCodePageCharacterSurvivesTwoScrambles)
{
    for (int code = 0; code < 256; ++code) {
        const QString text(tavik::platform::Cp1252::toChar(static_cast<unsigned char>(code)));
        const QString once = ModEncrypt::ScrambleText(text);
        // The next check reads the first byte, so the text must have kept its length of one.
        ASSERT_EQ(once.size(), 1);
        EXPECT_EQ(tavik::platform::Cp1252::encode(once).at(0), static_cast<char>(code ^ 7)) << code;
        EXPECT_EQ(ModEncrypt::ScrambleText(once), text) << code;
    }
}

TEST(Scrambler, PositionListStopsAboveSeven)
{
    // "A" is 0x41; flipping bit 3 gives 0x49, "I". The 9 ends the list, so the 1 behind it is not
    // applied; without the 9, as below, the result is 0x4B, "K".
    EXPECT_EQ(ModEncrypt::ToggleBits(QStringLiteral("A"), {3, 9, 1}), QStringLiteral("I"));
    EXPECT_EQ(ModEncrypt::ToggleBits(QStringLiteral("A"), {3, 1}), QStringLiteral("K"));
    EXPECT_EQ(ModEncrypt::ToggleBits(QStringLiteral("AB"), {}), QStringLiteral("AB"));
    // A negative position is passed over and does not end the list: bit 0 is still flipped, 0x41
    // to 0x40.
    EXPECT_EQ(ModEncrypt::ToggleBits(QStringLiteral("A"), {-1, 0}), QStringLiteral("@"));
}

TEST(Scrambler, BitOperations)
{
    EXPECT_TRUE(ModEncrypt::BitIsSet(0x41, 0));
    EXPECT_FALSE(ModEncrypt::BitIsSet(0x41, 1));
    EXPECT_TRUE(ModEncrypt::BitIsSet(static_cast<qint16>(0x8000), 15));
    // Positions past 15 do not exist in a 16-bit value: they read as not set, and flipping one
    // changes nothing.
    EXPECT_FALSE(ModEncrypt::BitIsSet(0x7FFF, 16));
    EXPECT_EQ(ModEncrypt::SetBit(0x41, 1), 0x43);
    EXPECT_EQ(ModEncrypt::SetBit(0x41, 0), 0x41);
    EXPECT_EQ(ModEncrypt::FlipBit(0x41, 0), 0x40);
    EXPECT_EQ(ModEncrypt::FlipBit(0x41, 20), 0x41);
}

} // namespace
