// The card record cache.
#include "test_db_env.h"

using namespace tavik;
using namespace tavik::testdb;

namespace {

CardInfo Card(qint32 id, const QString& title)
{
    CardInfo c;
    c.CardID = id;
    c.CardTitle = title;
    // RulesText and FlavorText end in whitespace and FlavorText also starts with two spaces, so a
    // test can tell trimming at the end from trimming at both ends.
    c.RulesText = QStringLiteral("Rules \r\n\t ");
    c.FlavorText = QStringLiteral("  Flavour\n");
    c.OracleText = QStringLiteral("Oracle");
    c.Artist = QStringLiteral("Someone");
    return c;
}

} // namespace

TEST(CardInfoCache, IdZeroGivesNothingAndLoadsNothing)
{
    RecordingTable table;
    CardInfoCache cache(table);
    EXPECT_EQ(cache.GetCardInfo(0), nullptr);
    EXPECT_TRUE(table.loads.isEmpty());
}

TEST(CardInfoCache, FirstRecordWinsWithTrimmedTexts)
{
    RecordingTable table;
    CardInfoCache cache(table);
    cache.CacheCardInfo(Card(5, QStringLiteral("First")));
    cache.CacheCardInfo(Card(5, QStringLiteral("Second")));
    const CardInfoPtr c = cache.GetCardInfo(5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CardTitle, QStringLiteral("First"));
    EXPECT_EQ(c->RulesText, QStringLiteral("Rules"));
    EXPECT_EQ(c->FlavorText, QStringLiteral("  Flavour"));
    // Card sets Artist to "Someone", so the empty value shows that the cached record drops this
    // field and can't give it back.
    EXPECT_TRUE(c->Artist.isEmpty());
    EXPECT_TRUE(table.loads.isEmpty());
}

TEST(CardInfoCache, FailedLoadLeavesAnEntryThatCountsAsAbsent)
{
    RecordingTable table;
    CardInfoCache cache(table);
    // Seat 3 differs from the -1 that seatSeen starts with, so seeing it in the hook proves that
    // the load was given the result of this callback.
    cache.setLocalSeat([] { return 3; });
    int seatSeen = -1;
    table.onLoad = [&](const QString&, int seat) { seatSeen = seat; };
    EXPECT_EQ(cache.GetCardInfo(9), nullptr);
    EXPECT_EQ(seatSeen, 3);
    // The failed load leaves one entry behind, so size is 1 while IsCardInfoCached still says no.
    EXPECT_EQ(cache.size(), 1);
    EXPECT_FALSE(cache.IsCardInfoCached(9));
    // Asked again, the load runs again; a record cached later replaces the empty entry.
    EXPECT_EQ(cache.GetCardInfo(9), nullptr);
    EXPECT_EQ(table.loads.size(), 2);
    cache.CacheCardInfo(Card(9, QStringLiteral("Late")));
    ASSERT_NE(cache.GetCardInfo(9), nullptr);
    EXPECT_EQ(cache.size(), 1);
}

TEST(CardInfoCache, RecordSurvivesTheCacheBeingEmptiedWhileLoading)
{
    RecordingTable table;
    CardInfoCache cache(table);
    cache.CacheCardInfo(Card(1, QStringLiteral("Held")));
    const CardInfoPtr held = cache.GetCardInfo(1);
    // The hook empties and refills the cache in the middle of GetCardInfo(2), so the result has to
    // come from the entry as it is after the load. Record 1 must stay readable through held even
    // though the cache no longer lists it.
    table.onLoad = [&](const QString& id, int) {
        cache.clear(); // events during the load reset the table
        cache.CacheCardInfo(Card(id.toInt(), QStringLiteral("Loaded")));
    };
    const CardInfoPtr loaded = cache.GetCardInfo(2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CardTitle, QStringLiteral("Loaded"));
    EXPECT_EQ(held->CardTitle, QStringLiteral("Held"));
    EXPECT_FALSE(cache.IsCardInfoCached(1));
}

TEST(CardInfoCache, TrimKeepsOnlyTheGivenIds)
{
    RecordingTable table;
    CardInfoCache cache(table);
    for (int id : {1, 2, 3})
        cache.CacheCardInfo(Card(id, QStringLiteral("x")));
    cache.trim({1, 3});
    EXPECT_TRUE(cache.IsCardInfoCached(1));
    EXPECT_FALSE(cache.IsCardInfoCached(2));
    EXPECT_TRUE(cache.IsCardInfoCached(3));
}
