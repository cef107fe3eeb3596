// CARDSET entries of a game file: how an entry is read, which cards of the dealer test
// database it selects, and the counting a game load does.

#include "DealerDb.h"
#include "DealerHarness.h"

#include "dealer/game/CardSets.h"
#include "dealer/game/GameFile.h"
#include "dealer/script/Evaluator.h"

#include "session/exchange/CardExchange.h"
#include "session/tests/NetTestLoop.h"

#include "foundation/db/SqlScript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::CardSetEntry;

namespace {

TEST(CardSets, EntriesAreReadAsWritten)
{
    struct Case {
        const char* value;
        QList<CardSetEntry> entries;
    };
    const QList<Case> cases = {
        {"1(S1,S2,Exclude(T1)):2(S3,Exclude(%W%))",
         {{0, {u"S1"_qs, u"S2"_qs}, {u"T1"_qs}, {}}, {1, {u"S3"_qs}, {}, {u"%W%"_qs}}}},
        // An empty exclusion list excludes the empty title; two titles in the last entry.
        {"1(S1,Exclude())", {{0, {u"S1"_qs}, {QString()}, {}}}},
        {"3(S1,Exclude(T1,T2))", {{2, {u"S1"_qs}, {u"T1"_qs, u"T2"_qs}, {}}}},
        // Any case of the word; titles trimmed, set names as written.
        {"1(S1, S2 ,EXCLUDE( A b ,%c)):10(x,exclude())",
         {{0, {u"S1"_qs, u" S2 "_qs}, {u"A b"_qs}, {u"%c"_qs}}, {9, {u"x"_qs}, {QString()}, {}}}},
        // One element selects nothing; no number gives no deck.
        {"2(Only)", {{1, {}, {}, {}}}},
        {"(S1,Exclude(T))", {{-1, {}, {}, {}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dealer::readCardSets(QString::fromUtf8(c.value)), c.entries) << c.value;
}

using dealer::testing::DealerDb;

TEST(CardSets, QuerySelectsTheSetsLessTheExcludedTitles)
{
    DealerDb d;
    const auto count = [&d](const char* value) -> qsizetype {
        const auto ids = dealer::cardSetIds(d.db(), dealer::readCardSets(QString::fromUtf8(value)).value(0));
        return ids ? ids->size() : -1;
    };
    EXPECT_EQ(count("1(Sample Alpha,Exclude())"), 40);
    EXPECT_EQ(count("1(sample ALPHA,Sample Tiny,Exclude(Alpha Sovereign))"), 41);
    EXPECT_EQ(count("1(Sample Alpha,Exclude(alpha sovereign, Storm Leviathan))"), 38);
    // "%" titles are patterns: four titles of Sample Alpha hold "Elf", one of Sample Beta; three
    // begin with "Alpha".
    EXPECT_EQ(count("1(Sample Alpha,Exclude(%Elf%))"), 36);
    EXPECT_EQ(count("1(Sample Alpha,Sample Beta,Exclude(%Elf%,Beta Relic,Alpha%))"), 40 + 20 - 5 - 1 - 3);
    // Values that would change a composed query are only names here.
    EXPECT_EQ(count("1(Sample Tiny') OR 1=1 --,Exclude())"), 0);
    EXPECT_EQ(count("1(Sample Tiny,Exclude(x') OR 1=1 --))"), 2);
    EXPECT_EQ(count("1(Nothing)"), -1);

    const auto ids = dealer::cardSetIds(d.db(), dealer::readCardSets(u"1(Sample Tiny,Exclude())"_qs).value(0));
    EXPECT_EQ(ids.value_or(QStringList()), (QStringList{u"3001"_qs, u"3002"_qs}));
}

// Loading a game counts its card-set decks: SetCounts only, nothing sent, no card number taken.
TEST(CardSets, GameLoadCountsOnly)
{
    DealerDb d;
    dealer::testing::DealerHarness h;
    session::exchange::CardExchange x{h.table, h.links, h.records, [](const QString&) {}};
    x.setDatabase([&d] { return d.db(); }, nullptr);
    h.links.cardExchange = &x;
    QTemporaryDir dir;
    h.program.games = dir.path();
    const QString text = QStringLiteral("GAME:Counting\r\n"
                                        "CARDSET: 1(Sample Alpha,Exclude(%Elf%)):3(Sample Tiny,Exclude())\r\n"
                                        "DECKCOUNT: 1=60\r\nmessagesection:\r\n");
    QFile f(dir.filePath(QStringLiteral("Counting.Game")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLatin1());
    f.close();
    const qint32 last = h.table.LastCardNumber;
    h.links.sent.clear();
    h.run(QStringLiteral("=DEALER;SP=0;DC=LOADGAME;GAMENAME=Counting;FILESIZE=1;CHK=") + dealer::gameChecksum(text), -1);
    EXPECT_EQ(h.st().SetCounts.mid(0, 3), (QList<qint32>{36, 0, 2}));
    EXPECT_EQ(h.st().DeckCounts.mid(0, 3), (QList<qint32>{0, 0, 0}));
    EXPECT_EQ(h.table.LastCardNumber, last);
    for (const auto& s : h.links.sent)
        EXPECT_FALSE(s.second.contains(u";DC=A;"_qs)) << s.second.toStdString();
    EXPECT_TRUE(h.st().DealerLoaded[0]);

    // A failing entry ends the counting: the entries after it keep their counts.
    h.run(QStringLiteral("=DEALER;SP=0;DC=UNLOADDEALER"), -1);
    h.st().GameInfo.insert(u"CARDSET"_qs, u"1(Only):3(Sample Tiny,Exclude())"_qs);
    h.dealer.cardSets().DealCardSetDecks(-1, true);
    EXPECT_EQ(h.st().SetCounts.mid(0, 3), (QList<qint32>{0, 0, 0}));
}

} // namespace

// Dealing card-set decks: whole copies with P the own seat, the DECKCOUNT items evaluated, an
// empty set list or a refused reservation ending the dealing.
struct DealRig {
    DealerDb d;
    dealer::testing::DealerHarness h;
    session::exchange::CardExchange x{h.table, h.links, h.records, [](const QString&) {}};
    QStringList logged;
    DealRig()
    {
        h.dealer.context().log = [this](const QString& l) { logged << l; };
        x.setDatabase([this] { return d.db(); }, nullptr);
        h.links.cardExchange = &x;
        h.host({1});
        for (int i = 0; i < 100000; ++i) // the shuffles
            h.rng.push(i % 2);
    }
    // The MESSAGE texts sent, "ID:arguments".
    QStringList said() const
    {
        QStringList out;
        for (const auto& [id, args] : h.program.texts)
            out << id + u':' + args.join(u':');
        return out;
    }
    QStringList adds() const
    {
        QStringList out;
        for (const auto& s : h.links.sent)
            if (s.second.contains(u";DC=A;"_qs))
                out << s.second.section(u";L="_qs, 0, 0);
        return out;
    }
    void deal(const QString& cardset, const QString& deckcount)
    {
        h.st().GameInfo.insert(u"CARDSET"_qs, cardset);
        h.st().GameInfo.insert(u"DECKCOUNT"_qs, deckcount);
        dealer::script::evaluate(u"DEALERLOADDECK()"_qs, -1, *h.dealer.scriptHost());
    }
};

TEST(CardSetDealing, WholeCopiesForEachEntry)
{
    {
        // 60 wanted from 22 cards: three copies, 66 cards of the own seat.
        DealRig r;
        r.h.table.LocalSeat = 0;
        r.deal(u"1(Sample Beta,Sample Tiny,Exclude())"_qs, u"1=30 * 2"_qs);
        EXPECT_EQ(r.adds(), (QStringList{u"=DEALER;SP=0;DC=A;D=0;P=0;I=1"_qs, u"=DEALER;SP=0;DC=A;D=0;P=0;I=23"_qs,
                                         u"=DEALER;SP=0;DC=A;D=0;P=0;I=45"_qs}));
        EXPECT_EQ(r.h.st().dealerDeck(0)->GetCount(), 66);
        EXPECT_EQ(r.h.st().DeckCounts[0], 60);
        EXPECT_EQ(r.h.st().SetCounts[0], 22);
        EXPECT_EQ(r.h.st().dealerDeck(0)->Cards().front()->GetPlayerIndex(), 0);
        EXPECT_EQ(r.said(), QStringList{u"9115:<CLI>:The Dealer"_qs});
    }
    {
        // 30 wanted from 40: one copy; two entries fill two decks; a deck without an item keeps
        // its count.
        DealRig r;
        r.h.st().DeckCounts[2] = 2;
        r.deal(u"1(Sample Alpha,Exclude()):3(Sample Tiny,Exclude())"_qs, u"1=30,,"_qs);
        EXPECT_EQ(r.adds().size(), 2);
        EXPECT_EQ(r.h.st().dealerDeck(0)->GetCount(), 40);
        EXPECT_EQ(r.h.st().dealerDeck(2)->GetCount(), 2);
    }
    {
        // An entry whose set list is empty sends nothing and reserves no number; the entries
        // before it are dealt.
        DealRig r;
        const qint32 last = r.h.table.LastCardNumber;
        r.deal(u"1(Only):2(Sample Tiny,Exclude())"_qs, u"1=10,2=10"_qs);
        EXPECT_TRUE(r.adds().isEmpty());
        EXPECT_EQ(r.h.table.LastCardNumber, last);
    }
    {
        // A refused reservation (a client whose host does not answer) stops with one log line
        // and no A.
        DealRig r;
        r.h.links.isServing = false;
        r.h.links.isClient = true;
        r.x.waitLimitMs = 50;
        r.deal(u"1(Sample Tiny,Exclude())"_qs, u"1=4"_qs);
        EXPECT_TRUE(r.h.links.toServer.filter(u"DC=A;"_qs).isEmpty());
        EXPECT_EQ(r.logged.filter(u"no card numbers"_qs).size(), 1) << r.logged.join(u'\n').toStdString();
    }
}
