// The channel window's rules without widgets: ban masks, the nick menu's state, the menu's lines,
// the layout, the advertising cadence, and the channel timer run by a headless core.
#include "chat/channel/AdvertClock.h"
#include "chat/channel/ChannelLayout.h"
#include "chat/channel/NickMenuRules.h"
#include "chat/core/UserInformation.h"
#include "test_irc_support.h"

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

// Kinds 0 to 3 narrow the mask step by step: the host's tail, then the user, then the nick, then
// the full host. The tail drops the first label, so "a.b.c" becomes "*.b.c", and a host without a
// dot becomes a plain "*". Kinds outside the range, here 7 and -1, act as kind 0.
TEST(ChannelRules, BanMasks)
{
    struct Case {
        int kind;
        const char* host;
        const char* mask;
    };
    const Case cases[] = {
        {0, "u@a.b.c", "*!*@*.b.c"},
        {1, "u@a.b.c", "*!u@*.b.c"},
        {2, "u@a.b.c", "nick!u@*.b.c"},
        {3, "u@a.b.c", "nick!u@a.b.c"},
        {0, "u@localhost", "*!*@*"},
        {2, "u@localhost", "nick!u@*"},
        {3, "u@localhost", "nick!u@localhost"},
        {7, "u@a.b.c", "*!*@*.b.c"},
        {-1, "u@a.b.c", "*!*@*.b.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(banMask(c.kind, QStringLiteral("nick"), QString::fromLatin1(c.host)), QString::fromLatin1(c.mask))
            << c.kind << " " << c.host;
}

// The enabled entries follow the viewer's own status, while the check marks follow the status of
// the nick clicked on. Bob is an operator throughout, so only the viewer changes between the first
// three states.
TEST(ChannelRules, NickMenuStateFollowsTheOwnStatus)
{
    clsUserInformation bob;
    bob.Oped = true;
    bob.IsTavikChat = true;
    NickMenuState op = nickMenuState(OwnStatus::Operator, &bob, true, false);
    EXPECT_TRUE(op.opens && op.gameVisible && op.opChecked);
    EXPECT_FALSE(op.halfOpChecked || op.voiceChecked);
    EXPECT_TRUE(op.banEnabled && op.kickEnabled && op.kickBanEnabled && op.voiceEnabled && op.opEnabled
                && op.halfOpEnabled);

    const NickMenuState half = nickMenuState(OwnStatus::HalfOp, &bob, true, false);
    EXPECT_TRUE(half.banEnabled && half.kickEnabled && half.kickBanEnabled && half.voiceEnabled);
    // A half-operator can ban, kick and give voice, but cannot hand out operator or half-operator
    // status.
    EXPECT_FALSE(half.opEnabled || half.halfOpEnabled);

    const NickMenuState none = nickMenuState(OwnStatus::None, &bob, true, false);
    // The menu still opens for a viewer without status, and Bob's operator mark stays checked
    // although the entry is disabled.
    EXPECT_TRUE(none.opens && none.opChecked);
    EXPECT_FALSE(none.banEnabled || none.kickEnabled || none.kickBanEnabled || none.voiceEnabled || none.opEnabled
                 || none.halfOpEnabled);

    // "Game": only for a user of this program, and not while an invitation is pending.
    EXPECT_FALSE(nickMenuState(OwnStatus::Operator, &bob, false, false).gameVisible);
    EXPECT_FALSE(nickMenuState(OwnStatus::Operator, &bob, true, true).gameVisible);
    // No participant record: no menu.
    EXPECT_EQ(nickMenuState(OwnStatus::Operator, nullptr, true, false), NickMenuState{});

    clsUserInformation own;
    EXPECT_EQ(ownStatusOf(&own), OwnStatus::None);
    own.HOped = true;
    EXPECT_EQ(ownStatusOf(&own), OwnStatus::HalfOp);
    // The half-operator flag is still set here, so this also shows that the higher status wins; an
    // owner counts as an operator.
    own.Owner = true;
    EXPECT_EQ(ownStatusOf(&own), OwnStatus::Operator);
    EXPECT_EQ(ownStatusOf(nullptr), OwnStatus::None);
}

// Compares the exact IRC text of each menu entry, without a line end. CTCP requests are wrapped in
// \x01 characters, and an empty result means there is nothing to send.
TEST(ChannelRules, MenuLines)
{
    const QString c = QStringLiteral("#c");
    const QString mask = banMask(0, QStringLiteral("bob"), QStringLiteral("u@a.b.c"));
    EXPECT_EQ(NickLines::ban(c, mask, true), QStringLiteral("MODE #c +b *!*@*.b.c"));
    EXPECT_EQ(NickLines::ban(c, mask, false), QStringLiteral("MODE #c -b *!*@*.b.c"));
    EXPECT_EQ(NickLines::kick(c, QStringLiteral("bob")), QStringLiteral("KICK #c bob"));
    EXPECT_EQ(NickLines::status(c, QLatin1Char('o'), QStringLiteral("bob"), false), QStringLiteral("MODE #c -o bob"));
    EXPECT_EQ(NickLines::status(c, QLatin1Char('h'), QStringLiteral("bob"), true), QStringLiteral("MODE #c +h bob"));
    EXPECT_EQ(NickLines::ping(QStringLiteral("bob"), 1700000000),
              QStringLiteral("PRIVMSG bob :\x01PING 1700000000\x01"));
    EXPECT_EQ(NickLines::ctcp(QStringLiteral("bob"), QStringLiteral("TIME")),
              QStringLiteral("PRIVMSG bob :\x01TIME\x01"));
    EXPECT_EQ(NickLines::xdccList(QStringLiteral("bob")), QStringLiteral("PRIVMSG bob :\x01XDCC List\x01"));
    EXPECT_EQ(NickLines::xdccGet(QStringLiteral("bob"), QStringLiteral("#3")),
              QStringLiteral("PRIVMSG bob :\x01XDCC GET #3\x01"));
    // Without a pack there is no request, not one with an empty name.
    EXPECT_EQ(NickLines::xdccGet(QStringLiteral("bob"), QString()), QString());
    // Line ends are removed from the topic, so "QUIT" stays part of the text and does not become a
    // command of its own.
    EXPECT_EQ(NickLines::topic(c, QStringLiteral("a\r\nQUIT")), QStringLiteral("TOPIC #c :aQUIT"));
    EXPECT_EQ(NickLines::topic(c, QString()), QString());
    EXPECT_EQ(NickLines::whois(QStringLiteral("bob")), QStringLiteral("WHOIS bob"));
    // A nick that is not one word sends nothing.
    EXPECT_EQ(NickLines::kick(c, QStringLiteral("b b")), QString());
    EXPECT_EQ(withoutStatus(QStringLiteral("@bob")), QStringLiteral("bob"));
    // Only one leading sign is removed, so the "%" after "+" stays; "~" is not among the signs
    // removed at all.
    EXPECT_EQ(withoutStatus(QStringLiteral("+%bob")), QStringLiteral("%bob"));
    EXPECT_EQ(withoutStatus(QStringLiteral("~bob")), QStringLiteral("~bob"));
}

// The expected rectangles use a 771 by 495 window and a line height of 21. The incoming text is
// 771 - 12 - 120 = 639 wide and 495 - 61 = 434 high, which puts the outgoing line at y 466. The
// nick list starts at x 647 and ends at 767, leaving the same margin of 4 as on the left.
TEST(ChannelRules, LayoutAndLeastSize)
{
    const ChannelRects r = channelLayout(QSize(771, 495), 21);
    EXPECT_EQ(r.topic, QRect(4, 4, 763, 21));
    EXPECT_EQ(r.incoming, QRect(4, 28, 771 - 12 - 120, 495 - 61));
    EXPECT_EQ(r.outgoing, QRect(4, 28 + 434 + 4, 639, 21));
    EXPECT_EQ(r.nickList, QRect(639 + 8, 29, 120, 21 + 434 + 4));

    EXPECT_EQ(snappedChannelSize(QSize(400, 300)), std::nullopt);
    // The least size is 165 by 114, and only the side below it is raised.
    EXPECT_EQ(snappedChannelSize(QSize(100, 300)), QSize(165, 300));
    EXPECT_EQ(snappedChannelSize(QSize(400, 50)), QSize(400, 114));
}

// The clock keeps no state of its own: the tick count and the first-notice flag are passed in and
// changed by each call, so the test can set and inspect them directly.
TEST(ChannelRules, AdvertCadence)
{
    struct Run {
        bool enabled;
        int interval;
        int firstDue; // the tick of the first advert (0: none in 2000 ticks)
    };
    // A unit of interval is 59 ticks, so 15 gives 15 * 59 = 885. Zero and negative intervals count
    // as 1 and give 59.
    const Run runs[] = {{true, 15, 885}, {true, 1, 59}, {true, 0, 59}, {true, -3, 59}, {false, 15, 0}};
    for (const Run& r : runs) {
        int ticks = 0;
        bool first = false;
        int due = 0;
        // Stops at the first due tick, so the count checked below is the one that very tick left
        // behind.
        for (int t = 1; t <= 2000 && !due; ++t)
            if (AdvertClock::tick(ticks, first, r.enabled, r.interval))
                due = t;
        EXPECT_EQ(due, r.firstDue) << r.enabled << " " << r.interval;
        if (due) {
            EXPECT_EQ(ticks, 0);
        }
    }
    // FirstNotice: due at once, even with NoticeEnabled off, and consumed with the count.
    int ticks = 500;
    bool first = true;
    EXPECT_TRUE(AdvertClock::tick(ticks, first, false, 15));
    EXPECT_FALSE(first);
    EXPECT_EQ(ticks, 0);
    // With the request consumed and notices off, the following tick is not due.
    EXPECT_FALSE(AdvertClock::tick(ticks, first, false, 15));
    // After a due tick the period starts again: 885 more.
    ticks = 0;
    int next = 0;
    for (int t = 1; t <= 885 && !next; ++t)
        if (AdvertClock::tick(ticks, first, true, 15))
            next = t;
    EXPECT_EQ(next, 885);
}

// Runs the channel timer in a core without widgets. The two duties registered here record their
// calls as network index and channel, such as "0#c", in place of the real work, so the tests read
// the lists to see what the timer asked for.
struct ChannelTimerTest : ::testing::Test {
    testing::CoreRig rig;
    QStringList wire;
    QStringList adverts;
    QStringList checks;
    // The advertise duty's return value: true tells the timer that the advert contained a server,
    // which decides whether a check for servers follows.
    bool serverGoesIn = false;

    ChannelTimerTest()
    {
        rig.sendTo([this](int, const QString& line) { wire << line; });
        rig.ctx.settings.NoticeEnabled = true;
        rig.ctx.settings.NoticeInterval = 15;
        NetworkTimer& t = rig.core->timer();
        t.registerChannelDuty(NetworkTimer::Advertise, [this](int index, const QString& channel) {
            adverts << QString::number(index) + channel;
            return serverGoesIn;
        });
        t.registerChannelDuty(NetworkTimer::PublicServerCheck, [this](int index, const QString& channel) {
            checks << QString::number(index) + channel;
            return false;
        });
        // The join and the 366 that ends the names list set up the "#c" window on network 0 that
        // the tests work on.
        rig.core->ChatExecute(0, ":ann!a@h JOIN #c\r\n:srv 366 ann #c :End of /NAMES list.\r\n");
    }
    ChatWindowModel& channel() { return *rig.core->findWindow(0, QStringLiteral("#c")); }
    // Ticks until the first advert; the number of ticks, 0 when none came within limit.
    int ticksToAdvert(int limit)
    {
        // Compares with the size at the start, so adverts from earlier in the test do not count.
        const qsizetype before = adverts.size();
        for (int t = 1; t <= limit; ++t) {
            rig.core->ChannelTimerTick();
            if (adverts.size() > before)
                return t;
        }
        return 0;
    }
};

TEST_F(ChannelTimerTest, AdvertsAtTheIntervalAndOnRequest)
{
    // Asserted first because channel() dereferences the result without a check; a missing window
    // ends the test here.
    ASSERT_TRUE(rig.core->findWindow(0, QStringLiteral("#c")));
    EXPECT_EQ(ticksToAdvert(2000), 885);
    EXPECT_EQ(adverts, QStringList{QStringLiteral("0#c")});
    // "Advertise now": the next tick, with NoticeEnabled off too.
    rig.ctx.settings.NoticeEnabled = false;
    // Ten ticks are far short of the 885 the interval needs, so an advert right after them can
    // only come from the request.
    for (int i = 0; i < 10; ++i)
        rig.core->ChannelTimerTick();
    channel().FirstNotice = true;
    EXPECT_EQ(ticksToAdvert(5), 1);
    EXPECT_FALSE(channel().FirstNotice);
    EXPECT_EQ(channel().AdvertTicks, 0);
    // Two thousand ticks cover more than two full periods, so this shows that the request did not
    // switch the regular adverts back on.
    EXPECT_EQ(ticksToAdvert(2000), 0);
    // Advertize off: the cadence runs, nothing goes out.
    channel().Advertize = false;
    channel().FirstNotice = true;
    EXPECT_EQ(ticksToAdvert(5), 0);
    // The request is used up although nothing was sent, so it is not held back until Advertize is
    // on again.
    EXPECT_FALSE(channel().FirstNotice);
}

// Follows the request over two ticks. The first sends an advert whose duty returns false, which
// sets AskForServers; the second runs the check and clears the flag.
TEST_F(ChannelTimerTest, AnAdvertWithoutServersAsksForTheCheck)
{
    rig.ctx.settings.QueryServers = true;
    channel().FirstNotice = true;
    rig.core->ChannelTimerTick();
    EXPECT_EQ(adverts.size(), 1);
    EXPECT_TRUE(channel().AskForServers);
    // The check must not run in the same tick as the advert that asked for it.
    EXPECT_TRUE(checks.isEmpty());
    rig.core->ChannelTimerTick();
    EXPECT_EQ(checks, QStringList{QStringLiteral("0#c")});
    EXPECT_FALSE(channel().AskForServers);
    // The check is also announced to the user as a line in the channel's window.
    EXPECT_TRUE(rig.has(QStringLiteral("text|0|#c|19|*** Checking for Public Servers - #c")))
        << rig.events.join('\n').toStdString();

    // A server went in: no check.
    serverGoesIn = true;
    channel().FirstNotice = true;
    rig.core->ChannelTimerTick();
    EXPECT_FALSE(channel().AskForServers);

    // Offline the request is only cleared.
    rig.core->setSendSeam(nullptr);
    // Emptied so that the earlier check cannot be mistaken for a new one.
    checks.clear();
    channel().AskForServers = true;
    rig.core->ChannelTimerTick();
    EXPECT_FALSE(channel().AskForServers);
    EXPECT_TRUE(checks.isEmpty());
}

} // namespace
} // namespace tavik::chat
