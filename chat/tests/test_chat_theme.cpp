#include "chat/theme/ChatTheme.h"
#include "test_chatsettings_env.h"

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::ChatEnv;

struct ThemeEnv {
    ChatEnv env;
    ChatTheme theme;
    ChatThemeEnv themeEnv{env.reg, env.data, QLocale::c()};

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
    EXPECT_EQ(t.role(ChatRole::Back), (ChatRgb{192, 10, 7}));
    EXPECT_EQ(t.role(ChatRole::Text), (ChatRgb{0, 0, 0}));
    EXPECT_EQ(t.role(ChatRole::LabelBG).red, 62);
    EXPECT_EQ(t.role(ChatRole::Frame), (ChatRgb{0, 0, 0})); // after the end, and never written: black
    EXPECT_EQ(t.role(ChatRole::Col), (ChatRgb{0, 0, 0}));
    EXPECT_EQ(t.ChatTextColors[15], 4);
    EXPECT_EQ(t.ChatTextColors[2], 0);
    EXPECT_EQ(t.ChatTextColors[0], 0); // no colour line: IRC colour 0
    EXPECT_EQ(*t.ButtonFont, defaultChatFont());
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

    e.env.setUserValue(foundation::kChatSettingsKey, QStringLiteral("UseThemes"), QStringLiteral("False"));
    e.load("-END-\r\n");
    EXPECT_FALSE(e.theme.UseThemes);
}

TEST(ChatTheme, ButtonPicturesAreNamesInTheButtonsFolder)
{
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

} // namespace
} // namespace tavik::chat
