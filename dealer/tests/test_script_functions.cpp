// The script functions on a real table and dealer: the messages they send, byte for byte, and
// what they read.
#include "DealerHarness.h"

#include "dealer/script/DealerFunctions.h"
#include "dealer/script/Evaluator.h"
#include "dealer/timer/DealerTimer.h"

#include <gtest/gtest.h>

using namespace tavik;
using dealer::script::DealerFunctions;
using dealer::script::Value;

namespace {

// Drives the script functions on a three-seat harness and stands in for the services they call.
// Messages are recorded and then applied to the harness, so a later step of the same script reads
// the changed table. Texts, card attacks and sleeps are only recorded, and the draft and log
// services do nothing. Tests go in through eval or text, then compare the result and these lists.
struct FunctionRig final : dealer::script::FunctionServices {
    dealer::testing::DealerHarness h{3};
    session::model::ScriptedRng rng;
    QStringList sent;
    QList<QPair<QString, QStringList>> texts;
    QList<QPair<qint32, qint32>> attacks;
    QList<int> sleeps;
    // The declaration order matters: members are built from top to bottom, and the timer takes the
    // harness clock, while functions below takes the harness state, the table, the timer and the
    // random source.
    dealer::timer::DealerTimer timer{h.clock, *this};
    DealerFunctions functions{{h.st(), h.table, timer, rng, *this}};

    explicit FunctionRig(QList<int> answers = {})
        : rng(std::move(answers))
    {
    }
    void execute(const QString& m) override
    {
        // Recorded before it is applied, so the list shows the order in which the functions sent
        // their messages.
        sent.append(m);
        h.run(m);
    }
    QString cardTitle(qint32 id) override
    {
        // An id without a record gives an empty title instead of reading through null.
        const auto info = h.records.GetCardInfo(id);
        return info ? info->CardTitle : QString();
    }
    void sendText(const QString& id, const QStringList& args) override { texts.append({id, args}); }
    void cardAttack(qint32 n, qint32 kind) override { attacks.append({n, kind}); }
    void sleep(int rounds) override { sleeps.append(rounds); }
    void log(const QString&) override {}
    void dealCardSets() override {}
    void openDraftChooser() override {}
    void rotateDraftDecks(const QString&) override {}
    void dealDraftRound() override {}
    Value eval(const QString& expression, std::optional<int> seat = std::nullopt)
    {
        // A seat left out is passed on as nullopt, which is not the same argument as the -1 that
        // some tests give.
        return dealer::script::evaluate(expression, seat, functions);
    }
    QString text(const QString& expression, std::optional<int> seat = std::nullopt)
    {
        const Value v = eval(expression, seat);
        return v.textForm();
    }
};

TEST(ScriptFunctions, ActingFunctionsSendTheirMessages)
{
    // Each row holds a script, the seat it runs for, its text result and the exact messages.
    // SETLIFE for seat -1 sends nothing, while FOREACHPLAYER started at -1 still reaches seats 0,
    // 1 and 2. State names are sent in upper case and a semicolon in one is escaped, so "wait;1"
    // becomes WAIT%3B1 and cannot split the message into another field. In IF, the bare word X
    // selects the first branch and 0 the second.
    const struct {
        const char* expression;
        int seat;
        const char* result;
        QStringList messages;
    } cases[] = {
        {"SETLIFE(20)", 2, "", {u"=SETLIFE;I=2;VALUE=20"_qs}},
        {"SETLIFE(20)", -1, "", {}},
        {"SETLIFE(PLAYER(LIFE) - 1)", 1, "", {u"=SETLIFE;I=1;VALUE=19"_qs}},
        {"SETDLIFE(5)", 0, "", {u"=DEALER;SP=-1;DC=TIMER;R=LIFE5"_qs}},
        {"DEALCARD(PLAYER,2,3)", 1, "True", {u"=DEALER;SP=1;DC=M;F=1;T=HAND;P=1;S=1;C=3"_qs}},
        {"DEALCARD(PLAYER,x,3)", 1, "", {}},
        {"SETPSTATE(wait;1)", 2, "", {u"=DEALER;SP=2;DC=SETSTATE;STATE=WAIT%3B1"_qs}},
        {"SETDSTATE(PLAY)", 0, "True", {u"=DEALER;SP=-1;DC=SETSTATE;STATE=PLAY"_qs}},
        {"SETGAMESTATE(play)", 0, "True", {u"=DEALER;SP=0;DC=SETGAMESTATE;STATE=PLAY"_qs}},
        {"CLEARDEALER()", -1, "", {u"=DEALER;SP=-1;DC=CLEARPLAY;P=DEALER"_qs, u"=DEALER;SP=-1;DC=CLEARDEALER"_qs}},
        {"CLEARPLAY()", 1, "", {u"=DEALER;SP=1;DC=CLEARPLAY"_qs}},
        {"UNLOADDECK(ALL)", 0, "", {u"=UNLOADDECK;I=0"_qs, u"=UNLOADDECK;I=1"_qs, u"=UNLOADDECK;I=2"_qs}},
        {"UNLOADDECK(1)", 0, "", {u"=UNLOADDECK;I=1"_qs}},
        {"SETDECK(player,1,player)", 0, "True", {u"=DEALER;SP=0;DC=SETDECK;A=PLAYER;D=1;R=PLAYER"_qs}},
        {"SETPDECKPROPROPERTIES(hand,REVEAL,ALL)", 1, "True", {u"=VISIBLE;P=1;T=HAND;F=-1"_qs}},
        {"SETPDECKPROPROPERTIES(HAND,CONTROL,NONE)", 1, "True", {u"=SETCONTROL;I=1;D=HAND;C=-2"_qs}},
        {"SETPDECKPROPROPERTIES(HAND,VISIBLE)", 1, "True", {}},
        {"LOCK(frmDraftEditor)", -1, "True", {u"=DEALER;SP=-1;DC=LOCK;T=frmDraftEditor"_qs}},
        {"SETPCOLOR(255)", 1, "", {u"=DEALER;SP=1;DC=SETPCOLOR;COLOR=255"_qs}},
        {"FOREACHPLAYER(SETLIFE(7))", -1, "",
         {u"=SETLIFE;I=0;VALUE=7"_qs, u"=SETLIFE;I=1;VALUE=7"_qs, u"=SETLIFE;I=2;VALUE=7"_qs}},
        {"IF(X, SETSTATE(A), SETSTATE(B))", 0, "True",
         {u"=DEALER;SP=0;DC=SETSTATE;STATE=A"_qs, u"=DEALER;SP=1;DC=SETSTATE;STATE=A"_qs,
          u"=DEALER;SP=2;DC=SETSTATE;STATE=A"_qs}},
        {"IF(0, SETDSTATE(A), SETDSTATE(B))", 0, "True", {u"=DEALER;SP=-1;DC=SETSTATE;STATE=B"_qs}},
        {"FOO(1)", 0, "", {}},
    };
    for (const auto& c : cases) {
        // A new rig for each row keeps the applied messages of one script from changing what the
        // next one reads: PLAYER(LIFE) - 1 gives 19 only while the life is still 20.
        FunctionRig rig;
        // DEALCARD names no zone in its arguments; the T=HAND in its expected message matches this
        // entry.
        rig.h.st().GameInfo.insert(u"DRAWTARGET"_qs, u"HAND"_qs);
        rig.h.st().GameStates.insert(u"PLAY"_qs, 4);
        EXPECT_EQ(rig.text(QString::fromLatin1(c.expression), c.seat).toStdString(), c.result) << c.expression;
        EXPECT_EQ(rig.sent, c.messages) << c.expression;
    }
}

TEST(ScriptFunctions, StatesSendOnlyWhereTheyDiffer)
{
    FunctionRig rig;
    rig.h.st().GameStates.insert(u"WAIT"_qs, 3);
    // Player states are kept as text while the state table holds numbers. The "3" here equals
    // WAIT, so SETSTATE skips seat 1 and sends only to seats 0 and 2.
    rig.h.st().PlayerStates[1] = u"3"_qs;
    rig.eval(u"SETSTATE(wait)"_qs, 1);
    EXPECT_EQ(rig.sent, (QStringList{u"=DEALER;SP=0;DC=SETSTATE;STATE=WAIT"_qs, u"=DEALER;SP=2;DC=SETSTATE;STATE=WAIT"_qs}));

    // Emptied so that the check below sees only what SETDSTATE and SETGAMESTATE send. Both still
    // answer True when the state is already right and no message is needed.
    rig.sent.clear();
    rig.h.st().DealerStateValue = 3;
    rig.h.st().GameState = 3;
    EXPECT_EQ(rig.text(u"SETDSTATE(WAIT)"_qs), u"True"_qs);
    EXPECT_EQ(rig.text(u"SETGAMESTATE(WAIT)"_qs), u"True"_qs);
    EXPECT_TRUE(rig.sent.isEmpty());

    EXPECT_EQ(rig.text(u"GAMESTATE(WAIT)"_qs), u"True"_qs);
    // An unknown state name compares as False, whereas PLAYERSTATE without a real seat, two lines
    // below, gives an empty result.
    EXPECT_EQ(rig.text(u"DEALERSTATE(NOSUCH)"_qs), u"False"_qs);
    EXPECT_EQ(rig.text(u"PLAYERSTATE(WAIT)"_qs, 1), u"True"_qs);
    EXPECT_EQ(rig.text(u"PLAYERSTATE(WAIT)"_qs, -1), QString());
    EXPECT_EQ(rig.text(u"PLAYERSSTATE(WAIT)"_qs), u"True"_qs) << "the SETSTATE messages were applied";
    // One seat without the state is enough to turn PLAYERSSTATE to False.
    rig.h.st().PlayerStates[2] = QString();
    EXPECT_EQ(rig.text(u"PLAYERSSTATE(WAIT)"_qs), u"False"_qs);
    EXPECT_EQ(rig.text(u"IIF(GAMESTATE(WAIT), 1, 2)"_qs), u"1"_qs);
    // PLAY is not in this rig's state table, so the condition is False and IIF takes its last
    // part.
    EXPECT_EQ(rig.text(u"IIF(GAMESTATE(PLAY), 1, 2)"_qs), u"2"_qs);
}

TEST(ScriptFunctions, MoveRandomReadsTheDeckAnewEachRound)
{
    // The scripted picks are zero-based and the message index is one-based: pick 2 of three cards
    // gives I=3, then pick 0 gives I=1.
    FunctionRig rig({2, 0});
    rig.h.deal(1, {11, 12, 13});
    EXPECT_EQ(rig.text(u"MOVERANDOM(2, hand)"_qs, 1), u"True"_qs);
    EXPECT_EQ(rig.sent, (QStringList{u"=DEALER;SP=1;DC=M;F=1;T=HAND;P=1;S=1;I=3;B=0"_qs,
                                     u"=DEALER;SP=1;DC=M;F=1;T=HAND;P=1;S=1;I=1;B=0"_qs}));
    // The recorded calls are the upper bounds asked for. The second is 2 because the first move
    // was applied before the deck was counted again; a count taken once at the start would ask for
    // 3 twice.
    EXPECT_EQ(rig.rng.calls(), (QList<int>{3, 2}));
}

TEST(ScriptFunctions, DeckPropertiesForEverySeatIndex)
{
    FunctionRig rig;
    rig.eval(u"SETDECKPROPERTIES(HAND, VISIBLE, PLAYER)"_qs);
    QStringList expected;
    // The upper bound is inclusive and comes from the table. Both %1 places take the same number,
    // so each index is set visible to itself.
    for (int i = 0; i <= rig.h.table.MaxPlayerIndex(); ++i)
        expected << u"=SETDECKVISIBLE;I=%1;D=HAND;C=%1"_qs.arg(i);
    EXPECT_EQ(rig.sent, expected);
}

TEST(ScriptFunctions, MessageArguments)
{
    FunctionRig rig;
    // PLAYER turns into the seat's name only when the argument is exactly that word and a seat is
    // given. With a blank in front, or for seat -1, it stays as written. N(1)+1 arrives as 1, not
    // as the sum 2.
    rig.eval(u"MESSAGE(WELCOME,PLAYER)"_qs, 0);
    rig.eval(u"MESSAGE(WELCOME, PLAYER)"_qs, 0);
    rig.eval(u"MESSAGE(9115,PLAYER,N(1)+1)"_qs, -1);
    ASSERT_EQ(rig.texts.size(), 3);
    EXPECT_EQ(rig.texts[0], (QPair<QString, QStringList>{u"WELCOME"_qs, {u"<CLI>"_qs, u"Player 1"_qs}}));
    EXPECT_EQ(rig.texts[1], (QPair<QString, QStringList>{u"WELCOME"_qs, {u"<CLI>"_qs, u" PLAYER"_qs}}));
    EXPECT_EQ(rig.texts[2].second, (QStringList{u"<CLI>"_qs, u"PLAYER"_qs, u"1"_qs}));
}

TEST(ScriptFunctions, LookingAtCardsDecksAndSeats)
{
    FunctionRig rig;
    auto& h = rig.h;
    const char* titles[] = {"Elf Lord", "Alf Lord", "11 Goblin"};
    for (int i = 0; i < 3; ++i) {
        auto c = h.card(100 + i, 500 + i, 0, QString::fromLatin1(titles[i]));
        c->InPlay = true;
    }
    auto dealers = h.card(200, 600, -1, u"Elf Scout"_qs);
    dealers->InPlay = true;
    // The dealer's card is in play and also matches "Elf%", yet COUNT for seat 0 must stay at 1.
    // It shows up only in the DEALER readings further down.
    dealers->Controller = -1;

    const struct {
        const char* pattern;
        const char* count;
    } patterns[] = {{"Elf%", "1"}, {"*lord", "2"}, {"?lf Lord", "2"}, {"#1 Goblin", "1"}, {"[EG]lf Lord", "1"},
                    {"[!E]lf Lord", "1"}};
    for (const auto& p : patterns)
        EXPECT_EQ(rig.text(u"COUNT(%1)"_qs.arg(QString::fromLatin1(p.pattern)), 0).toStdString(), p.count) << p.pattern;

    // A length of 4 is enough for both patterns: "Elf" is a prefix of three characters, and
    // "Goblin" starts at offset 3 in "11 Goblin".
    h.st().GameInfo.insert(u"MAXLEN"_qs, u"4"_qs);
    h.st().CardValues.insert(u"Elf%"_qs, u"2"_qs);
    // This value is itself a script. With the two hand cards filled in below it gives 2 + 0.5 =
    // 2.5, which brings the seat's total to 4.5 before rounding.
    h.st().CardValues.insert(u"%Goblin"_qs, u"PLAYER(HANDCOUNT) + 0.5"_qs);
    h.fill(0, session::view::ZoneKind::Hand, {300, 301});
    EXPECT_EQ(rig.text(u"VALUE(Elf Lord)"_qs), u"2"_qs);
    EXPECT_EQ(rig.text(u"PLAYER(CARD)"_qs, 0), u"4"_qs); // 2, 0, then 4.5 rounded half to even
    // Reading PLAYER(CARD) also stores the rounded total for the seat.
    EXPECT_EQ(h.st().PlayerValues[0], 4);
    EXPECT_EQ(rig.text(u"DEALER(CARD)"_qs), u"2"_qs);
    EXPECT_EQ(rig.text(u"DEALER(PLAYCOUNT)"_qs), u"1"_qs);
    EXPECT_EQ(rig.text(u"PLAYER(PLAYCOUNT)"_qs, 0), u"3"_qs);
    EXPECT_EQ(rig.text(u"PLAYER(HANDCOUNT)"_qs, 0), u"2"_qs);
    EXPECT_EQ(rig.text(u"PLAYER(LIFE) > 2"_qs, 0), u"True"_qs);
    EXPECT_EQ(rig.text(u"PLAYER(LIFE)"_qs, -1), QString());
    EXPECT_EQ(rig.text(u"PLAYER(DISCONNECTED)"_qs, 1), u"False"_qs);
    h.table.Player(1)->tcpClient = session::model::kConnectionLost;
    EXPECT_EQ(rig.text(u"PLAYER(DISCONNECTED)"_qs, 1), u"True"_qs);

    h.deal(1, {400, 401});
    // The number is one-based: DEALER(2) reads the two cards just dealt at index 1. A number
    // beyond the seats or one with a leading zero gives an empty result.
    EXPECT_EQ(rig.text(u"DEALER(2)"_qs), u"2"_qs);
    EXPECT_EQ(rig.text(u"DEALER(11)"_qs), QString());
    EXPECT_EQ(rig.text(u"DEALER(02)"_qs), QString());
    // The panel keeps text, which the script still adds to as a number: 17 + 1 = 18.
    h.st().panel.timeLife = u"17"_qs;
    EXPECT_EQ(rig.text(u"DEALER(LIFE) + 1"_qs), u"18"_qs);
    // SET is one-based too, so SET(2) reads index 1.
    h.st().SetCounts[1] = 9;
    EXPECT_EQ(rig.text(u"SET(2)"_qs), u"9"_qs);
    EXPECT_EQ(rig.text(u"SET(99)"_qs), QString());

    EXPECT_EQ(rig.text(u"SETCARDSTATE(DEALER, 4)"_qs, 0), u"True"_qs);
    // The attack carries the card's number, 200, and not its id, 600.
    EXPECT_EQ(rig.attacks, (QList<QPair<qint32, qint32>>{{200, 4}}));
    EXPECT_EQ(rig.text(u"SETCARDSTATE(NOBODY, 4)"_qs, 0), QString());

    // SLEEP: 60 rounds of 1 ms a unit, a minute at most; nothing for no whole positive number.
    for (const char* e : {"SLEEP(2)", "SLEEP(0)", "SLEEP(-3)", "SLEEP(X)", "SLEEP(500)"})
        EXPECT_EQ(rig.text(QString::fromLatin1(e)), QString()) << e;
    EXPECT_EQ(rig.sleeps, (QList<int>{120, 3600}));
}

TEST(ScriptFunctions, DraftEndAndTimer)
{
    FunctionRig rig;
    auto& st = rig.h.st();
    // Without decks the draft does not count as ended, so an empty collection alone is no proof of
    // the end.
    EXPECT_EQ(rig.text(u"DRAFTEND()"_qs), u"False"_qs);
    // The decks are null because the answer has to come from the keys and DraftRound, not from the
    // cards.
    st.DraftDecks.insert(u"R0D0"_qs, nullptr);
    st.DraftDecks.insert(u"R0D1"_qs, nullptr);
    st.DraftRound = 1;
    EXPECT_EQ(rig.text(u"DRAFTEND()"_qs), u"True"_qs);
    st.DraftDecks.clear();
    st.DraftDecks.insert(u"R10D0"_qs, nullptr);
    st.DraftRound = 2;
    EXPECT_EQ(rig.text(u"DRAFTEND()"_qs), u"False"_qs);

    EXPECT_EQ(rig.text(u"STARTTIMER(10)"_qs), u"True"_qs);
    EXPECT_EQ(rig.sent.last(), u"=DEALER;SP=-1;DC=TIMER;R=10"_qs);
    EXPECT_EQ(st.TimerEnabled, -1);
    // The clock counts milliseconds and the timer seconds. At 10 s the expiry is already reported
    // while TimerEnabled is still -1; only the query at 12 s finds it switched off.
    rig.h.clock.advance(10000);
    EXPECT_EQ(rig.text(u"TIMEREXPIRED()"_qs), u"True"_qs);
    EXPECT_EQ(st.TimerEnabled, -1);
    rig.h.clock.advance(2000);
    EXPECT_EQ(rig.text(u"TIMEREXPIRED()"_qs), u"True"_qs);
    EXPECT_EQ(st.TimerEnabled, 0);
    // STARTTIMER answers True even for text that is no number, but the timer stays off.
    EXPECT_EQ(rig.text(u"STARTTIMER(abc)"_qs), u"True"_qs);
    EXPECT_EQ(st.TimerEnabled, 0);
}

} // namespace

namespace {

TEST(DealerTimerWord, CaptionsFromTheDealerOnly)
{
    // 3725 is 1 hour, 2 minutes and 5 seconds. For -5 the sign belongs to the hours alone: -3600 +
    // 59 * 60 + 55 = -5, hence "-01:59:55" and last seconds of 55. A LIFE value is shown as it
    // stands, and a message from seat 0 changes nothing.
    const struct {
        const char* message;
        const char* caption;
        qint32 lastSeconds;
    } cases[] = {
        {"=DEALER;SP=-1;DC=TIMER;R=3725", "01:02:05", 5},
        {"=DEALER;SP=-1;DC=TIMER;R=LIFE20", "20", 0},
        {"=DEALER;SP=-1;DC=TIMER;R=-5", "-01:59:55", 55},
        {"=DEALER;SP=0;DC=TIMER;R=3725", "", 0},
    };
    for (const auto& c : cases) {
        dealer::testing::DealerHarness h;
        // Cleared first, so that an ignored message shows as an empty caption and not as one left
        // from the setup.
        h.st().panel.timeLife.clear();
        h.run(QString::fromLatin1(c.message));
        EXPECT_EQ(h.st().panel.timeLife.toStdString(), c.caption) << c.message;
        EXPECT_EQ(h.st().LastTimerSeconds, c.lastSeconds) << c.message;
    }
}

// The engine's own functions act through the dispatcher: a script run on the dealer reaches the
// table and the timer.
TEST(DealerTimerWord, EngineFunctionsStartTheTimer)
{
    dealer::testing::DealerHarness h;
    // This has to stop the test on failure, since the next line dereferences the pointer.
    ASSERT_NE(h.dealer.scriptHost(), nullptr);
    EXPECT_TRUE(dealer::script::evaluate(u"STARTTIMER(3725)"_qs, -1, *h.dealer.scriptHost()).boolValue());
    EXPECT_EQ(h.st().panel.timeLife, u"01:02:05"_qs);
    // The interval keeps the whole number of seconds, while the caption splits it up.
    EXPECT_EQ(h.st().TimerInterval, 3725);
}

} // namespace
