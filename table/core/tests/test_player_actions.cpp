// The player controls: the exact messages each control hands to the real dispatcher, in order.

#include "PlayerFixture.h"

#include "session/model/Card.h"

#include "foundation/cards/CardInfo.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;

namespace {

// The tab that stands before the "#" in announcements written in words.
const QString kTab(QLatin1Char('\t'));

} // namespace

TEST(PlayerActions, LifeButtonsMenusAndEditor)
{
    struct Case {
        const char* why;
        QString life;
        std::function<void(PlayerActions&)> act;
        QStringList expected;
    };
    // Life is free text, so a step starts from its leading number: "12 (poison 3)" minus 4 gives
    // 8, and "lots" counts as 0, so plus 1 gives 1. The editor reads its input the same way but
    // replaces the total instead of adding to it. The total may go below 0.
    const Case cases[] = {
        {"plus", "20", [](PlayerActions& a) { a.stepLife(0, 1); }, {"=SETLIFE;I=0;VALUE=21"}},
        {"life 0 minus 1 goes negative", "0", [](PlayerActions& a) { a.stepLife(0, -1); }, {"=SETLIFE;I=0;VALUE=-1"}},
        {"menu item 10", "-3", [](PlayerActions& a) { a.stepLife(0, 10); }, {"=SETLIFE;I=0;VALUE=7"}},
        {"the leading number of the life text", "12 (poison 3)", [](PlayerActions& a) { a.stepLife(0, -4); },
         {"=SETLIFE;I=0;VALUE=8"}},
        {"a life text without a number counts 0", "lots", [](PlayerActions& a) { a.stepLife(0, 1); },
         {"=SETLIFE;I=0;VALUE=1"}},
        {"no control of seat 1", "20", [](PlayerActions& a) { a.stepLife(1, 1); }, {}},
        {"no such seat", "20", [](PlayerActions& a) { a.stepLife(5, 1); }, {}},
        {"editor: the leading whole number", "20", [](PlayerActions& a) { a.setLife(0, QStringLiteral("7x")); },
         {"=SETLIFE;I=0;VALUE=7"}},
        {"editor: negative", "20", [](PlayerActions& a) { a.setLife(0, QStringLiteral("-2")); },
         {"=SETLIFE;I=0;VALUE=-2"}},
        {"editor: no number gives 0", "20", [](PlayerActions& a) { a.setLife(0, QStringLiteral("x")); },
         {"=SETLIFE;I=0;VALUE=0"}},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        f.seat(0).Life = c.life;
        c.act(f.actions);
        // The whole list is compared, so an empty expectation means that nothing at all was sent.
        EXPECT_EQ(f.sent, c.expected) << c.why;
    }
    // Applied: the seat shows the new total; a seat controlled by the local seat may be changed.
    PlayerFixture f;
    // Control of the seat decides, not owning it: seat 1 was refused in the table above and is
    // accepted here, going from 20 to 19.
    f.seat(1).Controller = 0;
    f.actions.stepLife(1, -1);
    EXPECT_EQ(f.seat(1).Life, QStringLiteral("19"));
}

TEST(PlayerActions, TurnPhaseAndCombatButtons)
{
    struct Case {
        const char* why;
        qint16 phase, combat, local;
        std::function<void(PlayerActions&)> act;
        QStringList expected;
        qint16 phaseAfter, combatAfter;
    };
    // Shared by the rows below, which differ in the starting state and not in the action.
    const auto next = [](PlayerActions& a) { a.nextPhase(); };
    const auto fight = [](PlayerActions& a) { a.nextCombat(); };
    // Phases run from 0 to 4 and combat steps from 0 to 3, both wrapping to 0. The phase button
    // also sends combat 0, even when it is 0 already. The combat button sends phase 2 first and
    // then the step, so from phase 0 it lands on phase 2, step 1. endOfTurn sends without a local
    // seat, where the other buttons do nothing.
    const Case cases[] = {
        {"next phase", 1, 0, 0, next, {"=PHASE;I=2", "=COMBAT;I=0"}, 2, 0},
        {"next phase wraps and resets combat", 4, 0, 0, next, {"=PHASE;I=0", "=COMBAT;I=0"}, 0, 0},
        {"next phase during combat", 2, 2, 0, next, {"=PHASE;I=3", "=COMBAT;I=0"}, 3, 0},
        {"combat from another phase", 0, 0, 0, fight, {"=PHASE;I=2", "=COMBAT;I=1"}, 2, 1},
        {"combat wraps in phase 2", 2, 3, 0, fight, {"=PHASE;I=2", "=COMBAT;I=0"}, 2, 0},
        {"a spectator has no turn buttons", 1, 0, -1, next, {}, 1, 0},
        {"nor combat", 1, 0, -1, fight, {}, 1, 0},
        {"end of turn has no check", 1, 0, -1, [](PlayerActions& a) { a.endOfTurn(); }, {"=EoT;eot=1"}, 1, 0},
        {"reset turns", 1, 0, 0, [](PlayerActions& a) { a.resetTurns(); }, {"=Turn;NB=0"}, 1, 0},
        {"reset turns needs a seat", 1, 0, -1, [](PlayerActions& a) { a.resetTurns(); }, {}, 1, 0},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        // The starting state is written straight into the table, so it leaves no message in the
        // list.
        f.h.table.PhaseIndex = c.phase;
        f.h.table.CombatIndex = c.combat;
        f.h.table.LocalSeat = c.local;
        c.act(f.actions);
        EXPECT_EQ(f.sent, c.expected) << c.why;
        // The indexes are read back as well, which shows that the dispatcher accepted the
        // messages.
        EXPECT_EQ(f.h.table.PhaseIndex, c.phaseAfter) << c.why;
        EXPECT_EQ(f.h.table.CombatIndex, c.combatAfter) << c.why;
    }
}

TEST(PlayerActions, ListChoicesFollowTheListRules)
{
    struct Case {
        const char* why;
        qint16 phase, combat;
        std::function<void(PlayerActions&)> act;
        QStringList expected;
        qint16 phaseAfter, combatAfter;
    };
    // The lists behave differently from the buttons. Choosing a phase sends one message, and
    // combat falls from 2 to 0 as its effect. Choosing a combat step outside phase 2 does not move
    // to phase 2 but sends step 0.
    const Case cases[] = {
        {"a phase resets combat without a message of its own", 2, 2, [](PlayerActions& a) { a.choosePhase(3); },
         {"=PHASE;I=3"}, 3, 0},
        {"a combat step in phase 2", 2, 0, [](PlayerActions& a) { a.chooseCombat(2); }, {"=COMBAT;I=2"}, 2, 2},
        {"a combat step outside phase 2 snaps back", 0, 0, [](PlayerActions& a) { a.chooseCombat(1); },
         {"=COMBAT;I=0"}, 0, 0},
        {"the empty combat entry", 2, 3, [](PlayerActions& a) { a.chooseCombat(0); }, {"=COMBAT;I=0"}, 2, 0},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        f.h.table.PhaseIndex = c.phase;
        f.h.table.CombatIndex = c.combat;
        c.act(f.actions);
        EXPECT_EQ(f.sent, c.expected) << c.why;
        EXPECT_EQ(f.h.table.PhaseIndex, c.phaseAfter) << c.why;
        EXPECT_EQ(f.h.table.CombatIndex, c.combatAfter) << c.why;
    }
}

TEST(PlayerActions, DiceAndCoinAnnounceTheDrawOfTheProgramGenerator)
{
    // Both wordings of an announcement: text ids with fields, and plain words.
    for (const bool numbered : {true, false}) {
        PlayerFixture f(2, numbered);
        f.seat(0).Name = QStringLiteral("Bob");
        // A second generator with the seed the fixture's own is expected to have, so it foretells
        // the results.
        foundation::Mt19937 same(20260101);
        // The draws must be taken in the order the actions make them, dice before coin, because
        // each one moves the generator on. The draw for 6 starts at 0, so 1 is added to get a face
        // from 1 to 6.
        const QString roll = QString::number(same.randomNumber(6) + 1);
        const bool heads = same.randomNumber(2) == 1;
        f.actions.rollDice(QPoint(10, 20));
        f.actions.flipCoin(QPoint(10, 20));
        // The middle dot opens the form with text ids; after it come the id and its fields,
        // separated by colons. Heads and tails have ids of their own, 9102 and 9103, while the
        // dice result is a field.
        const QString dot(QChar(0x00B7));
        const QStringList expected =
            numbered ? QStringList{"=H;T=" + dot + "9101:<CLI>:Bob:" + roll,
                                   "=H;T=" + dot + (heads ? "9102" : "9103") + ":<CLI>:Bob"}
                     : QStringList{"=H;T=*Bob rolled " + kTab + "#" + roll,
                                   "=H;T=*Bob tossed " + kTab + "#" + (heads ? "heads" : "tails")};
        EXPECT_EQ(f.sent, expected);
        // The own seat alone: no picker.
        EXPECT_TRUE(f.offered.isEmpty());
    }
}

TEST(PlayerActions, SeatChooserOffersTheControlledSeats)
{
    PlayerFixture f(3);
    // The local seat 0 now controls seats 0 and 2 of three, so there is something to choose and
    // seat 1 must not be offered.
    f.seat(2).Controller = 0;
    // The answer the fixture's picker will give; it has to be set before the action asks.
    f.chosen = 2;
    f.actions.untapAll(QPoint(30, 40));
    ASSERT_EQ(f.offered.size(), 1);
    EXPECT_EQ(f.offered[0], (QList<SeatChoice>{{0, QStringLiteral("Player 1")}, {2, QStringLiteral("Player 3")}}));
    EXPECT_EQ(f.pickedAt, QPoint(30, 40));
    // Untapping does not ask for the picker to be kept inside, unlike creating tokens.
    EXPECT_FALSE(f.keptInside);
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=UNTAPALL;SOURCE=2")});

    // Closed without a choice: the dice, the coin and untapping send nothing.
    f.sent.clear();
    // Here -1 stands for a picker closed without a choice. It must not be taken for a seat number.
    f.chosen = -1;
    f.actions.rollDice({});
    f.actions.flipCoin({});
    f.actions.untapAll({});
    EXPECT_TRUE(f.sent.isEmpty());

    // A spectator controls no seat: -1 without asking.
    PlayerFixture spectator;
    spectator.h.table.LocalSeat = -1;
    EXPECT_EQ(spectator.actions.PickPlayer({}, false), -1);
    EXPECT_TRUE(spectator.offered.isEmpty());
}

TEST(PlayerActions, SeatAreaTargetsAndActivates)
{
    PlayerFixture f;
    f.actions.targetPlayer(1);
    EXPECT_TRUE(f.sent.isEmpty()) << "targeting needs feature 5";
    f.h.flags.set(5, true);
    f.actions.targetPlayer(1);
    f.actions.setActivePlayer(1);
    // At least two, because applying the messages may add others. Only the first two are compared,
    // and the check also guards the comparison from a list that is too short.
    ASSERT_GE(f.sent.size(), 2);
    EXPECT_EQ(f.sent.mid(0, 2), (QStringList{"=TARGETPLAYER;I=1", "=SETACTIVEPLAYER;I=1"}));
    EXPECT_EQ(f.h.table.ActivePlayer, 1);
    // Emptied so that the last check sees nothing but the spectator's attempt.
    f.sent.clear();
    f.h.table.LocalSeat = -1;
    f.actions.setActivePlayer(0);
    EXPECT_TRUE(f.sent.isEmpty());
}

namespace {

// A player fixture ready for tokens: card 900 is in the record cache, and there are card numbers
// to hand out. Its power, toughness, colour and class make up the suggested text "2/2 green Wolf".
struct TokenFixture : PlayerFixture {
    TokenFixture()
    {
        foundation::CardInfo wolf;
        wolf.CardID = 900;
        wolf.CardTitle = QStringLiteral("Wolf");
        wolf.ColorCode = QStringLiteral("G");
        wolf.Power = QStringLiteral("2");
        wolf.Toughness = QStringLiteral("2");
        wolf.CreatureClassName = QStringLiteral("Wolf");
        h.records.CacheCardInfo(wolf);
        // One hundred numbers, 101 to 200. That is more than the cap of 50 and more than the 80
        // asked for, so a limit seen in a test comes from the cap and not from a shortage.
        for (qint32 n = 101; n <= 200; ++n)
            numbers.append(n);
    }
    // Picks the sent messages that start with the command and keeps their order. Callers include
    // the semicolon, so that "=C;" does not match "=COMBAT;".
    QStringList of(const char* command) const
    {
        QStringList out;
        for (const QString& m : sent)
            if (m.startsWith(QLatin1String(command)))
                out.append(m);
        return out;
    }
};

} // namespace

TEST(PlayerActions, TokensAreCappedAndLaidOutFromTheRight)
{
    TokenFixture f;
    // Answers in the order of the questions: first the count, then the text.
    f.prompts.answers = {QStringLiteral("80"), QStringLiteral("2/2 green wolf")};
    f.actions.createTokens(900, QPoint(3000, 1500));
    // Each entry ends with the value the prompt suggests. The second question comes even though 80
    // is above the cap.
    EXPECT_EQ(f.prompts.asked, (QStringList{"|10014|1", "|10015|2/2 green Wolf"}));
    const QStringList creates = f.of("=C;");
    const QStringList plays = f.of("=PLAY;");
    // Asserted, because the checks below read positions 0 and 49.
    ASSERT_EQ(creates.size(), 50);
    ASSERT_EQ(plays.size(), 50);
    EXPECT_EQ(creates[0], QStringLiteral("=C;ID=900;I=101;P=0;TAP=0;CNT=;TXT=2/2 green wolf;TOK=1"));
    // k from 50 down: the first token farthest right, 400 twips apart, centred by half a card.
    EXPECT_EQ(plays[0], QStringLiteral("=PLAY;I=101;X=23562;Y=2287;S=0"));
    // With k = 1 it is 3000 + 562 + 400 = 3962. The last token got number 101 + 49 = 150.
    EXPECT_EQ(plays[49], QStringLiteral("=PLAY;I=150;X=3962;Y=2287;S=0"));
    // Each C is followed by its PLAY.
    EXPECT_EQ(f.sent.indexOf(plays[0]), f.sent.indexOf(creates[0]) + 1);
    // A single announcement closes the series, with the 50 tokens made and not the 80 asked for.
    EXPECT_EQ(f.sent.last(), QStringLiteral("=H;T=*Player 1 creates 50 tokens,") + kTab + "#2/2 green wolf");
    const auto token = f.h.table.GetCardByNumber(150);
    ASSERT_TRUE(token);
    EXPECT_TRUE(token->IsToken);
    EXPECT_EQ(token->Controller, 0);
}

TEST(PlayerActions, TokenRequestsThatEndEarly)
{
    struct Case {
        const char* why;
        std::vector<std::optional<QString>> answers;
        int numbers;
        int asked;
        int created;
    };
    // A count that is not above 0, or is no number, ends after one question; an empty or cancelled
    // text ends after two. The last row runs out of numbers instead: 5 tokens are asked for, 2
    // numbers are there, and 2 tokens are made.
    const Case cases[] = {
        {"count 0 asks nothing more", {QStringLiteral("0")}, 100, 1, 0},
        {"a negative count", {QStringLiteral("-4")}, 100, 1, 0},
        {"a count that is no number", {QStringLiteral("many")}, 100, 1, 0},
        {"count cancelled", {std::nullopt}, 100, 1, 0},
        {"text empty", {QStringLiteral("3"), QString()}, 100, 2, 0},
        {"text cancelled", {QStringLiteral("3"), std::nullopt}, 100, 2, 0},
        {"the host hands out two numbers only", {QStringLiteral("5"), QStringLiteral("x")}, 2, 2, 2},
    };
    for (const Case& c : cases) {
        TokenFixture f;
        // Shortens the supply of card numbers; 100 leaves it whole.
        f.numbers = f.numbers.mid(0, c.numbers);
        f.prompts.answers.assign(c.answers.begin(), c.answers.end());
        f.actions.createTokens(900, QPoint(0, 0));
        EXPECT_EQ(f.prompts.asked.size(), c.asked) << c.why;
        EXPECT_EQ(f.of("=C;").size(), c.created) << c.why;
        // One announcement for the series if a token was made, and none otherwise.
        EXPECT_EQ(f.of("=H;").size(), c.created ? 1 : 0) << c.why;
        if (c.created) {
            // The announcement counts the tokens really made, so it says 2 although 5 were asked
            // for.
            EXPECT_TRUE(f.sent.last().contains(QStringLiteral(" creates 2 tokens,"))) << c.why;
        }
    }
}

TEST(PlayerActions, TokensForAnotherSeatWithMarkupInTheirText)
{
    TokenFixture f;
    // Control of a second seat makes the picker appear; with the own seat alone it is skipped.
    f.seat(1).Controller = 0;
    f.seat(1).Name = QStringLiteral("Ann;B");
    // With this flag set the announcement takes the form with a text id, 9109 here, instead of
    // plain words.
    f.h.flags.set(4, true);
    f.chosen = 1;
    // The text holds the characters that have a meaning inside a message: "=" and ";" divide its
    // fields, and "%" begins an escape.
    const QString text = QStringLiteral("1/1 a=b; c%d");
    f.prompts.answers = {QStringLiteral("1"), text};
    f.actions.createTokens(900, QPoint(600, 900));
    ASSERT_EQ(f.offered.size(), 1);
    EXPECT_TRUE(f.keptInside);
    EXPECT_EQ(f.pickedAt, QPoint(600, 900));
    const QStringList creates = f.of("=C;");
    ASSERT_EQ(creates.size(), 1);
    // The chosen seat goes into P, so the token is created for seat 1 and not for the local seat.
    EXPECT_TRUE(creates[0].contains(QStringLiteral(";P=1;"))) << creates[0].toStdString();
    // In name and text alike ";" becomes %3B, "=" becomes %3D and "%" becomes %25. Without the
    // last one, a typed "%3B" would come out as a semicolon at the other end.
    EXPECT_EQ(f.sent.last(), QStringLiteral("=H;T=") + QChar(0x00B7) + "9109:<CLI>:Ann%3BB:1:1/1 a%3Db%3B c%25d");
    // The text arrives as typed.
    const auto token = f.h.table.GetCardByNumber(101);
    ASSERT_TRUE(token);
    // Read from the table after the dispatcher has handled the message, so writing and reading the
    // escapes must cancel out exactly.
    EXPECT_EQ(token->Text, text);
    EXPECT_EQ(token->Controller, 1);
}

TEST(PlayerActions, TokenMenusSortAndGroupTheTokenCards)
{
    // Builds a record with just the fields the menus are tested on; the set name is optional.
    const auto record = [](qint32 id, const char* title, const char* colour, const char* set = "") {
        foundation::CardInfo c;
        c.CardID = id;
        c.CardTitle = QString::fromLatin1(title);
        c.ColorCode = QString::fromLatin1(colour);
        c.CardSetName = QString::fromLatin1(set);
        return c;
    };
    const std::vector<foundation::CardInfo> records{
        record(1, "Wolf", "G", "Beta"), record(2, "Saproling", "G"), record(3, "Wolf", "G", "Alpha"),
        record(4, "Zombie", "B"),       record(5, "Golem", "X"),     record(6, "Spirit", "Q"),
        record(7, "Elemental", "Z"),    record(8, "Forest", "L"),
    };
    QList<const foundation::CardInfo*> pointers;
    // Taken by reference on purpose. A copy in the loop would leave pointers to an object that is
    // gone after each round.
    for (const auto& r : records)
        pointers.append(&r);
    const TokenMenus menus = buildTokenMenus(pointers);
    // Each menu gathers one colour and is sorted by title. The two Wolf records would look the
    // same, so their set names are added, and Alpha (id 3) comes before Beta (id 1) although it
    // was given later.
    EXPECT_EQ(menus[0], (QList<TokenItem>{{4, "Zombie"}}));
    EXPECT_TRUE(menus[1].isEmpty());
    // A land titled as a basic land counts as its colour.
    EXPECT_EQ(menus[2], (QList<TokenItem>{{8, "Forest"}, {2, "Saproling"}, {3, "Wolf [Alpha]"}, {1, "Wolf [Beta]"}}));
    EXPECT_EQ(menus[5], (QList<TokenItem>{{7, "Elemental"}}));
    EXPECT_EQ(menus[6], (QList<TokenItem>{{5, "Golem"}}));
    // Counting the entries of all menus also covers those not compared above: eight records go in
    // and seven come out, so Spirit did not land in another menu.
    int total = 0;
    for (const auto& m : menus)
        total += int(m.size());
    EXPECT_EQ(total, 7) << "the colour Q is left out";
}
