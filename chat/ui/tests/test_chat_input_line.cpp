#include "chat/ui/ChatInputLine.h"
#include "lookfeel/tests/GuiTestApp.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tavik::chat;

TEST(ChatInputLine, KeysOfTheQueryInputLine)
{
    tavik::lookfeel::testsupport::ensureApp();
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* line = new ChatInputLine(&window);
    auto* other = new QLineEdit(&window);
    box->addWidget(line);
    box->addWidget(other);
    QStringList sent;
    line->setSend([&sent](const QString& text) { sent << text; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    line->setFocus();

    // Alt+B inserts at the caret, replacing the selection.
    line->setPlainText(QStringLiteral("axc"));
    QTextCursor c = line->textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    line->setTextCursor(c);
    QTest::keyClick(line, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("a\x02" "c"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(line->toPlainText(), QString());

    // Enter sends and leaves its line break; the next send carries it, stripped later.
    QTest::keyClicks(line, QStringLiteral("a"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("\n"));
    QTest::keyClicks(line, QStringLiteral("b"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(sent, (QStringList{"a", "\nb"}));
    QTest::keyClick(line, Qt::Key_Return); // a lone line break is still text
    EXPECT_EQ(sent.size(), 3);

    const std::vector<std::pair<Qt::Key, QString>> walk{
        {Qt::Key_Up, "\n"}, {Qt::Key_Up, "\nb"}, {Qt::Key_Up, "a"}, {Qt::Key_Up, "a"}, {Qt::Key_Down, "\nb"},
    };
    for (const auto& [key, text] : walk) {
        QTest::keyClick(line, key);
        EXPECT_EQ(line->toPlainText(), text);
    }

    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus()) << "Tab moves the focus";
}

TEST(ChatInputLine, KeysOfTheChannelInputLine)
{
    tavik::lookfeel::testsupport::ensureApp();
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* line = new ChatInputLine(&window, ChatInputLine::Kind::Channel);
    box->addWidget(line);
    box->addWidget(new QLineEdit(&window));
    line->setNickSource([] { return ChatInputLine::Nicks{{"@John", "+Joe", "Joanna"}, QStringLiteral("@+")}; });
    QStringList sent;
    line->setSend([&sent](const QString& text) { sent << text; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    line->setFocus();

    // Tab completes and stays in the input line; any other key ends the walk.
    QTest::keyClicks(line, QStringLiteral("hi jo"));
    const std::vector<QString> steps{"hi John", "hi Joe", "hi Joanna", "hi jo", "hi John"};
    for (const QString& expected : steps) {
        QTest::keyClick(line, Qt::Key_Tab);
        EXPECT_EQ(line->toPlainText(), expected);
    }
    EXPECT_TRUE(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral(" J"));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("hi John John"));

    // Alt codes go to the end whatever the caret; Alt+I is not a key of this line.
    line->moveCursor(QTextCursor::Start);
    QTest::keyClick(line, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(line, Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("hi John John\x02"));

    // After a send the line break stays; the completion drops it.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{QStringLiteral("hi John John\x02")});
    QTest::keyClicks(line, QStringLiteral("Joa"));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("Joanna"));
}
