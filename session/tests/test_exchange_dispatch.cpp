// The data-exchange words through the dispatchers of a host and a client joined by fake links:
// card numbers and card records asked and answered, none of them forwarded.
#include "NetTestLoop.h"
#include "TableHarness.h"

#include "session/dispatch/SessionTableServices.h"
#include "session/exchange/SessionExchange.h"

#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;

namespace {

// One machine: a table with its exchange.
struct Machine {
    session::testing::TableHarness h;
    QTemporaryDir root;
    platform::DataFolder folder{root.path()};
    foundation::MissingPictures missing;
    foundation::Pictures pictures{folder, h.records, h.nullServices, missing};
    QStringList xlog;
    exchange::SessionExchange x{{h.table, h.links, h.view, h.records, pictures, missing, folder,
                                 [this](const QString& l) { xlog.append(l); }}};

    Machine() { h.seats(3); }
};

struct DispatchFixture : ::testing::Test {
    Machine host;
    Machine ann; // seat 1 on connection 2

    DispatchFixture()
    {
        host.h.host({2, 3});
        host.h.table.Player(1)->tcpClient = 2;
        host.h.table.Player(2)->tcpClient = 3;
        ann.h.links.isClient = true;
        ann.h.table.LocalSeat = 1;
        // One wait round carries Ann's messages to the host and the host's answers to Ann back.
        ann.x.cards.pump = [this](int, int) {
            const QStringList up = ann.h.links.toServer;
            ann.h.links.toServer.clear();
            for (const QString& m : up)
                host.h.run(m, 2);
            const auto down = host.h.links.sent;
            host.h.links.sent.clear();
            for (const auto& s : down)
                if (s.first == 2)
                    ann.h.run(s.second, foundation::Origin::FromHost);
            return true;
        };
        ann.x.cards.waitStepMs = 1;
        ann.x.cards.waitLimitMs = 200;
    }
    foundation::CardInfo record(qint32 id, const QString& title)
    {
        foundation::CardInfo info;
        info.CardID = id;
        info.CardTitle = title;
        return info;
    }
};

TEST_F(DispatchFixture, CardNumbersAreAskedFromTheHostOnly)
{
    host.h.links.clearRecords();
    EXPECT_EQ(ann.x.cards.GetNewCardNumbers(3), 1);
    EXPECT_EQ(ann.h.table.LastCardNumber, 3);
    EXPECT_EQ(host.h.table.LastCardNumber, 3);
    EXPECT_EQ(ann.x.cards.GetNewCardNumber(), 4);
    // Nothing went to connection 3, and the dealer of the host saw none of it.
    EXPECT_TRUE(host.h.links.sent.isEmpty());
    EXPECT_TRUE(host.h.dealer.calls.isEmpty());
}

TEST_F(DispatchFixture, CardRecordsCrossWithoutForwarding)
{
    host.h.records.CacheCardInfo(record(1003, QStringLiteral("Tide; Caller = 3")));
    ann.x.cards.LoadCardInfo(QStringLiteral("1003"), 1);
    const auto r = ann.h.records.find(1003);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CardTitle, QStringLiteral("Tide; Caller = 3"));
    EXPECT_EQ(r->origin, foundation::CardOrigin::Peer);
    EXPECT_TRUE(host.h.links.sent.isEmpty());

    // An id nobody knows: the empty answer is harmless and the wait ends at its limit.
    ann.x.cards.LoadCardInfo(QStringLiteral("5555"), 1);
    EXPECT_FALSE(ann.h.records.IsCardInfoCached(5555));
    EXPECT_TRUE(ann.xlog.join(u'\n').contains(QStringLiteral("5555")));
    // The client goes on dispatching.
    ann.h.run(QStringLiteral("=D;ID=6000;TITLE=Later"), foundation::Origin::FromHost);
    EXPECT_TRUE(ann.h.records.IsCardInfoCached(6000));
}

TEST_F(DispatchFixture, RepliesOnlyTheHostSends)
{
    host.h.run(QStringLiteral("=GOTCARDNUMBER;I=5"), 3);
    ASSERT_EQ(host.h.links.dropped.size(), 1);
    EXPECT_EQ(host.h.links.dropped[0].first, 3);
    EXPECT_EQ(host.x.cards.CardNumberReply, 0);
}

TEST_F(DispatchFixture, LIsForwardedOnceItsRecordsAreInWhileOthersAreServed)
{
    tests::ensureCoreApp();
    host.h.records.CacheCardInfo(record(7000, QStringLiteral("Known")));
    host.x.cards.pump = [](int, int) -> bool { ADD_FAILURE() << "a host never waits inside a dispatch"; return false; };
    host.h.run(QStringLiteral("=L;DATA=7000,7001"), 2);
    // The host asked seat 1's connection and went on: seat 2's message is served meanwhile.
    EXPECT_EQ(host.h.links.sent, (QList<QPair<int, QString>>{{2, QStringLiteral("=GETCARDINFO;DATA=7001")}}));
    host.h.run(QStringLiteral("=SETLIFE;I=2;VALUE=9"), 3);
    EXPECT_EQ(host.h.table.Player(2)->Life, QStringLiteral("9"));
    EXPECT_EQ(host.h.links.sentTo(QStringLiteral("=SETLIFE;I=2;VALUE=9")), QList<int>{2});
    EXPECT_TRUE(host.h.links.sentTo(QStringLiteral("=L;DATA=7000,7001")).isEmpty());
    EXPECT_TRUE(host.h.dealer.calls.size() == 1);

    // The record comes: the L goes on, as it came, to everyone but its sender, and to the dealer.
    host.h.run(QStringLiteral("=D;ID=7001;TITLE=Seven"), 2);
    ASSERT_TRUE(tests::waitUntil([&] { return !host.h.links.sentTo(QStringLiteral("=L;DATA=7000,7001")).isEmpty(); }));
    EXPECT_EQ(host.h.links.sentTo(QStringLiteral("=L;DATA=7000,7001")), QList<int>{3});
    EXPECT_EQ(host.h.dealer.calls.size(), 2);

    // No answer: at the limit the L goes on with the ids the host holds; with none, not at all.
    host.x.cards.waitLimitMs = 30;
    host.h.links.clearRecords();
    host.h.run(QStringLiteral("=L;DATA=7000,7002"), 2);
    ASSERT_TRUE(tests::waitUntil([&] { return host.x.cards.hostWaits() == 0; }));
    EXPECT_EQ(host.h.links.sentTo(QStringLiteral("=L;DATA=7000")), QList<int>{3});
    host.h.links.clearRecords();
    host.h.run(QStringLiteral("=L;DATA=7003"), 2);
    ASSERT_TRUE(tests::waitUntil([&] { return host.x.cards.hostWaits() == 0; }));
    EXPECT_EQ(host.h.links.sent, (QList<QPair<int, QString>>{{2, QStringLiteral("=GETCARDINFO;DATA=7003")}}));

    // The sender's seat goes while it waits: the L goes no further.
    host.x.cards.waitLimitMs = 600000;
    host.h.links.clearRecords();
    host.h.run(QStringLiteral("=L;DATA=7004"), 2);
    host.h.table.Player(1)->tcpClient = -1;
    host.h.records.CacheCardInfo(record(7004, QStringLiteral("Four")));
    host.x.cards.recordCached();
    ASSERT_TRUE(tests::waitUntil([&] { return host.x.cards.hostWaits() == 0; }));
    EXPECT_TRUE(host.h.links.sentTo(QStringLiteral("=L;DATA=7004")).isEmpty());
    EXPECT_TRUE(host.h.log.join(u'\n').contains(QStringLiteral("Dropped L")));
}

TEST_F(DispatchFixture, TableServicesLoadRecordsAndStorePicturesThroughTheExchange)
{
    dispatch::SessionTableServices services{ann.h.stack.dispatcher, ann.h.links, ann.h.table, ann.h.view};
    host.h.records.CacheCardInfo(record(1003, QStringLiteral("Three")));
    services.loadCardInfo(QStringLiteral("1003"), 1);
    EXPECT_TRUE(ann.h.records.IsCardInfoCached(1003));

    QDir(ann.root.path()).mkpath(QStringLiteral("Pics"));
    ann.pictures.setFolders(ann.root.filePath(QStringLiteral("Pics")), QString());
    ann.missing.add(1003, false);
    services.executeImage2(1003, false, "small");
    EXPECT_FALSE(ann.missing.FindMissingPicture(1003, false));
    EXPECT_TRUE(QFile::exists(ann.pictures.GetPicturePath(*ann.h.records.find(1003), false)));
}

} // namespace
