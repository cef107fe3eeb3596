// Sealed play on fake connections: the proposal alone, hosted and as a client, the question with
// its lists, the marks that start the play only once every present seat accepted, and the start
// that keeps the lists and opens the sealed deck editor after the dispatch.

#include "DealerHarness.h"

#include "session/testing/ExecuteStandIn.h"
#include "session/tests/NetTestLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;

namespace {

struct SealedWindows final : dealer::DealerWindows {
    int editors = 0;
    std::function<void(const QString&, const QString&)> request;
    void openSealedEditor() override { ++editors; }
    void openSealedChooser(std::function<void(const QString&, const QString&)> r) override { request = std::move(r); }
};

// Seats 0 .. seats-1 present, the local seat 0; every message the dealer hands to the dispatcher
// is recorded before it is applied.
struct SealedRig {
    // The editor opens from the event loop, whose application comes before the dealer's objects.
    struct App {
        App() { session::tests::ensureCoreApp(); }
    } app;
    DealerHarness h;
    SealedWindows windows;
    QStringList executed;
    explicit SealedRig(int seats = 3)
        : h(seats)
    {
        h.dealer.attach(nullptr, &windows);
        h.core().handlers.prompts = &h.view;
        const session::apply::CoreExecute dispatch = h.core().execute;
        session::testing::ExecuteStandIn::bind(h.core(), [this, dispatch](const QString& m, session::proto::Origin o) {
            if (!o)
                executed << m;
            return dispatch(m, o);
        });
    }
    // Hosting, seat k's machine on connection k.
    void hostSeats(std::initializer_list<int> seats)
    {
        h.host(seats);
        for (int s : seats)
            h.table.Player(s)->tcpClient = static_cast<qint16>(s);
    }
    dealer::SealedRequests& sealed() { return h.dealer.sealed(); }
    QStringList starts() const { return executed.filter(QStringLiteral("=STARTSEALED;")); }
};

} // namespace

TEST(SealedRequests, AloneThePlayStartsAtOnce)
{
    struct Case {
        const char* name;
        int seats;
        bool hosting;
    };
    for (const Case& c : {Case{"no connection", 3, false}, Case{"hosting, one seat present", 1, true}}) {
        SCOPED_TRACE(c.name);
        SealedRig r(c.seats);
        if (c.hosting)
            r.hostSeats({});
        r.h.table.Player(0)->AcceptSealed = false;
        r.sealed().RequestSealed(QString(), u"Sample Alpha,Sample Alpha,Sample Alpha"_qs);
        EXPECT_EQ(r.executed,
                  QStringList{u"=STARTSEALED;I=0;STARTER=;BOOSTER=Sample Alpha,Sample Alpha,Sample Alpha"_qs});
        EXPECT_TRUE(r.h.links.sent.isEmpty());
        EXPECT_TRUE(r.h.links.toServer.isEmpty());
        // No marks are set; the start's line, the lists kept, and the editor after the dispatch.
        EXPECT_FALSE(r.h.table.Player(0)->AcceptSealed);
        EXPECT_FALSE(r.sealed().proposalPending());
        EXPECT_EQ(r.h.view.textIds(), QList<int>{9051});
        EXPECT_EQ(r.h.st().starterDecks, QString());
        EXPECT_EQ(r.h.st().BoosterPacks, u"Sample Alpha,Sample Alpha,Sample Alpha"_qs);
        EXPECT_EQ(r.windows.editors, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(r.windows.editors, 1);
    }
}

TEST(SealedRequests, TheHostStartsOnlyWhenEveryPresentSeatAccepted)
{
    SealedRig r;
    r.hostSeats({1, 2});
    r.sealed().RequestSealed(u"Sample Alpha"_qs, u"Sample Beta,Any"_qs);
    // Each other seat's machine gets the request once; this machine applies none of its own.
    const QString request = u"=REQUESTSEALED;I=0;STARTER=Sample Alpha;BOOSTER=Sample Beta,Any"_qs;
    EXPECT_EQ(r.h.links.sent, (QList<QPair<int, QString>>{{1, request}, {2, request}}));
    EXPECT_TRUE(r.executed.isEmpty());
    EXPECT_TRUE(r.h.view.lines.isEmpty());
    EXPECT_TRUE(r.sealed().proposalPending());
    EXPECT_EQ(r.h.st().starterDecks, u"Sample Alpha"_qs);

    r.h.run(u"=ACCEPTSEALED;I=0;S=1"_qs, 1);
    EXPECT_TRUE(r.starts().isEmpty());
    r.h.run(u"=ACCEPTSEALED;I=0;S=2"_qs, 2);
    const QString start = u"=STARTSEALED;I=0;STARTER=Sample Alpha;BOOSTER=Sample Beta,Any"_qs;
    EXPECT_EQ(r.starts(), QStringList{start});
    // The start goes to both machines and opens the editor here too.
    EXPECT_EQ(r.h.links.sentTo(start), (QList<int>{1, 2}));
    EXPECT_EQ(r.h.view.textIds(), (QList<int>{9048, 9048, 9051}));
    QCoreApplication::processEvents();
    EXPECT_EQ(r.windows.editors, 1);

    // A late answer after the start starts nothing again.
    r.executed.clear();
    r.h.run(u"=ACCEPTSEALED;I=0;S=1"_qs, 1);
    EXPECT_TRUE(r.starts().isEmpty());

    // A second proposal waits for every other seat's new answer.
    r.sealed().RequestSealed(QString(), u"Sample Tiny"_qs);
    EXPECT_FALSE(r.h.table.Player(1)->AcceptSealed);
    r.h.run(u"=ACCEPTSEALED;I=0;S=1"_qs, 1);
    EXPECT_TRUE(r.starts().isEmpty());
    // A refusal writes its two lines and leaves the proposal waiting for good.
    r.h.view.clear();
    r.h.run(u"=DENYSEALED;I=0;S=2"_qs, 2);
    EXPECT_EQ(r.h.lines(), (QStringList{u"9049 Player 3"_qs, u"9050 Player 1"_qs}));
    EXPECT_TRUE(r.starts().isEmpty());
    EXPECT_TRUE(r.sealed().proposalPending());
}

TEST(SealedRequests, ASeatThatJoinsAfterTheProposalBlocksIt)
{
    SealedRig r;
    r.hostSeats({1, 2});
    r.sealed().RequestSealed(QString(), u"Sample Alpha"_qs);
    r.h.table.LoadPlayer(3)->Name = u"Player 4"_qs;
    r.h.run(u"=ACCEPTSEALED;I=0;S=1"_qs, 1);
    r.h.run(u"=ACCEPTSEALED;I=0;S=2"_qs, 2);
    EXPECT_TRUE(r.starts().isEmpty());
    EXPECT_FALSE(r.h.table.Player(3)->AcceptSealed);
}

TEST(SealedRequests, AClientProposalGoesOnceToTheHost)
{
    SealedRig r(4);
    r.h.links.isClient = true;
    r.h.table.LocalSeat = 2;
    r.sealed().RequestSealed(u"Sample Alpha"_qs, QString());
    EXPECT_EQ(r.h.links.toServer, QStringList{u"=REQUESTSEALED;I=2;STARTER=Sample Alpha;BOOSTER="_qs});
    EXPECT_TRUE(r.h.links.sent.isEmpty());
    EXPECT_TRUE(r.executed.isEmpty());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(r.h.table.Player(s)->AcceptSealed, s == 2) << s;
}

TEST(SealedRequests, TheQuestionShowsBothListsAndTheAnswerGoesToTheHost)
{
    struct Case {
        const char* name;
        QString request;
        bool yes;
        QString question;
        QString answer;
        QList<int> lines;
    };
    const QList<Case> cases{
        {"both lists",
         u"=REQUESTSEALED;I=0;STARTER=Sample Alpha;BOOSTER=Sample Beta,Any"_qs,
         true,
         u"8096 Player 18097 Sample Alpha\r\n8098 Sample Beta,Any\r\n8100"_qs,
         u"=ACCEPTSEALED;I=0;S=1"_qs,
         {9047, 9048}},
        {"no starters",
         u"=REQUESTSEALED;I=0;STARTER=;BOOSTER=Sample Beta"_qs,
         false,
         u"8096 Player 180978099\r\n8098 Sample Beta\r\n8100"_qs,
         u"=DENYSEALED;I=0;S=1"_qs,
         {9047, 9049, 9050}},
        {"no boosters",
         u"=REQUESTSEALED;I=0;STARTER=All-Basic-Land;BOOSTER="_qs,
         true,
         u"8096 Player 18097 All-Basic-Land\r\n8098 None\r\n8100"_qs,
         u"=ACCEPTSEALED;I=0;S=1"_qs,
         {9047, 9048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine of seat 1, a client of seat 0's host.
        SealedRig r;
        r.h.table.LocalSeat = 1;
        r.h.links.isClient = true;
        r.h.view.answerYes = c.yes;
        r.h.run(c.request, foundation::Origin::FromHost);
        EXPECT_EQ(r.h.view.questionTexts, QStringList{c.question});
        EXPECT_EQ(r.h.links.toServer, QStringList{c.answer});
        // The request's line, then the answer's, applied here too.
        EXPECT_EQ(r.h.view.textIds(), c.lines);
    }
}

TEST(SealedRequests, TheStartKeepsTheListsInTheLocalDump)
{
    SealedRig r;
    r.h.table.LocalSeat = 1;
    r.h.links.isClient = true;
    EXPECT_TRUE(r.h.dealer.dumpLocal().filter(u"dealer lists "_qs).isEmpty());
    r.h.run(u"=STARTSEALED;I=0;STARTER=Sample Alpha;BOOSTER=Sample Alpha,Sample Alpha"_qs,
            foundation::Origin::FromHost);
    EXPECT_EQ(r.h.dealer.dumpLocal().filter(u"dealer lists "_qs),
              QStringList{u"dealer lists starter=\"Sample Alpha\" booster=\"Sample Alpha,Sample Alpha\""_qs});
    QCoreApplication::processEvents();
    EXPECT_EQ(r.windows.editors, 1);
}

TEST(SealedRequests, TheChooserProposesThroughTheRequest)
{
    SealedRig r(1);
    r.sealed().OpenSealedChooser();
    ASSERT_TRUE(r.windows.request);
    r.windows.request(u"All-Basic-Land"_qs, u"Any"_qs);
    EXPECT_EQ(r.executed, QStringList{u"=STARTSEALED;I=0;STARTER=All-Basic-Land;BOOSTER=Any"_qs});
}
