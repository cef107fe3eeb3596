// The dealer's clock: Unix seconds by the system's time-zone rules and the timer caption.
#include "dealer/state/DealerSeams.h"
#include "dealer/timer/DealerClock.h"
#include "dealer/timer/DealerTimer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace tavik::dealer::timer;

namespace {

// POSIX reads the sign in Etc zone names the other way round, so Etc/GMT-1 lies one hour ahead of
// UTC and local midnight is 23:00 UTC of the day before.
TEST(DealerClock, UnixSecondsOfLocalTimeOneHourAheadOfUtc)
{
    // The zone is this process's for the test only (tests of one executable may share a process).
    const QByteArray oldZone = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so the
    // restore needs this flag to tell them apart.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The destructor puts the zone back however the test is left. It refers to oldZone, which has
    // to be declared earlier so that it outlives this object.
    struct Restore {
        const QByteArray& zone;
        bool had;
        ~Restore()
        {
            if (had)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
            tzset();
        }
    } restore{oldZone, hadZone};
    qputenv("TZ", "Etc/GMT-1");
    tzset();
    EXPECT_EQ(GetUnixTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime)), -3600);
    EXPECT_EQ(GetUnixTime(QDateTime(QDate(1970, 1, 1), QTime(1, 0), Qt::LocalTime)), 0);
    // Past January 2038 the seconds go on.
    EXPECT_EQ(GetUnixTime(QDateTime(QDate(2040, 1, 1), QTime(1, 0), Qt::LocalTime)), 2208988800LL);

    tavik::platform::Clock clock;
    // Midnight UTC is 01:00 in the test zone, the same instant as the 2040 local time above, so
    // both overloads must agree.
    clock.freeze(QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(GetUnixTime(clock), 2208988800LL);
    EXPECT_EQ(TimeZoneOffset(clock), 3600);
}

TEST(DealerClock, NegativeFractionRoundsDown)
{
    // The result is what must be added to reach the whole number below: 2.25 - 0.25 = 2, and -0.5
    // - 0.5 = -1, where cutting off the fraction would give 0.
    EXPECT_EQ(NegativeFraction(2.25), -0.25);
    EXPECT_EQ(-0.5 + NegativeFraction(-0.5), -1);
    EXPECT_EQ(NegativeFraction(3), 0);
}

TEST(DealerClock, TimerCaptions)
{
    // Below zero the hours round down while minutes and seconds stay positive: -5 is -1 hour plus
    // 59:55. Hours may grow to three digits, and LIFE texts keep just their number.
    const struct {
        const char* r;
        const char* caption;
        qint32 seconds;
    } cases[] = {
        {"3725", "01:02:05", 5},  {"-5", "-01:59:55", 55}, {"0", "00:00:00", 0},
        {"360000", "100:00:00", 0}, {"LIFE20", "20", -1},  {"life5Life", "5", -1},
    };
    for (const auto& c : cases) {
        qint32 seconds = -1;
        EXPECT_EQ(TimerCaption(QString::fromLatin1(c.r), &seconds).toStdString(), c.caption) << c.r;
        EXPECT_EQ(seconds, c.seconds) << c.r;
    }
}

} // namespace

namespace {

using tavik::dealer::timer::DealerTimer;
using tavik::dealer::timer::TimerFields;

struct TimerRig final : tavik::dealer::DealerOutlet {
    tavik::platform::Clock clock;
    QStringList sent;
    DealerTimer timer{clock, *this};
    void execute(const QString& m) override { sent.append(m); }
    qint64 start = 0;
    qint32 interval = 0;
    qint32 enabled = 0;
    // The timer's changes must show in start, interval and enabled, so the returned fields have to
    // refer to these members, not copy them.
    TimerFields fields() { return {start, interval, enabled}; }

    TimerRig() { clock.freeze(QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC)); }
    QString lastR() const { return sent.isEmpty() ? QString() : sent.last().section(QStringLiteral("R="), 1); }
};

TEST(DealerTimer, StartShortenAndStop)
{
    TimerRig rig;
    rig.timer.StartDealerTimer(90, rig.fields());
    EXPECT_EQ(rig.sent.value(0), QStringLiteral("=DEALER;SP=-1;DC=TIMER;R=90"));
    EXPECT_EQ(rig.start, 2208988800LL);
    EXPECT_EQ(rig.enabled, -1);

    rig.clock.advance(5000);
    // A negative time shortens the set interval, not the time left: 90 - 30 = 60, although 85
    // seconds remained.
    rig.timer.StartDealerTimer(-30, rig.fields());
    EXPECT_EQ(rig.interval, 60);
    EXPECT_EQ(rig.start, 2208988805LL); // runs anew from now
    EXPECT_EQ(rig.lastR(), QStringLiteral("60"));

    rig.clock.advance(5000);
    rig.timer.StartDealerTimer(0, rig.fields());
    EXPECT_EQ(rig.lastR(), QStringLiteral("0"));
    EXPECT_EQ(rig.enabled, 0);
    EXPECT_EQ(rig.interval, 60);
    EXPECT_EQ(rig.start, 2208988805LL);
}

TEST(DealerTimer, StepsAnnounceOncePerSecond)
{
    TimerRig rig;
    rig.timer.StartDealerTimer(10, rig.fields());
    rig.clock.advance(3000);
    EXPECT_EQ(rig.timer.DealerTimerTick(rig.start, rig.interval), 7);
    EXPECT_EQ(rig.timer.DealerTimerTick(rig.start, rig.interval), 7);
    EXPECT_EQ(rig.sent.size(), 2); // the start and one step
    // 15 seconds have now passed of 10, and the count goes on below zero.
    rig.clock.advance(12000);
    EXPECT_EQ(rig.timer.DealerTimerTick(rig.start, rig.interval), -5);
    EXPECT_EQ(rig.lastR(), QStringLiteral("-5"));
}

TEST(DealerTimer, Expiry)
{
    // At 10 seconds the timer reports expiry but stays enabled; at 12 and 14 it also switches
    // itself off. From 5 seconds overdue it neither reports nor changes anything.
    const struct {
        qint64 secondsAfterStart;
        bool expired;
        qint32 enabledAfter;
    } cases[] = {{10, true, -1}, {12, true, 0}, {14, true, 0}, {15, false, -1}, {20, false, -1}, {5, false, -1}};
    for (const auto& c : cases) {
        TimerRig rig;
        rig.timer.StartDealerTimer(10, rig.fields());
        rig.clock.advance(c.secondsAfterStart * 1000);
        EXPECT_EQ(rig.timer.TimerExpired(rig.fields()), c.expired) << c.secondsAfterStart;
        EXPECT_EQ(rig.enabled, c.enabledAfter) << c.secondsAfterStart;
    }
    TimerRig stopped;
    EXPECT_FALSE(stopped.timer.TimerExpired(stopped.fields()));
    EXPECT_TRUE(stopped.sent.isEmpty());
}

} // namespace
