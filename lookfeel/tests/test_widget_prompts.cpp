// The dialogs behind the prompts: answers come from simulated clicks and keys.
#include "lookfeel/WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using tavik::lookfeel::WidgetPrompts;
using tavik::platform::Prompts;

namespace {

// Each test first queues what the simulated user will do and then calls the prompt, which blocks
// until that action has closed its dialog.
struct WidgetPromptsTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        // These are static because QApplication keeps referring to argc and argv for as long as it
        // lives, which is beyond this function.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // A process can hold just one application object, so an existing one is reused. A new one
        // is left in place for the tests that follow.
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    // Runs act on the modal dialog once it is up (bounded wait).
    static void whenModal(std::function<void(QWidget*)> act)
    {
        // The counter and the function are shared because this call returns before the first timer
        // fires. The lambda holds its own pointer so that it can queue itself again.
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [act, tries, poll] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) {
                // Runs inside the dialog's own event loop, so the action has to close the dialog
                // for the prompt to return.
                act(modal);
                return;
            }
            // 200 polls, 10 ms apart, make about two seconds before it gives up.
            if (++*tries < 200)
                QTimer::singleShot(10, *poll);
        };
        // Only queued here; the timer fires once the prompt runs its event loop. That is why
        // whenModal must be called before the prompt.
        QTimer::singleShot(10, *poll);
    }
};

// Qt keeps the mnemonic mark in a button's text, so "&Yes" has to lose its ampersand before the
// comparison. Case counts, and null means that there is no such button.
QAbstractButton* buttonWithText(QWidget* w, const QString& text)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == text)
            return b;
    return nullptr;
}

} // namespace

TEST_F(WidgetPromptsTest, QuestionReturnsTheButtonNumber)
{
    WidgetPrompts prompts;
    whenModal([](QWidget* box) {
        QAbstractButton* b = buttonWithText(box, QStringLiteral("Remove"));
        ASSERT_NE(b, nullptr);
        b->click();
    });
    // Buttons are numbered from 1 in the order of the list, so Remove gives 2.
    EXPECT_EQ(prompts.question(QStringLiteral("Import?"), QStringLiteral("Import;Remove;Cancel"), QString()), 2);

    whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Escape gives -1 even when the list has no Cancel button to stand for it.
    EXPECT_EQ(prompts.question(QStringLiteral("Import?"), QStringLiteral("Import;Remove"), QString()), -1);
}

TEST_F(WidgetPromptsTest, YesNoBoxAnswers)
{
    WidgetPrompts prompts;
    whenModal([](QWidget* box) { buttonWithText(box, QStringLiteral("Yes"))->click(); });
    EXPECT_EQ(prompts.message(QStringLiteral("Upgrade it?"), Prompts::Buttons::YesNo, Prompts::Icon::Question,
                              QStringLiteral("Upgrade?")),
              Prompts::Answer::Yes);
    whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // The box has no Cancel answer, so Escape counts as No.
    EXPECT_EQ(prompts.message(QStringLiteral("Upgrade it?"), Prompts::Buttons::YesNo, Prompts::Icon::Question,
                              QStringLiteral("Upgrade?")),
              Prompts::Answer::No);
}

TEST_F(WidgetPromptsTest, ChooserKeepsTheSelectionOnEscape)
{
    WidgetPrompts prompts;
    const QStringList names{QStringLiteral("English"), QStringLiteral("Deutsch")};
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Languages:"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Indexes start at 0 here, unlike the button numbers of question. Escape returns the index
    // passed in, so the caller cannot tell it from confirming the same item.
    EXPECT_EQ(prompts.chooseItem(QStringLiteral("Choose Language:"), names, 1, QStringLiteral("Languages:")), 1);
    whenModal([](QWidget* dialog) { buttonWithText(dialog, QStringLiteral("Ok"))->click(); });
    // Preselected 0 this time, so the result follows the argument and is not a constant.
    EXPECT_EQ(prompts.chooseItem(QStringLiteral("Choose Language:"), names, 0, QStringLiteral("Languages:")), 0);
}

TEST_F(WidgetPromptsTest, InputShowsThePromptAsPlainText)
{
    WidgetPrompts prompts;
    // The markup is deliberate: a QLabel left on automatic format would show it as rich text.
    const QString prompt = QStringLiteral("<b>Name</b> & <i>more</i>");
    // The reference to prompt holds because the call to input below blocks until the dialog is
    // closed.
    whenModal([&prompt](QWidget* dialog) {
        bool shown = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // The dialog may hold other labels, so the one with the prompt is found by its
            // unchanged text.
            if (label->text() != prompt)
                continue;
            shown = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        EXPECT_TRUE(shown);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Player1"));
        // Replaces the default, so the result shows that the edited text is returned.
        edit->setText(QStringLiteral("Ann"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(prompts.input(prompt, QStringLiteral("Name"), QStringLiteral("Player1")), QStringLiteral("Ann"));
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Escape gives an empty string, not the default. QString compares null and empty as equal, so
    // this does not tell the two apart.
    EXPECT_EQ(prompts.input(prompt, QStringLiteral("Name"), QStringLiteral("Player1")), QString());
}

// The filter conversion is static and works on strings alone, so no application object is needed.
TEST(WidgetPromptsFilter, FileDialogFilters)
{
    // The text before the bar is the label, and the semicolons between the patterns become spaces.
    EXPECT_EQ(WidgetPrompts::QtFilter(QStringLiteral("Cards.mdb|Magic.mdb;Cards.mdb;Empty.mdb")),
              QStringLiteral("Cards.mdb (Magic.mdb Cards.mdb Empty.mdb)"));
    // Labels and patterns alternate between the bars, and the pairs are joined with the ";;" that
    // Qt expects.
    EXPECT_EQ(WidgetPrompts::QtFilter(QStringLiteral("Sets|*.txt;*.TavikSet|All|*.*")),
              QStringLiteral("Sets (*.txt *.TavikSet);;All (*.*)"));
    EXPECT_EQ(WidgetPrompts::QtFilter(QString()), QString());
}
