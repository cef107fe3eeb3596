// The dealer's tick (hand-over, start, play logic, end) and the words for states, ownership,
// locks and colours, on a table of three seats with the real dealer behind the dispatcher.
#include "DealerHarness.h"

#include "dealer/script/Evaluator.h"

#include "session/proto/MessageParser.h"

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// A loaded game owned by `owner`; each state's script announces itself with MESSAGE, naming
// the seat it ran for (PLAYER stays the word for the dealer).
struct TickRig {
    dealer::testing::DealerHarness h{3};
    QStringList windowCalls;

    struct Windows final : dealer::DealerWindows {
        QStringList* calls;
        explicit Windows(QStringList* c) : calls(c) {}
        void lock(const QString& w) override { calls->append(u"lock "_qs + w); }
        void unlock(const QString& w) override { calls->append(u"unlock "_qs + w); }
    } windows{&windowCalls};

    explicit TickRig(qint16 owner = 0)
    {
        auto& st = h.st();
        st.GameStates.insert(u"START"_qs, 32);
        st.GameStates.insert(u"PLAYING"_qs, 64);
        st.GameStates.insert(u"PASS"_qs, 128);
        st.GameInfo.insert(u"STARTINGSTATE"_qs, u"Start"_qs);
        st.GameInfo.insert(u"START"_qs, u"MESSAGE(START,PLAYER)"_qs);
        st.GameInfo.insert(u"PLAYING"_qs, u"MESSAGE(PLAYING,PLAYER)"_qs);
        st.GameInfo.insert(u"PASS"_qs, u"MESSAGE(PASS,PLAYER)"_qs);
        st.StartingIndex = owner;
        st.DealerActive = true;
    }
    // "ID:argument" of every MESSAGE.
    QStringList said() const
    {
        QStringList out;
        for (const auto& [id, args] : h.program.texts)
            out.append(id + u':' + args.mid(1).join(u','));
        return out;
    }
    void tick() { h.dealer.DealerExecute(nullptr, std::nullopt); }
    // Host at seat 0 with connections 1 and 2 for seats 1 and 2.
    void hostWithConnections()
    {
        h.host({1, 2});
        h.table.Player(1)->tcpClient = 1;
        h.table.Player(2)->tcpClient = 2;
    }
    void lose(int seat)
    {
        h.table.Player(seat)->tcpClient = session::model::kConnectionLost;
        h.links.connections.remove(seat);
    }
};

TEST(DealerTick, HandOverOnTheHost)
{
    // Owner 1 leaves an official game: the lowest other live seat (the host's own 0) takes over,
    // and the next tick on that machine runs the play logic.
    {
        TickRig r(1);
        r.hostWithConnections();
        r.h.st().GameInfo.insert(u"DEALERPLAYLOGIC"_qs, u"SETDLIFE(7)"_qs);
        r.lose(1);
        r.tick();
        EXPECT_EQ(r.h.links.sentTo(u"=DEALER;SP=-1;DC=SETDEALEROWNER;I=0"_qs), (QList<int>{2}));
        EXPECT_EQ(r.h.st().StartingIndex, 0);
        EXPECT_EQ(r.h.st().info(u"GAMESTARTER"_qs), u"PLAYER:Player 1:0"_qs);
        EXPECT_EQ(r.h.st().GameState, 32);
        EXPECT_TRUE(r.said().isEmpty()) << "the take-over does not start the game again";
        r.tick();
        EXPECT_EQ(r.h.st().panel.timeLife, u"7"_qs);
    }
    // The host's own seat after a local switch (-5) counts as live; a lost seat 0 is skipped.
    {
        TickRig r(0);
        r.hostWithConnections();
        r.h.table.LocalSeat = 2;
        r.h.table.Player(2)->tcpClient = -5;
        r.lose(0);
        r.lose(1);
        r.tick();
        EXPECT_EQ(r.h.st().StartingIndex, 2);
    }
    // An unofficial game is unloaded although others are connected; so is a game whose other
    // players are all gone. A host without a player seat sends SP -1.
    for (const bool unofficial : {true, false}) {
        TickRig r(1);
        r.hostWithConnections();
        r.h.st().Unofficial = unofficial;
        r.lose(1);
        if (!unofficial) {
            r.lose(0);
            r.lose(2);
            r.h.table.LocalSeat = -1;
        }
        r.tick();
        EXPECT_EQ(r.h.st().StartingIndex, -1);
        EXPECT_FALSE(r.h.st().DealerActive);
        EXPECT_TRUE(r.h.st().GameInfo.isEmpty());
        EXPECT_EQ(r.h.links.sentTo(unofficial ? u"=DEALER;SP=0;DC=UNLOADDEALER"_qs : u"=DEALER;SP=-1;DC=UNLOADDEALER"_qs)
                      .size(),
                  unofficial ? 1 : 0)
            << "the lost connections are not sent to";
    }
    // A client never hands over; an inactive dealer does nothing; no owner clears the flag.
    {
        TickRig r(1);
        r.lose(1);
        r.tick();
        EXPECT_EQ(r.h.st().StartingIndex, 1);
        r.h.st().DealerActive = false;
        r.hostWithConnections();
        r.lose(1);
        r.tick();
        EXPECT_EQ(r.h.st().StartingIndex, 1);
        r.h.st().DealerActive = true;
        r.h.st().StartingIndex = -1;
        r.tick();
        EXPECT_FALSE(r.h.st().DealerActive);
    }
}

TEST(DealerTick, OwnerStartsPlaysAndEnds)
{
    TickRig r(0);
    r.hostWithConnections();
    r.h.st().GameInfo.insert(u"GAMEEND"_qs, u"PLAYERSTATE(PASS)"_qs);
    r.h.st().GameInfo.insert(u"WIN"_qs, u"MESSAGE(WIN)"_qs);
    r.h.st().GameInfo.insert(u"LOSE"_qs, u"MESSAGE(LOSE)"_qs);
    r.h.st().GameInfo.insert(u"ENDEVENT"_qs, u"MESSAGE(END)"_qs);
    // The start step is applied here only (origin -6): nothing goes to the connections.
    r.tick();
    EXPECT_EQ(r.h.st().GameState, 32);
    EXPECT_EQ(r.said(), QStringList{u"START:PLAYER"_qs});
    EXPECT_TRUE(r.h.links.sent.isEmpty());
    r.tick();
    EXPECT_EQ(r.said().size(), 1) << "started once";
    // GAMEEND runs for the own seat; while it is True the end scripts run on every tick.
    r.h.st().PlayerStates[0] = u"128"_qs;
    r.h.program.texts.clear();
    r.tick();
    r.tick();
    EXPECT_EQ(r.said(), (QStringList{u"WIN:"_qs, u"LOSE:"_qs, u"END:"_qs, u"WIN:"_qs, u"LOSE:"_qs, u"END:"_qs}));

    // Another seat's machine runs nothing; a game without STARTINGSTATE starts in state 0.
    TickRig other(1);
    other.tick();
    EXPECT_EQ(other.h.st().GameState, -1);
    TickRig bare(0);
    bare.h.st().GameInfo.remove(u"STARTINGSTATE"_qs);
    bare.tick();
    EXPECT_EQ(bare.h.st().GameState, 0);
}

TEST(DealerStates, SetStateCases)
{
    TickRig r(0);
    r.hostWithConnections();
    // SP negative: the dealer's state; its script runs for -1 on the owner's machine, once.
    r.h.run(u"=DEALER;SP=-1;DC=SETSTATE;STATE=playing"_qs);
    r.h.run(u"=DEALER;SP=-1;DC=SETSTATE;STATE=PLAYING"_qs);
    EXPECT_EQ(r.h.st().DealerStateValue, 64);
    EXPECT_EQ(r.said(), QStringList{u"PLAYING:PLAYER"_qs});
    // A number is the state itself; a name is looked up. The own seat runs the script, another
    // seat's state does not, unless the host runs it for a seat whose connection is lost.
    r.h.program.texts.clear();
    r.h.run(u"=DEALER;SP=0;DC=SETSTATE;STATE=128"_qs);
    r.h.run(u"=DEALER;SP=0;DC=SETSTATE;STATE=Pass"_qs);
    r.h.run(u"=DEALER;SP=1;DC=SETSTATE;STATE=PASS"_qs);
    EXPECT_EQ(r.h.st().PlayerStates[0], u"128"_qs);
    EXPECT_EQ(r.h.st().PlayerStates[1], u"128"_qs);
    EXPECT_TRUE(r.said().isEmpty()) << "numeric 128 names no script; PASS was already 128";
    r.h.run(u"=DEALER;SP=0;DC=SETSTATE;STATE=PLAYING"_qs);
    r.lose(2);
    r.h.run(u"=DEALER;SP=2;DC=SETSTATE;STATE=PASS"_qs);
    EXPECT_EQ(r.said(), (QStringList{u"PLAYING:Player 1"_qs, u"PASS:Player 3"_qs}));

    // On a machine that does not own the dealer the dealer's state script does not run.
    TickRig client(1);
    client.h.run(u"=DEALER;SP=-1;DC=SETSTATE;STATE=PASS"_qs);
    EXPECT_EQ(client.h.st().DealerStateValue, 128);
    EXPECT_TRUE(client.said().isEmpty());
}

TEST(DealerStates, SetGameStateRunsItsScriptOnTheOwnerOnly)
{
    const struct {
        qint16 owner;
        const char* message;
        qint32 gameState;
        QStringList said;
    } cases[] = {
        {0, "=DEALER;SP=-1;DC=SETGAMESTATE;STATE=PASS", 128, {}},
        {0, "=DEALER;SP=0;DC=SETGAMESTATE;STATE=PASS", 128, {u"PASS:PLAYER"_qs}},
        {1, "=DEALER;SP=1;DC=SETGAMESTATE;STATE=PASS", 128, {}}, // applied, the script is the owner's
        {0, "=DEALER;SP=1;DC=SETGAMESTATE;STATE=PASS", -1, {}},  // not the owner: ignored
        {0, "=DEALER;SP=0;DC=SETGAMESTATE;STATE=NOSUCH", 0, {}},
    };
    for (const auto& c : cases) {
        TickRig r(c.owner);
        r.h.run(QString::fromLatin1(c.message));
        EXPECT_EQ(r.h.st().GameState, c.gameState) << c.message;
        EXPECT_EQ(r.said(), c.said) << c.message;
    }
}

TEST(DealerOwner, SetDealerOwnerAndTimerTakeOver)
{
    TickRig r(1);
    r.h.st().GameInfo.insert(u"TIMERINTERVAL"_qs, u"30"_qs);
    r.h.st().GameState = 128;
    r.h.st().DealerStateValue = 64;
    r.h.run(u"=DEALER;SP=-1;DC=TIMER;R=20"_qs);
    r.h.run(u"=DEALER;SP=-1;DC=SETDEALEROWNER;I=0"_qs);
    EXPECT_EQ(r.h.st().StartingIndex, 0);
    EXPECT_EQ(r.h.st().info(u"GAMESTARTER"_qs), u"PLAYER:Player 1:0"_qs);
    EXPECT_EQ(r.h.st().GameState, 32);
    EXPECT_EQ(r.h.st().DealerStateValue, 32);
    EXPECT_EQ(r.h.st().TimerEnabled, -1);
    EXPECT_EQ(r.h.st().TimerInterval, 30);
    // The next step of the timer goes on with the 20 seconds that were left.
    dealer::script::evaluate(u"TIMEREXPIRED()"_qs, -1, *r.h.dealer.scriptHost());
    EXPECT_TRUE(r.h.st().LastTimerValue == 20 || r.h.st().LastTimerValue == 19) << r.h.st().LastTimerValue;

    // No timer shown: nothing is taken over. A seat outside the table is refused.
    TickRig quiet(1);
    quiet.h.run(u"=DEALER;SP=-1;DC=SETDEALEROWNER;I=2"_qs);
    EXPECT_EQ(quiet.h.st().TimerEnabled, 0);
    EXPECT_EQ(quiet.h.st().StartingIndex, 2);
    EXPECT_TRUE(quiet.h.dealer.malformed(*session::proto::parseFields(u"=DEALER;SP=-1;DC=SETDEALEROWNER;I=10"_qs)));
}

TEST(DealerWindowsAndColours, LockNeedsAPlayerSeatAndColoursFollowOfficialness)
{
    TickRig r(0);
    r.h.dealer.attach(nullptr, &r.windows);
    r.h.run(u"=DEALER;SP=-1;DC=LOCK;T=frmDraftEditor"_qs);
    r.h.run(u"=DEALER;SP=0;DC=UNLOCK;T=frmDraftEditor"_qs);
    r.h.run(u"=DEALER;SP=1;DC=LOCK;T=frmDraftEditor"_qs);
    r.h.table.LocalSeat = -1;
    r.h.run(u"=DEALER;SP=-1;DC=LOCK;T=frmMain"_qs);
    EXPECT_EQ(r.windowCalls, (QStringList{u"lock frmDraftEditor"_qs, u"unlock frmDraftEditor"_qs}));

    r.h.run(u"=DEALER;SP=0;DC=SETDCOLOR;COLOR=8080FF"_qs);
    EXPECT_EQ(r.h.st().panel.color, 0x8080FF);
    r.h.run(u"=DEALER;SP=-1;DC=SETPCOLOR;COLOR=C0C0C0"_qs);
    r.h.run(u"=DEALER;SP=1;DC=SETPCOLOR;COLOR=FF"_qs);
    EXPECT_EQ(r.h.st().panel.decks[0].labelColor, 0xC0C0C0);
    EXPECT_EQ(r.h.st().panel.decks[1].labelColor, 0xFF);
    EXPECT_EQ(r.h.st().panel.decks[2].labelColor, 0xC0C0C0);
    r.h.st().Unofficial = true;
    r.h.run(u"=DEALER;SP=0;DC=SETDCOLOR;COLOR=00FF00"_qs);
    r.h.run(u"=DEALER;SP=0;DC=SETDCOLOR;COLOR=zz"_qs);
    EXPECT_EQ(r.h.st().panel.color, 0x8080FF);
}

} // namespace
