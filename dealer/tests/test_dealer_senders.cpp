// Who may send which dealer word from a connection: a spectator none, a player that does not own
// the dealer its own picks, moves and reports, the owner every word. And the new cards of A take
// free numbers only, a bounded number of them.

#include "DealerHarness.h"

#include "session/exchange/CardExchange.h"

#include <gtest/gtest.h>

using namespace tavik;
using session::view::ZoneKind;

namespace {

// Hosting at seat 0; seat 1 on connection 3, seat 2 (the dealer's owner) on connection 1, a
// spectator on connection 4. Dealer deck 0 holds 901..903, deck 1 a pack 911, 912.
class DealerSenders : public ::testing::Test {
protected:
    dealer::testing::DealerHarness h;
    void SetUp() override
    {
        h.host({1, 3, 4});
        h.table.Player(1)->tcpClient = 3;
        h.table.Player(2)->tcpClient = 1;
        h.table.LoadSpectator(0)->tcpClient = 4;
        h.st().StartingIndex = 2;
        h.deal(0, {901, 902, 903});
        h.deal(1, {911, 912});
        h.fill(1, ZoneKind::Library, {11, 12});
        h.fill(2, ZoneKind::Library, {21, 22});
    }
    QStringList forwarded() const
    {
        QStringList out;
        for (const auto& s : h.links.sent)
            out << s.second;
        return out;
    }
};

TEST_F(DealerSenders, EachWordComesOnlyFromTheSendersItsColumnAllows)
{
    struct Case {
        const char* text;
        int connection;
        const char* refusal; // the line of a refusal; null: applied and forwarded
    };
    const char* spectator = "Dropped from connection 4: DEALER from spectator seat 0";
    const char* player = "Refused DEALER from connection 3: ";
    for (const Case& c : {
             // A spectator speaks for no seat and not for the dealer.
             Case{"=DEALER;SP=-1;DC=M;F=HAND;T=VOID;P=1;S=1;C=1", 4, spectator},
             Case{"=DEALER;SP=-1;DC=CLEARPLAY", 4, spectator},
             Case{"=DEALER;SP=-1;DC=A;D=0;P=-1;I=500;L=7", 4, spectator},
             Case{"=DEALER;SP=-1;DC=LOADGAME;GAMENAME=x;FILESIZE=1;CHK=x", 4, spectator},
             Case{"=DEALER;SP=-1;DC=DEALERLOADED", 4, spectator},
             // A player that does not own the dealer: nothing of another seat, nothing of the
             // dealer as a whole, no shuffle that brings other cards into a deck.
             Case{"=DEALER;SP=1;DC=M;F=LIBRARY;T=HAND;P=1;S=2", 3, player},
             Case{"=DEALER;SP=1;DC=M;F=0;T=HAND;P=2;S=1", 3, player},
             Case{"=DEALER;SP=1;DC=M;F=0;T=1;P=-1;S=1", 3, player},
             Case{"=DEALER;SP=1;DC=CLEARPLAY", 3, player},
             Case{"=DEALER;SP=1;DC=UNLOADDEALER", 3, player},
             Case{"=DEALER;SP=1;DC=CLEARDEALER", 3, player},
             Case{"=DEALER;SP=1;DC=DEAL", 3, player},
             Case{"=DEALER;SP=1;DC=SETDECK;A=REVEAL;D=0;R=1", 3, player},
             Case{"=DEALER;SP=1;DC=LOADGAME;GAMENAME=x;FILESIZE=1;CHK=x", 3, player},
             Case{"=DEALER;SP=1;DC=A;D=0;P=1;I=500;L=7", 3, player},
             Case{"=DEALER;SP=1;DC=DECKSHUFFLED;I=0;CONTENTS=901,902,21;T=0", 3, player},
             Case{"=DEALER;SP=1;DC=DECKSHUFFLED;DR=1;I=1;CONTENTS=912,911;T=-1", 3, player},
             // Its own draft pick, a shuffle, its own report, a move back from its own zone.
             Case{"=DEALER;SP=1;DC=M;T=LIBRARY;F=1;P=1;S=1;I=1", 3, nullptr},
             Case{"=DEALER;SP=1;DC=DECKSHUFFLED;I=0;CONTENTS=903,902,901;T=0", 3, nullptr},
             Case{"=DEALER;SP=1;DC=SETSTATE;STATE=WAIT", 3, nullptr},
             Case{"=DEALER;SP=1;DC=M;F=LIBRARY;T=0;P=1;S=1", 3, nullptr},
             // The owner speaks for every seat and the dealer.
             Case{"=DEALER;SP=2;DC=CLEARPLAY", 1, nullptr},
             Case{"=DEALER;SP=-1;DC=M;F=0;T=HAND;P=1;S=1;I=2", 1, nullptr},
         }) {
        SCOPED_TRACE(c.text);
        h.links.sent.clear();
        h.log.clear();
        const QList<qint32> deck0 = h.deckNumbers(0);
        const QList<qint32> library1 = h.numbers(1, ZoneKind::Library);
        const QList<qint32> library2 = h.numbers(2, ZoneKind::Library);
        EXPECT_FALSE(h.run(QString::fromLatin1(c.text), c.connection));
        EXPECT_TRUE(h.links.dropped.isEmpty());
        if (!c.refusal) {
            EXPECT_TRUE(forwarded().contains(QString::fromLatin1(c.text)));
            EXPECT_TRUE(h.log.filter(QStringLiteral("Refused")).isEmpty()) << h.log.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(forwarded().isEmpty());
        ASSERT_EQ(h.log.size(), 1) << h.log.join(u'\n').toStdString();
        EXPECT_TRUE(h.log.first().startsWith(QString::fromLatin1(c.refusal))) << h.log.first().toStdString();
        EXPECT_EQ(h.deckNumbers(0), deck0);
        EXPECT_EQ(h.numbers(1, ZoneKind::Library), library1);
        EXPECT_EQ(h.numbers(2, ZoneKind::Library), library2);
        EXPECT_EQ(h.st().StartingIndex, 2);
    }
    // What passed did what it says: the pick, the owner's move of the shuffled deck's second card.
    EXPECT_EQ(h.deckNumbers(1), QList<qint32>{912});
    EXPECT_EQ(h.numbers(1, ZoneKind::Hand), QList<qint32>{903});
}

TEST_F(DealerSenders, WithoutAGameAnyPlayerLoadsOne)
{
    h.st().StartingIndex = -1;
    EXPECT_FALSE(h.run(QStringLiteral("=DEALER;SP=1;DC=LOADGAME;GAMENAME=None;FILESIZE=1;CHK=x"), 3));
    EXPECT_TRUE(h.log.filter(QStringLiteral("Refused")).isEmpty()) << h.log.join(u'\n').toStdString();
    EXPECT_EQ(h.st().StartingIndex, 1);
}

// New cards take free numbers only, at most kMaxCardsPerAdd of them; an id that is no positive
// number is asked of nobody.
TEST_F(DealerSenders, NewCardsTakeFreeNumbersOnly)
{
    session::exchange::CardExchange x{h.table, h.links, h.records, [](const QString&) {}};
    h.links.cardExchange = &x;
    const auto malformed = [this](const QString& text) {
        h.log.clear();
        h.links.sent.clear();
        EXPECT_FALSE(h.run(text, 1));
        return h.log.filter(QStringLiteral("Malformed DEALER dropped: ")).size() == 1 && h.links.sent.isEmpty();
    };
    EXPECT_TRUE(malformed(QStringLiteral("=DEALER;SP=2;DC=A;D=0;P=2;I=11;L=1001")));
    EXPECT_TRUE(malformed(QStringLiteral("=DEALER;SP=2;DC=A;D=0;P=2;I=20;L=1,2,3")));
    const auto card = h.table.GetCardByNumber(11);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetPlayerIndex(), 1);
    EXPECT_EQ(h.numbers(1, ZoneKind::Library), (QList<qint32>{11, 12}));

    QStringList many;
    for (int i = 0; i < 32767; ++i)
        many << QStringLiteral("7");
    EXPECT_TRUE(malformed(QStringLiteral("=DEALER;SP=2;DC=A;D=0;P=2;I=1;L=") + many.join(u',')));
    EXPECT_EQ(h.log.first().contains(QStringLiteral("more than 1000")), true) << h.log.first().toStdString();
    h.links.sent.clear();
    EXPECT_FALSE(h.run(QStringLiteral("=GETCARDNUMBER"), 3));
    ASSERT_EQ(h.links.sent.size(), 1);
    EXPECT_NE(h.links.sent.first().second, QStringLiteral("=GOTCARDNUMBER;I=0"));

    // Ids that are no positive numbers: no record is asked for, no card made of them.
    h.links.sent.clear();
    EXPECT_FALSE(h.run(QStringLiteral("=DEALER;SP=2;DC=A;D=0;P=2;I=600;L=x,,-5"), 1));
    for (const auto& s : h.links.sent)
        EXPECT_FALSE(s.second.startsWith(QStringLiteral("=GETCARDINFO"))) << s.second.toStdString();
    EXPECT_EQ(x.hostWaits(), 0);
    EXPECT_FALSE(h.table.Cards.Contains(600));
    EXPECT_FALSE(h.table.Cards.Contains(602));
}

} // namespace
