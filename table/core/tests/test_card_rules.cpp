// The rules of cards in play without widgets: the state operation's messages, the looks of a card,
// the stacking order, the selection and the hover rules.
#include "table/core/CardAttack.h"
#include "table/core/CardLook.h"
#include "table/core/CardSelection.h"
#include "table/core/HoverRules.h"
#include "table/core/StackOrder.h"

#include <gtest/gtest.h>

using namespace tavik::table::core;
using tavik::foundation::TextId;

namespace {

// Calls the rule functions directly with plain values, without a table or dispatcher, and compares
// what they return. The state operation yields a list of steps, each a message or a numbered text
// with its arguments, and their order is part of the result. The selection and hover tests reuse
// one list of cards or one input from call to call, so each of their expectations depends on the
// calls and assignments before it.
QList<AttackStep> plain(const QStringList& messages)
{
    QList<AttackStep> steps;
    for (const QString& m : messages)
        steps.append({m, std::nullopt, {}});
    return steps;
}

AttackCard alicesCard(qint32 state, bool tapped = false)
{
    return {7, state, tapped, QStringLiteral("Alice"), QStringLiteral("Ember Kite")};
}

} // namespace

TEST(CardAttack, MarksAndAnnouncesWithoutLocalisedMessages)
{
    const struct {
        const char* what;
        AttackCard card;
        // The combat entry before the call. An attack at 0 sends =PHASE;I=2 and =COMBAT;I=1, at 1
        // neither; a block sends =COMBAT;I=2 at 1 but not when the entry is 2 already.
        int combat;
        // The bit is switched, so attacking again takes 1 back to 0. Attack, block, effect and
        // targeted replace one another and drop 32, while 16, 64 and 128 stay: 16 + 32 + 64 + 128
        // is 240, less 32 and plus 1 is 209. A whole value such as 5 replaces everything, so the
        // 64 is lost too.
        qint32 bit;
        // This matters for attacks: a block with it set sends no =T.
        bool tap;
        // The state message closes each list. An attack by a card that is tapped or blocking sends
        // nothing else: no phase, tap or announcement. Turning a card face down or up is not
        // announced either.
        QStringList messages;
    } cases[] = {
        {"attack at combat entry 0", alicesCard(0), 0, kAttacking, true,
         {"=PHASE;I=2", "=COMBAT;I=1", "=T;I=7", "=H;T=*Alice attacks with \t#Ember Kite", "=S;I=7;B=1"}},
        {"attack keeps face down, no-untap and flipped, drops control given", alicesCard(16 | 32 | 64 | 128), 1,
         kAttacking, true, {"=T;I=7", "=H;T=*Alice attacks with \t#Ember Kite", "=S;I=7;B=209"}},
        {"attack again: only S", alicesCard(1), 0, kAttacking, true, {"=S;I=7;B=0"}},
        {"attack without tapping", alicesCard(0), 0, kAttacking, false,
         {"=PHASE;I=2", "=COMBAT;I=1", "=H;T=*Alice attacks with \t#Ember Kite", "=S;I=7;B=1"}},
        {"a tapped card attacks quietly", alicesCard(0, true), 0, kAttacking, true, {"=S;I=7;B=1"}},
        {"a blocker attacks quietly", alicesCard(2), 0, kAttacking, true, {"=S;I=7;B=1"}},
        {"block on an attacker", alicesCard(1), 1, kBlocking, true,
         {"=COMBAT;I=2", "=H;T=*Alice defends with \t#Ember Kite", "=S;I=7;B=2"}},
        {"block while the list shows blocking", alicesCard(0), 2, kBlocking, true,
         {"=H;T=*Alice defends with \t#Ember Kite", "=S;I=7;B=2"}},
        {"effect", alicesCard(0), 0, kEffect, true, {"=H;T=*Alice Uses the effect of \t#Ember Kite ", "=S;I=7;B=4"}},
        {"targeted on 32 + 64", alicesCard(32 | 64), 0, kTargeted, true,
         {"=H;T=#Ember Kite\t* is targeted", "=S;I=7;B=72"}},
        {"not untapping", alicesCard(0), 0, kDoesNotUntap, true,
         {"=H;T=#Ember Kite\t* is set to not untap as normal", "=S;I=7;B=64"}},
        {"flip", alicesCard(1), 0, kFlipped, true, {"=H;T=#Ember Kite\t* is Flipped", "=S;I=7;B=129"}},
        {"face down on 1 + 64: no line", alicesCard(1 | 64), 0, kFaceDown, true, {"=S;I=7;B=81"}},
        {"face up again", alicesCard(16 | 1), 0, kFaceDown, true, {"=S;I=7;B=1"}},
        {"the dealer's 32 on an attacker", alicesCard(1), 0, kControlGiven, true, {"=S;I=7;B=32"}},
        {"a whole value replaces the set", alicesCard(1 | 64), 0, 5, true, {"=S;I=7;B=5"}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const QString& m : c.messages)
            expected.append(m);
        EXPECT_EQ(cardAttack(c.card, c.combat, false, c.bit, c.tap), plain(expected)) << c.what;
    }
}

TEST(CardAttack, LocalisedMessagesGoAsNumberedTextsInTheSameOrder)
{
    // The semicolon in the title shows that the arguments of a numbered text are escaped like
    // those of a message.
    AttackCard dealers{9, 0, false, QStringLiteral("The Dealer"), QStringLiteral("Fire; Ice")};
    const QList<AttackStep> attack = cardAttack(dealers, 0, true, kAttacking);
    const QList<AttackStep> expected{
        {QStringLiteral("=PHASE;I=2"), std::nullopt, {}},
        {QStringLiteral("=COMBAT;I=1"), std::nullopt, {}},
        {QStringLiteral("=T;I=9"), std::nullopt, {}},
        {QString(), TextId(9105), {QStringLiteral("The Dealer"), QStringLiteral("Fire%3B Ice")}},
        {QStringLiteral("=S;I=9;B=1"), std::nullopt, {}}};
    EXPECT_EQ(attack, expected);
    EXPECT_EQ(cardAttack(dealers, 0, true, kTargeted)[0],
              (AttackStep{QString(), TextId(9107), {QStringLiteral("Fire%3B Ice")}}));
    // Index 1, because a block at combat entry 0 first sends the change of the combat entry;
    // effect and the others have their text at index 0.
    EXPECT_EQ(cardAttack(dealers, 0, true, kBlocking)[1].textId, TextId(9104));
    EXPECT_EQ(cardAttack(dealers, 0, true, kEffect)[0].textId, TextId(9106));
    EXPECT_EQ(cardAttack(dealers, 0, true, kDoesNotUntap)[0].textId, TextId(9147));
    EXPECT_EQ(cardAttack(dealers, 0, true, kFlipped)[0].textId, TextId(9149));
    // Without localised messages the escaped name and title are in the line itself.
    EXPECT_EQ(cardAttack({9, 0, false, QStringLiteral("A=B"), QStringLiteral("#1")}, 1, false, kEffect)[0].message,
              QStringLiteral("=H;T=*A%3DB Uses the effect of \t#%231 "));
}

TEST(CardLook, BordersCaptionsAndLabels)
{
    EXPECT_FALSE(actionBorderColor(0).has_value());
    EXPECT_FALSE(actionBorderColor(16 | 32 | 128).has_value());
    // Where several bits are set, one colour wins: 4 beats 1 in state 5, 1 beats 2 in state 3 and
    // 8 in state 9, 8 beats 2, and 2 beats 64.
    const struct {
        qint32 state;
        QColor color;
    } borders[] = {
        {5, QColor(0, 255, 0)},     {3, QColor(255, 0, 0)},     {64, QColor(255, 0, 255)},
        {2 | 64, QColor(0, 0, 255)}, {8 | 2, QColor(255, 255, 255)}, {9, QColor(255, 0, 0)},
    };
    for (const auto& b : borders)
        EXPECT_EQ(actionBorderColor(b.state), b.color) << b.state;

    const QColor seat(10, 20, 30);
    const BorderOptions defaults;
    EXPECT_FALSE(controllerBorderColor(-1, 0, true, seat, defaults)) << "a dealer's card has no border";
    EXPECT_FALSE(controllerBorderColor(0, 0, false, seat, defaults)) << "own colour off by default";
    EXPECT_EQ(controllerBorderColor(1, 0, false, seat, defaults), seat);
    // The third argument gives a fixed colour in place of the seat's, even though the border for
    // one's own cards is off. A dealer's card has none in spite of it.
    EXPECT_EQ(controllerBorderColor(0, 0, true, seat, defaults), QColor(204, 170, 204));
    // The first option is for the local seat's own cards and the second for those of other seats,
    // so swapping the defaults swaps the two results.
    EXPECT_EQ(controllerBorderColor(0, 0, false, seat, {true, false}), seat);
    EXPECT_FALSE(controllerBorderColor(1, 0, false, seat, {true, false}));

    EXPECT_EQ(captionText(false, "Kite", "2", "3", "x").text, QStringLiteral("Kite"));
    const CaptionText tapped = captionText(true, "Kite", "2", "3", "Kite");
    EXPECT_EQ(tapped.text, QStringLiteral("2/3"));
    EXPECT_TRUE(tapped.inTappedPicture);
    // Without usable values a tapped card keeps its caption. N/A and empty both count as missing,
    // also when mixed.
    for (const auto& [p, t] : {std::pair{"N/A", "N/A"}, std::pair{"", ""}, std::pair{"N/A", ""}}) {
        const CaptionText kept = captionText(true, "Land", p, t, "Land");
        EXPECT_EQ(kept.text, QStringLiteral("Land"));
        EXPECT_FALSE(kept.inTappedPicture);
    }
    EXPECT_EQ(captionColors("B").fore, QColor(170, 170, 170));
    EXPECT_EQ(captionColors("U").back, QColor(160, 160, 255));
    EXPECT_EQ(captionColors("?").back, QColor(176, 176, 176));

    const QString nb(QChar(160));
    EXPECT_EQ(counterLabel("  ", " ", "Counters:"), QString());
    // Each part is trimmed and put between no-break spaces, and a carriage return separates the
    // two lines. Blank parts add no line, and with both blank the result is empty, without the
    // spaces.
    EXPECT_EQ(counterLabel(" 3 ", "x", "Counters:"), nb + "Counters:3" + nb + u'\r' + nb + "x" + nb);
    EXPECT_EQ(counterLabel("", "x", "Counters:"), nb + "x" + nb);

    const TextOptions on;
    EXPECT_TRUE(captionVisibleByOwner(false, 1, 0, on));
    EXPECT_FALSE(captionVisibleByOwner(true, 0, 0, on));
    // The first option alone hides the caption of one's own card here; captionVisibleByController
    // shows it with that option off.
    EXPECT_FALSE(captionVisibleByOwner(false, 0, 0, {false, true, true}));
    EXPECT_FALSE(captionVisibleByOwner(false, 1, 0, {true, true, false}));
    // After an option change the controller decides, without the tool-tip option.
    EXPECT_TRUE(captionVisibleByController(false, 0, 0, {false, true, false}));
    EXPECT_FALSE(captionVisibleByController(false, 1, 0, {true, true, false}));
}

TEST(StackOrder, LowerCardsComeInFrontWhenZOrderIsOn)
{
    // Card 1 lies above card 2 and overlaps it; card 3 is far away.
    const QList<StackCard> cards{{1, QRect(100, 100, 60, 84)}, {2, QRect(120, 150, 60, 84)}, {3, QRect(900, 600, 60, 84)}};
    EXPECT_EQ(bringCardToFront(1, cards, false), QList<qint32>{1});
    // On: the group comes forward top first, so the lower card 2 ends in front of card 1.
    EXPECT_EQ(bringCardToFront(1, cards, true), (QList<qint32>{1, 2}));
    // Choosing card 2 gives the same order as choosing card 1: the tops, 100 and 150, decide
    // within an overlapping group, not the card that was picked.
    EXPECT_EQ(bringCardToFront(2, cards, true), (QList<qint32>{1, 2}));
    EXPECT_EQ(bringCardToFront(3, cards, true), QList<qint32>{3});
    // Equal tops: the card further right goes after.
    const QList<StackCard> row{{5, QRect(200, 100, 60, 84)}, {4, QRect(150, 100, 60, 84)}};
    // Card 5 comes first in the input, but with both tops at 100 the left edges 150 and 200 put
    // card 4 before it.
    EXPECT_EQ(bringCardToFront(4, row, true), (QList<qint32>{4, 5}));
    // A tapped picture is as far-reaching as an upright one.
    EXPECT_TRUE(cardSameSpace(QRect(100, 100, 84, 60), 100, 150, 84, 60));
    // The upright card starts at 100 and is 84 high, so it ends before 184 and a card at 185 is
    // clear of it.
    EXPECT_FALSE(cardSameSpace(QRect(100, 100, 60, 84), 100, 185, 84, 60));
}

TEST(CardSelection, RubberBandCtrlAndTheOrderOfSelectedCards)
{
    QList<SelectCard> cards{{1, QRect(0, 0, 60, 84), 0, false},
                            {2, QRect(100, 0, 60, 84), 0, false},
                            {3, QRect(200, 0, 60, 84), 0, false},
                            {4, QRect(150, 20, 60, 84), 1, false}};
    // The result lists the cards whose selection changed. Card 4 lies in the band too, but seat 1
    // has it.
    EXPECT_EQ(checkSelect(cards, QRect(0, 0, 300, 100), 0, false), (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(cardsSelected(cards), 3) << "the foreign card is left alone";
    // Touching the band counts; shrunk over card 1 alone, without Ctrl, the others go.
    EXPECT_TRUE(inSelectionArea(QRect(0, 0, 60, 84), QRect(60, 84, 5, 5)));
    // Cards 2 and 3 are reported because they were deselected. Card 1 stays selected and is
    // therefore not in the list.
    EXPECT_EQ(checkSelect(cards, QRect(10, 10, 20, 20), 0, false), (QList<qint32>{2, 3}));
    EXPECT_EQ(cardsSelected(cards), 1);
    // With Ctrl nothing is deselected; a band over nothing without Ctrl clears; never below 0.
    EXPECT_TRUE(checkSelect(cards, QRect(500, 500, 1, 1), 0, true).isEmpty());
    EXPECT_EQ(cardsSelected(cards), 1);
    // The first call deselects card 1 and brings the count from 1 to 0; the second finds nothing
    // left to clear.
    checkSelect(cards, QRect(500, 500, 0, 0), 0, false);
    checkSelect(cards, QRect(500, 500, 0, 0), 0, false);
    EXPECT_EQ(cardsSelected(cards), 0);

    // Three selected, one foreign (Ctrl+click), the menu's card acts last; a lone card alone.
    for (int i : {0, 2, 3})
        cards[i].selected = true;
    EXPECT_EQ(eachSelected(3, cards), (QList<qint32>{1, 4, 3}));
    EXPECT_EQ(eachSelected(2, cards), QList<qint32>{2}) << "the menu's card is not selected";
    // The seat is checked for the menu's card alone: card 4 of seat 1 is tapped along with card 3
    // of seat 0, but a menu on card 4 does nothing.
    EXPECT_EQ(tapEntry(3, cards, 0), (QStringList{"=T;I=1", "=T;I=4", "=T;I=3"}));
    EXPECT_TRUE(tapEntry(4, cards, 0).isEmpty()) << "the menu's card belongs to another seat";
    EXPECT_EQ(labelDoubleClick(3, 0, true), QStringLiteral("=T;I=3"));
    // With a state of 0 the double click taps; targeted and attacking together, 9, prevent it.
    EXPECT_TRUE(labelDoubleClick(3, kTargeted | kAttacking, true).isEmpty());
    EXPECT_TRUE(labelDoubleClick(3, 0, false).isEmpty());
}

TEST(HoverRules, FaceDownCardsAndTheBookkeepingPerControl)
{
    HoverInput in;
    in.cardNumber = 5;
    in.cardId = 1001;
    in.title = QStringLiteral("A face-down card");
    in.state = kFaceDown;
    // Someone else's face-down card: bookkeeping only.
    HoverOutcome out = hoverCard(in);
    EXPECT_EQ(out.title, QStringLiteral("face-down card"));
    EXPECT_FALSE(out.showBigCard);
    EXPECT_FALSE(out.announce);
    EXPECT_TRUE(out.closeHoverText);
    // The card is remembered even when nothing is shown for it.
    EXPECT_EQ(out.hoverCard, 5);
    // One's own with ShowFaceDown: shown, announced unless the big card view shows it already.
    in.controlsController = true;
    in.showFaceDown = true;
    out = hoverCard(in);
    EXPECT_TRUE(out.showBigCard);
    EXPECT_TRUE(out.announce);
    // The big card view now holds the same id as the card, 1001, so announcing it again would be a
    // repeat.
    in.bigCardId = 1001;
    EXPECT_FALSE(hoverCard(in).announce);
    // Face up: shown, never announced.
    in.state = kFlipped;
    // Cleared so that the missing announcement is due to the card being face up, not to the big
    // card view already holding it.
    in.bigCardId = 0;
    in.title = QStringLiteral("Ember Kite");
    out = hoverCard(in);
    EXPECT_EQ(out.title, QStringLiteral("Ember Kite"));
    EXPECT_TRUE(out.showBigCard);
    EXPECT_FALSE(out.announce);
    // The caption starts the hover text once; the hover text itself only remembers the card.
    in.control = HoverControl::Caption;
    out = hoverCard(in);
    EXPECT_TRUE(out.startHoverText);
    EXPECT_TRUE(out.closeHoverText);
    // The hover text already belongs to card 5, so it is neither started again nor closed.
    in.hoverTextCard = 5;
    out = hoverCard(in);
    EXPECT_FALSE(out.startHoverText);
    EXPECT_FALSE(out.closeHoverText);
    in.control = HoverControl::HoverText;
    // Back to 0, so that keeping the text open follows from the control and not from a matching
    // card number.
    in.hoverTextCard = 0;
    out = hoverCard(in);
    EXPECT_FALSE(out.closeHoverText);
    EXPECT_EQ(out.hoverCard, 5);
    in.control = HoverControl::CounterLabel;
    out = hoverCard(in);
    EXPECT_TRUE(out.closeHoverText);
    // The counter label shows no big card, although the same face-up card did so earlier.
    EXPECT_FALSE(out.showBigCard);
}
