/*
 * Checks how prompts are answered when no user is there: by a prompter that declines at once, by
 * one that takes answers from a script file and a queue, and by a factory that chooses between
 * them from environment variables. An answer is used up by the prompt that takes it, so the order
 * of calls in these tests is part of what they check. The last test feeds the queue through the
 * automation command "answer", which serves open questions before it leaves anything for a later
 * prompt.
 */
#include "platform/Automation.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tavik::platform;
using Answer = Prompts::Answer;
using Buttons = Prompts::Buttons;
using Icon = Prompts::Icon;

TEST(NullPrompts, DeclinesEverything)
{
    // Declining gives the least committing button on offer: Cancel where there is one, No where
    // there is not, and Ok where nothing else can be pressed.
    NullPrompts p;
    EXPECT_EQ(p.message(QStringLiteral("m"), Buttons::Ok, Icon::Warning, {}), Answer::Ok);
    EXPECT_EQ(p.message(QStringLiteral("m"), Buttons::YesNo, Icon::Question, {}), Answer::No);
    EXPECT_EQ(p.message(QStringLiteral("m"), Buttons::YesNoCancel, Icon::Question, {}), Answer::Cancel);
    EXPECT_EQ(p.message(QStringLiteral("m"), Buttons::OkCancel, Icon::Question, {}), Answer::Cancel);
    // The offered default is not taken as the answer; a declined input gives an empty string.
    EXPECT_EQ(p.input(QStringLiteral("name?"), {}, QStringLiteral("default")), QString());
    EXPECT_EQ(p.question(QStringLiteral("q"), QStringLiteral("a;b"), {}), -1);
    // The index passed in, 1, comes back, so declining a choice leaves the selection as it was.
    EXPECT_EQ(p.chooseItem(QStringLiteral("c"), {QStringLiteral("a"), QStringLiteral("b")}, 1, {}), 1);
    EXPECT_EQ(p.openFile({}, {}, {}, QStringLiteral("Decks|*.dck")), QString());
    EXPECT_EQ(p.saveFile({}, {}, {}, {}), QString());
    EXPECT_EQ(p.chooseFolder({}, {}), QString());
    EXPECT_FALSE(p.queueAnswer(QStringLiteral("yes")));

    // Position 3 plus one step is 4: the object keeps real counts that can be read back.
    NullProgress progress;
    progress.setMax(10);
    progress.setProgress(3);
    progress.incProgress();
    EXPECT_EQ(progress.max(), 10);
    EXPECT_EQ(progress.progress(), 4);
}

TEST(ScriptedPrompts, AnswersInOrderQueuedFirstAndLogsEach)
{
    QTemporaryDir dir;
    const QString script = dir.path() + QStringLiteral("/answers.txt");
    {
        // The inner scope closes the file, which flushes it before the prompter needs it.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One answer per line, ended by CRLF or LF. The empty fifth line is an answer too and goes
        // to the save prompt below.
        f.write("yes\r\nPlayer Two\nsecond\n2\n\n/tmp/deck.dck\nmaybe\n");
    }
    ScriptedPrompts p(script);
    // Goes ahead of the script's first line, and its upper case shows that answers match without
    // regard to case.
    ASSERT_TRUE(p.queueAnswer(QStringLiteral("NO")));
    // The socket's answer goes first; an OK box takes no answer.
    EXPECT_EQ(p.message(QStringLiteral("Saved."), Buttons::Ok, Icon::Information, {}), Answer::Ok);
    EXPECT_EQ(p.message(QStringLiteral("Give control?"), Buttons::YesNo, Icon::Question, {}), Answer::No);
    EXPECT_EQ(p.message(QStringLiteral("Line1\nLine2"), Buttons::YesNoCancel, Icon::Question, {}), Answer::Yes);
    EXPECT_EQ(p.input(QStringLiteral("Name?"), {}, {}), QStringLiteral("Player Two"));
    // "second" is matched by its text and gives 2, as options count from 1.
    EXPECT_EQ(p.question(QStringLiteral("Which?"), QStringLiteral("First;Second;Third"), {}), 2);
    // Items are numbered from 1, like the answers of a question: "2" is the second item.
    EXPECT_EQ(p.chooseItem(QStringLiteral("Pick"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0, {}), 1);
    // Takes the empty line as a refusal. If empty lines were skipped, this prompt would get the
    // deck path and the next one would fail.
    EXPECT_EQ(p.saveFile(QStringLiteral("Save as"), {}, {}, {}), QString());
    EXPECT_EQ(p.openFile(QStringLiteral("Open deck"), {}, {}, {}), QStringLiteral("/tmp/deck.dck"));
    // An answer that does not fit declines.
    EXPECT_EQ(p.message(QStringLiteral("Sure?"), Buttons::YesNo, Icon::Question, {}), Answer::No);
    // The script has run out: declines.
    EXPECT_EQ(p.question(QStringLiteral("Again?"), QStringLiteral("A;B"), {}), -1);
    EXPECT_EQ(p.chooseItem(QStringLiteral("Pick"), {QStringLiteral("a")}, 0, {}), 0);

    // The prompter is still alive here, so each entry must have reached the file by the time its
    // prompt returned.
    QFile log(p.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 12); // 11 prompts and the empty piece after the last LF
    EXPECT_EQ(lines.at(0), "message: Saved. -> OK");
    EXPECT_EQ(lines.at(1), "message: Give control? -> No");
    // The line break is logged as a backslash and an n, which keeps one prompt to one line.
    EXPECT_EQ(lines.at(2), "message: Line1\\nLine2 -> Yes");
    EXPECT_EQ(lines.at(3), "input: Name? -> Player Two");
    // The log shows the number returned, not the script's word "second".
    EXPECT_EQ(lines.at(4), "question: Which? [First;Second;Third] -> 2");
    EXPECT_EQ(lines.at(7), "openFile: Open deck -> /tmp/deck.dck");
    // Index 10 is the eleventh prompt, made after the script ran out: declined prompts are logged
    // as well.
    EXPECT_EQ(lines.at(10), "chooseItem: Pick -> 0");
}

TEST(ScriptedPrompts, HeadlessPromptsFollowTheEnvironment)
{
    // Both variables belong to the whole process and could be set from outside, so the test starts
    // by clearing them.
    qunsetenv("TAVIK_PROMPTS");
    qunsetenv("TAVIK_AUTOMATION");
    EXPECT_NE(dynamic_cast<NullPrompts*>(makeHeadlessPrompts().get()), nullptr);
    // Under automation alone, socket answers are taken and nothing is logged.
    qputenv("TAVIK_AUTOMATION", "/tmp/none.sock");
    // The environment counts while the object is made, so unsetting the variable straight after
    // does not change how it behaves.
    const auto socketOnly = makeHeadlessPrompts();
    qunsetenv("TAVIK_AUTOMATION");
    ASSERT_TRUE(socketOnly->queueAnswer(QStringLiteral("Yes")));
    EXPECT_EQ(socketOnly->message(QStringLiteral("Sure?"), Buttons::YesNo, Icon::Question, {}), Answer::Yes);
    EXPECT_EQ(socketOnly->message(QStringLiteral("Again?"), Buttons::YesNo, Icon::Question, {}), Answer::No);
    QTemporaryDir dir;
    // No such script exists, yet a scripted prompter is made and its prompts decline.
    qputenv("TAVIK_PROMPTS", (dir.path() + QStringLiteral("/none.txt")).toLocal8Bit());
    const auto p = makeHeadlessPrompts();
    qunsetenv("TAVIK_PROMPTS");
    ASSERT_NE(dynamic_cast<ScriptedPrompts*>(p.get()), nullptr);
    EXPECT_EQ(p->input(QStringLiteral("x"), {}, {}), QString());
}

TEST(Prompts, SocketAnswersGoToTheOldestOpenQuestionElseToTheNextPrompt)
{
    ScriptedPrompts prompts{QString()};
    Automation automation(QStringLiteral("Test"), QStringLiteral("1"));
    automation.setPrompts(&prompts);
    // Joins the JSON by hand, so the text must hold no quotes or backslashes. The reply has
    // "answered" when an open question took the answer.
    const auto answer = [&automation](const char* text) {
        return automation.handle(QByteArray("{\"cmd\":\"answer\",\"args\":[\"") + text + "\"]}");
    };

    QStringList got;
    // Each callback tags its text with its own number, so the list shows who was answered and in
    // what order.
    const int first = prompts.addOpenQuestion(QStringLiteral("Keep?"), [&got](const QString& a) { got << "1:" + a; });
    prompts.addOpenQuestion(QStringLiteral("Save?"), [&got](const QString& a) { got << "2:" + a; });
    const int third = prompts.addOpenQuestion(QStringLiteral("Quit?"), [&got](const QString& a) { got << "3:" + a; });
    prompts.withdrawQuestion(third); // closed by the user
    EXPECT_TRUE(answer("Yes").value(QStringLiteral("answered")).toBool());
    EXPECT_TRUE(answer("No").value(QStringLiteral("ok")).toBool());
    prompts.withdrawQuestion(first); // already answered: nothing happens
    EXPECT_EQ(got, (QStringList{QStringLiteral("1:Yes"), QStringLiteral("2:No")}));
    EXPECT_FALSE(prompts.hasOpenQuestions());

    // None open: the answer waits for the next prompt.
    EXPECT_FALSE(answer("2").contains(QStringLiteral("answered")));
    // The queued "2" picks option B and is then gone, so the message after it declines with
    // Cancel.
    EXPECT_EQ(prompts.question(QStringLiteral("Which?"), QStringLiteral("A;B"), {}), 2);
    EXPECT_EQ(prompts.message(QStringLiteral("Go?"), Buttons::OkCancel, Icon::Question, {}), Answer::Cancel);
}
