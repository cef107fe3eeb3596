// Chat windows in the user's language: the walk with the chat program's rules, fitted captions,
// the theme font chooser and the language change.
#include "chat/lang/ChatLanguageTexts.h"
#include "chat/ui/ChatLocalize.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/ChooseThemeFont.h"
#include "foundation/RegKeys.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

// Checks how chat windows take on another language: captions and tool tips that hold a text number
// are replaced by the looked-up text, and captions are fitted to their control's width. The early
// tests build widgets in memory and use a lookup that answers "T" plus the number, so an expected
// text shows which number was asked for. The font chooser is run with a dialog that closes itself.
// The last test writes a language table and prepared answers to a temporary folder, then runs a
// whole language change through real settings, texts and prompts objects.
QString lookup(int id)
{
    return QStringLiteral("T%1").arg(id);
}

struct ChatLocalizeTest : ::testing::Test {
    // Qt needs an application object before the first widget is made, so this runs once ahead of
    // the tests.
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }
};

// Each control starts with a number as its text, and the result shows whether a rule took it.
// Neighbouring controls differ in length or kind: a menu entry with three digits stays while four
// digits are translated, yet two digits are enough on the check box and not on the label.
TEST_F(ChatLocalizeTest, ChatRulesTranslateAndFit)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("4083"));
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu(QStringLiteral("File"));
    QAction* three = menu->addAction(QStringLiteral("123"));
    QAction* four = menu->addAction(QStringLiteral("1012"));
    // The mnemonic mark makes this text more than a bare number, so it stays untranslated.
    QAction* amp = menu->addAction(QStringLiteral("&1012"));
    auto* check = new QCheckBox(QStringLiteral("12"), &window);
    check->setObjectName(QStringLiteral("chkUseThemes"));
    auto* shortLabel = new QLabel(QStringLiteral("12"), &window);
    auto* label = new QLabel(QStringLiteral("5005"), &window);
    auto* wide = new QLabel(QStringLiteral("70000"), &window);
    auto* skinned = new lookfeel::GButton(&window);
    skinned->setCaption(QStringLiteral("2042"));
    skinned->setToolTip(QStringLiteral("5005"));
    auto* plain = new QPushButton(QStringLiteral("12"), &window);
    auto* edit = new QLineEdit(&window);
    // A tool tip on a line edit stays as it is, while the same kind of number on the plain widget
    // below is translated.
    edit->setToolTip(QStringLiteral("5005"));
    auto* other = new QWidget(&window);
    other->setToolTip(QStringLiteral("5138"));
    auto* tabs = new QTabBar(&window);
    tabs->addTab(QStringLiteral("Tab"));
    // A tab's number comes from its data, not its text: "Tab" gives way to "T2075".
    tabs->setTabData(0, QStringLiteral("2075"));

    QFont buttonFont(QStringLiteral("Liberation Serif"));
    // Bold makes the button font easy to tell from a control's own font in the checks at the end.
    buttonFont.setBold(true);
    LocalizeChatForm(&window, lookup, buttonFont);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("T4083"));
    EXPECT_EQ(three->text(), QStringLiteral("123"));
    EXPECT_EQ(four->text(), QStringLiteral("T1012"));
    EXPECT_EQ(amp->text(), QStringLiteral("&1012"));
    EXPECT_EQ(check->text(), QStringLiteral("T12"));
    EXPECT_EQ(shortLabel->text(), QStringLiteral("12"));
    EXPECT_EQ(label->text(), QStringLiteral("T5005"));
    EXPECT_EQ(wide->text(), QStringLiteral("70000")); // not a 16-bit id
    EXPECT_EQ(skinned->Caption(), QStringLiteral("T2042"));
    EXPECT_EQ(skinned->toolTip(), QStringLiteral("T5005"));
    EXPECT_EQ(plain->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("5005"));
    EXPECT_EQ(other->toolTip(), QStringLiteral("T5138"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("T2075"));

    // Translated captions take the button font; untranslated ones keep theirs.
    EXPECT_EQ(check->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(check->font().bold());
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(shortLabel->font().bold());
}

TEST_F(ChatLocalizeTest, FittingShrinksButNotBelowEightPoints)
{
    struct Case {
        // In twips, but a value under 100 counts as pixels. At 15 twips a pixel, 60 and 900 mean
        // the same width.
        double width;
        double size;
        int chars;
        bool chkOrCmd;
        double expected;
    };
    // For 10 characters at 10 points, a chk/cmd control needs 12 * 10 * 10 = 1200 twips. That is
    // over 1100, and 9 points need 1080, so 9 is the answer. With factor 11 the need is exactly
    // 1100, which still counts as fitting.
    const Case cases[] = {
        {900, 12, 40, true, 8},     // 40 characters in 60 pixels: as small as allowed
        {60, 12, 40, true, 8},      // a width under 100 is pixels
        {5000, 10, 10, false, 10},  // fits as it is
        {1100, 10, 10, true, 9},    // chk/cmd controls need 12 twips a point and character
        {1100, 10, 10, false, 10},  // others 11
        {3000, 6, 10, false, 8},    // a theme size under 8 is raised
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitChatSize(c.width, c.size, c.chars, c.chkOrCmd), c.expected) << c.width << " " << c.size;

    // The first case again on a real button: 40 characters in 60 pixels end at the floor of 8
    // points, even though they still don't fit.
    lookfeel::GButton button;
    button.setObjectName(QStringLiteral("CMDsend"));
    button.resize(60, 20);
    button.setCaption(QString(40, QLatin1Char('x')));
    button.setFontSize(12);
    FitChatCaption(&button, QFont(QStringLiteral("Liberation Sans")));
    EXPECT_EQ(button.font().pointSizeF(), 8.0);
}

TEST_F(ChatLocalizeTest, ThemeFontChooser)
{
    // The C locale fixes the decimal point, so "8.25" and "9.5" read the same on any machine.
    const QLocale c = QLocale::c();
    const std::optional<foundation::FontSpec> none;
    const foundation::FontSpec fromText =
        themeFontStart(QStringLiteral("Tahoma|8.25|True|False|False|True"), none, c);
    EXPECT_EQ(fromText.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(fromText.size, 8);
    EXPECT_TRUE(fromText.bold);
    EXPECT_TRUE(fromText.underline);
    const foundation::FontSpec object{QStringLiteral("Arial"), 11, false, true, false, false};
    EXPECT_EQ(themeFontStart(QStringLiteral("|Arial"), object, c), object); // "|" must follow the first character

    QFontDialog dialog;
    QLineEdit box(QStringLiteral("Liberation Sans|9.5|False|True|False|False"));
    box.setProperty("tag", QStringLiteral("Button font"));
    std::optional<foundation::FontSpec> font;
    // This must be armed before the call below, which runs the dialog and returns once it has
    // closed.
    QTimer::singleShot(50, &dialog, [&dialog] { dialog.reject(); });
    ChooseThemeFont(dialog, box, font, c);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Button font"));
    // Cancelling still leaves a font: the starting one is stored and written back to the box with
    // its size rounded.
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->size, 10); // whole size, halves to even
    EXPECT_TRUE(font->italic);
    EXPECT_EQ(box.text(), QStringLiteral("Liberation Sans|10|False|True|False|False"));
}

QByteArray utf16(const QString& text)
{
    // Byte order mark for little-endian UTF-16; each unit then follows low byte first, whatever
    // the host's own order.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

TEST_F(ChatLocalizeTest, LanguageChangeAsksToClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home/db"))) && QDir().mkpath(dir.filePath(QStringLiteral("cfg"))));
    QFile file(dir.filePath(QStringLiteral("home/db/Language.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Tab-separated rows: the language numbers, their names, then a text number with one text per
    // language, closed by "end".
    file.write(utf16(QStringLiteral("1\t1\t2\r\n0\tEnglish\tDeutsch\r\n5005\tButton style:\tKnopfstil:\r\n"
                                    "8038\tClose now?\tJetzt schliessen?\r\n8039\tRestart\tNeustart\r\nend\r\n")));
    file.close();
    const QString script = dir.filePath(QStringLiteral("answers.txt"));
    QFile answers(script);
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    // Answers are used in order, two for each change: the language, then the reply to the close
    // question.
    answers.write("Deutsch\nYes\nEnglish\nNo\n");
    answers.close();

    // Later objects are built on earlier ones, so this order also lets them be destroyed before
    // what they use.
    platform::DataFolder data(dir.filePath(QStringLiteral("home")));
    platform::SettingsStore store(dir.filePath(QStringLiteral("cfg/registry.ini")), QString());
    platform::Protect protect(dir.filePath(QStringLiteral("cfg/key")));
    foundation::RegKeys reg(store, protect);
    platform::ScriptedPrompts prompts(script);
    ChatLanguageTexts texts(data, reg, prompts, {});
    ChatUi ui(prompts, texts, {});
    ASSERT_TRUE(texts.LoadChatLanguage(1));

    QWidget window;
    auto* label = new QLabel(QStringLiteral("5005"), &window);
    int closed = 0;
    // The last callback counts instead of closing, so the test can go on after a Yes.
    const LanguageChange change{texts, ui, [&window] { return QList<QWidget*>{&window}; }, [&closed] { ++closed; }};
    ChangeChatLanguage(change, 0);
    EXPECT_EQ(label->text(), QStringLiteral("Knopfstil:"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(reg.get(QStringLiteral("LanguageID")), QStringLiteral("2"));

    // Back to English: another question, the script has no answer for it (No is not Yes).
    ChangeChatLanguage(change, 0);
    EXPECT_EQ(closed, 1);

    // The question was logged in German, so the new texts were in place before it was asked.
    QFile log(prompts.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("message: Jetzt schliessen? -> Yes")));
}

} // namespace
} // namespace tavik::chat
