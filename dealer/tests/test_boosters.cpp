// Boosters drawn from the dealer test database: slot order, distinct and repeating slots, short
// slots, maps with odd counts, and the one A and one number reservation of each pack.

#include "DealerDb.h"
#include "DealerHarness.h"

#include "dealer/draft/Boosters.h"

#include "session/exchange/CardExchange.h"

#include "foundation/db/SqlUtil.h"
#include "foundation/random/Mt19937.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::draft::BoosterSlot;
using dealer::testing::DealerDb;

namespace {

// The ids of a slot's rows as the sqlite3 program reads them from the database file.
QSet<QString> rowsBySqlite(const QString& dbPath, int setId, const QString& codes)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {dbPath, QStringLiteral("SELECT CardID FROM tblCards WHERE CardSetID = %1 AND RarityCode IN (%2) ORDER BY CardID")
                         .arg(setId)
                         .arg(codes)});
    EXPECT_TRUE(p.waitForFinished(10000));
    QSet<QString> out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        out.insert(line.trimmed());
    return out;
}

struct Slot {
    QString codes; // as the sqlite3 query lists them
    int count;
    bool distinct;
};

// Checks a pack slot by slot against the rows the sqlite3 program finds.
void expectSlots(const DealerDb& d, int setId, const QStringList& ids, const QList<Slot>& slots, int seed)
{
    qsizetype at = 0;
    for (const Slot& s : slots) {
        const QSet<QString> rows = rowsBySqlite(d.path(), setId, s.codes);
        ASSERT_FALSE(rows.isEmpty()) << s.codes.toStdString();
        const QStringList part = ids.mid(at, s.count);
        ASSERT_EQ(part.size(), s.count) << "seed " << seed << " slot " << s.codes.toStdString();
        for (const QString& id : part)
            EXPECT_TRUE(rows.contains(id)) << "seed " << seed << ": " << id.toStdString() << " not of " << s.codes.toStdString();
        if (s.distinct) {
            EXPECT_EQ(QSet<QString>(part.begin(), part.end()).size(), part.size()) << "seed " << seed;
        }
        at += s.count;
    }
    EXPECT_EQ(at, ids.size()) << "seed " << seed;
}

TEST(Boosters, RarityMapsAreReadSlotBySlot)
{
    const QList<QPair<QString, QList<BoosterSlot>>> cases = {
        {u"C:10,U:3,R:1,L:1,F:0,SP:0,"_qs, {{u"C"_qs, 10}, {u"U"_qs, 3}, {u"R"_qs, 1}, {u"L"_qs, 1}}},
        // A custom part adds slots; empty, broken and negative counts are skipped.
        {u"C:,U:x,R:-2,L:1.5,F:1,SP:0,X:2,Y:1"_qs, {{u"F"_qs, 1}, {u"X"_qs, 2}, {u"Y"_qs, 1}}},
        {u"C:2,,nocolon,U: 3 "_qs, {{u"C"_qs, 2}, {u"U"_qs, 3}}},
    };
    for (const auto& [map, slots] : cases)
        EXPECT_EQ(dealer::draft::readRarityMap(map), slots) << map.toStdString();
    EXPECT_EQ(dealer::draft::slotCodes(u"f"_qs), (QStringList{u"C"_qs, u"U"_qs, u"R"_qs, u"L"_qs}));
}

TEST(Boosters, PacksFollowTheMapOfTheirSet)
{
    DealerDb d;
    for (int seed : {1, 2, 3, 17, 4242}) {
        foundation::Mt19937 g(seed);
        session::model::Mt19937Rng rng(g);
        // Sample Alpha: 10 distinct commons, 3 distinct uncommons, a rare and a land, in that order.
        const auto alpha = dealer::draft::drawBooster(d.db(), u"sample alpha"_qs, u"Booster"_qs, rng);
        ASSERT_TRUE(alpha);
        expectSlots(d, 1, alpha->ids,
                    {{u"'C'"_qs, 10, true}, {u"'U'"_qs, 3, true}, {u"'R'"_qs, 1, true}, {u"'L'"_qs, 1, true}}, seed);
        // Its starter asks 5 lands of two rows: they repeat.
        const auto starter = dealer::draft::drawBooster(d.db(), u"Sample Alpha"_qs, u"Starter"_qs, rng);
        ASSERT_TRUE(starter);
        expectSlots(d, 1, starter->ids, {{u"'L'"_qs, 5, false}}, seed);
        EXPECT_LT(QSet<QString>(starter->ids.begin(), starter->ids.end()).size(), 5);
        // Sample Beta: the F slot draws from C, U, R and L; SP and the custom X slot follow.
        const auto beta = dealer::draft::drawBooster(d.db(), u"Sample Beta"_qs, u"Booster"_qs, rng);
        ASSERT_TRUE(beta);
        expectSlots(d, 2, beta->ids,
                    {{u"'C'"_qs, 10, true}, {u"'U'"_qs, 2, true}, {u"'C','U','R','L'"_qs, 1, true},
                     {u"'SP'"_qs, 1, true}, {u"'X'"_qs, 1, true}},
                    seed);
        EXPECT_TRUE(beta->notes.isEmpty());
        // Sample Tiny's 5-common slot ends after its 2 rows, with one note naming set and code.
        const auto tiny = dealer::draft::drawBooster(d.db(), u"Sample Tiny"_qs, u"Booster"_qs, rng);
        ASSERT_TRUE(tiny);
        EXPECT_EQ(QSet<QString>(tiny->ids.begin(), tiny->ids.end()), (QSet<QString>{u"3001"_qs, u"3002"_qs}));
        EXPECT_EQ(tiny->ids.size(), 2);
        ASSERT_EQ(tiny->notes.size(), 1);
        EXPECT_TRUE(tiny->notes[0].contains(u"Sample Tiny"_qs) && tiny->notes[0].contains(u" C "_qs))
            << tiny->notes[0].toStdString();
    }
}

TEST(Boosters, FoilSlotsNeverRepeatWithinTheSlot)
{
    // A wide F slot on Sample Beta: its 18 rows of C, U, R and L, drawn 18 times, all distinct.
    DealerDb d;
    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"UPDATE tlkpCardSets SET FoilBooster = 18, CommonBooster = 0, "
                                                 u"UnCommonBooster = 0, SpecialBooster = 0, CustomBooster = '' "
                                                 u"WHERE CardSetID = 2"_qs)
                    .ok());
    foundation::Mt19937 g(99);
    session::model::Mt19937Rng rng(g);
    const auto pack = dealer::draft::drawBooster(d.db(), u"Sample Beta"_qs, u"Booster"_qs, rng);
    ASSERT_TRUE(pack);
    expectSlots(d, 2, pack->ids, {{u"'C','U','R','L'"_qs, 18, true}}, 99);
}

TEST(Boosters, OddMapsAndNamesGiveNoCardsForThem)
{
    DealerDb d;
    foundation::Mt19937 g(5);
    session::model::Mt19937Rng rng(g);
    // A NULL count drops that slot only; a count that is no whole number is skipped.
    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"UPDATE tlkpCardSets SET UnCommonBooster = NULL, CustomBooster = NULL "
                                                 u"WHERE CardSetID = 1"_qs)
                    .ok());
    const auto pack = dealer::draft::drawBooster(d.db(), u"Sample Alpha"_qs, u"Booster"_qs, rng);
    ASSERT_TRUE(pack);
    expectSlots(d, 1, pack->ids, {{u"'C'"_qs, 10, true}, {u"'R'"_qs, 1, true}, {u"'L'"_qs, 1, true}}, 5);
    // Unknown sets, names that would change a composed query, and unknown kinds give no pack.
    for (const char* name : {"Nothing", "Sample Tiny' OR '1'='1", "x' UNION SELECT 1, 'C:1' --"})
        EXPECT_FALSE(dealer::draft::drawBooster(d.db(), QString::fromUtf8(name), u"Booster"_qs, rng)) << name;
    EXPECT_FALSE(dealer::draft::drawBooster(d.db(), u"Sample Tiny"_qs, u"Booster) --"_qs, rng));
}

// A set that does not exist is no fault; a failing query is, and says why: for the set's map the
// whole pack fails, for a slot the slot is noted and the pack goes on without it.
TEST(Boosters, AMissingSetIsToldFromAFailingQuery)
{
    DealerDb d;
    foundation::Mt19937 g(7);
    session::model::Mt19937Rng rng(g);
    const auto missing = dealer::draft::drawBooster(d.db(), u"No Such Set"_qs, u"Booster"_qs, rng);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, dealer::draft::kNoSuchPack);

    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"ALTER TABLE tblCards RENAME TO tblGone"_qs).ok());
    const auto slotsFail = dealer::draft::drawBooster(d.db(), u"Sample Tiny"_qs, u"Booster"_qs, rng);
    ASSERT_TRUE(slotsFail);
    EXPECT_TRUE(slotsFail->ids.isEmpty());
    ASSERT_FALSE(slotsFail->notes.isEmpty());
    EXPECT_TRUE(slotsFail->notes[0].contains(u"tblCards"_qs)) << slotsFail->notes[0].toStdString();

    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"ALTER TABLE tlkpCardSets RENAME TO tlkpGone"_qs).ok());
    const auto mapFails = dealer::draft::drawBooster(d.db(), u"Sample Tiny"_qs, u"Booster"_qs, rng);
    ASSERT_FALSE(mapFails);
    EXPECT_EQ(mapFails.error().code, dealer::draft::kQueryFailed);
    EXPECT_TRUE(mapFails.error().text.contains(u"tlkpCardSets"_qs)) << mapFails.error().text.toStdString();
}

// GenerateBooster: one number reservation and one A of the dealer's cards per pack.
TEST(Boosters, EachPackIsOneAWithItsOwnNumbers)
{
    DealerDb d;
    dealer::testing::DealerHarness h;
    session::exchange::CardExchange x{h.table, h.links, h.records, [](const QString&) {}};
    x.setDatabase([&d] { return d.db(); }, nullptr);
    h.links.cardExchange = &x;
    h.host({1});
    for (int i = 0; i < 20000; ++i)
        h.rng.push(i % 41);
    QStringList logged;
    h.dealer.context().log = [&logged](const QString& l) { logged << l; };

    h.dealer.draft().GenerateBooster(u"Sample Alpha"_qs, u"Booster"_qs, u"R0D2"_qs);
    h.dealer.draft().GenerateBoosterPack(u"Sample Tiny"_qs, u"1"_qs);
    h.dealer.draft().GenerateBoosterPack(u"No Such Set"_qs, u"R0D1"_qs);
    const QStringList adds = h.sentOnce().filter(u";DC=A;"_qs);
    ASSERT_EQ(adds.size(), 2) << h.sentOnce().join(u'\n').toStdString();
    EXPECT_TRUE(adds[0].startsWith(u"=DEALER;SP=0;DC=A;D=R0D2;P=-1;I=1;L="_qs)) << adds[0].toStdString();
    EXPECT_TRUE(adds[1].startsWith(u"=DEALER;SP=0;DC=A;D=1;P=-1;I=16;L="_qs)) << adds[1].toStdString();
    EXPECT_EQ(h.table.LastCardNumber, 17);
    const auto pack = h.st().DraftDecks.value(u"R0D2"_qs);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->GetCount(), 15);
    EXPECT_EQ(pack->Cards().front()->GetPlayerIndex(), -1);
    EXPECT_EQ(h.st().dealerDeck(1)->GetCount(), 2);
    EXPECT_EQ(logged.filter(u"Sample Tiny"_qs).size(), 1) << logged.join(u'\n').toStdString();

    // A client whose host gives no numbers makes no pack: one line, no A.
    h.links.clearRecords();
    h.links.isServing = false;
    h.links.isClient = true;
    x.waitLimitMs = 50;
    logged.clear();
    h.dealer.draft().GenerateBoosterPack(u"Sample Alpha"_qs, u"R1D0"_qs);
    EXPECT_TRUE(h.links.toServer.filter(u"DC=A;"_qs).isEmpty());
    EXPECT_EQ(logged.filter(u"no card numbers"_qs).size(), 1) << logged.join(u'\n').toStdString();
}

} // namespace
