// The chat program's message and input boxes, driven by keys and clicks offscreen.
#include "chat/ui/ChatBoxes.h"
#include "chat/ui/ChatUi.h"
#include "foundation/Texts.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Prompts.h"
#include "tests/lib/Shots.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavik::chat {
namespace {

// ShowMessageBox() and ShowInputBox() return only once the box is answered, so a test first
// arranges the answer with whenOpen() and then makes the call. The ask functions return at once,
// and their boxes are found directly with openBox().
struct ChatBoxesTest : ::testing::Test {
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    platform::NullPrompts prompts;
    foundation::PlainTexts texts;
    QStringList started;
    // Notes the command line and reports failure, so a shell start in these tests takes the error
    // path.
    ChatUi ui{prompts, texts, [this](const QString& program, const QStringList& args, const QString&) {
                  started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
                  return false;
              }};

    // The open box of the given kind (with that question, when given), then act on it.
    template <class Box>
    static Box* openBox(const QString& question = {})
    {
        // A box counts only while its Result is -1. One that has been answered but is still around
        // is passed over, which the nested boxes and the clean-up loop in the focus test rely on.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<Box*>(w);
            if (box && box->isVisible() && box->Result == -1
                && (question.isEmpty() || box->label()->text() == question))
                return box;
        }
        return nullptr;
    }
    // Acts on the box once it is open (bounded wait).
    template <class Box>
    static void whenOpen(std::function<void(Box*)> act, const QString& question = {})
    {
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [act, tries, poll, question] {
            if (Box* box = openBox<Box>(question)) {
                act(box);
                return;
            }
            // Gives up after 300 looks about 10 ms apart, some three seconds; act is then not run
            // at all.
            if (++*tries < 300)
                QTimer::singleShot(10, *poll);
        };
        // The first look waits for the event loop, which the blocking call made after whenOpen()
        // runs.
        QTimer::singleShot(0, *poll);
    }

    // Slot numbers in ascending order, which is right to left on the screen.
    static QList<int> visibleSlots(QuestionBox* box)
    {
        QList<int> slots;
        for (int i = 0; i < 5; ++i) {
            if (box->button(i)->isVisible())
                slots << i;
        }
        return slots;
    }
};

TEST_F(ChatBoxesTest, KeysAnswerByButtonSet)
{
    struct Case {
        int set;
        int key;
        int expected;
    };
    // Escape gives 2 in the three sets tried with it. Return and Enter give the set's own answer:
    // 6 for set 3, 3 for set 2 and 0 for set 99.
    const Case cases[] = {
        {3, Qt::Key_Escape, 2}, {3, Qt::Key_Return, 6}, {2, Qt::Key_Enter, 3},
        {99, Qt::Key_Return, 0}, {99, Qt::Key_Escape, 2}, {4, Qt::Key_Escape, 2},
    };
    for (const Case& c : cases) {
        // Keys reach the window before its buttons.
        whenOpen<QuestionBox>([key = c.key](QuestionBox* box) {
            // Sent to the focused child, as a typed key would be; without one the box itself gets
            // it.
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key(key));
        });
        EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Go on?"), c.set), c.expected) << c.set << " " << c.key;
    }
    // No case may leave its box behind.
    EXPECT_EQ(ui.openBoxes(), 0);
}

TEST_F(ChatBoxesTest, ButtonsSitInTheirSlots)
{
    QList<int> slots;
    QStringList captions;
    int rightOfSlot1 = 0;
    int rightOfSlot3 = 0;
    // The values are copied out while the box is open, since it may be gone once ShowMessageBox()
    // returns.
    whenOpen<QuestionBox>([&](QuestionBox* box) {
        slots = visibleSlots(box);
        for (int slot : slots)
            captions << box->button(slot)->Caption();
        rightOfSlot1 = box->button(1)->x();
        rightOfSlot3 = box->button(3)->x();
        // The button row ends 60 twips above the lower edge of the box.
        EXPECT_EQ(box->button(1)->y() + box->button(1)->height(), box->height() - lookfeel::twips(60));
        box->button(1)->click();
    });
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Keep?"), 32), 2);
    // Set 32 uses slots 1 and 3 and leaves slot 2 between them empty. Captions follow slot order,
    // so Cancel comes first in the list though it stands on the right.
    EXPECT_EQ(slots, QList<int>({1, 3}));
    EXPECT_EQ(captions, QStringList({QStringLiteral("Cancel"), QStringLiteral("OK")}));
    EXPECT_GT(rightOfSlot1, rightOfSlot3); // slot 0 is the rightmost

    // A single button sits in the middle slot, 2, and answers 1.
    whenOpen<QuestionBox>([&](QuestionBox* box) {
        slots = visibleSlots(box);
        box->button(2)->click();
    });
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Done."), 0), 1);
    EXPECT_EQ(slots, QList<int>{2});
}

TEST_F(ChatBoxesTest, QuestionsArePlainTextAndGrowTheBox)
{
    int shortHeight = 0;
    // The height for a one-letter question is the yardstick for the long one below.
    whenOpen<QuestionBox>([&](QuestionBox* box) {
        shortHeight = box->height();
        box->button(2)->click();
    });
    ui.ShowMessageBox(QStringLiteral("x"), 0);

    const QString question = QStringLiteral("A very long nick_with_no_end_in_sight_ever wants to send you <b>x</b>.\r\n"
                                            "It is a file of 1,024 bytes. Do you want to take it now or later?");
    whenOpen<QuestionBox>([&](QuestionBox* box) {
        // With plain text the tags in the question are shown as typed and not taken as formatting.
        EXPECT_EQ(box->label()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(box->label()->text().contains(QStringLiteral("<b>x</b>")));
        EXPECT_GT(box->height(), shortHeight);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Incoming"));
        testlib::saveShot(*box, QStringLiteral("question"));
        // Slot 4 of set 3 answers 6, the same code that Return gives for that set.
        box->button(4)->click();
    });
    EXPECT_EQ(ui.ShowMessageBox(question, 3, QStringLiteral("Incoming")), 6);
}

TEST_F(ChatBoxesTest, InputBoxAnswers)
{
    whenOpen<InputBox>([](InputBox* box) {
        EXPECT_EQ(box->input()->text(), QStringLiteral("guest"));
        testlib::saveShot(*box, QStringLiteral("input"));
        box->input()->setText(QStringLiteral("guest2"));
        // Return accepts the text as edited, not the preset one.
        QTest::keyClick(box->input(), Qt::Key_Return);
    });
    EXPECT_EQ(ui.ShowInputBox(QStringLiteral("Your nick:"), QStringLiteral("Nick"), QStringLiteral("guest")),
              QStringLiteral("guest2"));

    whenOpen<InputBox>([](InputBox* box) {
        box->input()->setText(QStringLiteral("typed"));
        // Button 1 cancels: neither the typed text nor the preset "x" comes back.
        box->button(1)->click();
    });
    EXPECT_EQ(ui.ShowInputBox(QStringLiteral("Nick?"), {}, QStringLiteral("x")), QString());

    // Button 0 accepts, and an untouched preset is returned as it is.
    whenOpen<InputBox>([](InputBox* box) { box->button(0)->click(); });
    EXPECT_EQ(ui.ShowInputBox(QStringLiteral("Nick?"), {}, QStringLiteral("kept")), QStringLiteral("kept"));
}

TEST_F(ChatBoxesTest, ClosingThroughTheFrameAnswersCancel)
{
    // In set 4 the buttons answer 6 and 7, so the 2 expected here can only come from closing.
    whenOpen<QuestionBox>([](QuestionBox* box) { box->close(); });
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Close me"), 4), 2);
    whenOpen<InputBox>([](InputBox* box) { box->close(); });
    EXPECT_EQ(ui.ShowInputBox(QStringLiteral("Close me"), {}, QStringLiteral("text")), QString());
    EXPECT_EQ(ui.openBoxes(), 0);
}

TEST_F(ChatBoxesTest, NestedBoxesAnswerInnermostFirst)
{
    QStringList order;
    // The outer box is answered first, yet its call returns only after the inner one.
    whenOpen<QuestionBox>(
        [&](QuestionBox*) {
            // The inner answer has to be arranged before the inner call blocks. That call runs
            // inside the outer box's own wait, so the outer call can't return until the inner one
            // has, even with its answer already given.
            whenOpen<QuestionBox>(
                [&](QuestionBox* inner) {
                    EXPECT_TRUE(ui.SeveralBoxesOpen());
                    // The question text tells the two open boxes apart.
                    whenOpen<QuestionBox>([](QuestionBox* outer) { outer->button(1)->click(); },
                                          QStringLiteral("Outer"));
                    // The delay lets the click on the outer box, queued without one, go first.
                    // With inner as context the click is dropped if that box is gone by then.
                    QTimer::singleShot(50, inner, [inner] { inner->button(3)->click(); });
                },
                QStringLiteral("Inner"));
            order << QStringLiteral("inner %1").arg(ui.ShowMessageBox(QStringLiteral("Inner"), 4));
        },
        QStringLiteral("Outer"));
    order << QStringLiteral("outer %1").arg(ui.ShowMessageBox(QStringLiteral("Outer"), 4));
    // Slot 3 of set 4 answers 6 and slot 1 answers 7; the inner line comes first although the
    // outer box was clicked first.
    EXPECT_EQ(order, QStringList({QStringLiteral("inner 6"), QStringLiteral("outer 7")}));
    EXPECT_FALSE(ui.SeveralBoxesOpen());
}

TEST_F(ChatBoxesTest, ContinuationsFireOnceWithoutWaiting)
{
    QList<int> answers;
    ui.askMessageBox(QStringLiteral("Accept the chat?"), 4, {}, 0, [&answers](int code) { answers << code; });
    EXPECT_TRUE(answers.isEmpty()); // returned at once, the box still open
    ASSERT_EQ(ui.openBoxes(), 1);
    QuestionBox* box = openBox<QuestionBox>();
    ASSERT_NE(box, nullptr);
    // The click answers 7; the close right after it would mean 2, and must not call the
    // continuation again.
    box->button(1)->click();
    box->close();
    // Gives a late second call the chance to show up before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QList<int>{7});

    QStringList texts;
    ui.askInput(QStringLiteral("Why?"), {}, QStringLiteral("because"), 0, [&texts](const QString& t) { texts << t; });
    InputBox* input = openBox<InputBox>();
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input->input(), Qt::Key_Return);
    // The second Return reaches a box that is already answered and must not add another text.
    QTest::keyClick(input->input(), Qt::Key_Return);
    EXPECT_EQ(texts, QStringList{QStringLiteral("because")});
}

TEST_F(ChatBoxesTest, ModeOneUsesTheToolkitsModalBox)
{
    bool sawMessageBox = false;
    // Queued before the call because the modal box blocks it. openBox() looks for the program's
    // own boxes, so this one is found as the active modal widget.
    QTimer::singleShot(20, [&sawMessageBox] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        sawMessageBox = box != nullptr;
        if (box)
            box->button(QMessageBox::No)->click();
    });
    // The last argument, 1, selects the toolkit's box; its No button still gives 7, as in the
    // program's own.
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("System box?"), 4, QStringLiteral("T"), 1), 7);
    EXPECT_TRUE(sawMessageBox);
}

TEST_F(ChatBoxesTest, FocusReturnsOnlyWhileOneBoxIsOpen)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    ui.askMessageBox(QStringLiteral("First"), 0, {}, 0, {});
    QuestionBox* first = openBox<QuestionBox>();
    ASSERT_NE(first, nullptr);
    // With one box open, activating another window must bring the box back to the front.
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([first] { return QApplication::activeWindow() == first; }, 2000));

    ui.askMessageBox(QStringLiteral("Second"), 0, {}, 0, {});
    other.activateWindow();
    // Time for the focus to be taken back, which must not happen while two boxes are open.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    // An answered box is no longer found by openBox(), so the loop ends once both are answered.
    while (QuestionBox* b = openBox<QuestionBox>())
        b->answer(1);
    QCoreApplication::processEvents();
}

TEST(ChatBoxesScripted, WaitingAnswersOpenNoWindow)
{
    // A plain TEST has no fixture to set the application up, so it is done here, before any widget
    // is made.
    lookfeel::testsupport::ensureApp();
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("answers.txt"));
    {
        // The file is closed at the end of this block, so both lines are on disk before the
        // prompts get the path.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Yes\nmy nick\n");
    }
    platform::ScriptedPrompts prompts(script);
    foundation::PlainTexts texts;
    ChatUi ui(prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; });

    // Takes the first line, Yes, which is 6 in set 4. The second line is left for the input box,
    // as the notice in between uses none.
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Really?"), 4), 6);
    EXPECT_EQ(ui.ShowMessageBox(QStringLiteral("Noted."), 64), 1); // one button: no answer taken
    EXPECT_EQ(ui.ShowInputBox(QStringLiteral("Nick?")), QStringLiteral("my nick"));
    EXPECT_EQ(ui.openBoxes(), 0);

    // Nothing waits: the box opens and takes the socket's answer for the oldest open question.
    int answer = 0;
    ui.askMessageBox(QStringLiteral("Join?"), 3, {}, 0, [&answer](int code) { answer = code; });
    ASSERT_EQ(ui.openBoxes(), 1);
    // The answer is taken at once, but its code may arrive through the event loop, hence the wait.
    // The 0 set above means not answered yet, and "no" becomes 7.
    EXPECT_TRUE(prompts.answerOldest(QStringLiteral("no")));
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer != 0; }, 2000));
    EXPECT_EQ(answer, 7);

    QFile log(prompts.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The notice is logged as OK though it took no answer, and the typed "no" is logged as No.
    EXPECT_EQ(logged, QStringLiteral("message: Really? -> Yes\nmessage: Noted. -> OK\ninput: Nick? -> my nick\n"
                                     "message: Join? -> No\n"));
}

TEST_F(ChatBoxesTest, ErrorsAndShellFailures)
{
    QString shown;
    whenOpen<QuestionBox>([&shown](QuestionBox* box) {
        shown = box->label()->text();
        EXPECT_EQ(box->button(2)->Caption(), QStringLiteral("OK"));
        box->button(2)->click();
    });
    // The runner's refusal makes ShellOpen() return false and show a box. The box names the target
    // and the -a argument, while the command noted in started has the target alone.
    EXPECT_FALSE(ui.ShellOpen(QStringLiteral("http://x.org"), QStringLiteral("-a"), QString()));
    EXPECT_EQ(started, QStringList{QStringLiteral("xdg-open http://x.org")});
    EXPECT_EQ(shown, QStringLiteral("8094 http://x.org -a"));

    // With false as the last argument the failure is reported by the return value alone, without a
    // box.
    EXPECT_FALSE(ui.ShellOpen(QStringLiteral("nothing"), {}, {}, false));
    EXPECT_EQ(ui.openBoxes(), 0);

    whenOpen<QuestionBox>([&shown](QuestionBox* box) {
        shown = box->label()->text();
        box->button(2)->click();
    });
    // The number, description and source go into one line below the message; the final 0 does not
    // appear in it.
    ui.ReportChatError(QStringLiteral("Failed."), {5, QStringLiteral("Access denied"), QStringLiteral("Dcc"), 0});
    EXPECT_EQ(shown, QStringLiteral("Failed.\n\nError 5: Access denied (Dcc)"));
}

} // namespace
} // namespace tavik::chat
