// The data-exchange words through the dispatchers of a host and a client joined by fake links:
// card numbers and card records asked and answered, none of them forwarded.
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
                    ann.h.run(s.second, proto::kFromServer);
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
    ann.h.run(QStringLiteral("=D;ID=6000;TITLE=Later"), proto::kFromServer);
    EXPECT_TRUE(ann.h.records.IsCardInfoCached(6000));
}

TEST_F(DispatchFixture, RepliesOnlyTheHostSends)
{
    host.h.run(QStringLiteral("=GOTCARDNUMBER;I=5"), 3);
    ASSERT_EQ(host.h.links.dropped.size(), 1);
    EXPECT_EQ(host.h.links.dropped[0].first, 3);
    EXPECT_EQ(host.x.cards.CardNumberReply, 0);
}

TEST_F(DispatchFixture, LIsForwardedAfterLoading)
{
    host.x.cards.pump = [](int, int) { return false; }; // seat 1's connection answers nothing
    host.h.run(QStringLiteral("=L;DATA=7001"), 2);
    // The host asked seat 1's connection, then passed the L on to the others.
    ASSERT_FALSE(host.h.links.sent.isEmpty());
    EXPECT_EQ(host.h.links.sent[0], qMakePair(2, QStringLiteral("=GETCARDINFO;DATA=7001")));
    EXPECT_TRUE(host.h.links.sentTo(QStringLiteral("=L;DATA=7001")).contains(3));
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
