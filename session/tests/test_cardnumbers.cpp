// Card numbers: the host's allocation with its wrap arithmetic, bounds and refusals, the
// GETCARDNUMBER(S) answers, and a client's bounded wait for them.
#include "TableHarness.h"

#include "session/exchange/CardExchange.h"
#include "session/exchange/ExchangeAppliers.h"
#include "session/proto/MessageParser.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using exchange::CardExchange;

namespace {

// Puts a CardExchange on a table harness, without sockets, so a test can set LastCardNumber and
// the numbers in use directly.
struct NumbersFixture : ::testing::Test {
    session::testing::TableHarness h;
    QStringList xlog;
    // Declared after the table, links and log it refers to, so it is built last and destroyed
    // first.
    CardExchange x{h.table, h.links, h.records, [this](const QString& l) { xlog.append(l); }};

    // Appliers receive the links and not the exchange, so they reach it through this pointer.
    NumbersFixture() { h.links.cardExchange = &x; }

    // A number counts as in use because a card on the table carries it. Allocating does not add a
    // card, so tests must occupy numbers themselves.
    void use(std::initializer_list<qint32> numbers)
    {
        for (qint32 n : numbers)
            h.table.Cards.Add(std::make_shared<model::Card>(1001, n, 0));
    }
    void useAll(qint32 from, qint32 to, qint32 step = 1)
    {
        for (qint32 n = from; n <= to; n += step)
            h.table.Cards.Add(std::make_shared<model::Card>(1001, n, 0));
    }
    // Applies one message with an applier, as the dispatcher would.
    void apply(apply::Applier applier, const QString& text, proto::Origin origin)
    {
        // Parses the text first; a message that cannot be parsed fails the test here, before the
        // result is dereferenced.
        auto f = proto::parseMessage(text, origin, h.stack.parse);
        ASSERT_TRUE(f.has_value()) << text.toStdString();
        apply::ApplyCall call{h.core(), *f, origin, h.links, h.dealer};
        applier(call);
    }
};

TEST_F(NumbersFixture, AllocateCardNumberWrapsAndSkipsNumbersInUse)
{
    h.table.LastCardNumber = 32767;
    use({1});
    // 32767 is the highest number, so the search wraps to 1, finds it in use and takes 2.
    EXPECT_EQ(x.AllocateCardNumber(), 2);
    EXPECT_EQ(h.table.LastCardNumber, 2);
    use({3, 4});
    // The search goes on from LastCardNumber, now 2, and passes over 3 and 4.
    EXPECT_EQ(x.AllocateCardNumber(), 5);
    // A LastCardNumber outside the numbers starts afresh.
    h.table.LastCardNumber = -40;
    // From -40 the search begins at 1, which is in use. Number 2 can be given again because no
    // card on the table carries it.
    EXPECT_EQ(x.AllocateCardNumber(), 2);
}

TEST_F(NumbersFixture, EveryNumberInUseGivesZeroAfterOneRound)
{
    useAll(1, 32767);
    h.table.LastCardNumber = 100;
    // Zero is no valid card number and reports failure. The search ends after one round instead of
    // looping, and LastCardNumber stays as it was.
    EXPECT_EQ(x.AllocateCardNumber(), 0);
    EXPECT_EQ(h.table.LastCardNumber, 100);
    ASSERT_FALSE(xlog.isEmpty());
    EXPECT_EQ(x.AllocateCardNumbers(1), 0);
}

TEST_F(NumbersFixture, AllocateCardNumbersBlocks)
{
    // first is the expected start of the block and lastAfter its last number, so lastAfter equals
    // first + n - 1 whenever the allocation succeeds.
    struct Case {
        qint32 last;
        std::vector<qint32> inUse;
        qint64 n;
        qint32 first;
        qint32 lastAfter;
    };
    // In the first case the block would start at 32761 and end at 32770, so it moves to 32761 + 10
    // - 32768 = 3 and covers 3 to 12. With 5 in use the search moves to 6 and ends at 15. In the
    // fourth case 1 to 3 hits number 2, so the block is 3 to 5.
    const Case cases[] = {
        {32760, {}, 10, 3, 12},      // the block would pass 32767: start + N - 32768
        {32760, {5}, 10, 6, 15},     // 5 in use: the search goes on after it
        {0, {}, 3, 1, 3},
        {0, {2}, 3, 3, 5},
        {0, {}, 32767, 1, 32767},    // every number
        {32767, {}, 1, 1, 1},
        {7, {}, 0, 0, 7},            // 0 keeps LastCardNumber
    };
    for (const Case& c : cases) {
        // The cases share one table, so cards of the previous case must go before the next numbers
        // are put in use.
        h.table.Cards.Clear();
        for (qint32 n : c.inUse)
            use({n});
        h.table.LastCardNumber = c.last;
        EXPECT_EQ(x.AllocateCardNumbers(c.n), c.first) << c.last << " " << c.n;
        EXPECT_EQ(h.table.LastCardNumber, c.lastAfter) << c.last << " " << c.n;
    }
}

TEST_F(NumbersFixture, AllocateCardNumbersRefusesCountsOutsideTheFreeNumbers)
{
    use({10, 11, 12});
    h.table.LastCardNumber = 50;
    // Three numbers in use leave 32764 free, so 32765 is the smallest count that is too large. The
    // counts are 64 bits wide, which lets values outside the range reach the check unchanged.
    for (qint64 n : {qint64(-1), qint64(32768), qint64(32767 - 3 + 1), qint64(-2147483648LL)}) {
        xlog.clear();
        EXPECT_EQ(x.AllocateCardNumbers(n), 0) << n;
        EXPECT_EQ(h.table.LastCardNumber, 50);
        EXPECT_FALSE(xlog.isEmpty()) << n;
    }
    // The count passes the check, but numbers 10 to 12 split the free ones into 1 to 9 and 13 to
    // 32767, so no block is long enough.
    EXPECT_EQ(x.AllocateCardNumbers(32767 - 3), 0); // free, but not in one block
    // The second run holds exactly 32755 numbers. This check comes last because its success moves
    // LastCardNumber.
    EXPECT_NE(x.AllocateCardNumbers(32767 - 12), 0); // 13 .. 32767
}

TEST_F(NumbersFixture, FragmentedFreeNumbersEndTheSearch)
{
    // The free numbers are all odd, so no two are neighbours. A search for pairs has to give up
    // after going round, while a single number is found at once.
    useAll(2, 32767, 2); // every even number in use
    h.table.LastCardNumber = 0;
    EXPECT_EQ(x.AllocateCardNumbers(2), 0);
    EXPECT_EQ(x.AllocateCardNumbers(1), 1);
}

TEST_F(NumbersFixture, HostAnswersOnlyTheAskingConnection)
{
    h.seats(3);
    h.host({1, 2, 3});
    apply(exchange::applyGetCardNumbers, QStringLiteral("=GETCARDNUMBERS;N=3"), 2);
    ASSERT_EQ(h.links.sent.size(), 1);
    // Block 1 to 3 is answered with its first number; the asker knows the count. The reply goes to
    // connection 2, and the next request gets 4.
    EXPECT_EQ(h.links.sent[0], qMakePair(2, QStringLiteral("=GOTCARDNUMBERS;TEXT=1")));
    apply(exchange::applyGetCardNumber, QStringLiteral("=GETCARDNUMBER"), 3);
    EXPECT_EQ(h.links.sent.last(), qMakePair(3, QStringLiteral("=GOTCARDNUMBER;I=4")));
    // Refused requests are answered with 0.
    for (const char* bad : {"=GETCARDNUMBERS;N=-1", "=GETCARDNUMBERS;N=32768", "=GETCARDNUMBERS;N=x",
                            "=GETCARDNUMBERS"}) {
        // Cleared per request, so a size of 1 means that exactly one answer was sent. Refusals are
        // answered too, as a silent host would leave the client waiting.
        h.links.clearRecords();
        apply(exchange::applyGetCardNumbers, QString::fromLatin1(bad), 1);
        ASSERT_EQ(h.links.sent.size(), 1) << bad;
        EXPECT_EQ(h.links.sent[0], qMakePair(1, QStringLiteral("=GOTCARDNUMBERS;TEXT=0"))) << bad;
    }
    // Still 4 from the successful requests: refusals use up no numbers.
    EXPECT_EQ(h.table.LastCardNumber, 4);
}

TEST_F(NumbersFixture, LocalOrClientRequestsAllocateNothing)
{
    h.seats(2);
    // No origin means the request was made on this machine, so there is no connection to answer.
    // The second request arrives at a client, which may not hand out numbers.
    apply(exchange::applyGetCardNumber, QStringLiteral("=GETCARDNUMBER"), std::nullopt);
    h.links.isClient = true;
    apply(exchange::applyGetCardNumbers, QStringLiteral("=GETCARDNUMBERS;N=2"), foundation::Origin::FromHost);
    EXPECT_TRUE(h.links.sent.isEmpty());
    EXPECT_TRUE(h.links.toServer.isEmpty());
    EXPECT_EQ(h.table.LastCardNumber, 0);
}

TEST_F(NumbersFixture, ClientWaitsForTheHostsNumber)
{
    h.seats(2);
    h.links.isClient = true;
    int rounds = 0;
    // Pump stands in for waiting on the network. The exchange sends its request and then calls
    // this repeatedly; the answer is applied from inside the third call, and returning true keeps
    // the wait going.
    x.pump = [&](int connection, int) {
        EXPECT_EQ(connection, 0);
        if (++rounds == 3)
            apply(exchange::applyGotCardNumber, QStringLiteral("=GOTCARDNUMBER;I=77"), foundation::Origin::FromHost);
        return true;
    };
    EXPECT_EQ(x.GetNewCardNumber(), 77);
    // The client takes over the host's number, so both tables go on from the same place.
    EXPECT_EQ(h.table.LastCardNumber, 77);
    EXPECT_EQ(h.links.toServer, QStringList{QStringLiteral("=GETCARDNUMBER")});

    // The counter is shared by reference, so it must restart for the second wait.
    rounds = 0;
    x.pump = [&](int, int) {
        if (++rounds == 2)
            apply(exchange::applyGotCardNumbers, QStringLiteral("=GOTCARDNUMBERS;TEXT=40"), foundation::Origin::FromHost);
        return true;
    };
    EXPECT_EQ(x.GetNewCardNumbers(3), 40);
    // The reply names the first number of the block: 40, 41 and 42 are taken, so the last is 42.
    EXPECT_EQ(h.table.LastCardNumber, 42);
    EXPECT_EQ(h.links.toServer.last(), QStringLiteral("=GETCARDNUMBERS;N=3"));
}

TEST_F(NumbersFixture, ClientWaitEndsWithZero)
{
    h.links.isClient = true;
    h.table.LastCardNumber = 9;
    // A short limit and step keep the timeout case quick.
    x.waitLimitMs = 60;
    x.waitStepMs = 1;
    // No answer within the limit.
    x.pump = [](int, int) { return true; };
    EXPECT_EQ(x.GetNewCardNumber(), 0);
    EXPECT_EQ(h.table.LastCardNumber, 9);
    EXPECT_FALSE(xlog.isEmpty());
    // The link closes: the wait ends at once.
    int rounds = 0;
    // Ten minutes is far longer than the test should run, so the following cases end because of
    // the closed link or the reply, not because of time.
    x.waitLimitMs = 600000;
    x.pump = [&](int, int) { return ++rounds < 2; };
    EXPECT_EQ(x.GetNewCardNumbers(2), 0);
    // The second call returned false and no third one followed.
    EXPECT_EQ(rounds, 2);
    // A refusal or a block that would pass 32767.
    for (const char* reply : {"0", "32766", "x"}) {
        x.pump = [&](int, int) {
            apply(exchange::applyGotCardNumbers, QStringLiteral("=GOTCARDNUMBERS;TEXT=") + QString::fromLatin1(reply),
                  foundation::Origin::FromHost);
            return true;
        };
        // A block of 3 from 32766 would end at 32768, above the highest number. Zero and text that
        // is no number also end the wait without a result.
        EXPECT_EQ(x.GetNewCardNumbers(3), 0) << reply;
    }
    EXPECT_EQ(h.table.LastCardNumber, 9);
}

// With neither a host nor clients the numbers come from the local table and no message is sent.
// The block starts at 3 because LastCardNumber has moved past 2.
TEST_F(NumbersFixture, AloneAllocatesHere)
{
    use({1});
    EXPECT_EQ(x.GetNewCardNumber(), 2);
    EXPECT_EQ(x.GetNewCardNumbers(2), 3);
    EXPECT_EQ(h.table.LastCardNumber, 4);
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

} // namespace
