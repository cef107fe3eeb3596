/*
 * Exercises the check macro and the Expected result type with GoogleTest. The first test swaps in
 * a Qt message handler that gathers log lines in a shared list, then counts them; the second reads
 * values and errors back out of Expected objects.
 */
#include "foundation/Check.h"
#include "foundation/Expected.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tavik::foundation;

namespace {

QStringList g_lines;

// Keeps only the check category, so other Qt messages cannot change the count.
void collect(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QByteArray(context.category) == "tavik.check")
        g_lines.append(text);
}

// Returns -1 through the check's fallback when the hook is empty.
int callHook(const std::function<int()>& hook)
{
    TAVIK_CHECK(hook, return -1);
    return hook();
}

Expected<int> parsePositive(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        return fail(QStringLiteral("not a positive number: ") + text, 7);
    return n;
}

} // namespace

TEST(Check, FailedCheckLogsOncePerPlaceAndRunsItsFallback)
{
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    EXPECT_EQ(callHook([] { return 5; }), 5);
    EXPECT_EQ(callHook({}), -1);
    EXPECT_EQ(callHook({}), -1);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_lines.size(), 1);
    EXPECT_TRUE(g_lines[0].startsWith(QStringLiteral("check failed: hook, foundation/tests/test_check.cpp:")))
        << g_lines[0].toStdString();
}

TEST(Expected, HoldsAValueOrTheReason)
{
    const Expected<int> good = parsePositive(QStringLiteral("12"));
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 12);
    const Expected<int> bad = parsePositive(QStringLiteral("-3"));
    ASSERT_FALSE(bad);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(bad.error(), (Error{QStringLiteral("not a positive number: -3"), 7}));
    EXPECT_EQ(bad.value_or(0), 0);

    const Expected<void> done;
    EXPECT_TRUE(done);
    const Expected<void> refused = fail(QStringLiteral("refused"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, QStringLiteral("refused"));

    enum class Why { Missing, Locked };
    const Expected<QString, Why> locked = unexpected(Why::Locked);
    EXPECT_EQ(locked.error(), Why::Locked);
}
