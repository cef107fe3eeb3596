/*
 * Checks that a frozen Clock moves by exactly the time it is advanced, and that Process starts a
 * program with its arguments passed on unsplit.
 */
#include "platform/Clock.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace tavik::platform;

TEST(Clock, FrozenClockMovesOnlyWhenAdvanced)
{
    Clock clock;
    EXPECT_FALSE(clock.frozen());
    const qint64 t0 = clock.tick();
    EXPECT_GE(clock.tick(), t0);

    clock.freeze(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59, 500)), 1000);
    EXPECT_EQ(clock.tick(), 1000);
    // 23 h 59 min 59.5 s are 82800 + 3540 + 59.5 = 86399.5 seconds.
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 86399.5);
    clock.advance(700);
    EXPECT_EQ(clock.tick(), 1700);
    // 700 ms after 23:59:59.500 is 0.2 s into the next day: the date moves on and the seconds
    // start again, while the tick just grows from 1000 to 1700.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 3, 2), QTime(0, 0, 0, 200)));
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 0.2);
    clock.unfreeze();
    EXPECT_GE(clock.tick(), t0);
}

TEST(Process, StartsWithoutAShell)
{
    QTemporaryDir dir;
    // Through a shell this would make "made" and "injected" in the working folder.
    const QString marker = dir.path() + QStringLiteral("/made; touch injected");
    qint64 pid = 0;
    ASSERT_TRUE(Process::startDetached(QStringLiteral("touch"), {QStringLiteral("made; touch injected")}, dir.path(), &pid));
    EXPECT_GT(pid, 0);
    QDeadlineTimer deadline(10000);
    // A detached program cannot be waited for, so the file it makes is polled for.
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/injected")));
    EXPECT_FALSE(Process::startDetached(dir.path() + QStringLiteral("/no-such-program"), {}));
    EXPECT_FALSE(Process::startDetached(QString(), {}));
}
