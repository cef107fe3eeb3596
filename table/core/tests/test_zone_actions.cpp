// The zone menu's entries: the exact messages each sends, applied by the real dispatcher.

#include "ZoneFixture.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

// Returns the card order carried by a shuffle message: the text after "CONTENTS=" (nine
// characters, hence at + 9) up to the next ";". The message must hold that field, so callers check
// the message's prefix as well.
QString contentsOf(const QString& message)
{
    const qsizetype at = message.indexOf(QLatin1String("CONTENTS="));
    return message.mid(at + 9).section(QLatin1Char(';'), 0, 0);
}

} // namespace

TEST(ZoneActions, TypedCountsTakeTheLeadingNumberRoundedHalfEven)
{
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where plain rounding up
    // would give 3 and 4. Text after the number is ignored, and text without a leading number
    // counts as 0.
    EXPECT_EQ(typedCount(QStringLiteral("2.5")), 2);
    EXPECT_EQ(typedCount(QStringLiteral("3.5 cards")), 4);
    EXPECT_EQ(typedCount(QStringLiteral("abc")), 0);
    EXPECT_EQ(typedCount(QString()), 0);
    // Huge input is capped at 1000000000, which still fits a 32-bit count.
    EXPECT_EQ(typedCount(QStringLiteral("1e300")), 1000000000);
}

// With three cards in the library, 5 and -1 are out of range and bring the question back, while 0,
// an empty answer and a cancelled prompt end the entry after one question with nothing sent. "2.5"
// is accepted because it rounds to 2 before use.
TEST(ZoneActions, DrawSeveralAsksUntilTheCountFits)
{
    struct Case {
        std::vector<std::optional<QString>> answers;
        QStringList expected;
        int asked;
    };
    const QString two = QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=2");
    const Case cases[] = {
        {{QStringLiteral("5"), QStringLiteral("2")}, {two}, 2},
        {{QStringLiteral("-1"), QStringLiteral("2.5")}, {two}, 2},
        {{QStringLiteral("0")}, {}, 1},
        {{QString()}, {}, 1},
        {{std::nullopt}, {}, 1},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the library at three cards; an earlier draw would
        // change the range in the question.
        ZoneFixture f;
        f.put(0, ZoneKind::Library, 1, 3);
        f.open(0, QStringLiteral("LIBRARY"));
        f.prompts.answers.assign(c.answers.begin(), c.answers.end());
        f.actions.drawSeveral();
        EXPECT_EQ(f.sent, c.expected);
        ASSERT_EQ(f.prompts.asked.size(), c.asked);
        // Compares the end of the first question, whose upper bound 3 is the size of the library
        // put in above.
        EXPECT_TRUE(f.prompts.asked[0].endsWith(QStringLiteral("10017 (1-3)|7"))) << f.prompts.asked[0].toStdString();
    }
}

// Seat 0 controls seat 1 and uses the menu of its graveyard. The message keeps SP=0 for the acting
// seat, while P and S are 1 and the cards land in seat 1's hand.
TEST(ZoneActions, DrawsCountTheZoneOfTheMenu)
{
    ZoneFixture f;
    f.put(1, ZoneKind::Graveyard, 1, 4);
    f.put(0, ZoneKind::Library, 10, 1);
    f.h.table.Player(1)->Controller = 0;
    f.open(1, QStringLiteral("GRAVEYARD"));
    // The bottom card is addressed by its position counted from 1, so four cards give I=4.
    // Counting seat 0's library by mistake would give I=1, and drawing from the top first would
    // give I=3.
    f.actions.drawBottom();
    f.actions.draw();
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=HAND;P=1;S=1;I=4"),
                                   QStringLiteral("=M;SP=0;F=GRAVEYARD;T=HAND;P=1;S=1")}));
    EXPECT_EQ(f.count(1, ZoneKind::Hand), 2);
}

// A hand of seven goes back with C=7, the library is shuffled, and six cards are drawn. A hand of
// one would draw zero, so the third message is left out and two are sent.
TEST(ZoneActions, MulliganReturnsShufflesAndDrawsOneFewer)
{
    for (const int handSize : {7, 1}) {
        ZoneFixture f;
        f.put(0, ZoneKind::Hand, 1, handSize);
        f.put(0, ZoneKind::Library, 50, 3);
        f.open(0, QStringLiteral("HAND"));
        f.prompts.answers = {QStringLiteral("Yes")};
        f.actions.mulligan();
        ASSERT_EQ(f.sent.size(), handSize > 1 ? 3 : 2) << handSize;
        EXPECT_EQ(f.sent[0], QStringLiteral("=M;SP=0;F=HAND;T=LIBRARY;P=0;S=0;C=%1").arg(handSize));
        EXPECT_TRUE(f.sent[1].startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=0;CONTENTS=")));
        EXPECT_TRUE(f.sent[1].endsWith(QStringLiteral(";T=4")));
        const QStringList order = contentsOf(f.sent[1]).split(QLatin1Char(','));
        // The announced order must hold the returned hand as well as the three library cards, ten
        // for a hand of seven. This proves that the cards went back before the shuffle.
        EXPECT_EQ(order.size(), handSize + 3);
        if (handSize > 1) {
            EXPECT_EQ(f.sent[2], QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=6"));
            // The hand holds the top six of the announced order.
            QStringList hand;
            for (const auto& c : f.h.core().zone(0, ZoneKind::Hand)->Cards())
                hand.append(QString::number(c->GetCardNumber()));
            QStringList top = order.mid(0, 6);
            // Both lists are sorted because the test asks which cards were drawn, not in what
            // order the hand keeps them.
            std::sort(hand.begin(), hand.end());
            std::sort(top.begin(), top.end());
            EXPECT_EQ(hand, top);
        }
        EXPECT_EQ(f.prompts.asked, (QStringList{QStringLiteral("8044|8043")}));
    }

    ZoneFixture no;
    no.put(0, ZoneKind::Hand, 1, 3);
    no.open(0, QStringLiteral("HAND"));
    no.prompts.answers = {QStringLiteral("No")};
    no.actions.mulligan();
    EXPECT_TRUE(no.sent.isEmpty());
}

// The first argument of moveFrom picks the source zone and the second the amount. Fixed entries
// count from zero, so entry 1 means two cards and entry 9 means ten, cut to the five the graveyard
// holds. A typed answer is rounded like other counts, so 3.5 moves four.
TEST(ZoneActions, MoveFromAnotherZone)
{
    struct Case {
        int entry;
        std::optional<QString> answer;
        qint32 expected; // 0: nothing sent
    };
    const Case cases[] = {
        {1, {}, 2},
        {9, {}, 5}, // "10" from a graveyard of five
        {kMoveFromAsk, QStringLiteral("abc"), 0},
        {kMoveFromAsk, QStringLiteral("3.5"), 4},
        {kMoveFromAsk, std::nullopt, 0},
        {kMoveFromSame, {}, 2}, // as many as the library holds
    };
    for (const Case& c : cases) {
        ZoneFixture f;
        f.put(0, ZoneKind::Graveyard, 1, 5);
        f.put(0, ZoneKind::Library, 10, 2);
        f.open(0, QStringLiteral("LIBRARY"));
        f.prompts.answers = {c.answer};
        f.actions.moveFrom(0, c.entry);
        const QStringList expected = c.expected
            ? QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=LIBRARY;P=0;S=0;C=%1").arg(c.expected)}
            : QStringList{};
        EXPECT_EQ(f.sent, expected) << c.entry;
        if (c.entry == kMoveFromAsk) {
            EXPECT_EQ(f.prompts.asked, (QStringList{QStringLiteral(
                                           "Move Cards|How many cards to would you like to move to LIBRARY from GRAVEYARD?|")}));
        }
    }
    // The temporary stack and sideboard as sources read " from the ".
    ZoneFixture f;
    // Twelve cards leave room for the typed 11, so the count goes out uncut.
    f.put(0, ZoneKind::Sideboard, 1, 12);
    f.open(0, QStringLiteral("HAND"));
    f.prompts.answers = {QStringLiteral("11")};
    f.actions.moveFrom(5, kMoveFromAsk);
    EXPECT_TRUE(f.prompts.asked.value(0).contains(QStringLiteral("to HAND from the SIDEBOARD?")));
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=SIDEBOARD;T=HAND;P=0;S=0;C=11")}));
    // An empty zone's "as many" entry asks for nothing.
    f.sent.clear();
    f.open(0, QStringLiteral("REMOVED"));
    f.actions.moveFrom(5, kMoveFromSame);
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(ZoneActions, ReturnThenShuffleTheTarget)
{
    ZoneFixture f;
    f.put(0, ZoneKind::Graveyard, 1, 5);
    f.open(0, QStringLiteral("GRAVEYARD"));
    // The whole graveyard moves in one message, and the shuffle must come second so that the five
    // returned cards are part of the announced order.
    f.actions.returnTo(1);
    ASSERT_EQ(f.sent.size(), 2);
    EXPECT_EQ(f.sent[0], QStringLiteral("=M;SP=0;F=GRAVEYARD;T=LIBRARY;P=0;S=0;C=5"));
    EXPECT_TRUE(f.sent[1].startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=0;CONTENTS=")));
    // The dispatcher has applied the message by now, so the library itself must stand in the order
    // that was announced.
    EXPECT_EQ(contentsOf(f.sent[1]), f.h.core().zone(0, ZoneKind::Library)->GetContents());
    // The menu was opened on GRAVEYARD, but the registered zone is now the target of the return.
    EXPECT_EQ(f.reg.caption, QStringLiteral("LIBRARY"));
}

// The menu belongs to seat 1, yet P=0 sends the card to seat 0's library. The flag becomes B:
// false gives B=0 and true gives B=1. No card 77 is put in play here, so only the message texts
// are checked.
TEST(ZoneActions, LastPlayedCardGoesToTheLocalSeatsZone)
{
    ZoneFixture f;
    f.h.table.Player(1)->Controller = 0;
    f.h.table.LastPlayedCard = 77;
    f.open(1, QStringLiteral("LIBRARY"));
    f.actions.lastPlayed(false);
    f.actions.lastPlayed(true);
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=LIBRARY;P=0;S=77;B=0"),
                                   QStringLiteral("=M;SP=0;F=PLAY;T=LIBRARY;P=0;S=77;B=1")}));
}

// Feature 15 changes the message name and adds D with the zone. T reflects the options: random and
// cut give 36, and all four give 60, so lands and split add 24 together. With no option set, T is
// 4 without the feature and 0 with it.
TEST(ZoneActions, ShuffleKindsAndFeature15)
{
    struct Case {
        bool random, lands, split, cut, f15;
        const char* expectedPrefix;
        const char* expectedKind;
    };
    const Case cases[] = {
        {false, false, false, false, false, "=LIBRARYSHUFFLED;I=0;", ";T=4"},
        {false, false, false, false, true, "=DECKSHUFFLED;D=LIBRARY;I=0;", ";T=0"},
        {true, false, false, true, false, "=LIBRARYSHUFFLED;I=0;", ";T=36"},
        {true, true, true, true, true, "=DECKSHUFFLED;D=LIBRARY;I=0;", ";T=60"},
    };
    for (const Case& c : cases) {
        ZoneFixture f(2, false, false, c.f15);
        f.options = {c.random, c.lands, c.split, c.cut};
        f.put(0, ZoneKind::Library, 1, 4);
        f.open(0, QStringLiteral("LIBRARY"));
        f.actions.shuffle();
        ASSERT_EQ(f.sent.size(), 1);
        // Only the start and the end are compared, since the card order between them depends on
        // the shuffle.
        EXPECT_TRUE(f.sent[0].startsWith(QLatin1String(c.expectedPrefix))) << f.sent[0].toStdString();
        EXPECT_TRUE(f.sent[0].endsWith(QLatin1String(c.expectedKind))) << f.sent[0].toStdString();
    }
    // Without feature 15 a graveyard's Shuffle shuffles the library; an empty one announces nothing.
    ZoneFixture f;
    f.put(0, ZoneKind::Graveyard, 1, 3);
    f.open(0, QStringLiteral("GRAVEYARD"));
    f.actions.shuffle();
    // The graveyard has three cards, but the library that would be shuffled is still empty. Once
    // it is filled below, the same call on the same open menu sends its message.
    EXPECT_TRUE(f.sent.isEmpty());
    f.put(0, ZoneKind::Library, 10, 2);
    f.actions.shuffle();
    ASSERT_EQ(f.sent.size(), 1);
    EXPECT_TRUE(f.sent[0].startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=0;")));
}

TEST(ZoneActions, SingleKindShuffles)
{
    // A controlled seat's zone with feature 15: that seat's zone and its new order.
    ZoneFixture f(2, false, false, true);
    f.h.table.Player(1)->Controller = 0;
    f.put(1, ZoneKind::Graveyard, 1, 4);
    f.open(1, QStringLiteral("GRAVEYARD"));
    f.actions.shuffleKind(2);
    ASSERT_EQ(f.sent.size(), 1);
    // The contents are read after the call, so the message must carry the order the zone really
    // has now. I=1 is the owner's seat, not that of the acting seat 0.
    EXPECT_EQ(f.sent[0], QStringLiteral("=DECKSHUFFLED;D=GRAVEYARD;I=1;CONTENTS=%1;T=2")
                             .arg(f.h.core().zone(1, ZoneKind::Graveyard)->GetContents()));

    // Without feature 15 a hand's randomize runs the hand shuffle, its cut cuts the library.
    ZoneFixture g;
    g.put(0, ZoneKind::Hand, 1, 3);
    g.put(0, ZoneKind::Library, 10, 3);
    g.open(0, QStringLiteral("HAND"));
    // The hand shuffle sends two messages, the new order and a log line; the cut that follows
    // sends one for the library, which makes three.
    g.actions.shuffleKind(0);
    g.actions.shuffleKind(3);
    ASSERT_EQ(g.sent.size(), 3);
    EXPECT_TRUE(g.sent[0].startsWith(QStringLiteral("=HAND;P=0;CONTENTS=")));
    EXPECT_EQ(g.sent[1], QStringLiteral("=H;T=*Player 1 shuffled 9156 hand."));
    EXPECT_TRUE(g.sent[2].startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=0;")));
    EXPECT_TRUE(g.sent[2].endsWith(QStringLiteral(";T=3")));

    // A dealer deck goes through the dealer.
    ZoneFixture d;
    auto deck = std::make_shared<session::model::Zone>();
    // -1 opens the deck to every seat's control, so seat 0 may shuffle it.
    deck->ControlTo = -1;
    d.h.dealer.decks = {deck};
    d.open(0, QStringLiteral("DEALER"));
    d.actions.shuffleKind(2);
    d.actions.shuffle();
    // The dealer is handed the deck's index 0, and for a single kind also the kind 2.
    EXPECT_EQ(d.h.dealer.calls, (QStringList{QStringLiteral("once 0 2"), QStringLiteral("shuffle 0")}));
}

TEST(ZoneActions, RandomDiscard)
{
    ZoneFixture f;
    f.put(0, ZoneKind::Hand, 1, 5);
    f.open(0, QStringLiteral("HAND"));
    f.actions.discardRandom();
    ASSERT_EQ(f.sent.size(), 2);
    EXPECT_EQ(f.sent[0], QStringLiteral("=H;T=*Player 1 discards a random card"));
    // A second generator with the same seed repeats the draw, so the test can predict the card.
    // The value is scaled by the five cards, truncated and raised by one: 0.5 would give 1 + 2 =
    // 3. An extra draw inside discardRandom would break the match.
    foundation::SecondaryRandom same(42);
    const int r = 1 + int(same.next() * 5);
    EXPECT_EQ(f.sent[1], QStringLiteral("=M;SP=0;F=HAND;T=GRAVEYARD;P=0;S=0;I=%1").arg(r));
    EXPECT_EQ(f.count(0, ZoneKind::Graveyard), 1);
    EXPECT_EQ(f.h.rng.calls().size(), 0); // not from the table's generator
}

TEST(ZoneActions, VisibilityRevealAndControl)
{
    ZoneFixture f(2, false, true, false);
    f.put(0, ZoneKind::Library, 1, 2);
    f.open(0, QStringLiteral("LIBRARY"));
    f.actions.visibleTo(1);
    // One past the highest seat index stands for everybody and goes out as -1, as it does for
    // controlTo below. A real seat is sent as its index, and hidden as -2.
    f.actions.visibleTo(f.h.table.MaxPlayerIndex() + 1);
    f.actions.hidden();
    f.actions.revealTo(1);
    f.actions.controlTo(f.h.table.MaxPlayerIndex() + 1);
    EXPECT_EQ(f.sent, (QStringList{
                          QStringLiteral("=VISIBLE;T=LIBRARY;P=0;F=1"),
                          QStringLiteral("=H;T=Player 1 Has set 9156 LIBRARY Visible to Player 2"),
                          QStringLiteral("=VISIBLE;T=LIBRARY;P=0;F=-1"),
                          QStringLiteral("=H;T=Player 1 Has set 9156 LIBRARY Visible to 084"),
                          QStringLiteral("=VISIBLE;T=LIBRARY;P=0;F=-2"),
                          QStringLiteral("=H;T=`Player 1 Has set 9156 \t#LIBRARY Hidden"),
                          QStringLiteral("=SETLIBRARYVISIBLE;I=0;C=1"),
                          QStringLiteral("=SETCONTROL;D=LIBRARY;I=0;C=-1"),
                      }));
    // The last visibility message wins; the reveal and control messages after it leave this field
    // alone.
    EXPECT_EQ(f.h.core().zone(0, ZoneKind::Library)->Visible, -2);

    // Reveal to on a graveyard without feature 15 sends nothing; with it, SETDECKVISIBLE. The
    // hand has its own messages.
    f.sent.clear();
    f.open(0, QStringLiteral("GRAVEYARD"));
    f.actions.revealTo(1);
    EXPECT_TRUE(f.sent.isEmpty());
    // The graveyard's menu stays open while the features change, so the same call now gets
    // through.
    f.features(false, true, true);
    f.actions.revealTo(1);
    f.open(0, QStringLiteral("HAND"));
    f.actions.revealTo(1);
    f.actions.controlTo(1);
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=SETDECKVISIBLE;D=GRAVEYARD;I=0;C=1"),
                                   QStringLiteral("=SETHANDVISIBLE;I=0;C=1"), QStringLiteral("=SETHANDCONTROL;I=0;C=1")}));
}

TEST(ZoneActions, LogLinesKeepNamesWholeAndNumberedTexts)
{
    // A name with ";" and "=" reaches the log line whole.
    ZoneFixture f(2, false, false, true);
    f.h.table.Player(0)->Name = QStringLiteral("A;B=C");
    f.h.table.Player(1)->Name = QStringLiteral("D;E");
    f.put(0, ZoneKind::Graveyard, 1, 1);
    f.open(0, QStringLiteral("GRAVEYARD"));
    f.actions.visibleTo(1);
    ASSERT_EQ(f.sent.size(), 2);
    // ";" and "=" separate the fields of a message, so inside names they travel as %3B and %3D.
    // Unescaped, the name "A;B=C" would end the text at "A". The log line checked below shows the
    // names decoded again.
    EXPECT_EQ(f.sent[1], QStringLiteral("=H;T=A%3BB%3DC Has set 9156 GRAVEYARD Visible to D%3BE"));
    ASSERT_FALSE(f.h.view.lines.isEmpty());
    EXPECT_TRUE(f.h.view.lines.last().text.contains(QStringLiteral("A;B=C Has set 9156 GRAVEYARD Visible to D;E")))
        << f.h.view.lines.last().text.toStdString();

    // With numbered texts the line goes out as text 9154 with escaped arguments; a dealer deck
    // names the dealer and the deck.
    f.h.flags.set(4, true);
    auto deck = std::make_shared<session::model::Zone>();
    deck->Init(QStringLiteral("Bounty"));
    deck->ControlTo = 0;
    f.h.dealer.decks = {deck};
    f.open(0, QStringLiteral("DEALER"));
    f.actions.visibleTo(1);
    // The numbered text is recorded in sentTexts instead of sent, which is why the last entry of
    // sent is the VISIBLE message itself. That message names the deck by its index 0, the text by
    // its title.
    ASSERT_EQ(f.h.sentTexts.size(), 1);
    EXPECT_EQ(f.h.sentTexts[0].id, 9154);
    EXPECT_EQ(f.h.sentTexts[0].args, (QStringList{QStringLiteral("A%3BB%3DC"), QStringLiteral("The Dealer's"),
                                                  QStringLiteral("Bounty"), QStringLiteral("D%3BE")}));
    EXPECT_EQ(f.sent.last(), QStringLiteral("=VISIBLE;T=0;P=0;F=1"));
}

TEST(ZoneActions, VanishAsksAndRemovesTheZone)
{
    ZoneFixture f;
    f.put(0, ZoneKind::Removed, 1, 3);
    f.open(0, QStringLiteral("REMOVED"));
    f.prompts.answers = {QStringLiteral("Yes")};
    // After the "Yes", one message moves all three cards to VOID, starting at the first (I=1) with
    // C=3.
    f.actions.vanish();
    EXPECT_EQ(f.prompts.asked, (QStringList{QStringLiteral("|8053 REMOVED")}));
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=REMOVED;T=VOID;I=1;P=0;S=0;C=3")}));
    EXPECT_EQ(f.count(0, ZoneKind::Removed), 0);
    // A card sent to VOID is gone from the table as a whole, not just from its zone, so looking it
    // up by number finds nothing.
    EXPECT_FALSE(f.h.table.GetCardByNumber(1));
}
