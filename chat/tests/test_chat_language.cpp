/*
 * Checks how ChatLanguageTexts loads a tab-separated language file, picks the column of the chosen
 * language and fills placeholders in its texts. A test builds a LanguageEnv, which writes the file
 * into a ChatEnv folder and records log lines, message boxes and chooser calls. LoadChatLanguage
 * has to run before texts are looked up. Texts are then read in two ways: GetChatText with
 * arguments, and ShowReceivedChatText with a colon-separated line. The two treat placeholders
 * inside arguments differently, and the test with long chains compares them.
 */
#include "chat/lang/ChatLanguageTexts.h"
#include "test_chatsettings_env.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::ChatEnv;

// Writes a byte order mark and then the low byte of each unit before the high one, so "A" becomes
// 41 00. The length of 2 is given so that exactly the two mark bytes are taken.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Three languages; the last line is never loaded.
QString threeLanguages(const QString& extra = {})
{
    // The first field is the id and the following ones are the languages in order. The extra lines
    // go in before the 999 line, because a line placed last would not be loaded.
    return QStringLiteral("1\t1\t2\t3\r\n"
                          "0\tEnglish\tDeutsch\tFrancais\r\n"
                          "2\tEnglish\tDeutsch\tFrancais\r\n"
                          "100\tone\teins\t\r\n"
                          "101\tonly the first\r\n"
                          "102\t\t\t\r\n"
                          "200\tTab<T>here <A1>\r\n"
                          "201\tTwice <A1> and <A1>, ten <A10>\r\n"
                          "300\tfirst\r\n"
                          "300\tsecond\r\n"
                          "abc\tnot a number\r\n"
                          "notab\r\n"
                          "8123\t<A1> joined\t<A1> kam\t<A1> est venu\r\n"
                          "12345\tfive <A1> <A2>\r\n")
        + extra + QStringLiteral("999\tnever loaded\r\n");
}

// Stands in for the user at the chooser and records what was offered. A negative answer accepts
// the preselected item; otherwise the answer is an index counted from 0.
struct ChooserPrompts final : public platform::NullPrompts {
    QList<int> preselected;
    QStringList items;
    int answer = -1;
    int chooseItem(const QString&, const QStringList& list, int pre, const QString&) override
    {
        preselected << pre;
        items = list;
        return answer < 0 ? pre : answer;
    }
};

struct LanguageEnv {
    ChatEnv env;
    ChooserPrompts prompts;
    QStringList log;
    QList<std::pair<QString, int>> boxes;
    // Declared after env, prompts and log, since members are built in this order and it is given
    // the first two. Its callbacks hold this, so a LanguageEnv must not be copied or moved.
    ChatLanguageTexts texts{env.data, env.reg, prompts, [this](const QString& l) { log << l; }};

    explicit LanguageEnv(const QString& content = threeLanguages())
    {
        // A null string means that no file is written, which is how the test of the absent file
        // starts.
        if (!content.isNull()) {
            EXPECT_TRUE(testing::writeBytes(env.path(QStringLiteral("db/Language.dat")), utf16(content)));
        }
        texts.setMessageBox([this](const QString& text, int set, const QString&) {
            boxes.append({text, set});
            return 1;
        });
    }
    // A text of the test's language file (its ids are not the program's).
    QString chatText(int fixtureId, const QStringList& args = {}) const
    {
        return texts.GetChatText(foundation::TextId(fixtureId), args);
    }
};

TEST(ChatLanguage, ColumnsLookupsAndArguments)
{
    LanguageEnv e;
    // Languages count from 1, so 3 is the third text column, Francais.
    ASSERT_TRUE(e.texts.LoadChatLanguage(3));
    struct Case {
        int id;
        QStringList args;
        QString expected;
    };
    // In row 200 the tab mark is replaced before the arguments go in, so a "<T>" inside an
    // argument stays as text. In the first 201 row "<A1>" does not touch "<A10>", as the closing
    // bracket is part of the placeholder.
    const Case cases[] = {
        {2, {}, QStringLiteral("Francais")},
        {100, {}, QStringLiteral("one")},             // empty cell: language 1
        {101, {}, QStringLiteral("only the first")},  // fewer fields: language 1
        {102, {}, QString()},                         // both empty: the chosen (empty) cell
        {300, {}, QStringLiteral("first")},           // an id on two lines: the first wins
        {999, {}, QString()},                         // the last line is never loaded
        {4711, {QStringLiteral("x")}, QString()},     // unknown id
        {200, {QStringLiteral("<T>")}, QStringLiteral("Tab\there <T>")},
        {201, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
               QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i"), QStringLiteral("J")},
         QStringLiteral("Twice a and a, ten J")},
        // A later placeholder brought in by an earlier argument is replaced too.
        {201, {QStringLiteral("<A2>"), QStringLiteral("B")}, QStringLiteral("Twice B and B, ten <A10>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.chatText(c.id, c.args), c.expected) << c.id;
    // Lines whose id is no number are kept under their text.
    EXPECT_EQ(e.texts.texts().value(QStringLiteral("abc")), QStringLiteral("not a number"));
    // The fallback "?" would come back if the key were unknown, so an empty result proves that a
    // line without a tab is stored with an empty text.
    EXPECT_EQ(e.texts.texts().value(QStringLiteral("notab"), QStringLiteral("?")), QString());
    EXPECT_EQ(e.texts.languageNames(), QStringList({QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Francais")}));
}

TEST(ChatLanguage, ReceivedLines)
{
    LanguageEnv e;
    ASSERT_TRUE(e.texts.LoadChatLanguage(1));
    QStringList shown;
    const ChatLanguageTexts::AddText add = [&shown](const QString& text, bool flag) {
        EXPECT_TRUE(flag);
        shown << text;
    };
    struct Case {
        QString line;
        QString sender;
        QString expected;
    };
    // The line holds the id, a sender field and then the arguments, so in "12345:x:a:b" the x is
    // skipped and a and b fill the placeholders. "<CLI>" stands for the sender passed in. An
    // unknown or unreadable id still shows one text, an empty one.
    const Case cases[] = {
        {QStringLiteral("8123:<CLI>:Bob"), QString(), QStringLiteral("Bob joined")},
        {QStringLiteral("8123:<CLI>:<CLI>"), QStringLiteral("Ann"), QStringLiteral("Ann joined")},
        {QStringLiteral("12345:x:a:b"), QString(), QStringLiteral("five a b")},
        {QStringLiteral("12345:x:<A2>:b"), QString(), QStringLiteral("five <A2> b")}, // fields stay verbatim
        {QStringLiteral("200:x:<T>"), QString(), QStringLiteral("Tab\there <T>")},
        {QStringLiteral("8123"), QString(), QStringLiteral("<A1> joined")},
        {QStringLiteral("abc:x:y"), QString(), QString()},
        {QStringLiteral(":x"), QString(), QString()},
        {QStringLiteral("4711:x:y"), QString(), QString()},
    };
    for (const Case& c : cases) {
        shown.clear();
        // The call replaces "<CLI>" in the string it is given, so it works on a copy of the
        // constant case and the change is checked afterwards.
        QString line = c.line;
        e.texts.ShowReceivedChatText(add, line, c.sender);
        ASSERT_EQ(shown.size(), 1) << c.line.toStdString();
        EXPECT_EQ(shown[0], c.expected) << c.line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("<CLI>")));
    }
}

TEST(ChatLanguage, PlaceholderChainsStayBounded)
{
    // 40 arguments, each holding the next two placeholders: expanding again would double the
    // text with every argument.
    QString chainText;
    // The first field takes the sender's place in the received line, so both checks below skip it
    // with mid(1).
    QStringList fields{QStringLiteral("sender")};
    for (int i = 1; i <= 40; ++i) {
        chainText += QStringLiteral("<A%1>").arg(i);
        // Field 1 is "<A2><A3>abcd", field 2 is "<A3><A4>abcd", and so on; the last ones point
        // past the 40 arguments.
        fields << QStringLiteral("<A%1><A%2>abcd").arg(i + 1).arg(i + 2);
    }
    LanguageEnv e(threeLanguages(QStringLiteral("9000\t") + chainText + QStringLiteral("\r\n")));
    ASSERT_TRUE(e.texts.LoadChatLanguage(1));

    QString line = QStringLiteral("9000:") + fields.join(QLatin1Char(':'));
    // The line comes to 596 characters: 545 in the 40 arguments, the rest in the id, the sender
    // and the colons.
    EXPECT_GE(line.size(), 590);
    QElapsedTimer timer;
    timer.start();
    QStringList shown;
    e.texts.ShowReceivedChatText([&shown](const QString& t, bool) { shown << t; }, line);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(shown.size(), 1);
    // Received fields are put in once and not searched again, so the result is just the arguments
    // joined together.
    EXPECT_EQ(shown[0], fields.mid(1).join(QString()));

    timer.restart();
    const QString text = e.chatText(9000, fields.mid(1));
    EXPECT_LT(timer.elapsed(), 1000);
    // GetChatText does expand placeholders brought in by arguments, so here the length limit ends
    // the growth, and one log line names the text's id.
    EXPECT_EQ(text.size(), ChatLanguageTexts::kMaxTextLength);
    ASSERT_EQ(e.log.size(), 1);
    EXPECT_TRUE(e.log[0].contains(QStringLiteral("9000")));
}

TEST(ChatLanguage, ChooserAndMissingFile)
{
    LanguageEnv e;
    e.env.setUserValue(foundation::kTavikSettingsKey, QStringLiteral("LanguageID"), QStringLiteral("2"));
    // Without an argument the stored id decides and the chooser does not appear.
    ASSERT_TRUE(e.texts.LoadChatLanguage());
    EXPECT_EQ(e.chatText(8123, {QStringLiteral("x")}), QStringLiteral("x kam"));
    EXPECT_TRUE(e.prompts.preselected.isEmpty());

    // 0 runs the chooser, preselecting the loaded language, and stores the choice.
    e.prompts.answer = 2;
    ASSERT_TRUE(e.texts.LoadChatLanguage(0));
    // The chooser counts from 0 and the stored id from 1: language 2 is preselected as 1, and
    // answer 2 is stored as 3.
    EXPECT_EQ(e.prompts.preselected, QList<int>{1});
    EXPECT_EQ(e.prompts.items.size(), 3);
    EXPECT_EQ(e.env.stored(foundation::kTavikSettingsKey, QStringLiteral("LanguageID")), QStringLiteral("3"));
    EXPECT_EQ(e.chatText(2), QStringLiteral("Francais"));

    // Without its language list the file still loads.
    LanguageEnv noNames(QStringLiteral("1\t1\r\nend\r\n"));
    EXPECT_TRUE(noNames.texts.LoadChatLanguage(0));
    EXPECT_TRUE(noNames.boxes.isEmpty());

    // The braces matter: with round brackets this line would declare a function.
    LanguageEnv missing{QString()};
    EXPECT_FALSE(missing.texts.LoadChatLanguage());
    ASSERT_EQ(missing.boxes.size(), 1);
    EXPECT_EQ(missing.boxes[0].first, QStringLiteral("The Language File is MISSING.\r\nPlease re-install Tavik."));
    EXPECT_EQ(missing.boxes[0].second, 0);
}

} // namespace
} // namespace tavik::chat
