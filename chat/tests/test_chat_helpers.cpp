/*
 * Checks free helper functions for addresses, text, dates, sorting, files and message box buttons
 * by comparing their exact results for small inputs. Where one function has several inputs, a
 * table of input and expected output is run in a loop. Two tests reach beyond their own variables:
 * the date test changes the time zone of the whole process and has to put it back, and the file
 * test writes into the data folder of a ChatEnv.
 */
#include "chat/util/BoxButtons.h"
#include "chat/util/ChatHelpers.h"
#include "platform/Clock.h"
#include "test_chatsettings_env.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <time.h>

namespace tavik::chat {
namespace {

using testing::ChatEnv;

TEST(ChatHelpers, AddressConversions)
{
    struct Case {
        QString in;
        QString out;
    };
    // The text is a 32-bit number, signed or unsigned, whose highest byte is the first octet.
    // -1062731519 plus 4294967296 is 3232235777, or 0xC0A80101, so both rows give 192.168.1.1. A
    // leading blank is accepted; a dotted address or a word gives an empty string.
    const Case dcc[] = {{QStringLiteral("3232235777"), QStringLiteral("192.168.1.1")},
                        {QStringLiteral("-1062731519"), QStringLiteral("192.168.1.1")},
                        {QStringLiteral(" 16909060"), QStringLiteral("1.2.3.4")},
                        {QStringLiteral("4294967295"), QStringLiteral("255.255.255.255")},
                        {QStringLiteral("1.2.3.4"), QString()},
                        {QStringLiteral("x"), QString()}};
    for (const Case& c : dcc)
        EXPECT_EQ(DccNumberToAddress(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(DccNumberToAddress(qint64(3232235777LL)), QStringLiteral("192.168.1.1"));

    // By default the octets come back in reverse order, so a caller that wants the usual notation
    // has to pass false.
    EXPECT_EQ(ResolveAddress(QStringLiteral("10.1.2.3")), QStringLiteral("3.2.1.10"));
    EXPECT_EQ(ResolveAddress(QStringLiteral("10.1.2.3"), false), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(ResolveAddress(QStringLiteral("localhost")), QStringLiteral("1.0.0.127"));
    EXPECT_EQ(ResolveAddress(QStringLiteral("localhost"), false), QStringLiteral("127.0.0.1"));
    // Names under .invalid are reserved and do not resolve, so this shows that a failed lookup
    // gives an empty string.
    EXPECT_EQ(ResolveAddress(QStringLiteral("no-such-host.invalid")), QString());
    EXPECT_EQ(ResolveAddress(QString()), QString());
}

TEST(ChatHelpers, WordsLinksAndFractions)
{
    // The double blank inside the text survives, while the trailing one is dropped.
    EXPECT_EQ(CapitalizeWords(QStringLiteral("one  two three ")), QStringLiteral("One  Two Three"));
    EXPECT_EQ(CapitalizeWords(QString()), QString());
    // An empty last word still gets its separator, hence the comma at the end.
    EXPECT_EQ(JoinWords({QStringLiteral("a"), QStringLiteral("b"), QString()}, QStringLiteral(",")), QStringLiteral("a,b,"));

    // Blanks, line ends and punctuation go from the end, and a leading blank goes too, but a
    // closing bracket stays because it can belong to the link. Punctuation alone leaves nothing.
    const std::pair<QString, QString> links[] = {
        {QStringLiteral(" http://x.org/a?. "), QStringLiteral("http://x.org/a")},
        {QStringLiteral("www.x.com/q=1+-,'\r\n"), QStringLiteral("www.x.com/q=1")},
        {QStringLiteral("http://x.org/a(b)"), QStringLiteral("http://x.org/a(b)")},
        {QStringLiteral(".,?"), QString()},
        {QString(), QString()},
    };
    for (const auto& [in, out] : links)
        EXPECT_EQ(TrimLinkEnd(in), out) << in.toStdString();

    // The result is the floor minus the value: 2 - 2.75 and -2 + 1.25 both give -0.75, and a whole
    // number gives 0.
    EXPECT_DOUBLE_EQ(GetNegativeFraction(2.75), -0.75);
    EXPECT_DOUBLE_EQ(GetNegativeFraction(-1.25), -0.75);
    EXPECT_DOUBLE_EQ(GetNegativeFraction(3.0), 0.0);
}

TEST(ChatHelpers, DatesUseThePresentOffset)
{
    // The checks up to the restore are EXPECTs, which do not leave the test on failure, so the old
    // zone comes back for the tests that follow.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Etc/GMT-1"); // UTC+1, no daylight saving
    // The C library keeps the zone it has read, so it must be told to read TZ again after each
    // change.
    tzset();
    const qint32 offset = LocalTimeOffset(platform::Clock());
    EXPECT_EQ(offset, 3600);
    EXPECT_EQ(UnixTimeToDate(0, offset), QStringLiteral("1970-01-01 01:00:00"));
    EXPECT_EQ(DateToUnixTime(QStringLiteral("1970-01-01 01:00:00"), offset), 0);
    // A null value means TZ was not set at all, which is different from set but empty, so it is
    // removed again.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();

    const qint32 in2030 = 1906000000;
    // Five hours west of UTC, the same offset in both directions must cancel out to the second.
    EXPECT_EQ(DateToUnixTime(UnixTimeToDate(in2030, -18000), -18000), in2030);

    // In summer, a winter date converts with the summer offset.
    platform::Clock clock;
    // Freezing the clock in July fixes the offset at two hours whatever the day of the run. Noon
    // UTC in January then reads 14:00, where Berlin's winter time would be 13:00.
    clock.freeze(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin")));
    const qint32 summer = LocalTimeOffset(clock);
    EXPECT_EQ(summer, 7200);
    const qint32 january = 1767268800; // 2026-01-01 12:00 UTC
    EXPECT_EQ(UnixTimeToDate(january, summer), QStringLiteral("2026-01-01 14:00:00"));

    QStringList log;
    // 0 is also a valid time, so the logged line is what tells an unreadable date from 1970-01-01.
    EXPECT_EQ(DateToUnixTime(QStringLiteral("1/1/2026"), 0, [&log](const QString& l) { log << l; }), 0);
    EXPECT_EQ(log.size(), 1);
}

struct Record {
    int key = 0;
    int serial = 0;
    // The keys here stay between 0 and 199, so the subtraction cannot overflow.
    int Compare(const Record& other) const { return key - other.key; }
};

TEST(ChatHelpers, QuickSortObjectsSortsLikeStdSort)
{
    // The fixed seed gives the same records on each run, and 1000 records over 200 possible keys
    // are bound to contain duplicates.
    std::mt19937 random(7);
    std::vector<Record> records(1000);
    for (int i = 0; i < 1000; ++i)
        records[size_t(i)] = {int(random() % 200), i};
    std::vector<int> expected;
    for (const Record& r : records)
        expected.push_back(r.key);
    std::sort(expected.begin(), expected.end());
    auto byCompare = [](const Record& a, const Record& b) { return a.Compare(b); };
    // Both bounds are inclusive, so the last index is 999 and an empty vector is passed as 0 to
    // -1.
    QuickSortObjects(records, 0, 999, byCompare);
    std::vector<int> keys;
    std::vector<int> serials;
    for (const Record& r : records) {
        keys.push_back(r.key);
        serials.push_back(r.serial);
    }
    EXPECT_EQ(keys, expected);
    // Equal keys may end up in either order, so the serials are sorted and checked as a set.
    std::sort(serials.begin(), serials.end());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(serials[size_t(i)], i); // a permutation: nothing lost or doubled

    std::vector<Record> one{{5, 0}};
    QuickSortObjects(one, 0, 0, byCompare);
    std::vector<Record> none;
    QuickSortObjects(none, 0, -1, byCompare);
    EXPECT_EQ(one[0].key, 5);
}

TEST(ChatHelpers, FilesAndUrlShortcuts)
{
    ChatEnv env;
    ASSERT_TRUE(testing::writeBytes(env.path(QStringLiteral("five.txt")), "12345"));
    EXPECT_EQ(GetFileLength(env.path(QStringLiteral("five.txt"))), 5);
    EXPECT_EQ(GetFileLength(env.path(QStringLiteral("missing.txt"))), 0);

    QString address = QStringLiteral("http://x.org/a?b=\"c\"|d)");
    // The closing bracket is also removed from the caller's string. In the file name, characters
    // such as the colon, slash, dot, question mark, quote and bar each become an underscore, while
    // the equals sign stays.
    const QString path = WriteUrlShortcut(address, env.data);
    EXPECT_EQ(address, QStringLiteral("http://x.org/a?b=\"c\"|d"));
    EXPECT_EQ(path, env.path(QStringLiteral("Links/http___x_org_a_b=_c__d.url")));
    EXPECT_EQ(testing::fileBytes(path), QByteArray("[DEFAULT]\r\nBASEURL=http://x.org/a?b=\"c\"|d\r\n"
                                                   "[InternetShortcut]\r\nURL=http://x.org/a?b=\"c\"|d\r\n"));

    QString longAddress = QStringLiteral("http://") + QString(80, QLatin1Char('a'));
    // The name is cut to 50 characters before the extension: 7 for "http___" and 43 of the 80
    // letters.
    EXPECT_TRUE(WriteUrlShortcut(longAddress, env.data).endsWith(QStringLiteral("/http___") + QString(43, QLatin1Char('a')) + QStringLiteral(".url")));
}

TEST(ChatBoxButtons, SetsAndOutsideAnswers)
{
    struct Case {
        int set;
        QStringList captions;
        QList<int> slots;
        int enter;
    };
    // The slots depend on the number of buttons: one sits in 2, two in 3 and 1, three in 4, 2 and
    // 0. An unknown set such as 17 gives no buttons and an enter code of 0.
    const Case cases[] = {
        {0, {QStringLiteral("OK")}, {2}, 1},
        {64, {QStringLiteral("OK")}, {2}, 1},
        {32, {QStringLiteral("OK"), QStringLiteral("Cancel")}, {3, 1}, 1},
        {2, {QStringLiteral("Retry"), QStringLiteral("Ignore")}, {3, 1}, 3},
        {3, {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}, {4, 2, 0}, 6},
        {4, {QStringLiteral("Yes"), QStringLiteral("No")}, {3, 1}, 6},
        {5, {QStringLiteral("Retry"), QStringLiteral("Cancel")}, {3, 1}, 4},
        {17, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const BoxButtons b = themedBoxButtons(c.set);
        QStringList captions;
        QList<int> slots;
        for (const BoxButton& button : b.buttons) {
            captions << button.caption;
            slots << button.slot;
        }
        EXPECT_EQ(captions, c.captions) << c.set;
        EXPECT_EQ(slots, c.slots) << c.set;
        EXPECT_EQ(b.enterCode, c.enter) << c.set;
    }
    const BoxButtons yesNo = themedBoxButtons(4);
    // An answer may be a caption, with case and outer blanks ignored, or a code in digits. Either
    // counts only if the box has that button, so 1 and Cancel are refused for Yes and No.
    EXPECT_EQ(boxAnswerOf(yesNo, QStringLiteral(" yes")), 6);
    EXPECT_EQ(boxAnswerOf(yesNo, QStringLiteral("7")), 7);
    EXPECT_EQ(boxAnswerOf(yesNo, QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(boxAnswerOf(yesNo, QStringLiteral("Cancel")), std::nullopt);
}

} // namespace
} // namespace tavik::chat
