// Handing a seat to another user: the question and its later answer, the exchange on every
// machine, the host's bindings and its check that the hand-over was asked for.

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;

namespace {

// The fixture has four seats and hands the view in as the prompt handler, so a test can read the
// questions put to the user and decide when and how they are answered. Seat n starts with the name
// "Player n+1", which is why seat 1 shows up as "Player 2" in the expected texts.
class GiveControlTest : public ::testing::Test {
protected:
    TableHarness h;
    void SetUp() override
    {
        h.seats(4);
        h.core().handlers.prompts = &h.view;
    }
};

TEST_F(GiveControlTest, OnlyTheSeatAskedIsAskedAndTheAnswerComesAfterThePrompt)
{
    h.links.isClient = true;
    h.table.LocalSeat = 3;
    // The view keeps the answer callback instead of calling it, so the state between question and
    // answer can be checked.
    h.view.holdAnswers = true;
    h.run(u"=REQUESTGIVECONTROLTO;I=1;C=3;B=1"_qs, tavik::foundation::Origin::FromHost);
    EXPECT_EQ(h.view.questions, (QStringList{u"control:Player 2"_qs}));
    EXPECT_TRUE(h.links.toServer.isEmpty());
    ASSERT_EQ(h.view.heldAnswers.size(), 1);
    h.view.heldAnswers.takeFirst()(true);
    // The answer leaves only once the callback has run. Accepting also moves this machine from
    // seat 3 to seat 1 at once, without waiting for the host to send the message back.
    EXPECT_EQ(h.links.toServer, (QStringList{u"=GIVECONTROLTO;I=3;C=1;B=3"_qs}));
    EXPECT_EQ(h.table.LocalSeat, 1);

    // A second answer to the same request is ignored.
    h.run(u"=REQUESTGIVECONTROLTO;I=2;C=1;B=2"_qs, tavik::foundation::Origin::FromHost);
    // This request is put to the user because the exchange above made seat 1 the local seat, and
    // C=1 names it.
    ASSERT_EQ(h.view.heldAnswers.size(), 1);
    const auto answer = h.view.heldAnswers.takeFirst();
    answer(false);
    answer(false);
    // The first entry is the GIVECONTROLTO from above. Exactly one entry after it shows that the
    // second call of the same callback sent nothing.
    EXPECT_EQ(h.links.toServer.mid(1), (QStringList{u"=DENYGIVECONTROLTO;I=2;C=1;B=1"_qs}));

    // Other machines are not asked.
    h.view.questions.clear();
    h.run(u"=REQUESTGIVECONTROLTO;I=0;C=2;B=0"_qs, tavik::foundation::Origin::FromHost);
    EXPECT_TRUE(h.view.questions.isEmpty());
}

// The request must reach the other connection before the answer does, even though the answer is
// produced inside the applier. Otherwise connection 2 would see a hand-over that it has not yet
// seen asked for.
TEST_F(GiveControlTest, AnAnswerGivenAtOnceFollowsTheForwardedRequest)
{
    // The host's user sits at seat 3 and answers while the request is being applied.
    h.host({1, 2});
    h.table.LocalSeat = 3;
    h.table.Player(1)->tcpClient = 1;
    h.table.Player(2)->tcpClient = 2;
    h.table.Player(3)->tcpClient = 0;
    h.view.answerYes = true;
    const QString request = u"=REQUESTGIVECONTROLTO;I=1;C=3;B=1"_qs;
    h.run(request, 1);
    // One forwarded request, which skips its sender, connection 1, plus the answer to both
    // connections makes three messages.
    ASSERT_EQ(h.links.sent.size(), 3);
    EXPECT_EQ(h.links.sent[0], (QPair<int, QString>{2, request}));
    EXPECT_EQ(h.links.sentTo(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs), (QList<int>{1, 2}));
    EXPECT_EQ(h.table.LocalSeat, 1);
}

TEST_F(GiveControlTest, SeatsAreExchangedWithNamesAndLines)
{
    h.table.LocalSeat = 3;
    // A value other than the seat's own number, so that a reset of the control during the exchange
    // would be noticed.
    h.table.Player(3)->Hand->ControlTo = 2;
    h.run(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs);
    EXPECT_EQ(h.table.LocalSeat, 1);
    EXPECT_EQ(h.table.Player(1)->Name, u"Player 4"_qs);
    EXPECT_EQ(h.table.Player(3)->Name, u"Player 2"_qs);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9044, 9020, 9020}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"Player 4"_qs}));
    EXPECT_TRUE(h.view.lines[0].playSound); // B is no longer the local seat
    // The hands are shown again here; who controls them stays as on every other machine.
    EXPECT_EQ(h.table.Player(3)->Hand->ControlTo, 2);

    h.view.clear();
    h.run(u"=DENYGIVECONTROLTO;I=0;C=2;B=2"_qs, tavik::foundation::Origin::FromHost);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9045}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 3"_qs, u"Player 1's"_qs}));
    EXPECT_TRUE(h.view.lines[0].playSound);
}

class HostBindingTest : public GiveControlTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because bind() writes into seats that it loads.
        GiveControlTest::SetUp();
        h.host({1, 2});
        h.table.LocalSeat = 0;
        // The two users differ in every bound field, so a field left behind by the exchange shows
        // up.
        bind(1, 1, u"id-one"_qs, u"10.0.0.1"_qs, u"1.3.500"_qs);
        bind(3, 2, u"id-three"_qs, u"10.0.0.3"_qs, u"1.3.533"_qs);
    }
    void bind(qint16 seat, qint16 connection, const QString& id, const QString& address, const QString& version)
    {
        model::PlayerSeat* p = h.table.Player(seat);
        p->tcpClient = connection;
        p->ID = id;
        p->IpAddress = address;
        p->CVersion = version;
    }
};

TEST_F(HostBindingTest, BindingsFollowTheUsers)
{
    // The hand-over below is accepted only because this request went before it. The run returns
    // false for an accepted message and true for one that gets its sender dropped.
    h.run(u"=REQUESTGIVECONTROLTO;I=1;C=3;B=1"_qs, 1);
    EXPECT_FALSE(h.run(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs, 2));
    EXPECT_TRUE(h.links.dropped.isEmpty());
    const model::PlayerSeat* one = h.table.Player(1);
    const model::PlayerSeat* three = h.table.Player(3);
    EXPECT_EQ(one->tcpClient, 2);
    EXPECT_EQ(one->ID, u"id-three"_qs);
    EXPECT_EQ(one->IpAddress, u"10.0.0.3"_qs);
    EXPECT_EQ(one->CVersion, u"1.3.533"_qs);
    EXPECT_EQ(three->tcpClient, 1);
    EXPECT_EQ(three->ID, u"id-one"_qs);
    EXPECT_EQ(three->IpAddress, u"10.0.0.1"_qs);
    EXPECT_EQ(three->CVersion, u"1.3.500"_qs);
    // The user of connection 2 now speaks for seat 1.
    h.links.clearRecords();
    EXPECT_FALSE(h.run(u"=SETLIFE;I=1;VALUE=12"_qs, 2));
    EXPECT_EQ(h.links.sentTo(u"=SETLIFE;I=1;VALUE=12"_qs), (QList<int>{1}));
}

// The same hand-over as in the test above, but with no request before it: the sender is dropped
// and neither the binding nor the name moves.
TEST_F(HostBindingTest, AnUnaskedHandOverIsRefused)
{
    EXPECT_TRUE(h.run(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs, 2));
    ASSERT_EQ(h.links.dropped.size(), 1);
    EXPECT_EQ(h.links.dropped[0].first, 2);
    EXPECT_TRUE(h.links.dropped[0].second.startsWith(u"Refused: "_qs));
    EXPECT_EQ(h.table.Player(3)->tcpClient, 2);
    EXPECT_EQ(h.table.Player(3)->Name, u"Player 4"_qs);
}

TEST_F(HostBindingTest, AnsweredRequestsCannotBeAnsweredAgain)
{
    h.run(u"=REQUESTGIVECONTROLTO;I=1;C=3;B=1"_qs, 1);
    // The refusal uses up the request, so the later acceptance from the same connection counts as
    // unasked.
    h.run(u"=DENYGIVECONTROLTO;I=1;C=3;B=3"_qs, 2);
    EXPECT_TRUE(h.run(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs, 2));
}

// On a client only the visible seat data such as the name changes places. The id and address stay
// with the seat record, unlike on the host, where they follow the user.
TEST(GiveControlClient, SeatRecordsKeepTheirBindings)
{
    TableHarness h;
    h.seats(4);
    h.links.isClient = true;
    h.table.Player(1)->IpAddress = u"10.0.0.1"_qs;
    h.table.Player(1)->ID = u"id-one"_qs;
    h.run(u"=GIVECONTROLTO;I=3;C=1;B=3"_qs, tavik::foundation::Origin::FromHost);
    EXPECT_EQ(h.table.Player(1)->IpAddress, u"10.0.0.1"_qs);
    EXPECT_EQ(h.table.Player(1)->ID, u"id-one"_qs);
    EXPECT_EQ(h.table.Player(1)->Name, u"Player 4"_qs);
}

} // namespace
