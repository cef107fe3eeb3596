// Card states on every machine: flip texts, face-down and face-up lines, the view's notification,
// taps, counters and texts with their lines.

#include "TableHarness.h"

#include "session/apply/CardStates.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using tavik::session::testing::TableHarness;

namespace {

// Two seats, with one card in play under seat 1 while seat 0 is local, so by default the card
// belongs to the other player.
class CardStateTest : public ::testing::Test {
protected:
    TableHarness h;
    std::shared_ptr<model::Card> card;
    void SetUp() override
    {
        h.seats(2);
        // The messages below address the card by its number, 7.
        card = h.card(7, 1007, 1, QStringLiteral("Ember Kite"));
        card->InPlay = true;
    }
};

TEST_F(CardStateTest, FaceDownAndUpAreAnnouncedOnceWithTheRecordTitle)
{
    // Bit 16 means face down. 17 still contains it, so going from 16 to 17 changes the state
    // without turning the card; 0 clears the bit and turns it up.
    h.run(u"=S;I=7;B=16"_qs, 2);
    h.run(u"=S;I=7;B=17"_qs, 2); // still face down: no second line
    h.run(u"=S;I=7;B=0"_qs);
    EXPECT_EQ(h.view.textIds(), (QList<int>{9004, 9005}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"\t#Ember Kite\t."_qs}));
    EXPECT_EQ(h.view.lines[1].args, h.view.lines[0].args);
    // Controller seat 1 is not the local seat 0: both lines sound.
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_TRUE(h.view.lines[1].playSound);
    // Each entry holds card number, old state and new state. The view hears of the middle change
    // as well, though no line was written for it.
    EXPECT_EQ(h.view.states, (QList<QList<qint32>>{{7, 0, 16}, {7, 16, 17}, {7, 17, 0}}));
    EXPECT_EQ(card->State, 0);
}

TEST_F(CardStateTest, DealerCardsAreTurnedByTheDealerAndLocalCardsAreSilent)
{
    // Controller -1 stands for the dealer, who is then named in the line instead of a player.
    card->Controller = -1;
    h.run(u"=S;I=7;B=16"_qs);
    ASSERT_EQ(h.view.lines.size(), 1);
    EXPECT_EQ(h.view.lines[0].args.value(0), u"The Dealer"_qs);
    card->Controller = 0;
    // Sent by connection 2 and yet silent: sound depends on who controls the card, not on who sent
    // the message.
    h.run(u"=S;I=7;B=0"_qs, 2);
    EXPECT_FALSE(h.view.lines.last().playSound);
}

TEST_F(CardStateTest, FlippingMarksTheTextThroughTheTextApplier)
{
    card->Text = u"+1/+1"_qs;
    // Bit 128 flips the card. The mark is put in front of the text by way of the text applier,
    // which explains the text line it writes; clearing the bit takes the mark off again.
    h.run(u"=S;I=7;B=128"_qs);
    EXPECT_EQ(card->Text, u"-Flipped-+1/+1"_qs);
    ASSERT_EQ(h.view.lines.size(), 1);
    EXPECT_EQ(h.view.lines[0].text, u"*Player 2's \t#Ember Kite \t*5110: -Flipped-+1/+1"_qs);
    EXPECT_FALSE(h.view.lines[0].playSound);
    h.run(u"=S;I=7;B=0"_qs);
    EXPECT_EQ(card->Text, u"+1/+1"_qs);

    // A text that holds the mark already is left alone when flipping.
    card->Text = u"x-Flipped-"_qs;
    // Earlier lines are dropped, so an empty list shows that an unchanged text is not announced.
    h.view.clear();
    h.run(u"=S;I=7;B=128"_qs);
    EXPECT_EQ(card->Text, u"x-Flipped-"_qs);
    EXPECT_TRUE(h.view.lines.isEmpty());
}

TEST_F(CardStateTest, TapLinesFollowTheControllerAndTheFaceDownTitle)
{
    h.table.Player(1)->Male = false;
    h.run(u"=T;I=7"_qs, 2);
    EXPECT_TRUE(card->Tapped);
    // The message carries no target state and simply toggles, so sending it twice restores the
    // card.
    h.run(u"=T;I=7"_qs);
    EXPECT_FALSE(card->Tapped);
    // Set directly, not through a message, so no face-down line joins the list of text ids checked
    // below.
    card->State = 16;
    card->Controller = 0;
    h.run(u"=T;I=7"_qs);
    // In order: a tap by the other player, the untap, and a tap by the local player.
    EXPECT_EQ(h.view.textIds(), (QList<int>{9040, 9042, 9039}));
    EXPECT_EQ(h.view.lines[0].args, (QStringList{u"Player 2"_qs, u"Ember Kite"_qs}));
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_FALSE(h.view.lines[1].playSound);
    // A face-down card is named by this text in place of its title, so the line does not give the
    // card away.
    EXPECT_EQ(h.view.lines[2].args.value(1), u"1163"_qs);

    // With the tapped messages off, and for a card nobody has, nothing is written.
    h.core().handlers.ShowTappedMessage = false;
    h.view.clear();
    h.run(u"=T;I=7"_qs);
    h.run(u"=T;I=99"_qs);
    // The card was tapped before, so this shows that the toggle still works with its messages off.
    // The number without a card is ignored.
    EXPECT_FALSE(card->Tapped);
    EXPECT_TRUE(h.view.lines.isEmpty());
}

TEST_F(CardStateTest, CountersAndTextsWriteTheirLinesWithoutSound)
{
    // The counter is kept as text, not as a number.
    h.run(u"=SETCOUNTER;I=7;TEXT=3"_qs, 2);
    h.run(u"=SETCARDTEXT;I=7;TEXT=Haste"_qs, 2);
    EXPECT_EQ(card->Counter, u"3"_qs);
    EXPECT_EQ(card->Text, u"Haste"_qs);
    ASSERT_EQ(h.view.lines.size(), 2);
    EXPECT_EQ(h.view.lines[0].text, u"*Player 2's \t#Ember Kite \t*5095 3"_qs);
    EXPECT_EQ(h.view.lines[1].text, u"*Player 2's \t#Ember Kite \t*5110: Haste"_qs);
    EXPECT_FALSE(h.view.lines[0].playSound);
    // The view is asked to redraw the card once per change.
    EXPECT_EQ(h.view.refreshed, (QList<qint32>{7, 7}));
}

} // namespace
