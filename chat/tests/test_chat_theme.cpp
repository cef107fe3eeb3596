/*
 * Checks how a chat theme is built in, loaded from a file and written back. Most tests put a few
 * theme lines into a file below a test folder, run LoadChatTheme on it and compare the colours,
 * fonts, button names and flags that come out. The round trip tests send the bytes of
 * writeChatThemeFile through the same loader. A test may load into one ChatTheme several times,
 * because a few flags carry over from load to load while colours and fonts start afresh.
 */
#include "chat/theme/ChatTheme.h"
#include "chat/theme/ChatThemeFile.h"
#include "platform/Cp1252.h"
#include "test_chatsettings_env.h"

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::ChatEnv;

// env has to stay declared before themeEnv: members are initialised in the order of declaration,
// and themeEnv is built from env.reg and env.data. The C locale keeps the text of font sizes such
// as 10.5 the same on every machine.
struct ThemeEnv {
    ChatEnv env;
    ChatTheme theme;
    ChatThemeEnv themeEnv{env.reg, env.data, QLocale::c()};

    // The theme is not reset between calls, so a second load also shows what a load keeps. A
    // failed ASSERT leaves only this helper, and the calling test goes on with the theme as it
    // was.
    void load(const QByteArray& bytes)
    {
        const QString path = env.path(QStringLiteral("Themes/t.TavikCTheme"));
        ASSERT_TRUE(testing::writeBytes(path, bytes));
        LoadChatTheme(theme, themeEnv, path);
    }
};

TEST(ChatTheme, BuiltInThemeWhenTheFileIsMissing)
{
    ThemeEnv e;
    // Set to the opposite of the expected value, so the check below proves that the built-in theme
    // turns it on and does not just leave it alone.
    e.theme.CustomText = false;
    LoadChatTheme(e.theme, e.themeEnv, e.env.path(QStringLiteral("Themes/none.TavikCTheme")));
    const ChatTheme& t = e.theme;
    EXPECT_TRUE(t.ThemeLoaded);
    EXPECT_TRUE(t.UseThemes);
    EXPECT_TRUE(t.CustomText);
    EXPECT_EQ(t.role(ChatRole::Col), (ChatRgb{32, 104, 147}));
    EXPECT_EQ(t.role(ChatRole::TextBG), (ChatRgb{44, 44, 65}));
    EXPECT_EQ(t.role(ChatRole::LabelText), (ChatRgb{224, 224, 224}));
    EXPECT_EQ(t.ButtonFont->text(QLocale::c()), QStringLiteral("Tahoma|10|True|True|False|False"));
    EXPECT_EQ(t.GridFont->text(QLocale::c()), QStringLiteral("Arial|8|False|False|False|False"));
    // Types 0 and 1 both have colour 0, types 2 to 14 have their own number, and the last five
    // start again at 1: type 15 has 1 and type 19 has 5.
    const int colours[kChatTextTypes] = {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5};
    for (int i = 0; i < kChatTextTypes; ++i) {
        EXPECT_EQ(t.ChatTextColors[size_t(i)], colours[i]) << i;
        EXPECT_EQ(t.ChatTextFonts[size_t(i)], t.TextFont) << i; // one shared object
    }
    EXPECT_EQ(t.ButtonStyle, kNoImage);
    EXPECT_EQ(t.ButtonRollOver, kNoImage);

    // A change of one type font in the built-in theme is a change of all of them.
    e.theme.ChatTextFonts[5]->size = 14;
    EXPECT_EQ(e.theme.TextFont->size, 14);
    EXPECT_EQ(e.theme.typeFont(19).size, 14);

    // A file gives every font its own object.
    e.load("-ChatTextFont-3:Arial|12|True|False|False|False\r\n-END-\r\n");
    EXPECT_NE(e.theme.ChatTextFonts[3], e.theme.ChatTextFonts[4]);
    EXPECT_NE(e.theme.ChatTextFonts[4], e.theme.TextFont);
    EXPECT_EQ(e.theme.typeFont(3).name, QStringLiteral("Arial"));
    // Type 4 has no line in the file, so it gets the default font and not the size 14 that was set
    // through the shared object above.
    EXPECT_EQ(e.theme.typeFont(4), defaultChatFont());
}

TEST(ChatTheme, FileEntriesAndWhatIsIgnored)
{
    ThemeEnv e;
    e.load("-HScrollRedBack-:192\r\n"
           "-hscrollgreenBACK-:10\n" // keys in any case, LF alone
           "-HScrollBlueBack-:7:9\r\n" // a value stops at a second ":"
           "-HScrollRedText-:256\r\n"  // outside 0..255
           "-HScrollGreenText-:1.5\r\n"
           "-HScrollBlueText-:x\r\n"
           "-ChatTextColor-15:4\r\n"
           "-ChatTextColor-20:4\r\n" // no such type
           "-ChatTextColor-2:16\r\n" // no such IRC colour
           "-txtButtonFont-:Verdana|11|True\r\n"                   // three parts: ignored
           "-txtGridFont-:Courier New|9|True|False\r\n"            // four parts
           "-txtTextFont-:Verdana|10|False|True|True\r\n"          // five parts
           "-cmdButtonStyle-:Blue.bmp\r\n"
           "no dash: skipped\r\n"
           "-Unknown-:1\r\n"
           "-END-:not the end\r\n"
           "-HScrollRedLabelBG-:62\r\n"
           "-end-\r\n"
           "-HScrollRedFrame-:99\r\n");
    const ChatTheme& t = e.theme;
    // A role is put together from three separate keys: 192 from the first line, 10 from the key in
    // mixed case and 7 from "7:9".
    EXPECT_EQ(t.role(ChatRole::Back), (ChatRgb{192, 10, 7}));
    // 256, 1.5 and x are each refused, which leaves all three parts at 0.
    EXPECT_EQ(t.role(ChatRole::Text), (ChatRgb{0, 0, 0}));
    // This line follows "-END-:not the end" and is still read, so an end line with text after it
    // does not end the file. The bare "-end-" does, in lower case too.
    EXPECT_EQ(t.role(ChatRole::LabelBG).red, 62);
    EXPECT_EQ(t.role(ChatRole::Frame), (ChatRgb{0, 0, 0})); // after the end, and never written: black
    EXPECT_EQ(t.role(ChatRole::Col), (ChatRgb{0, 0, 0}));
    EXPECT_EQ(t.ChatTextColors[15], 4);
    EXPECT_EQ(t.ChatTextColors[2], 0);
    EXPECT_EQ(t.ChatTextColors[0], 0); // no colour line: IRC colour 0
    EXPECT_EQ(*t.ButtonFont, defaultChatFont());
    // Flags left out at the end count as False: four parts are filled up with two of them, five
    // parts with one. Below four parts the whole entry is dropped, as for the button font above.
    EXPECT_EQ(t.GridFont->text(QLocale::c()), QStringLiteral("Courier New|9|True|False|False|False"));
    EXPECT_EQ(t.TextFont->text(QLocale::c()), QStringLiteral("Verdana|10|False|True|True|False"));
    EXPECT_EQ(t.ButtonStyle, QStringLiteral("Blue.bmp"));
    EXPECT_EQ(t.ButtonRollOver, kNoImage);
    EXPECT_TRUE(t.ThemeLoaded);
}

TEST(ChatTheme, CustomTextAndUseThemesSurviveALoad)
{
    ThemeEnv e;
    e.load("-chkCustomtxt-:1\r\n-END-\r\n");
    EXPECT_TRUE(e.theme.CustomText);
    e.load("-END-\r\n");
    EXPECT_TRUE(e.theme.CustomText); // a file without the line keeps the last value
    e.load("-chkCustomtxt-:0\r\n-END-\r\n");
    EXPECT_FALSE(e.theme.CustomText);

    // UseThemes follows the user's stored chat setting and not the theme file: the file loaded
    // next holds only its end line, yet the flag changes.
    e.env.setUserValue(foundation::kChatSettingsKey, QStringLiteral("UseThemes"), QStringLiteral("False"));
    e.load("-END-\r\n");
    EXPECT_FALSE(e.theme.UseThemes);
}

TEST(ChatTheme, ButtonPicturesAreNamesInTheButtonsFolder)
{
    // Both kinds of slash separate folders and only the last part counts, so "..\\..\\x.bmp" comes
    // down to x.bmp. Where that part is empty or "..", or the style is "No Image", the result is
    // an empty name.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Blue.bmp"), QStringLiteral("Blue.bmp")},
        {QStringLiteral("..\\..\\x.bmp"), QStringLiteral("x.bmp")},
        {QStringLiteral("/etc/x.bmp"), QStringLiteral("x.bmp")},
        {QStringLiteral("C:\\Themes\\..\\"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("No Image"), QString()},
        {QString(), QString()},
    };
    for (const auto& [style, file] : cases)
        EXPECT_EQ(chatButtonFileName(style), file) << style.toStdString();
}

// The lines of a theme file, without their order.
QSet<QString> linesOf(const QByteArray& bytes)
{
    // The text after the last CR LF becomes one more, empty item. It is taken off here, which also
    // proves that the last line was ended.
    QStringList lines = platform::Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // every line ends in CR LF
    return QSet<QString>(lines.begin(), lines.end());
}

TEST(ChatThemeFile, WrittenThemeReadsBackWithoutColFrameAndPicture)
{
    ThemeEnv e;
    for (const bool customText : {true, false}) {
        ChatTheme original;
        ResetChatTheme(original);
        // Role 0 gets {10, 100, 245} and role 1 {11, 101, 244}. No two roles are alike and none is
        // black, so a role that is mixed up or lost shows.
        for (int r = 0; r < kChatRoles; ++r)
            original.roles[size_t(r)] = {10 + r, 100 + r, 245 - r};
        // The second flag is the opposite of the first and third, so neighbouring flags that
        // change places are noticed.
        auto font = [](const char* name, double size, bool flag) {
            return std::make_shared<foundation::FontSpec>(foundation::FontSpec{QLatin1String(name), size, flag, !flag, flag, false});
        };
        original.ButtonFont = font("Verdana", 11, true);
        original.GridFont = font("Courier New", 9, false);
        original.TextFont = font("Tahoma", 10.5, true);
        for (int i = 0; i < kChatTextTypes; ++i) {
            // Stays within 0 to 15 and runs backwards: type 0 has 15, type 15 has 0 and type 16
            // has 15 again.
            original.ChatTextColors[size_t(i)] = 15 - i % 16;
            original.ChatTextFonts[size_t(i)] = font(i % 2 ? "Arial" : "Georgia", 8 + i, i % 3 == 0);
        }
        original.CustomText = customText;
        original.ButtonStyle = QStringLiteral("Blue.bmp");
        original.ButtonRollOver = QStringLiteral("Red Glow.bmp");

        const QByteArray bytes = writeChatThemeFile(original, QLocale::c());
        EXPECT_TRUE(bytes.endsWith("\r\n-END-\r\n"));
        EXPECT_EQ(bytes.contains("-chkCustomtxt-:1\r\n"), customText);
        // The dash closes the name, so "Col-" does not match the "-ChatTextColor-" keys, which are
        // in the file.
        for (const char* role : {"Col-", "Frame-", "Picture-"})
            EXPECT_FALSE(bytes.contains(role)) << role;

        e.theme.CustomText = true; // the value in force, which a file without the line keeps
        e.load(bytes);
        const ChatTheme& back = e.theme;
        for (int r = 0; r < kChatRoles; ++r) {
            const auto role = ChatRole(r);
            const bool written = role != ChatRole::Col && role != ChatRole::Frame && role != ChatRole::Picture;
            EXPECT_EQ(back.role(role), written ? original.role(role) : ChatRgb{}) << chatRoleName(role);
        }
        EXPECT_EQ(*back.ButtonFont, *original.ButtonFont);
        EXPECT_EQ(*back.GridFont, *original.GridFont);
        EXPECT_EQ(*back.TextFont, *original.TextFont);
        for (int i = 0; i < kChatTextTypes; ++i) {
            EXPECT_EQ(back.ChatTextColors[size_t(i)], original.ChatTextColors[size_t(i)]) << i;
            EXPECT_EQ(back.typeFont(i), original.typeFont(i)) << i;
        }
        // Holds in both passes. In the second one the original had false, but its file has no line
        // to say so.
        EXPECT_TRUE(back.CustomText);
        EXPECT_EQ(back.ButtonStyle, original.ButtonStyle);
        EXPECT_EQ(back.ButtonRollOver, original.ButtonRollOver);
    }
}

TEST(ChatThemeFile, AFileOfTheEditorsFormIsWrittenAsItWasRead)
{
    ThemeEnv e;
    const QByteArray fixture = testing::fileBytes(TAVIK_FIXTURES + QStringLiteral("/themes/Harbour.TavikCTheme"));
    // Stops here when the fixture cannot be read, since the comparison of line sets would say
    // little about the cause.
    ASSERT_FALSE(fixture.isEmpty());
    e.load(fixture);
    EXPECT_EQ(linesOf(writeChatThemeFile(e.theme, QLocale::c())), linesOf(fixture));
}

TEST(ChatThemeFile, StoredPathsBelowTheProgramFolder)
{
    ThemeEnv e;
    // The first case below names this file in lower case and with backslashes, and must get back
    // the spelling used here. A path outside the program folder comes back unchanged.
    ASSERT_TRUE(testing::writeBytes(e.env.path(QStringLiteral("Themes/Mine.TavikCTheme")), "-END-\r\n"));
    const QString root = e.env.data.root();
    const std::pair<QString, QString> cases[] = {
        {root + QStringLiteral("\\themes\\mine.TavikCTheme"), root + QStringLiteral("/Themes/Mine.TavikCTheme")},
        {root + QStringLiteral("/Themes/Mine.TavikCTheme"), root + QStringLiteral("/Themes/Mine.TavikCTheme")},
        {root + QStringLiteral("\\Themes\\Default.TavikCTheme"), root + QStringLiteral("/Themes/Default.TavikCTheme")},
        {QStringLiteral("/elsewhere/a.TavikCTheme"), QStringLiteral("/elsewhere/a.TavikCTheme")},
    };
    for (const auto& [stored, local] : cases)
        EXPECT_EQ(chatThemeLocalPath(stored, e.env.data), local) << stored.toStdString();
}

} // namespace
} // namespace tavik::chat
