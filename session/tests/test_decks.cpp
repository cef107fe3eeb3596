// Decks in a seat: the A message creating a deck's cards on every machine (numbers, zone order,
// the sideboard, the legality report and its thresholds, refused deliveries, the host's wait for
// the sender's card records), UNLOADDECK, and the legality check over a fixture card database.
#include "NetTestLoop.h"
#include "TableHarness.h"

#include "session/decks/DeckAppliers.h"
#include "session/decks/LegalityChecker.h"
#include "session/exchange/CardExchange.h"

#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/db/SqlScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using view::ZoneKind;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString join(const QList<qint32>& ids)
{
    QStringList out;
    for (qint32 id : ids)
        out << QString::number(id);
    return out.join(u',');
}

// The installed schema seeded with tests/data/db/decks.sql, as carddb-gen makes it.
struct DecksFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        static int argc = 0;
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, nullptr);
    }

    session::testing::TableHarness h;
    QStringList xlog;
    exchange::CardExchange x{h.table, h.links, h.records, [this](const QString& l) { xlog.append(l); }};
    QTemporaryDir dir;
    QString connection = QStringLiteral("decks_test_%1").arg(quintptr(this));
    foundation::db::QueryTemplates templates = foundation::db::QueryTemplates::Raw();
    // Every card of the fixture but the Forest.
    QHash<qint32, QString> reference;

    DecksFixture()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath(QStringLiteral("Cards.mdb")));
        EXPECT_TRUE(db.open());
        foundation::db::RegisterSqlCompat(db);
        for (const char* script : {"/data/db/schema.sql", "/tests/data/db/decks.sql"}) {
            const auto ran = foundation::db::RunSqlScript(db, readText(TAVIK_SOURCE_DIR + QString::fromUtf8(script)));
            EXPECT_TRUE(ran) << ran.error().text.toStdString();
        }
        x.setDatabase([this] { return QSqlDatabase::database(connection); }, &templates);
        x.waitStepMs = 1;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CardID FROM tblCards WHERE CardID <> 101")));
        while (q.next())
            reference.insert(q.value(0).toInt(), QString());
        x.referenceCards = &reference;
        h.links.cardExchange = &x;
        h.seats(2);
    }
    ~DecksFixture() override
    {
        { QSqlDatabase::database(connection, false).close(); }
        QSqlDatabase::removeDatabase(connection);
    }

    QSqlDatabase db() const { return QSqlDatabase::database(connection); }
    // The card ids of a fixture deck, library then sideboard, as the load reads them.
    QPair<QList<qint32>, QList<qint32>> deckRows(int deckId)
    {
        QPair<QList<qint32>, QList<qint32>> out;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = ? ORDER BY Sideboard, CardID"));
        q.addBindValue(deckId);
        EXPECT_TRUE(q.exec());
        while (q.next())
            (q.value(1).toInt() != 0 ? out.second : out.first).append(q.value(0).toInt());
        return out;
    }
    QList<qint32> ids(qint16 seat, ZoneKind kind)
    {
        QList<qint32> out;
        for (const auto& c : h.core().zone(seat, kind)->Cards())
            out.append(c->GetID());
        return out;
    }
    QStringList logTexts() const
    {
        QStringList out;
        for (const auto& l : h.view.lines)
            out << l.text;
        return out;
    }
    // Cards of seat 0 numbered from 1 in list order, in no zone, their records read.
    void cards(const QList<qint32>& cardIds)
    {
        x.LoadCardInfo(join(cardIds), 0);
        qint32 number = 1;
        for (qint32 id : cardIds)
            h.table.Cards.Add(std::make_shared<model::Card>(id, number++, 0));
    }
    QStringList legality(const QList<qint32>& cardIds, bool* result = nullptr)
    {
        h.table.Cards.Clear();
        h.view.lines.clear();
        cards(cardIds);
        const bool r = decks::LegalityChecker::of(h.core(), &x).CheckDeckLegality(0);
        if (result)
            *result = r;
        return logTexts();
    }
};

QList<qint32> copies(qint32 id, int n)
{
    return QList<qint32>(n, id);
}

// The five format lines (Classic, Standard, Legacy, Extended, Block) as the plain texts render them.
QStringList formatLines(bool classic, bool standard, bool legacy, bool extended, bool block)
{
    auto line = [](int id, bool ok) { return QString::number(id) + (ok ? QStringLiteral(": True") : QStringLiteral(": False")); };
    return {line(5103, classic), line(5100, standard), line(5139, legacy), line(5101, extended), line(5102, block)};
}

TEST_F(DecksFixture, AGivesTheBlockOfNumbersLibraryInListOrderSideboardShownAndTheReport)
{
    const auto [library, sideboard] = deckRows(1);
    ASSERT_EQ(library.size(), 60);
    ASSERT_EQ(sideboard.size(), 15);
    const qint32 first = 200;
    h.run(QStringLiteral("=A;P=1;I=%1;L=%2;S=%3").arg(first).arg(join(library), join(sideboard)));

    EXPECT_EQ(h.table.Cards.Count(), 75u);
    // Library: each id pushed on top in list order, so the list reads reversed from the top and
    // the last id (with the block's 60th number) lies on top.
    QList<qint32> reversed(library.rbegin(), library.rend());
    EXPECT_EQ(ids(1, ZoneKind::Library), reversed);
    EXPECT_EQ(h.core().zone(1, ZoneKind::Library)->Cards().front()->GetCardNumber(), first + 59);
    EXPECT_EQ(h.core().zone(1, ZoneKind::Library)->Cards().back()->GetCardNumber(), first);
    // Sideboard: the numbers go on after the library's.
    QList<qint32> sideNumbers;
    for (const auto& c : h.core().zone(1, ZoneKind::Sideboard)->Cards())
        sideNumbers.append(c->GetCardNumber());
    std::sort(sideNumbers.begin(), sideNumbers.end());
    QList<qint32> expected;
    for (qint32 n = first + 60; n <= first + 74; ++n)
        expected.append(n);
    EXPECT_EQ(sideNumbers, expected);
    for (qint32 n = first; n <= first + 74; ++n) {
        const auto c = h.table.GetCardByNumber(n);
        ASSERT_TRUE(c) << n;
        EXPECT_EQ(c->GetPlayerIndex(), 1);
        EXPECT_EQ(c->Controller, 1);
    }
    EXPECT_EQ(h.table.Player(1)->AreaWidth, h.core().metrics.pile(1, ZoneKind::Sideboard).right());
    // The records came from the database; the report and then the library's count line.
    EXPECT_TRUE(h.records.find(601));
    const QStringList lines = logTexts();
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.first(), QStringLiteral("Player 2's Legality:"));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": 60"))) << lines.last().toStdString();
}

TEST_F(DecksFixture, LegalityAndCountLineOnlyAboveTwoLibraryCards)
{
    struct Case {
        const char* message;
        bool report;
    };
    const Case cases[] = {
        {"=A;P=0;I=10;L=201,202;S=", false},
        {"=A;P=0;I=10;L=201,202;S=301,302,401", false}, // sideboard cards do not count
        {"=A;P=0;I=10;L=201,202,301;S=", true},
    };
    for (const Case& c : cases) {
        h.run(QStringLiteral("=PLAYCLEAR;I=0"));
        h.table.Cards.Clear();
        h.view.lines.clear();
        h.run(QString::fromLatin1(c.message));
        const QStringList lines = logTexts();
        EXPECT_EQ(lines.contains(QStringLiteral("Player 1's Legality:")), c.report) << c.message;
        const bool countLine = std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(u'*') && (l.endsWith(QStringLiteral(": 2")) || l.endsWith(QStringLiteral(": 3")));
        });
        EXPECT_EQ(countLine, c.report) << c.message;
    }
}

TEST_F(DecksFixture, RefusedDeliveriesChangeNothing)
{
    h.host({1});
    h.table.Player(1)->tcpClient = 1;
    struct Case {
        const char* message;
        std::optional<int> origin;
    };
    const Case cases[] = {
        {"=A;P=0;I=10;L=201,2x2;S=", std::nullopt},
        {"=A;P=0;I=10;L=201, 202;S=", std::nullopt},
        {"=A;P=0;I=10;L=201,,202;S=", std::nullopt},
        {"=A;P=0;I=10;L=201,-202;S=", std::nullopt},
        {"=A;P=0;I=10;L=201;S=0", std::nullopt},
        {"=A;P=0;I=10;L=201;S=99999999999", std::nullopt},
        {"=A;P=0;I=32766;L=201,202;S=301", std::nullopt}, // runs past the last card number
        {"=A;P=5;I=10;L=201;S=", std::nullopt},           // no such seat
        {"=A;I=10;L=201;S=", std::nullopt},
        {"=A;P=0;I=10;L=201;S=", 1},                       // another seat than the sender's
        {"=UNLOADDECK;I=0", 1},
    };
    h.fill(0, ZoneKind::Library, {1});
    for (const Case& c : cases) {
        h.links.clearRecords();
        h.run(QString::fromLatin1(c.message), c.origin);
        EXPECT_EQ(h.table.Cards.Count(), 1u) << c.message;
        EXPECT_EQ(h.core().zone(0, ZoneKind::Library)->GetCount(), 1) << c.message;
        EXPECT_TRUE(h.links.sent.isEmpty()) << c.message;
    }
    // The sender's own seat is taken, and forwarded to nobody else here.
    h.run(QStringLiteral("=A;P=1;I=20;L=201;S="), 1);
    EXPECT_EQ(ids(1, ZoneKind::Library), QList<qint32>{201});
}

TEST_F(DecksFixture, ANumberInUseKeepsItsCard)
{
    h.fill(0, ZoneKind::Hand, {11});
    h.run(QStringLiteral("=A;P=1;I=10;L=201,202,301;S="));
    EXPECT_EQ(h.table.GetCardByNumber(11)->GetPlayerIndex(), 0);
    EXPECT_EQ(ids(1, ZoneKind::Library), (QList<qint32>{301, 201}));
}

TEST_F(DecksFixture, HostCreatesTheCardsOnceTheSendersRecordsAreInAndForwardsTheA)
{
    h.host({4, 5});
    h.table.Player(1)->tcpClient = 4;
    const QString a = QStringLiteral("=A;P=1;I=30;L=201,9001,202;S=9002");
    h.run(a, 4);
    EXPECT_EQ(h.links.sentTo(QStringLiteral("=GETCARDINFO;DATA=9001,9002")), QList<int>{4});
    EXPECT_EQ(h.table.Cards.Count(), 0u) << "the cards wait for their records";

    h.run(QStringLiteral("=D;ID=9001;TITLE=Far Card"), 4);
    h.run(QStringLiteral("=D;ID=9002;TITLE=Other Card"), 4);
    ASSERT_TRUE(tests::waitUntil([&] { return h.table.Cards.Count() == 4u; }));
    EXPECT_EQ(ids(1, ZoneKind::Library), (QList<qint32>{202, 9001, 201}));
    EXPECT_EQ(ids(1, ZoneKind::Sideboard), QList<qint32>{9002});
    EXPECT_EQ(h.links.sentTo(a), QList<int>{5}) << "the A itself goes on, not an L";
    EXPECT_TRUE(logTexts().contains(QStringLiteral("Player 2's Legality:")));
}

TEST_F(DecksFixture, UnloadDeckClearsTheSeat)
{
    h.run(QStringLiteral("=A;P=0;I=10;L=201,202,301;S=302"));
    ASSERT_EQ(h.table.Cards.Count(), 4u);
    h.run(QStringLiteral("=UNLOADDECK;I=0"));
    EXPECT_EQ(h.core().zone(0, ZoneKind::Library)->GetCount(), 0);
    EXPECT_EQ(h.core().zone(0, ZoneKind::Sideboard)->GetCount(), 0);
}

TEST_F(DecksFixture, CollectSeatCardsTakesTheSeatsNonTokenCardsInNumberOrder)
{
    h.card(5, 201, 0);
    h.card(2, 202, 0);
    h.card(3, 301, 1);
    h.card(4, 302, 0)->IsToken = true;
    QList<qint32> numbers;
    for (const auto& c : decks::CollectSeatCards(h.table, 0))
        numbers.append(c->GetCardNumber());
    EXPECT_EQ(numbers, (QList<qint32>{2, 5}));
}

TEST_F(DecksFixture, LegalityRules)
{
    // Block 7: Storm Isle and Storm Reach; Far Ridge is 9; Old Core and Core Two are 1 (no block).
    const QList<qint32> storm = {201, 202, 301};
    struct Case {
        const char* name;
        QList<qint32> cards;
        QStringList formats;
        bool fourCopiesBroken;
        int unknown;
    };
    const QList<qint32> forests = copies(101, 20);
    const QList<qint32> sprites = copies(103, 5);
    const QList<qint32> bears = copies(102, 5);
    const QList<qint32> fourBears = copies(102, 4);
    const Case cases[] = {
        {"twenty Forests count only as unknown ids", forests + storm, formatLines(true, true, true, true, true), false, 20},
        {"five copies Unlimited in Classic", storm + sprites, formatLines(true, true, true, true, false), false, 0},
        {"four ordinary copies", storm + fourBears, formatLines(true, true, true, true, false), false, 0},
        {"five ordinary copies", storm + bears, formatLines(false, false, false, false, false), true, 0},
        {"one Restricted copy", storm + QList<qint32>{104}, formatLines(true, true, true, true, false), false, 0},
        {"two Restricted copies", storm + QList<qint32>{104, 104}, formatLines(false, true, true, true, false), false, 0},
        {"a Banned card", storm + QList<qint32>{105}, formatLines(true, true, false, true, false), false, 0},
        {"reprinted inside the block", storm + QList<qint32>{402}, formatLines(true, true, true, true, true), false, 0},
        {"printed only outside the block", storm + QList<qint32>{401}, formatLines(true, true, true, true, false), false, 0},
        {"cycle-1 sets have no block", {102, 103, 501}, formatLines(true, true, true, true, false), false, 0},
        // A tie: the cycle reached first is the block.
        {"tie won by Far Ridge", {402, 201}, formatLines(true, true, true, true, false), false, 0},
        {"tie won by Storm Isle", {201, 402}, formatLines(true, true, true, true, true), false, 0},
        // Looked up as text, the title matches its own printing only (a match on every row
        // would find a printing inside the block).
        {"title x') OR ('1'='1", storm + QList<qint32>{601}, formatLines(true, true, true, true, false), false, 0},
    };
    for (const Case& c : cases) {
        bool result = true;
        QStringList expected{QStringLiteral("Player 1's Legality:")};
        if (c.fourCopiesBroken)
            expected << QStringLiteral("9006 Player 1");
        expected += c.formats;
        if (c.unknown > 0)
            expected << QStringLiteral("9007 Player 1 %1").arg(c.unknown);
        EXPECT_EQ(legality(c.cards, &result), expected) << c.name;
        EXPECT_EQ(result, !c.fourCopiesBroken) << c.name;
        if (c.fourCopiesBroken) {
            const auto warning = std::find_if(h.view.lines.begin(), h.view.lines.end(),
                                              [](const view::TableLogLine& l) { return l.textId == 9006; });
            ASSERT_NE(warning, h.view.lines.end());
            EXPECT_TRUE(warning->playSound) << "the broken rule is heard";
        }
    }
}

TEST_F(DecksFixture, LegalityOfNoCardsWritesNothingAndTheCheckSendsNothingNorChangesTheDatabase)
{
    bool result = false;
    EXPECT_TRUE(legality({}, &result).isEmpty());
    EXPECT_TRUE(result);

    h.host({4});
    h.links.clearRecords();
    auto count = [this](const char* table) {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table)));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const int cardsBefore = count("tblCards");
    const int setsBefore = count("tlkpCardSets");
    legality({201, 202, 301, 601, 601, 601, 601, 601});
    EXPECT_EQ(count("tblCards"), cardsBefore);
    EXPECT_EQ(count("tlkpCardSets"), setsBefore);
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

} // namespace
