// Card records between machines: the D record on the wire, the GETCARDINFO answer, loading
// records from the database first and asking the host (or a seat's connection) for the rest
// with a bounded wait, the L message, and dropping records no card uses.
#include "NetTestLoop.h"
#include "TableHarness.h"

#include "session/exchange/CacheCardInfoProvider.h"
#include "session/exchange/CardExchange.h"
#include "session/exchange/CardRecordWire.h"
#include "session/exchange/ExchangeAppliers.h"
#include "session/proto/MessageParser.h"

#include "foundation/db/QueryTemplates.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using exchange::CardExchange;

namespace {

// Two cards of the installed starter database.
constexpr qint32 kDbCard = 50615021;
constexpr qint32 kDbCard2 = 50615004;

// Connects a CardExchange to the harness's table, links and record cache. A test starts without a
// database and adds one through withDatabase. Requests and answers are read from h.links, arrived
// records from h.records and log lines from xlog.
struct ExchangeFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps a reference to argc, so the variable has to live as long as the
        // application. The application is made once and stays for later suites, as the deferred
        // steps and time limits need its event loop.
        static int argc = 0;
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, nullptr);
    }

    session::testing::TableHarness h;
    QStringList xlog;
    // Holds references to members of h and a callback into xlog, so both must be declared before
    // it: they are then built first and destroyed last.
    CardExchange x{h.table, h.links, h.records, [this](const QString& l) { xlog.append(l); }};
    QTemporaryDir dir;
    // Qt keeps connections by name for the whole process, and the fixture's address makes the name
    // unique among living fixtures.
    QString connection = QStringLiteral("exchange_test_%1").arg(quintptr(this));
    foundation::db::QueryTemplates templates = foundation::db::QueryTemplates::Raw();
    int queries = 0;

    ExchangeFixture()
    {
        h.links.cardExchange = &x;
        x.waitStepMs = 1;
    }
    // The inner braces end the database handle before removeDatabase, which must not run while a
    // handle is still in use. In a test without a database both calls find nothing and do no harm.
    ~ExchangeFixture() override
    {
        { QSqlDatabase::database(connection, false).close(); }
        QSqlDatabase::removeDatabase(connection);
    }

    // Works on a copy in the temporary directory, so a test cannot change the installed file. A
    // failed ASSERT leaves this function but not the test that called it.
    void withDatabase()
    {
        const QString path = dir.filePath(QStringLiteral("Cards.mdb"));
        ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Cards.mdb"), path));
        // The SQLite driver reads the file, whatever its extension suggests.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // The callback looks the connection up by name on each call. Capturing the handle itself
        // would keep the connection in use when the destructor removes it.
        x.setDatabase([this] { ++queries; return QSqlDatabase::database(connection); }, &templates);
    }
    foundation::CardInfo record(qint32 id, const QString& title)
    {
        foundation::CardInfo info;
        info.CardID = id;
        info.CardTitle = title;
        return info;
    }
    // Parses the text as coming from the given origin and runs one applier on it. The applier's
    // result is dropped, so a test that needs it has to build the call itself.
    void apply(apply::Applier applier, const QString& text, proto::Origin origin)
    {
        auto f = proto::parseMessage(text, origin, h.stack.parse);
        ASSERT_TRUE(f.has_value()) << text.toStdString();
        apply::ApplyCall call{h.core(), *f, origin, h.links, h.dealer};
        applier(call);
    }
};

TEST_F(ExchangeFixture, DRecordCarriesEveryFieldUnchanged)
{
    foundation::CardInfo in;
    in.CardID = 1001;
    // The title holds the characters that separate fields and values, plus the percent sign used
    // for escaping. Sent raw, the semicolon would cut the title short after Ash.
    in.CardTitle = QStringLiteral("Ash; Bone = 100% #1");
    in.CardSetName = QStringLiteral("Set");
    in.ColorCode = QStringLiteral("G");
    in.CastingCost = QStringLiteral("2G");
    in.Power = QStringLiteral("2");
    in.Toughness = QStringLiteral("3");
    in.version = QStringLiteral("B");
    in.RulesText = QStringLiteral("line\r\nnext");
    in.FlavorText = QStringLiteral("f");
    in.OracleText = QStringLiteral("o");
    in.TournClassic = QStringLiteral("c");
    in.TournBlock = QStringLiteral("b");
    in.TournExtended = QStringLiteral("e");
    in.TournStandard = QStringLiteral("s");
    in.TournLegacy = QStringLiteral("l");
    in.SmallImagePath = QStringLiteral("small\\x.jpg");
    in.LargeImagePath = QStringLiteral("large\\x.jpg");
    in.RarityCode = QStringLiteral("R");
    in.SpellTypeName = QStringLiteral("Creature");
    in.CreatureClassName = QStringLiteral("Elf");
    const QString wire = exchange::DRecord(in);
    EXPECT_TRUE(wire.startsWith(QStringLiteral("=D;ID=1001;TITLE=")));
    // Field order of the record.
    const QStringList order = {"TITLE", "SETNAME", "COLOR", "CASTINGCOST", "POWER", "TOUGHNESS", "CARDVERSION",
                               "RULES", "FLAVOR", "ORACLE", "TOURNCLASSIC", "TOURNBLOCK", "TOURNEXTENDED",
                               "TOURNSTANDARD", "TOURNLEGACY", "SMALLIMAGE", "LARGEIMAGE", "RARITY", "SPELLTYPE",
                               "CREATURECLASS"};
    qsizetype at = 0;
    for (const QString& key : order) {
        // Searching with the semicolon and the equals sign matches whole keys. A missing key gives
        // -1 and a misplaced one a smaller position, so either fails the comparison.
        const qsizetype next = wire.indexOf(u';' + key + u'=');
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    // The rules text contains a line break, so this shows that it travels escaped. The comparison
    // after applying the record shows that it comes back intact.
    EXPECT_FALSE(wire.contains(u'\r'));
    EXPECT_FALSE(wire.contains(u'\n'));

    apply(exchange::applyCardRecord, wire, foundation::Origin::FromHost);
    const auto out = h.records.find(1001);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->CardTitle, in.CardTitle);
    EXPECT_EQ(out->RulesText, in.RulesText);
    EXPECT_EQ(out->TournLegacy, QStringLiteral("l"));
    EXPECT_EQ(out->CreatureClassName, QStringLiteral("Elf"));
    EXPECT_EQ(out->LargeImagePath, in.LargeImagePath);
    // The origin is not a field of the record. The applier marks what it receives as Peer, while
    // records read from the database are marked Database.
    EXPECT_EQ(out->origin, foundation::CardOrigin::Peer);
}

TEST_F(ExchangeFixture, DWithoutNumericIdIsNotCachedAndFirstRecordWins)
{
    // A missing ID and an ID of 0 are treated alike, so 0 cannot be used as a card number.
    for (const char* bad : {"=D;TITLE=x", "=D;ID=0;TITLE=x"}) {
        apply(exchange::applyCardRecord, QString::fromLatin1(bad), foundation::Origin::FromHost);
        EXPECT_EQ(h.records.size(), 0) << bad;
    }
    apply(exchange::applyCardRecord, QStringLiteral("=D;ID=7;TITLE=first"), foundation::Origin::FromHost);
    apply(exchange::applyCardRecord, QStringLiteral("=D;ID=7;TITLE=second"), foundation::Origin::FromHost);
    const auto record = h.records.find(7);
    ASSERT_TRUE(record);
    // A record that is already cached is not replaced by a later one with the same number, so a
    // repeated answer changes nothing.
    EXPECT_EQ(record->CardTitle, QStringLiteral("first"));
}

TEST_F(ExchangeFixture, GetCardInfoAnswersKnownIdsToTheAsker)
{
    h.seats(3);
    h.host({1, 2, 3});
    h.records.CacheCardInfo(record(1001, QStringLiteral("One")));
    h.records.CacheCardInfo(record(1002, QStringLiteral("Two")));
    // The unknown 9999 is passed over without a message of its own, because 1001 could be
    // answered. Each entry of sent pairs a connection number with the text, and 3 is the
    // connection that asked.
    apply(exchange::applyGetCardInfo, QStringLiteral("=GETCARDINFO;DATA=1001,9999"), 3);
    ASSERT_EQ(h.links.sent.size(), 1);
    EXPECT_EQ(h.links.sent[0].first, 3);
    EXPECT_TRUE(h.links.sent[0].second.startsWith(QStringLiteral("=D;ID=1001;TITLE=One;")));

    // Items that are not whole numbers never reach anything; they are logged.
    h.links.clearRecords();
    // The equals sign is written as %3D because a raw one would end the value there. After
    // decoding, the commas give three items, and the two numbers around the bad one are still
    // answered.
    apply(exchange::applyGetCardInfo, QStringLiteral("=GETCARDINFO;DATA=1001,1) OR (1%3D1,1002"), 2);
    ASSERT_EQ(h.links.sent.size(), 2);
    EXPECT_TRUE(h.links.sent[0].second.startsWith(QStringLiteral("=D;ID=1001;")));
    EXPECT_TRUE(h.links.sent[1].second.startsWith(QStringLiteral("=D;ID=1002;")));
    EXPECT_TRUE(xlog.join(u'\n').contains(QStringLiteral("1) OR (1=1")));

    // Repeated ids are answered once; a long list of junk gives one log line.
    h.links.clearRecords();
    xlog.clear();
    apply(exchange::applyGetCardInfo,
          QStringLiteral("=GETCARDINFO;DATA=1001,1001,1001,") + QStringLiteral("x,").repeated(1000), 2);
    EXPECT_EQ(h.links.sent.size(), 1);
    EXPECT_EQ(xlog.size(), 1);

    // Nothing known: one empty message.
    h.links.clearRecords();
    apply(exchange::applyGetCardInfo, QStringLiteral("=GETCARDINFO;DATA=5555"), 1);
    ASSERT_EQ(h.links.sent.size(), 1);
    EXPECT_EQ(h.links.sent[0], qMakePair(1, QString()));
}

TEST_F(ExchangeFixture, GetCardInfoFromTheHostIsAnsweredToTheHost)
{
    // A client has one link, so its answers are found in toServer and not in sent. When it knows
    // none of the ids, the host likewise gets one empty message.
    h.links.isClient = true;
    h.records.CacheCardInfo(record(1003, QStringLiteral("Three")));
    apply(exchange::applyGetCardInfo, QStringLiteral("=GETCARDINFO;DATA=1003"), foundation::Origin::FromHost);
    ASSERT_EQ(h.links.toServer.size(), 1);
    EXPECT_TRUE(h.links.toServer[0].startsWith(QStringLiteral("=D;ID=1003;TITLE=Three")));
    h.links.toServer.clear();
    apply(exchange::applyGetCardInfo, QStringLiteral("=GETCARDINFO;DATA=4"), foundation::Origin::FromHost);
    EXPECT_EQ(h.links.toServer, QStringList{QString()});
}

TEST_F(ExchangeFixture, CachedAndDatabaseIdsAskNobody)
{
    withDatabase();
    h.links.isClient = true;
    h.records.CacheCardInfo(record(12, QStringLiteral("Twelve")));
    // The exchange calls the pump for each round of a wait, and false ends the wait. Returning
    // false here stops the test soon after the failure is recorded.
    x.pump = [](int, int) {
        ADD_FAILURE() << "waited";
        return false;
    };
    // 12 is in the cache, its repetition adds nothing, and the third id comes from the database,
    // so no id is left to ask the host for.
    x.LoadCardInfo(QStringLiteral("12,12,") + QString::number(kDbCard), 0);
    EXPECT_TRUE(h.links.toServer.isEmpty());
    const auto r = h.records.find(kDbCard);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CardTitle, QStringLiteral("Bramblefire Shaman"));
    EXPECT_EQ(r->origin, foundation::CardOrigin::Database);
    EXPECT_FALSE(r->SpellTypeName.isEmpty());
}

TEST_F(ExchangeFixture, ManyIdsAreReadInBlocks)
{
    withDatabase();
    QStringList ids;
    for (int i = 1; i <= 1200; ++i)
        ids << QString::number(900000 + i);
    // The one id that exists stands last, after 1200 others, so it is found only if the reading
    // goes on to the final block.
    ids << QString::number(kDbCard2);
    x.LoadCardInfo(ids.join(u','), 0); // alone: the rest is asked from nobody
    EXPECT_TRUE(h.records.IsCardInfoCached(kDbCard2));
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

TEST_F(ExchangeFixture, ClientAsksTheHostAndWaitsForTheRecords)
{
    withDatabase();
    h.links.isClient = true;
    int rounds = 0;
    // The connection given to the pump is 0 when a client waits for its host. The parameter hides
    // the fixture's member of the same name.
    x.pump = [&](int connection, int) {
        EXPECT_EQ(connection, 0);
        // The records arrive in the second round, as they would from the network while the wait
        // runs. The final count of 2 shows that the wait stops as soon as both are cached.
        if (++rounds == 2) {
            apply(exchange::applyCardRecord, QStringLiteral("=D;ID=1003;TITLE=Three"), foundation::Origin::FromHost);
            apply(exchange::applyCardRecord, QStringLiteral("=D;ID=1004;TITLE=Four"), foundation::Origin::FromHost);
        }
        return true;
    };
    x.LoadCardInfo(QStringLiteral("1003,") + QString::number(kDbCard) + QStringLiteral(",x,1004"), 0);
    // Of the four items, one is in the database and x is no number. The other two are asked for in
    // one message, in the order they were given.
    EXPECT_EQ(h.links.toServer, QStringList{QStringLiteral("=GETCARDINFO;DATA=1003,1004")});
    EXPECT_TRUE(h.records.IsCardInfoCached(1003));
    EXPECT_TRUE(h.records.IsCardInfoCached(1004));
    EXPECT_EQ(rounds, 2);
}

TEST_F(ExchangeFixture, AnIdNobodyKnowsEndsTheWait)
{
    h.links.isClient = true;
    x.waitLimitMs = 50;
    // This pump keeps saying that the link is open, so nothing but the 50 millisecond limit can
    // end the wait.
    x.pump = [](int, int) { return true; };
    x.LoadCardInfo(QStringLiteral("5555"), 0);
    EXPECT_FALSE(h.records.IsCardInfoCached(5555));
    EXPECT_TRUE(xlog.join(u'\n').contains(QStringLiteral("5555")));
    // The host's link closes: the wait ends at once.
    int rounds = 0;
    // Ten minutes is far beyond the test's running time, so the end of this wait can come only
    // from the pump, which returns true twice and then false.
    x.waitLimitMs = 600000;
    x.pump = [&](int, int) { return ++rounds < 3; };
    x.LoadCardInfo(QStringLiteral("5556"), 0);
    EXPECT_EQ(rounds, 3);
}

TEST_F(ExchangeFixture, HostAsksOnlyAnotherSeatsLiveConnectionAndWaitsWithoutBlocking)
{
    h.seats(3);
    h.host({4});
    h.table.Player(1)->tcpClient = 4;
    h.table.Player(2)->tcpClient = -1; // lost
    QList<int> held;
    QList<int> released;
    // The two callbacks record the connection numbers, so that the test can match the one hold
    // with one release after the wait.
    x.holdConnection = [&](int c) { held.append(c); };
    x.releaseConnection = [&](int c) { released.append(c); };
    x.pump = [](int, int) -> bool { ADD_FAILURE() << "a host never waits inside a dispatch"; return false; };

    // The host asks, holds the connection and returns at once; the record ends the wait.
    const auto pending = x.LoadCardInfo(QStringLiteral("1003"), 1);
    ASSERT_TRUE(pending);
    std::optional<bool> stays;
    // The caller sets the continuation after LoadCardInfo has returned. That is early enough here,
    // because the wait's end is delivered later, from the event loop.
    pending->then = [&](bool s) { stays = s; };
    EXPECT_EQ(h.links.sent, (QList<QPair<int, QString>>{{4, QStringLiteral("=GETCARDINFO;DATA=1003")}}));
    EXPECT_EQ(held, QList<int>{4});
    apply(exchange::applyCardRecord, QStringLiteral("=D;ID=1003;TITLE=Three"), 4);
    EXPECT_FALSE(stays) << "the rest of the dispatch runs after the record's own";
    // Runs the continuation that the arriving record has queued. Before this call stays is still
    // empty, although the record is already in the cache.
    QCoreApplication::processEvents();
    EXPECT_EQ(stays, std::optional<bool>(true));
    EXPECT_FALSE(pending->forward) << "every record came: the message goes on as it is";
    EXPECT_EQ(released, QList<int>{4});
    EXPECT_EQ(x.hostWaits(), 0);

    h.links.clearRecords();
    EXPECT_FALSE(x.LoadCardInfo(QStringLiteral("2000"), 0)); // LocalSeat: a lookup for display
    // Seat 2 has lost its connection and 7 lies beyond the seats set up, so there is nobody to
    // ask. LoadCardInfo then returns no wait object, which callers have to expect.
    EXPECT_FALSE(x.LoadCardInfo(QStringLiteral("2000"), 2));
    EXPECT_FALSE(x.LoadCardInfo(QStringLiteral("2000"), 7));
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(ExchangeFixture, HostWaitEndsAtItsLimitOrWhenTheConnectionCloses)
{
    h.seats(3);
    h.host({4, 5});
    h.table.Player(1)->tcpClient = 4;
    h.table.Player(2)->tcpClient = 5;
    h.records.CacheCardInfo(record(1001, QStringLiteral("Known")));
    x.waitLimitMs = 30;

    // The limit: the message goes on with the ids the host holds.
    auto pending = x.LoadCardInfo(QStringLiteral("1001,7001"), 1);
    ASSERT_TRUE(pending);
    std::optional<bool> stays;
    pending->then = [&](bool s) { stays = s; };
    ASSERT_TRUE(tests::waitUntil([&] { return stays.has_value(); }, 2000));
    // True means that the sender is still connected, even though a record is missing. A late
    // record and a lost sender are thus told apart by this value.
    EXPECT_TRUE(*stays);
    EXPECT_EQ(pending->forward, std::optional<QString>(QStringLiteral("=L;DATA=1001")));
    EXPECT_TRUE(xlog.contains(QStringLiteral("Card records not received in time: 7001")));

    // None of the ids held: nothing goes on.
    pending = x.LoadCardInfo(QStringLiteral("7002"), 1);
    // Cleared before the next wait, or waitUntil would see the value of the previous one and
    // return at once.
    stays.reset();
    pending->then = [&](bool s) { stays = s; };
    ASSERT_TRUE(tests::waitUntil([&] { return stays.has_value(); }, 2000));
    // An empty text means that nothing is passed on, which differs from no value at all: that lets
    // the original message go on unchanged.
    EXPECT_EQ(pending->forward, std::optional<QString>(QString()));

    // The connection closes: the wait ends at once and the sender counts as gone; the other
    // connection's wait runs on.
    x.waitLimitMs = 600000;
    auto first = x.LoadCardInfo(QStringLiteral("7003"), 1);
    auto second = x.LoadCardInfo(QStringLiteral("7004"), 2);
    std::optional<bool> firstStays;
    first->then = [&](bool s) { firstStays = s; };
    second->then = [](bool) { ADD_FAILURE() << "the other connection's wait ended"; };
    // The connection is taken out of the live ones before the exchange is told, so that it finds
    // the sender gone.
    h.links.connections.remove(4);
    x.connectionClosed(4);
    // The continuation has already run inside connectionClosed, with no turn of the event loop,
    // unlike the one that follows an arriving record.
    EXPECT_EQ(firstStays, std::optional<bool>(false));
    EXPECT_EQ(x.hostWaits(), 1);
    EXPECT_TRUE(xlog.contains(QStringLiteral("Card records not received, the connection closed: 7003")));
}

TEST_F(ExchangeFixture, LLoadsTheRecordsOfItsSender)
{
    h.seats(3);
    h.host({4});
    h.table.Player(2)->tcpClient = 4;
    x.pump = [](int, int) -> bool { ADD_FAILURE() << "a host never waits inside a dispatch"; return false; };
    // Builds the call by hand because the result is needed: its pending member hands the wait to
    // the caller, which has to hold back the rest of the message until it ends.
    auto f = proto::parseMessage(QStringLiteral("=L;DATA=1001"), 4, h.stack.parse);
    ASSERT_TRUE(f);
    apply::ApplyCall call{h.core(), *f, 4, h.links, h.dealer};
    const apply::ApplyResult result = exchange::applyLoadCards(call);
    EXPECT_TRUE(result.pending);
    // The request goes to connection 4, which belongs to seat 2, so the sender of the L message is
    // the one asked for the records it names.
    EXPECT_EQ(h.links.sent, (QList<QPair<int, QString>>{{4, QStringLiteral("=GETCARDINFO;DATA=1001")}}));
    apply(exchange::applyCardRecord, QStringLiteral("=D;ID=1001;TITLE=One"), 4);
    EXPECT_TRUE(h.records.IsCardInfoCached(1001));
}

TEST_F(ExchangeFixture, RemoveUnneededCardInfosKeepsCardsOnTheTableAndTokens)
{
    h.card(1, 1001, 0);
    h.records.CacheCardInfo(record(1002, QStringLiteral("Token")));
    h.records.CacheCardInfo(record(1003, QStringLiteral("Gone")));
    // The argument lists ids to keep although no card on the table uses them. 1001 stays because
    // of its card, 1002 because of this list, and 1003 has neither.
    x.RemoveUnneededCardInfos({1002});
    EXPECT_TRUE(h.records.IsCardInfoCached(1001));
    EXPECT_TRUE(h.records.IsCardInfoCached(1002));
    EXPECT_FALSE(h.records.IsCardInfoCached(1003));
}

TEST_F(ExchangeFixture, CacheIsTheSessionsCardInfoProvider)
{
    foundation::CardInfo land = record(1010, QStringLiteral("Mossy Cave"));
    land.SpellTypeName = QStringLiteral("Land");
    land.CreatureClassName = QStringLiteral("N/A");
    land.ColorCode = QStringLiteral("L");
    h.records.CacheCardInfo(land);
    exchange::CacheCardInfoProvider provider(h.records);
    const auto traits = provider.cardTraits(1010);
    ASSERT_TRUE(traits);
    EXPECT_EQ(traits->SpellTypeName, QStringLiteral("Land"));
    EXPECT_TRUE(traits->ShowToolTip);
    // An id outside the cache gives an empty optional, so a caller has to check before it reads
    // any trait.
    EXPECT_FALSE(provider.cardTraits(4242).has_value());
}

} // namespace
