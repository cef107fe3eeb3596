// The draft on fake connections: the proposal alone, hosted and as a client, the answers and
// who starts the draft, the packs of every round, the passing among present seats, and the script
// functions that drive the rounds.

#include "DealerDb.h"
#include "DealerHarness.h"

#include "dealer/draft/DraftMessages.h"
#include "dealer/script/Evaluator.h"

#include "session/exchange/CardExchange.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;

namespace {

struct DraftWindows final : dealer::DealerWindows {
    QList<qint16> editors;
    int choosers = 0;
    int closed = 0;
    void openDraftEditor(qint16 seat) override { editors.append(seat); }
    void openDraftSetChooser(std::function<void(const QString&, const QString&)>) override { ++choosers; }
    void closeSetChooser() override { ++closed; }
};

// A dealer owned by seat 0 with the test card database; seats 0 .. seats-1 present.
struct DraftRig {
    dealer::testing::DealerDb d;
    DealerHarness h;
    session::exchange::CardExchange x{h.table, h.links, h.records, [](const QString&) {}};
    DraftWindows windows;
    QStringList logged;
    explicit DraftRig(int seats = 3) : h(seats)
    {
        x.setDatabase([this] { return d.db(); }, nullptr);
        h.links.cardExchange = &x;
        h.dealer.attach(nullptr, &windows);
        h.core().handlers.prompts = &h.view;
        h.dealer.context().log = [this](const QString& l) { logged << l; };
        h.st().StartingIndex = 0;
        // Slot draws: a run through the low row numbers, again and again.
        for (int i = 0; i < 20000; ++i)
            h.rng.push(i % 41);
    }
    // Hosting, seat k's machine on connection k.
    void hostSeats(std::initializer_list<int> seats)
    {
        h.host(seats);
        for (int s : seats)
            h.table.Player(s)->tcpClient = static_cast<qint16>(s);
    }
    QStringList words(const QString& dc) const
    {
        QStringList out;
        for (const QString& m : h.sentOnce())
            if (m.contains(u";DC="_qs + dc + u';') || m.endsWith(u";DC="_qs + dc))
                out << m;
        return out;
    }
    QStringList dcs() const
    {
        QStringList out;
        for (const QString& m : h.sentOnce())
            out << m.section(u";DC="_qs, 1).section(u';', 0, 0);
        return out;
    }
};

TEST(DraftFlow, AloneTheProposalStartsAtOnce)
{
    // Only seat 0 is present; connection 1 (a spectator) sees what every machine would apply.
    DraftRig r(1);
    r.h.host({1});
    r.h.dealer.draft().ProposeDraft(u"Sample Tiny,Sample Alpha"_qs, u"Sample Beta"_qs);
    const QStringList dcs = r.dcs();
    // Every pack of both rounds for seat indexes 0 to 5, then round 0 of the only present seat,
    // and the start itself last.
    ASSERT_EQ(dcs.size(), 14) << r.h.sentOnce().join(u'\n').toStdString();
    EXPECT_EQ(dcs.mid(0, 12), QStringList(12, u"A"_qs));
    EXPECT_EQ(dcs.mid(12), (QStringList{u"DECKSHUFFLED"_qs, u"STARTDRAFT"_qs}));
    EXPECT_EQ(r.words(u"STARTDRAFT"_qs),
              QStringList{u"=DEALER;SP=0;DC=STARTDRAFT;I=0;STARTER=Sample Beta;BOOSTER=Sample Tiny,Sample Alpha"_qs});
    EXPECT_TRUE(r.words(u"DECKSHUFFLED"_qs).value(0).startsWith(u"=DEALER;SP=0;DC=DECKSHUFFLED;DR=0;I=0;CONTENTS="_qs));
    EXPECT_EQ(r.h.st().DraftDecks.keys(),
              (QStringList{u"R0D0"_qs, u"R0D1"_qs, u"R0D2"_qs, u"R0D3"_qs, u"R0D4"_qs, u"R0D5"_qs, u"R1D0"_qs,
                           u"R1D1"_qs, u"R1D2"_qs, u"R1D3"_qs, u"R1D4"_qs, u"R1D5"_qs}));
    EXPECT_EQ(r.h.st().DraftDecks.value(u"R1D3"_qs)->GetCount(), 15);
    EXPECT_EQ(r.h.st().dealerDeck(0)->GetContents(), r.h.st().DraftDecks.value(u"R0D0"_qs)->GetContents());
    EXPECT_TRUE(r.h.st().Drafting);
    EXPECT_EQ(r.windows.closed, 1);
    // The editor opens after the dispatch, for the own seat.
    EXPECT_TRUE(r.windows.editors.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(r.windows.editors, QList<qint16>{0});

    // "Any" rounds build nothing and deal nothing.
    r.h.links.clearRecords();
    r.h.dealer.draft().StartDraft(u"Any,aNY"_qs);
    EXPECT_TRUE(r.h.st().DraftDecks.isEmpty());
    EXPECT_TRUE(r.h.sentOnce().isEmpty());
}

TEST(DraftFlow, TheHostAsksEverySeatAndStartsWithTheLastAnswer)
{
    DraftRig r;
    r.hostSeats({1, 2});
    r.h.dealer.draft().ProposeDraft(u"Sample Tiny"_qs, QString());
    // The request goes to seats 1 and 2 and is not applied here.
    const QString request = u"=DEALER;SP=0;DC=REQUESTDRAFT;I=0;STARTER=;BOOSTER=Sample Tiny"_qs;
    EXPECT_EQ(r.h.links.sent, (QList<QPair<int, QString>>{{1, request}, {2, request}}));
    EXPECT_TRUE(r.h.view.lines.isEmpty());
    EXPECT_TRUE(r.h.dealer.draft().draftProposalPending());

    r.h.links.clearRecords();
    r.h.run(u"=DEALER;SP=1;DC=ACCEPTDRAFT;I=0"_qs, 1);
    EXPECT_TRUE(r.words(u"STARTDRAFT"_qs).isEmpty());
    EXPECT_EQ(r.h.view.textIds(), QList<int>{9151});
    r.h.run(u"=DEALER;SP=2;DC=ACCEPTDRAFT;I=0"_qs, 2);
    EXPECT_EQ(r.words(u"STARTDRAFT"_qs), QStringList{u"=DEALER;SP=0;DC=STARTDRAFT;I=0;BOOSTER=Sample Tiny"_qs});
    // Round 0 goes to the three present seats, with the round number.
    const QStringList dealt = r.words(u"DECKSHUFFLED"_qs);
    ASSERT_EQ(dealt.size(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(dealt[s].startsWith(u"=DEALER;SP=0;DC=DECKSHUFFLED;DR=0;I=%1;CONTENTS="_qs.arg(s))) << s;
    EXPECT_FALSE(r.h.dealer.draft().draftProposalPending());

    // A second proposal waits for every other seat's new answer.
    r.h.links.clearRecords();
    r.h.dealer.draft().ProposeDraft(u"Sample Tiny"_qs, QString());
    r.h.run(u"=DEALER;SP=1;DC=ACCEPTDRAFT;I=0"_qs, 1);
    EXPECT_TRUE(r.words(u"STARTDRAFT"_qs).isEmpty());

    // A start sent by a seat that does not own the dealer deals nothing.
    r.h.links.clearRecords();
    r.h.run(u"=DEALER;SP=1;DC=STARTDRAFT;I=1;BOOSTER=Sample Alpha"_qs, 1);
    EXPECT_TRUE(r.words(u"A"_qs).isEmpty());
    EXPECT_EQ(r.h.st().DraftDecks.value(u"R0D0"_qs)->GetName(), u"Sample Tiny"_qs);
}

TEST(DraftFlow, AClientProposalGoesOnceToTheHost)
{
    DraftRig r;
    r.h.links.isClient = true;
    r.h.dealer.draft().ProposeDraft(u"Sample Alpha"_qs, u"x"_qs);
    EXPECT_EQ(r.h.links.toServer,
              QStringList{u"=DEALER;SP=0;DC=REQUESTDRAFT;I=0;STARTER=x;BOOSTER=Sample Alpha"_qs});
    EXPECT_TRUE(r.h.view.lines.isEmpty());
    EXPECT_EQ(r.h.st().BoosterPacks, u"Sample Alpha"_qs);
    EXPECT_EQ(r.h.st().DStarterPacks, u"x"_qs);
}

TEST(DraftFlow, RequestsAreAnsweredOnlyWhenTheOwnerAsks)
{
    // The machine of seat 1, a client; seat 0 owns the dealer.
    DraftRig r;
    r.h.table.LocalSeat = 1;
    r.h.links.isClient = true;
    r.h.view.answerYes = true;
    r.h.run(u"=DEALER;SP=0;DC=REQUESTDRAFT;I=0;STARTER=;BOOSTER=Sample Alpha,Any"_qs, foundation::Origin::FromHost);
    // The answer is applied here too: its line follows the request's.
    EXPECT_EQ(r.h.view.textIds(), (QList<int>{9150, 9151}));
    EXPECT_EQ(r.h.st().DBoosterPacks, u"Sample Alpha,Any"_qs);
    ASSERT_EQ(r.h.view.questionTexts.size(), 1);
    EXPECT_EQ(r.h.view.questionTexts[0], u"8115 Player 180978099\r\n8098 Sample Alpha,Any\r\n8100"_qs);
    EXPECT_EQ(r.h.links.toServer, QStringList{u"=DEALER;SP=1;DC=ACCEPTDRAFT;I=0"_qs});

    // Starters named: no 8099; no boosters: " None"; No answers DENYDRAFT.
    r.h.links.clearRecords();
    r.h.view.answerYes = false;
    r.h.run(u"=DEALER;SP=0;DC=REQUESTDRAFT;I=0;STARTER=Sample Beta;BOOSTER="_qs, foundation::Origin::FromHost);
    EXPECT_EQ(r.h.view.questionTexts.value(1), u"8115 Player 18097\r\n8098 None\r\n8100"_qs);
    EXPECT_EQ(r.h.links.toServer, QStringList{u"=DEALER;SP=1;DC=DENYDRAFT;I=0"_qs});

    // From a seat that does not own the dealer: the line and the lists, no question.
    r.h.links.clearRecords();
    r.h.view.clear();
    r.h.run(u"=DEALER;SP=2;DC=REQUESTDRAFT;I=2;STARTER=;BOOSTER=Sample Tiny"_qs, foundation::Origin::FromHost);
    EXPECT_EQ(r.h.view.textIds(), QList<int>{9150});
    EXPECT_EQ(r.h.view.questionTexts.size(), 2);
    EXPECT_TRUE(r.h.links.toServer.isEmpty());

    // DENYDRAFT: the refusing seat's line, then the proposer's.
    r.h.view.clear();
    r.h.run(u"=DEALER;SP=2;DC=DENYDRAFT;I=0"_qs, foundation::Origin::FromHost);
    ASSERT_EQ(r.h.view.lines.size(), 2);
    EXPECT_EQ(r.h.view.lines[0].text, u"9152 Player 3"_qs);
    EXPECT_EQ(r.h.view.lines[1].text, u"9153 Player 1"_qs);

    // Complete marks on a machine that did not propose start nothing.
    r.h.links.clearRecords();
    for (int s = 0; s < 3; ++s)
        r.h.table.Player(s)->AcceptDraft = true;
    r.h.run(u"=DEALER;SP=2;DC=ACCEPTDRAFT;I=0"_qs, foundation::Origin::FromHost);
    EXPECT_TRUE(r.h.links.toServer.isEmpty());
}

TEST(DraftFlow, PacksPassAmongPresentSeatsOnly)
{
    struct Case {
        const char* direction;
        QList<QPair<int, QString>> passes; // receiving seat, contents, in message order
    };
    // Seats 1, 2 and 3 present, seat 0 empty: LEFT passes 3 to 2, 2 to 1, 1 to 3.
    const QList<Case> cases = {
        {"left", {{2, u"31,32"_qs}, {1, u"21"_qs}, {3, u"11,12,13"_qs}}},
        {"RIGHT", {{2, u"11,12,13"_qs}, {3, u"21"_qs}, {1, u"31,32"_qs}}},
        {"UP", {}},
    };
    for (const Case& c : cases) {
        DraftRig r(4);
        r.h.table.UnloadPlayer(0);
        r.h.table.LocalSeat = 1;
        r.h.st().StartingIndex = 1;
        r.h.host({1});
        r.h.deal(1, {11, 12, 13});
        r.h.deal(2, {21});
        r.h.deal(3, {31, 32});
        r.h.deal(0, {1});
        r.h.dealer.draft().RotateDraftDecks(QString::fromUtf8(c.direction));
        QList<QPair<int, QString>> passes;
        for (const QString& m : r.words(u"DECKSHUFFLED"_qs)) {
            EXPECT_TRUE(m.endsWith(u";T=-1"_qs) && !m.contains(u";DR="_qs)) << m.toStdString();
            passes.append({m.section(u";I="_qs, 1).section(u';', 0, 0).toInt(),
                           m.section(u";CONTENTS="_qs, 1).section(u';', 0, 0)});
        }
        EXPECT_EQ(passes, c.passes) << c.direction;
        for (const auto& [seat, contents] : c.passes)
            EXPECT_EQ(r.h.st().dealerDeck(seat)->GetContents(), contents) << c.direction;
        EXPECT_EQ(r.h.deckNumbers(0), QList<qint32>{1});
    }
    // The only present seat passes to itself.
    DraftRig alone(1);
    alone.h.host({1});
    alone.h.deal(0, {5, 6});
    alone.h.dealer.draft().RotateDraftDecks(u"Left"_qs);
    EXPECT_EQ(alone.words(u"DECKSHUFFLED"_qs), QStringList{u"=DEALER;SP=0;DC=DECKSHUFFLED;I=0;CONTENTS=5,6;T=-1"_qs});
}

TEST(DraftFlow, ScriptFunctionsDriveTheRounds)
{
    DraftRig r;
    r.h.host({1});
    dealer::script::ScriptHost& f = *r.h.dealer.scriptHost();
    // SELECTDRAFT opens the chooser on the owner's machine only.
    dealer::script::evaluate(u"SELECTDRAFT()"_qs, -1, f);
    EXPECT_EQ(r.windows.choosers, 1);
    r.h.table.LocalSeat = 1;
    dealer::script::evaluate(u"SELECTDRAFT()"_qs, -1, f);
    EXPECT_EQ(r.windows.choosers, 1);
    r.h.table.LocalSeat = 0;

    r.h.dealer.draft().StartDraft(u"Sample Tiny,Any,Sample Tiny"_qs);
    r.h.links.clearRecords();
    // ROTATEDECKS acts for the dealer (seat -1) only.
    dealer::script::evaluate(u"ROTATEDECKS(LEFT)"_qs, 0, f);
    EXPECT_TRUE(r.words(u"DECKSHUFFLED"_qs).isEmpty());
    dealer::script::evaluate(u"ROTATEDECKS(LEFT)"_qs, -1, f);
    EXPECT_EQ(r.words(u"DECKSHUFFLED"_qs).size(), 3);
    // NEXTROUND: round 1 is an "Any" round and deals nothing; round 2 deals its packs.
    r.h.links.clearRecords();
    dealer::script::evaluate(u"NEXTROUND()"_qs, -1, f);
    EXPECT_EQ(r.h.st().DraftRound, 1);
    EXPECT_TRUE(r.h.sentOnce().isEmpty());
    dealer::script::evaluate(u"NEXTROUND()"_qs, -1, f);
    const QStringList dealt = r.words(u"DECKSHUFFLED"_qs);
    ASSERT_EQ(dealt.size(), 3);
    EXPECT_EQ(dealt[1], u"=DEALER;SP=0;DC=DECKSHUFFLED;DR=2;I=1;CONTENTS="_qs
                            + r.h.st().DraftDecks.value(u"R2D1"_qs)->GetContents() + u";T=-1"_qs);
    EXPECT_EQ(dealer::script::evaluate(u"DRAFTEND()"_qs, -1, f).boolValue(), false);
    dealer::script::evaluate(u"NEXTROUND()"_qs, -1, f);
    EXPECT_EQ(dealer::script::evaluate(u"DRAFTEND()"_qs, -1, f).boolValue(), true);
}

TEST(DraftFlow, TheEditorsMessagesAreBuiltAsTheWireHasThem)
{
    namespace d = dealer::draft;
    const QList<QPair<QString, QString>> cases = {
        {d::pickToDeck(2, u"LIBRARY"_qs, 4), u"=DEALER;SP=2;DC=M;T=LIBRARY;F=2;P=2;S=2;I=4"_qs},
        {d::pickToSideboard(2, u"SIDEBOARD"_qs, 1), u"=DEALER;SP=2;DC=M;T=SIDEBOARD;F=2;P=2;S=2;I=1"_qs},
        {d::waitAfterPick(0), u"=DEALER;SP=0;DC=SETSTATE;STATE=WAIT"_qs},
        {d::deckToSideboard(1, u"LIBRARY"_qs, u"SIDEBOARD"_qs, 7), u"=DEALER;SP=1;DC=M;T=SIDEBOARD;F=LIBRARY;P=1;S=1;I=7"_qs},
        {d::sideboardToDeck(1, u"LIBRARY"_qs, u"SIDEBOARD"_qs, 3), u"=DEALER;SP=1;DC=M;T=LIBRARY;F=SIDEBOARD;P=1;S=1;I=3"_qs},
        {d::landToDeck(3, 40, {u"4001"_qs, u"4001"_qs}), u"=A;P=3;I=40;L=4001,4001"_qs},
        {d::landToSideboard(3, 42, {u"4009"_qs}), u"=A;P=3;I=42;S=4009"_qs},
    };
    for (const auto& [built, wire] : cases)
        EXPECT_EQ(built, wire);
}

} // namespace
