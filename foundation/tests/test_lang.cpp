// Language texts: loading the language file, rendering, numbered table messages, received texts,
// squelching and zone names.

#include "LanguageTestEnv.h"
#include "foundation/lang/ReportText.h"
#include "foundation/lang/TextRender.h"
#include "foundation/log/Log.h"

#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::foundation::testing;
using Mode = LanguageTexts::SendMode;
using T = RecordingTableServices;

namespace {

// Built from the character code, so it does not depend on the encoding of the source. In a sent
// message it stands directly before the text id and marks a numbered text.
const QString kDot = QString(QChar(0x00B7));

// Three languages. 100: empty third column; 101: a short line; 102: empty second column;
// the second 100 loses to the first; 103 has no TAB; the last line is never read.
const QStringList kThreeLanguages = {
    QStringLiteral("1\t1\t2\t3"),
    QStringLiteral("2\tEnglish\tDeutsch\tFrancais"),
    QStringLiteral("100\tOne\tEins\t"),
    QStringLiteral("101\tTwo\tZwei"),
    QStringLiteral("102\tThree\t\tTrois"),
    QStringLiteral("100\tLater\tSpaeter\tPlus tard"),
    QStringLiteral("103"),
    QString(),
    QStringLiteral("104\tFour\tVier\tQuatre"),
    QStringLiteral("105\tFive\tFuenf\tCinq"),
};

class LanguageLoad : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts without a language file
    // and with empty recordings until it writes or answers something itself.
    LanguageTestEnv env;
    // The fallback word tells an id that was never loaded from one that was loaded with an empty
    // text, as happens with 103.
    QString text(int id) const { return env.texts.texts().value(QString::number(id), QStringLiteral("(absent)")); }
};

TEST_F(LanguageLoad, EachColumnFallsBackToTheFirstAndTheFirstLineOfAnIdWins)
{
    ASSERT_TRUE(env.writeLanguage(kThreeLanguages));
    struct Case {
        int column;
        const char* t100;
        const char* t101;
        const char* t102;
    };
    // Column 2 has an empty cell for 102 and column 3 is empty for 100 and missing for 101. In all
    // three places the text of column 1 must appear.
    for (const Case& c : {Case{1, "One", "Two", "Three"}, Case{2, "Eins", "Zwei", "Three"},
                          Case{3, "One", "Two", "Trois"}}) {
        SCOPED_TRACE(c.column);
        ASSERT_TRUE(env.texts.LoadLanguage(c.column));
        EXPECT_EQ(env.texts.LanguageID(), c.column);
        // The first line of the file holds its own column number in each column, so text 1 shows
        // which column was really loaded.
        EXPECT_EQ(text(1), QString::number(c.column));
        EXPECT_EQ(text(100), QLatin1String(c.t100));
        EXPECT_EQ(text(101), QLatin1String(c.t101));
        EXPECT_EQ(text(102), QLatin1String(c.t102));
        // A line without a TAB still enters its id, with an empty text; the helper would return
        // "(absent)" if the line had been skipped.
        EXPECT_EQ(text(103), QString());
        EXPECT_NE(text(104), QStringLiteral("(absent)"));
        EXPECT_EQ(text(105), QStringLiteral("(absent)")) << "the last line of the file is not read";
    }
    EXPECT_EQ(env.texts.languageNames(), (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch"),
                                                      QStringLiteral("Francais")}));
    // A language passed by number is taken as it is, so the chooser must not appear.
    EXPECT_TRUE(env.prompts.choices.isEmpty());
}

// A game's texts never replace a language text, outlive a change of language and leave again
// only as game texts.
TEST_F(LanguageLoad, GameTextsAddToTheLanguageAndStay)
{
    ASSERT_TRUE(env.writeLanguage(kThreeLanguages));
    ASSERT_TRUE(env.texts.LoadLanguage(1));
    const auto game = [this](const char* key) {
        return env.texts.texts().value(QString::fromLatin1(key), QStringLiteral("(absent)"));
    };
    // Keys of game texts ignore case: the text added as "welcome" is found under "WELCOME", and
    // adding it again in capitals is refused. Id 100 is refused too, because the language already
    // has it.
    EXPECT_TRUE(env.texts.AddGameText(QStringLiteral("welcome"), QStringLiteral("Hi <A1>")));
    EXPECT_FALSE(env.texts.AddGameText(QStringLiteral("WELCOME"), QStringLiteral("Again")));
    EXPECT_FALSE(env.texts.AddGameText(QStringLiteral("100"), QStringLiteral("Game")));
    EXPECT_EQ(game("WELCOME"), u"Hi <A1>");
    EXPECT_EQ(text(100), u"One");

    // Loading another language replaces the language texts, so 100 turns from One to Eins, while
    // the game text is carried over.
    ASSERT_TRUE(env.texts.LoadLanguage(2));
    EXPECT_EQ(game("WELCOME"), u"Hi <A1>");
    // Removing goes by the same rule as adding: 100 belongs to the language and stays, and the
    // game text goes whatever the case of the key.
    env.texts.RemoveGameText(QStringLiteral("100"));
    env.texts.RemoveGameText(QStringLiteral("Welcome"));
    EXPECT_EQ(text(100), u"Eins");
    EXPECT_EQ(game("WELCOME"), u"(absent)");
}

TEST_F(LanguageLoad, TheLastTwoPiecesAreNeverTextLines)
{
    // Without a final line break the last two lines are both pieces of the end.
    ASSERT_TRUE(env.writeDb(QStringLiteral("Language.dat"),
                            Utf16Le(kThreeLanguages.join(QStringLiteral("\r\n")))));
    ASSERT_TRUE(env.texts.LoadLanguage(1));
    EXPECT_EQ(text(102), QStringLiteral("Three"));
    EXPECT_EQ(text(104), QStringLiteral("(absent)")) << "one of the last two pieces";
    EXPECT_EQ(text(105), QStringLiteral("(absent)"));
}

TEST_F(LanguageLoad, TheByteOrderMarkIsNotPartOfTheFirstId)
{
    ASSERT_TRUE(env.writeLanguage(kThreeLanguages));
    ASSERT_TRUE(env.texts.LoadLanguage(2));
    EXPECT_EQ(env.texts.GetText(TextId(1)), QStringLiteral("2"));
    // If the mark stayed in the text, the first id would be stored as U+FEFF followed by 1, and a
    // lookup of text 1 would find nothing.
    EXPECT_FALSE(env.texts.texts().contains(QString(QChar(0xFEFF)) + QLatin1Char('1')));
}

TEST_F(LanguageLoad, LinesEndingInLineFeedAloneAreRead)
{
    // The closing line feed matters here too, since the last two pieces are not read as texts.
    ASSERT_TRUE(env.writeDb(QStringLiteral("Language.dat"),
                            Utf16Le(kThreeLanguages.join(QLatin1Char('\n')) + QLatin1Char('\n'))));
    ASSERT_TRUE(env.texts.LoadLanguage(2));
    EXPECT_EQ(text(101), QStringLiteral("Zwei"));
}

TEST_F(LanguageLoad, AMissingFileOrLanguageListIsReportedAndEndsTheProgram)
{
    const QString missingFile = QStringLiteral("missing");
    // The first entry is a marker for writing no file at all, not a content. The second file ends
    // after its first line, and the third has an empty second line, where the language names
    // belong.
    for (const QString& content : {missingFile, QStringLiteral("1\t1\r\n"), QStringLiteral("1\t1\r\n\r\n3\tx\r\n")}) {
        SCOPED_TRACE(content.toStdString());
        // A fresh environment for each content keeps the recordings apart, so exactly one message
        // can be expected each time.
        LanguageTestEnv fresh;
        if (content != missingFile) {
            ASSERT_TRUE(fresh.writeDb(QStringLiteral("Language.dat"), Utf16Le(content)));
        }
        EXPECT_FALSE(fresh.texts.LoadLanguage());
        ASSERT_EQ(fresh.prompts.messages.size(), 1);
        const QStringList lines = fresh.prompts.messages[0].text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines, (QStringList{QStringLiteral("The Language File is MISSING."),
                                      QStringLiteral("Please re-install Tavik.")}));
        // Without a list of names there is nothing to choose from, so the chooser must stay away.
        EXPECT_TRUE(fresh.prompts.choices.isEmpty());
    }
}

TEST_F(LanguageLoad, WithoutAStoredLanguageTheChooserAsksAndTheAnswerIsStored)
{
    ASSERT_TRUE(env.writeLanguage(kThreeLanguages));
    // A stored 0 counts as no language, which sends LoadLanguage without an argument to the
    // chooser.
    env.reg.set(QStringLiteral("LanguageID"), QStringLiteral("0"));
    env.prompts.chosen.push_back(1); // the second entry
    ASSERT_TRUE(env.texts.LoadLanguage());

    ASSERT_EQ(env.prompts.choices.size(), 1);
    const RecordingPrompts::Choice& choice = env.prompts.choices[0];
    EXPECT_EQ(choice.title, QStringLiteral("Languages:"));
    EXPECT_EQ(choice.text, QStringLiteral("Choose Language:"));
    EXPECT_EQ(choice.items.size(), 3);
    EXPECT_EQ(choice.preselected, 0);
    // The chooser answers with an index from 0 and languages count from 1, so index 1 is stored
    // and loaded as language 2.
    EXPECT_EQ(env.reg.get(QStringLiteral("LanguageID")), QStringLiteral("2"));
    EXPECT_EQ(env.texts.LanguageID(), 2);
    EXPECT_EQ(text(100), QStringLiteral("Eins"));
    EXPECT_TRUE(env.logLines.contains(QStringLiteral("Language ID Not Set - Querying User")));
    EXPECT_TRUE(env.logLines.contains(QStringLiteral("Languages:2\tEnglish\tDeutsch\tFrancais")));
    EXPECT_TRUE(env.logLines.contains(QStringLiteral("Number Of Languages: 3")));
    // The load itself is logged after the question has been answered, so this must be the last
    // line.
    EXPECT_EQ(env.logLines.last(), QStringLiteral("Loading Language"));

    // The next start uses the stored choice without asking.
    RecordingPrompts& prompts = env.prompts;
    ASSERT_TRUE(env.texts.LoadLanguage());
    // The count is still 1 from the first load: the stored 2 was enough and no second question was
    // asked.
    EXPECT_EQ(prompts.choices.size(), 1);
    EXPECT_EQ(env.texts.LanguageID(), 2);
}

TEST_F(LanguageLoad, TheChooserPreselectsTheLanguageInForceAndEscapeKeepsIt)
{
    ASSERT_TRUE(env.writeLanguage(kThreeLanguages));
    ASSERT_TRUE(env.texts.LoadLanguage(3));
    env.prompts.chosen.push_back(-1); // Escape
    // Passing 0 asks for the chooser even though a language is loaded. Language 3 is preselected
    // as index 2, and the answer -1 leaves both the loaded and the stored language at 3.
    ASSERT_TRUE(env.texts.LoadLanguage(0));
    ASSERT_EQ(env.prompts.choices.size(), 1);
    EXPECT_EQ(env.prompts.choices[0].preselected, 2);
    EXPECT_EQ(env.texts.LanguageID(), 3);
    EXPECT_EQ(env.reg.get(QStringLiteral("LanguageID")), QStringLiteral("3"));
}

TEST(LanguageInstalled, TheGeneratedFileLoadsBothLanguages)
{
    LanguageTestEnv env;
    ASSERT_TRUE(env.installLanguage());
    ASSERT_TRUE(env.texts.LoadLanguage(1));
    EXPECT_EQ(env.texts.GetText(TextId(2)), QStringLiteral("English"));
    EXPECT_EQ(env.texts.GetText(TextId(5020)), QStringLiteral("Hand"));
    EXPECT_EQ(env.texts.languageNames().size(), 2);
    // The German text is compared with this one for the same argument, so a difference can only
    // come from the language. Both must still contain the name.
    const QString english = env.texts.GetText(TextId(9098), {QStringLiteral("Bob")});
    ASSERT_TRUE(env.texts.LoadLanguage(2));
    EXPECT_EQ(env.texts.GetText(TextId(1)), QStringLiteral("2"));
    EXPECT_NE(env.texts.GetText(TextId(9098), {QStringLiteral("Bob")}), english);
    EXPECT_TRUE(env.texts.GetText(TextId(9098), {QStringLiteral("Bob")}).contains(QStringLiteral("Bob")));
    // A text without a German cell shows the English one.
    EXPECT_EQ(env.texts.GetText(TextId(8093)), QStringLiteral("This file is not a Tavik database patch."));
}

// Rendering and sending use a small English file. Its own ids (9200 up) are written TextId{n}:
// they live in the test's file, not in the installed language source.
class LanguageUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first two lines are the id line and the language names. The closing END is there to
        // be the last line, which is not read; without it 9203 would be lost.
        ASSERT_TRUE(env.writeLanguage({
            QStringLiteral("1\t1"),
            QStringLiteral("2\tEnglish"),
            QStringLiteral("5018\tSideboard"),
            QStringLiteral("5019\tRemoved"),
            QStringLiteral("5020\tHand"),
            QStringLiteral("5021\tTemporary stack"),
            QStringLiteral("5022\tLibrary"),
            QStringLiteral("5023\tGraveyard"),
            QStringLiteral("5031\tPlay"),
            QStringLiteral("9098\t*<A1> stopped viewing decks"),
            QStringLiteral("9200\t<A1> joined<CL>"),
            QStringLiteral("9201\t<A1> + <A2><T>done"),
            QStringLiteral("9202\t<A1> moves a card to <A2>"),
            QStringLiteral("9203\tcase <a1> stays"),
            QStringLiteral("END"),
        }));
        ASSERT_TRUE(env.texts.LoadLanguage(1));
    }
    QString get(int id, const QStringList& args) const { return env.texts.GetText(TextId{id}, args); }

    LanguageTestEnv env;
};

TEST_F(LanguageUse, GetTextReplacesEachPlaceholderOnceAndInOrder)
{
    const QString bob = QStringLiteral("Bob");
    // The code for a line break turns into carriage return and line feed. In the next case the
    // argument is its own placeholder and must come out unchanged, which shows that the result is
    // not searched for it again.
    EXPECT_EQ(get(9200, {bob}), QStringLiteral("Bob joined\r\n"));
    EXPECT_EQ(get(9200, {QStringLiteral("<A1>")}), QStringLiteral("<A1> joined\r\n"));
    // Argument 1 holding argument 2's placeholder has it replaced in turn; codes inside arguments too.
    EXPECT_EQ(get(9201, {QStringLiteral("x<A2>"), QStringLiteral("y<CL>")}), QStringLiteral("xy\r\n + y\r\n\tdone"));
    // Argument 2 holding argument 1's placeholder is not replaced again.
    EXPECT_EQ(get(9201, {bob, QStringLiteral("<A1>")}), QStringLiteral("Bob + <A1>\tdone"));
    // A placeholder without an argument stays visible in the text. Placeholders are matched with
    // their case, and an unknown id gives an empty text.
    EXPECT_EQ(get(9201, {bob}), QStringLiteral("Bob + <A2>\tdone"));
    EXPECT_EQ(get(9203, {bob}), QStringLiteral("case <a1> stays"));
    EXPECT_EQ(get(9999, {bob}), QString());
    // The other two ways to a text must agree with GetText: text() with arguments, and lookup(), a
    // function that takes the plain number.
    EXPECT_EQ(env.texts.text(TextId{9200}, {bob}), QStringLiteral("Bob joined\r\n"));
    EXPECT_EQ(env.texts.lookup()(5020), QStringLiteral("Hand"));
}

TEST_F(LanguageUse, ArgumentsThatDoubleTheTextStopAtTheCap)
{
    // Each argument holds the next placeholder twice: unchecked, 40 arguments make 2^40 characters.
    QStringList args;
    // arg(n) fills both markers, so argument 1 is two copies of <A2>, argument 2 two copies of
    // <A3>, and so on. The count of placeholders doubles with every argument: 2, 4, 8.
    for (int n = 2; n <= 41; ++n)
        args << QStringLiteral("<A%1><A%1>").arg(n);
    const QString out = tavik::foundation::lang::substitute(QStringLiteral("<A1>"), args);
    EXPECT_LE(out.size(), tavik::foundation::lang::kMaxRenderedLength);
    // The lower limit shows that the text really grew until the cap stopped it; an empty or
    // unreplaced text would pass the first check alone.
    EXPECT_GT(out.size(), tavik::foundation::lang::kMaxRenderedLength / 4);
}

TEST_F(LanguageUse, NumberedTextsTravelAsIdAndArgumentsWhileFeatureFourIsOn)
{
    env.setFeature(4, true);
    // The second field of the message is the connection number. Without a target, or with one that
    // is no number such as "abc", <CLI> is sent in its place, to be filled in by the receiver.
    env.texts.SendText(TextId(9098), Mode::Table, std::nullopt, {QStringLiteral("Bob")});
    env.texts.SendText(TextId(9098), Mode::Table, QStringLiteral("7"), {QStringLiteral("Bob")});
    // The text uses one argument, yet the second travels along too: arguments are passed on as
    // given, not matched against the placeholders.
    env.texts.SendText(TextId(9098), Mode::Table, QStringLiteral("abc"), {QStringLiteral("Bob"), QStringLiteral("x")});
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::executed(QStringLiteral("=H;T=") + kDot + QStringLiteral("9098:<CLI>:Bob")),
                                   T::executed(QStringLiteral("=H;T=") + kDot + QStringLiteral("9098:7:Bob")),
                                   T::executed(QStringLiteral("=H;T=") + kDot + QStringLiteral("9098:<CLI>:Bob:x")),
                               }));
}

TEST_F(LanguageUse, WithoutFeatureFourTheTextTravelsRenderedInTheSendersLanguage)
{
    env.setFeature(4, false);
    env.texts.SendText(TextId(9098), Mode::Table, std::nullopt, {QStringLiteral("Bob")});
    // In the rendered form the target number 3 leaves no trace in the message, because there is no
    // field for it.
    env.texts.SendText(TextId(9098), Mode::Table, 3, {QStringLiteral("Ann")});
    EXPECT_EQ(env.table.calls, (QList<T::Call>{T::executed(QStringLiteral("=H;T=*Bob stopped viewing decks")),
                                               T::executed(QStringLiteral("=H;T=*Ann stopped viewing decks"))}));
}

TEST_F(LanguageUse, TheModesChooseThePath)
{
    env.setFeature(4, true);
    // Only 30 counts as connected, so the message for 31 and the one without a target must leave
    // no call behind.
    env.table.liveConnections = {30};
    const QString message = QStringLiteral("=H;T=") + kDot + QStringLiteral("9098:30:Bob");
    const QString noTarget = QStringLiteral("=H;T=") + kDot + QStringLiteral("9098:<CLI>:Bob");
    env.texts.SendText(TextId(9098), Mode::Connection, 30, {QStringLiteral("Bob")});
    env.texts.SendText(TextId(9098), Mode::Connection, 31, {QStringLiteral("Bob")}); // not live
    env.texts.SendText(TextId(9098), Mode::Connection, std::nullopt, {QStringLiteral("Bob")});
    env.texts.SendText(TextId(9098), Mode::Host, std::nullopt, {QStringLiteral("Bob")});
    env.texts.SendText(TextId(9098), Mode::LocalAndHost, std::nullopt, {QStringLiteral("Bob")});
    // A value that is none of the modes used above sends nothing. Six calls therefore leave four
    // records, with LocalAndHost making two of them: first the local execution, marked as coming
    // from this machine, then the copy for the host.
    env.texts.SendText(TextId(9098), static_cast<Mode>(5), std::nullopt, {QStringLiteral("Bob")});
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::sentTo(30, message),
                                   T::sentToHost(noTarget),
                                   T::executed(noTarget, Origin::ThisMachine),
                                   T::sentToHost(noTarget),
                               }));

    // The same answer to one connection in the rendered form.
    env.table.calls.clear();
    env.setFeature(4, false);
    env.texts.SendText(TextId(9098), Mode::Connection, 30, {QStringLiteral("Bob")});
    EXPECT_EQ(env.table.calls, (QList<T::Call>{T::sentTo(30, QStringLiteral("=H;T=*Bob stopped viewing decks"))}));
}

TEST_F(LanguageUse, AReceivedTextShowsInTheLocalLanguageWithTheSenderForCli)
{
    env.texts.ShowReceivedText(QStringLiteral("9098:<CLI>:Bob"), true, 3);
    // <CLI> is also replaced when it stands among the arguments, so sender 12 appears in the text
    // itself.
    env.texts.ShowReceivedText(QStringLiteral("9200:<CLI>:<CLI>"), false, 12);
    // Without a sender there is nothing to put in for <CLI>, and the line is added with no
    // connection.
    env.texts.ShowReceivedText(QStringLiteral("9200:<CLI>:Ann"), false);
    // A number in the message wins over the sender passed in: 4 is recorded, not 2. The argument
    // GRAVE is a zone word and is shown under its local name.
    env.texts.ShowReceivedText(QStringLiteral("9202:4:Bob:GRAVE"), true, 2);
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::added(QStringLiteral("*Bob stopped viewing decks"), true, 3),
                                   T::added(QStringLiteral("12 joined\r\n"), false, 12),
                                   T::added(QStringLiteral("Ann joined\r\n"), false, std::nullopt),
                                   T::added(QStringLiteral("Bob moves a card to Graveyard"), true, 4),
                               }));
}

TEST_F(LanguageUse, SquelchedTextsShowNothing)
{
    env.texts.setSquelchList(QStringLiteral("9098,,9200,9098"));
    // Empty entries and repeats are dropped and the order of first appearance is kept.
    EXPECT_EQ(env.texts.SquelchedTexts(), (QStringList{QStringLiteral("9098"), QStringLiteral("9200")}));
    env.texts.ShowReceivedText(QStringLiteral("9098:<CLI>:Bob"), true, 3);
    // The first element of the list is not an argument; <A1> takes the second one, so Bob stands
    // behind an empty string here and in the next call.
    env.texts.ShowText(QStringLiteral("9200"), true, {QString(), QStringLiteral("Bob")});
    env.texts.ShowText(QStringLiteral("9202"), true, {QString(), QStringLiteral("Bob"), QStringLiteral("hand")});
    EXPECT_EQ(env.table.calls, (QList<T::Call>{T::added(QStringLiteral("Bob moves a card to Hand"), true)}));
}

TEST_F(LanguageUse, ZoneWordsBecomeTheLocalZoneNames)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"HAND", "Hand"},          {"hand", "Hand"},
        {"Hand of Fate", "Hand of Fate"}, {"REM.", "Removed"},
        {"removed", "Removed"},    {"Grave", "Graveyard"},
        {"GRAVEYARD", "Graveyard"}, {"Temp Stack", "Temporary stack"},
        {"TEMPSTACK", "Temporary stack"}, {"temp", "Temporary stack"},
        {"sb", "Sideboard"},       {"Sideboard", "Sideboard"},
        {"library", "Library"},    {"PLAY", "Play"},
        {"", ""},                  {"Hand ", "Hand "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(env.texts.LocalizeZoneName(QString::fromUtf8(c.given)), QString::fromUtf8(c.shown)) << c.given;
}

// A bare number is no text id: ids are written TextId(n), where the build's text-id check reads
// them, and a call that passes a number to a text id parameter does not compile.
static_assert(!std::is_convertible_v<int, TextId>);

TEST_F(LanguageUse, ErrorReportsTakeTextIds)
{
    Log log(env.tmp.path() + QStringLiteral("/Logs"));
    ASSERT_TRUE(log.OpenLog());
    ErrorReporter errors(log, env.prompts);
    // The reporter needs an open log, because the composed text is written there as well as shown.
    // Text 9200 is rendered with Bob first and the error details follow it, so the returned text
    // starts with the one and contains the other.
    const QString shown = ReportError(errors, env.texts, TextId{9200}, false,
                                      ErrInfo{5, QStringLiteral("Broken"), QStringLiteral("Here"), 0},
                                      {QStringLiteral("Bob")});
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Bob joined\r\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Error 5: Broken (Here)"))) << shown.toStdString();
    ASSERT_EQ(env.prompts.messages.size(), 1);
    // What the caller gets back is exactly what the user was shown, in a single message.
    EXPECT_EQ(env.prompts.messages[0].text, shown);
}

} // namespace
