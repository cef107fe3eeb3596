// The card menu's entries: the exact messages each sends, applied by the real dispatcher.

#include "CardFixture.h"

#include "session/view/TableMetrics.h"

#include "foundation/ScreenScale.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;

// Puts numbered cards in play, opens the card menu on one of them, runs entries and compares the
// messages sent, in order, with the expected list. Opening picks the card the entries work on, so
// it comes first; when that card is selected, several entries take in the other selected cards
// too. The messages are applied at once, so many cases then look at the cards' selection, counter,
// links or zone in the table model.
TEST(CardActions, SelectedCardsFollowTheMenusCard)
{
    // Cards 5 and 6 of seat 0 selected, 7 of seat 1 selected, 8 of seat 0 not selected.
    const auto table = [](CardFixture& f) {
        f.play(5, 0, 0, true);
        f.play(6, 0, 0, true);
        f.play(7, 1, 1, true);
        f.play(8, 0, 0);
    };
    {
        CardFixture f;
        table(f);
        f.open(8);
        f.actions.tap();
        EXPECT_EQ(f.sent, QStringList{QStringLiteral("=T;I=8")}) << "the menu's card is not selected";
    }
    {
        CardFixture f;
        table(f);
        f.open(6);
        f.actions.tap();
        // The other selected cards go first and the menu's card last: with 5, 6 and 7 selected and
        // the menu on 6 the order is 5, 7, 6. Card 7 is tapped as well, though seat 1 controls it.
        EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=T;I=5"), QStringLiteral("=T;I=7"), QStringLiteral("=T;I=6")}));
        EXPECT_TRUE(f.h.table.GetCardByNumber(5)->Selected) << "tapping keeps the selection";
        f.sent.clear();
        f.actions.bury();
        // P=0 is the owner of the menu's card 6 and holds for the whole group, so card 7 of seat 1
        // lands in seat 0's graveyard too, which then holds three cards.
        EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=5"),
                                       QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=7"),
                                       QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=6")}));
        // Leaving play drops the selection, which tapping did not.
        for (const qint32 n : {5, 6, 7})
            EXPECT_FALSE(f.h.table.GetCardByNumber(n)->Selected) << n;
        EXPECT_EQ(f.h.numbers(0, session::view::ZoneKind::Graveyard).size(), 3);
    }
    {
        CardFixture f;
        table(f);
        f.open(5);
        f.actions.giveControlTo(1);
        EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=GIVECARDCONTROLTO;F=0;P=1;S=6"),
                                       QStringLiteral("=GIVECARDCONTROLTO;F=0;P=1;S=7"),
                                       QStringLiteral("=GIVECARDCONTROLTO;F=0;P=1;S=5")}));
        EXPECT_FALSE(f.h.table.GetCardByNumber(5)->Selected);
    }
}

TEST(CardActions, StateEntriesGoThroughTheStateOperation)
{
    CardFixture f;
    f.play(5, 0, 0, true);
    f.play(6, 0, 0, true);
    f.open(6);
    f.actions.attack();
    // =PHASE and =COMBAT come once, ahead of the first card. Its messages have been applied when
    // card 6 takes its turn, so combat entry 1 is already set and just the tap, the line and the
    // state follow.
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=PHASE;I=2"), QStringLiteral("=COMBAT;I=1"), QStringLiteral("=T;I=5"),
                                   QStringLiteral("=H;T=*Player 1 attacks with \t#Card 1005"),
                                   QStringLiteral("=S;I=5;B=1"), QStringLiteral("=T;I=6"),
                                   QStringLiteral("=H;T=*Player 1 attacks with \t#Card 1006"),
                                   QStringLiteral("=S;I=6;B=1")}));
    // Effect acts on the menu's card alone, with the numbered text under feature 4.
    f.sent.clear();
    f.h.flags.set(4, true);
    f.actions.effect();
    // Card 6 still carried the attack bit 1; effect replaces it, hence B=4 and not 5. The
    // announcement leaves as a numbered text, so it is found in sentTexts and not here.
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=S;I=6;B=4")});
    ASSERT_EQ(f.h.sentTexts.size(), 1);
    EXPECT_EQ(f.h.sentTexts[0].id, 9106);
    // Nothing for a card the local seat does not control, except Targeted.
    f.play(7, 1, 1);
    f.open(7);
    f.sent.clear();
    f.actions.attack();
    f.actions.faceDown();
    f.actions.targeted();
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=S;I=7;B=8")});
}

TEST(CardActions, CountersStepTheirWholePart)
{
    struct Case {
        const char* counter;
        bool up;
        const char* sent; // nullptr: nothing
    };
    // The counter is read as a number, rounded down, stepped by one and held at 0 or above. 2.7
    // becomes 2, so up sends 3 and down sends 1. -0.5 becomes -1, so up sends 0, where cutting off
    // the fraction would send 1. -3 stepped up is -2, which is raised to 0. An empty counter
    // counts as 0.
    const Case cases[] = {
        {"", true, "1"},      {"-3", true, "0"},   {"2.7", true, "3"},  {" 3 ", true, "4"}, {"1e3", true, "1001"},
        {"-0.5", true, "0"},  {"x", true, nullptr}, {"", false, "0"},   {"2.7", false, "1"}, {"0.5", false, "0"},
        {"-3", false, "0"},   {"x", false, nullptr},
    };
    for (const Case& c : cases) {
        CardFixture f;
        f.play(5, 0, 0)->Counter = QString::fromLatin1(c.counter);
        f.open(5);
        c.up ? f.actions.increaseCounter() : f.actions.decreaseCounter();
        const QStringList expected =
            c.sent ? QStringList{QStringLiteral("=SETCOUNTER;I=5;TEXT=") + QLatin1String(c.sent)} : QStringList{};
        EXPECT_EQ(f.sent, expected) << c.counter << (c.up ? " up" : " down");
        if (c.sent) {
            EXPECT_EQ(f.h.table.GetCardByNumber(5)->Counter, QLatin1String(c.sent));
        }
    }
}

TEST(CardActions, CounterAndTextAnswers)
{
    struct Case {
        bool text; // Set card text, else Set counter
        std::optional<QString> answer;
        QStringList sent;
    };
    // An answer's ; = and # would be read as part of the message, so they go as %3B, %3D and %23.
    // Cancel differs: for the counter it sends an empty text, while for the card text it sends
    // nothing and an empty answer does the clearing.
    const Case cases[] = {
        {false, QStringLiteral("a;b=c"), {QStringLiteral("=SETCOUNTER;I=5;TEXT=a%3Bb%3Dc")}},
        {false, std::nullopt, {QStringLiteral("=SETCOUNTER;I=5;TEXT=")}},
        {true, QStringLiteral("x#y"), {QStringLiteral("=SETCARDTEXT;I=5;TEXT=x%23y")}},
        {true, QString(), {QStringLiteral("=SETCARDTEXT;I=5;TEXT=")}},
        {true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        CardFixture f;
        const auto card = f.play(5, 0, 0);
        card->Counter = QStringLiteral("4");
        card->Text = QStringLiteral("old");
        f.open(5);
        f.prompts.answers = {c.answer};
        c.text ? f.actions.setText() : f.actions.setCounter();
        EXPECT_EQ(f.sent, c.sent) << c.text << ' ' << c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        ASSERT_EQ(f.prompts.asked.size(), 1);
        EXPECT_EQ(f.prompts.asked[0], c.text ? QStringLiteral("|10021|old") : QStringLiteral("|10020|4"));
    }
    CardFixture other;
    other.play(5, 1, 1);
    other.open(5);
    other.actions.setCounter();
    other.actions.increaseCounter();
    // For a card seat 1 controls, the entry stops before the question is asked, not just before
    // sending.
    EXPECT_TRUE(other.prompts.asked.isEmpty());
    EXPECT_TRUE(other.sent.isEmpty());
}

TEST(CardActions, MovingOutOfPlayGoesToTheOwnerOfTheMenusCard)
{
    {
        // A token of seat 1 under seat 0's control, with seat 0's own card selected too.
        CardFixture f;
        f.play(6, 0, 0, true);
        f.play(5, 1, 0, true)->IsToken = true;
        f.open(5);
        f.actions.bury();
        // Seat 1 owns the menu's card 5, so P=1 applies to card 6 as well, and seat 0's own card
        // ends in seat 1's graveyard. The token goes to VOID, after which its number finds no
        // card.
        EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=1;S=6"),
                                       QStringLiteral("=M;SP=0;F=PLAY;T=VOID;P=1;S=5")}));
        EXPECT_EQ(f.h.numbers(1, session::view::ZoneKind::Graveyard), QList<qint32>{6});
        EXPECT_FALSE(f.h.table.GetCardByNumber(5));
    }
    {
        // Dealer cards go back to the game's return deck; a dealer token to VOID.
        CardFixture f;
        f.h.dealer.gameInfo[QStringLiteral("DEALERRETURNDECK")] = QStringLiteral("2");
        f.play(5, -1, 0, true);
        f.play(6, -1, 0, true)->IsToken = true;
        f.open(5);
        f.actions.unsummon();
        // The game info value 2 becomes the target of card 5, while the token, card 6, goes to
        // VOID whatever that value is.
        EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=DEALER;SP=0;DC=M;F=PLAY;T=VOID;P=-1;S=6"),
                                       QStringLiteral("=DEALER;SP=0;DC=M;F=PLAY;T=2;P=-1;S=5")}));
    }
    {
        // Only the controller moves a card; a user without a seat is never the dealer's controller.
        CardFixture f;
        f.play(5, 1, 1);
        f.play(6, -1, -1);
        f.open(5);
        f.actions.remove();
        // Card 6 has controller -1, the value LocalSeat now has too. Comparing the two for
        // equality alone would make this user its controller.
        f.h.table.LocalSeat = -1;
        f.open(6);
        f.actions.bury();
        f.actions.tap();
        EXPECT_TRUE(f.sent.isEmpty()) << f.sent.join(u'|').toStdString();
    }
}

TEST(CardActions, CloneTakesANewNumberAndLiesRightOfTheOriginal)
{
    CardFixture f;
    const auto card = f.play(5, 1, 0, false, 300, 400);
    card->Tapped = true;
    card->Counter = QStringLiteral("2;x");
    card->Text = QStringLiteral("big=1");
    card->State = kFlipped;
    f.open(5);
    f.actions.clone();
    EXPECT_TRUE(f.sent.isEmpty()) << "a refused number sends nothing";
    ASSERT_EQ(f.logged.size(), 1);

    f.newNumber = 77;
    f.actions.clone();
    const auto& m = f.h.core().metrics;
    // The copy's left edge belongs at 300 plus one card width, so its centre is another half width
    // on, 1.5 widths in all. A width of 61 would give 391.5, which rounds to the even 392.
    const qint32 x = foundation::roundHalfEven(300 + m.cardWidth() * 1.5);
    const qint32 y = foundation::roundHalfEven(400 + m.cardHeight() / 2.0);
    // The copy goes to seat 0, which controls the original, not to the owner, seat 1. Tapped is
    // sent as -1, and the state travels in =PLAY, where 128 is the flipped bit.
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=H;T=.Player 1 clones a \t#'Card 1005'"),
                                   QStringLiteral("=C;ID=1005;I=77;P=0;TAP=-1;CNT=2%3Bx;TXT=-Clone- big%3D1;TOK=1"),
                                   QStringLiteral("=PLAY;I=77;X=%1;Y=%2;S=128").arg(x).arg(y)}));
    const auto copy = f.h.table.GetCardByNumber(77);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsToken && copy->InPlay);
    EXPECT_EQ(copy->GetPlayerIndex(), 0);
    EXPECT_EQ(copy->Text, QStringLiteral("-Clone- big=1"));
    EXPECT_EQ(copy->Counter, QStringLiteral("2;x"));
    // PLAY places by the centre: the copy's left edge is the original's right edge (one unit off
    // where half a card width rounds up).
    EXPECT_LE(std::abs(copy->Left - (300 + m.cardWidth())), 1);
    EXPECT_LE(std::abs(copy->Top - 400), 1);
}

TEST(CardActions, LinksChangeThisMachineOnly)
{
    CardFixture f;
    f.play(5, 0, 0);
    f.play(6, 0, 0);
    f.h.table.LastPlayedCard = 6;
    f.open(5);
    EXPECT_TRUE(f.actions.trigger(QStringLiteral("mnuCardLink")));
    // The link is stored on the card played last and points to the menu's card, so 6 holds 5. That
    // is why the menu is opened on 6 to break it.
    EXPECT_EQ(f.h.table.GetCardByNumber(6)->LinkTo, 5);
    f.open(6);
    f.actions.breakLink();
    EXPECT_EQ(f.h.table.GetCardByNumber(6)->LinkTo, 0);
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(CardActions, EntriesRunByName)
{
    CardFixture f;
    f.play(5, 0, 0);
    f.open(5);
    for (const char* name : {"mnuCardTap", "mnuFaceDown", "mnuCardGiveTo1", "mnuCardGiveControlTo0"})
        EXPECT_TRUE(f.actions.trigger(QLatin1String(name))) << name;
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=T;I=5"), QStringLiteral("=S;I=5;B=16"),
                                   QStringLiteral("=GIVECARDTO;F=0;P=1;S=5"),
                                   QStringLiteral("=GIVECARDCONTROLTO;F=0;P=0;S=5")}));
    // A separator, a give entry without its seat number and a name from another menu are refused.
    EXPECT_FALSE(f.actions.trigger(QStringLiteral("mnuCardSep1")));
    EXPECT_FALSE(f.actions.trigger(QStringLiteral("mnuCardGiveTo")));
    EXPECT_FALSE(f.actions.trigger(QStringLiteral("mnuDeckDraw")));
}
