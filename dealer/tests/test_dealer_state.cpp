// The dealer's state: the reset, the deck settings, clearing decks and play areas, and what the
// dealer does with the seat messages it observes.

#include "DealerHarness.h"

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;
using session::view::ZoneKind;

namespace {

// Puts a deck's name, Visible, RevealTo, ControlTo and DrawTo on one line. A deck without a name
// yields a leading space, as in " -2 -2 0 0". The values are filled in one after another, so a
// name containing a mark such as %2 would upset the later ones.
QString deckLine(DealerHarness& h, int i)
{
    const auto d = h.st().dealerDeck(i);
    return QStringLiteral("%1 %2 %3 %4 %5").arg(d->GetName()).arg(d->Visible).arg(d->RevealTo).arg(d->ControlTo).arg(d->DrawTo);
}

TEST(DealerReset, RemovesDealerCardsKeepsSeatCardsAndKeptFields)
{
    DealerHarness h;
    // Three cards cover the three fates: 40 lies in a dealer deck, 41 is in play for the dealer
    // (player -1), and 42 is in play for seat 1.
    h.deal(1, {40});
    auto inPlay = h.card(41, 1041, -1);
    h.core().PlayPush(inPlay, 3000, 3000, 0);
    auto dealt = h.card(42, 1042, 1); // dealt to seat 1 earlier: stays
    h.core().PlayPush(dealt, 4000, 3000, 0);
    // Every field gets a value that a reset would not leave by itself, so that kept fields can be
    // told from cleared ones.
    h.st().GameInfo.insert(QStringLiteral("DEAL"), QStringLiteral("1:7/0"));
    h.st().GameStates.insert(QStringLiteral("PICK"), 64);
    h.st().panel.stateMenu.append({QStringLiteral("Pick"), QStringLiteral("PICK")});
    h.st().StartingIndex = 1;
    h.st().DealerActive = true;
    h.st().InitialCardState = 16;
    h.st().TimerStart = 77;
    h.st().DraftRound = 2;
    h.st().DBoosterPacks = QStringLiteral("A,B");
    h.st().Checksum = QStringLiteral("abc");
    h.st().GameName = QStringLiteral("Sample");

    // The lower-case word is accepted like the upper-case one used elsewhere.
    h.run(QStringLiteral("=DEALER;SP=0;DC=unloaddealer"));

    EXPECT_FALSE(h.table.Cards.Contains(40));
    EXPECT_FALSE(h.table.Cards.Contains(41));
    EXPECT_TRUE(h.view.left.contains(41));
    ASSERT_TRUE(h.table.Cards.Contains(42));
    EXPECT_TRUE(h.table.GetCardByNumber(42)->InPlay);
    // The added PICK is gone and the five turn states are back. The expected order is not
    // alphabetical, with TURNEND last, so the container's own order counts here.
    EXPECT_EQ(h.st().GameStates.keys(),
              (QStringList{u"TURNBEGIN"_qs, u"TURNMAIN1"_qs, u"TURNMAIN2"_qs, u"TURNMAIN3"_qs, u"TURNEND"_qs}));
    EXPECT_EQ(h.st().GameStates.value(QStringLiteral("TURNEND")), 16);
    EXPECT_TRUE(h.st().GameInfo.isEmpty());
    // The state menu is never left without an entry: after a reset it holds a single empty one.
    EXPECT_EQ(h.st().panel.stateMenu, (QList<dealer::StateMenuEntry>{{}}));
    EXPECT_EQ(h.st().StartingIndex, -1);
    EXPECT_FALSE(h.st().DealerActive);
    EXPECT_EQ(h.st().InitialCardState, 0);
    // From here to GameName come the fields that survive the reset: the timer start, the draft
    // round, the booster packs, the checksum and the game's name.
    EXPECT_EQ(h.st().TimerStart, 77);
    EXPECT_EQ(h.st().DraftRound, 2);
    EXPECT_EQ(h.st().DBoosterPacks, u"A,B");
    EXPECT_EQ(h.st().Checksum, u"abc");
    EXPECT_EQ(h.st().GameName, u"Sample");
    // A reset deck is seen and revealed by nobody; the panel sits at the right edge, centred.
    EXPECT_EQ(deckLine(h, 1), u" -2 -2 0 0");
    EXPECT_FALSE(h.st().panel.visible);
    EXPECT_EQ(h.st().panel.left, session::view::DesignMetrics::kPlayAreaWidth - dealer::DealerPanelModel::kWidth);
    EXPECT_EQ(h.st().panel.color, 0x404040);
}

TEST(DealerReset, ArraysSpanTheSeatsOfTheTable)
{
    DealerHarness h(2);
    // This sets the highest index, not a count, so 1 means two seats.
    h.table.SetMaxPlayerIndex(1);
    h.run(QStringLiteral("=DEALER;SP=0;DC=UNLOADDEALER"));
    EXPECT_EQ(h.st().seatCount(), 2);
    EXPECT_EQ(h.st().PlayerStates.size(), 2);
    EXPECT_EQ(h.st().DealerLoaded.size(), 2);
    EXPECT_EQ(h.dealer.DealerDeckCount(), 2);
    // A resize is followed by the next message, keeping what the lower entries hold.
    h.deal(1, {5});
    // Raising the highest index to 4 calls for five entries. The arrays are read after the next
    // message has run, and SETDECKVISIBLE serves for that because it changes no deck setting
    // itself.
    h.table.SetMaxPlayerIndex(4);
    h.run(QStringLiteral("=DEALER;SP=0;DC=SETDECKVISIBLE;I=0;C=1"));
    EXPECT_EQ(h.st().seatCount(), 5);
    EXPECT_EQ(h.deckNumbers(1), (QList<qint32>{5}));
    // The added deck starts with the same values as a reset one.
    EXPECT_EQ(deckLine(h, 4), u" -2 -2 0 0");
}

TEST(DealerDecks, SetDeckFollowsItsTable)
{
    struct Case {
        const char* fields;
        const char* expected; // ControlTo, RevealTo or DrawTo of decks 0, 1, 2
    };
    // A deck number picks one deck, D=PLAYER the sender's and D=DEALER all of them. R=PLAYER
    // stands for the deck's own index: SP=1;D=2;R=player stores 2, not 1. With SP=-1, D=PLAYER
    // reaches each deck, giving 0 1 2. R=DEALER stores -2, yet a plain R=-1 is ignored, as are
    // numbers out of range and an unknown A.
    for (const Case& c : {
             Case{"SP=1;A=CONTROL;D=2;R=5", "0 0 5"},
             Case{"SP=1;A=CONTROL;D=2;R=DEALER", "0 0 -2"},
             Case{"SP=1;A=control;D=2;R=player", "0 0 2"},
             Case{"SP=1;A=CONTROL;D=PLAYER;R=3", "0 3 0"},
             Case{"SP=-1;A=CONTROL;D=PLAYER;R=PLAYER", "0 1 2"},
             Case{"SP=1;A=CONTROL;D=DEALER;R=4", "4 4 4"},
             Case{"SP=1;A=CONTROL;D=DEALER;R=DEALER", "-2 -2 -2"},
             Case{"SP=1;A=CONTROL;D=10;R=4", "0 0 0"},
             Case{"SP=1;A=CONTROL;D=1;R=-1", "0 0 0"},
             Case{"SP=1;A=CONTROL;D=1;R=12", "0 0 0"},
             Case{"SP=1;A=VISIBLE;D=1;R=1", "0 0 0"},
         }) {
        SCOPED_TRACE(c.fields);
        DealerHarness h;
        h.run(QStringLiteral("=DEALER;DC=SETDECK;") + QString::fromLatin1(c.fields));
        QStringList got;
        for (int i = 0; i < 3; ++i)
            got << QString::number(h.st().dealerDeck(i)->ControlTo);
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.expected));
    }
    DealerHarness h;
    h.run(QStringLiteral("=DEALER;SP=0;DC=SETDECK;A=REVEAL;D=1;R=2"));
    h.run(QStringLiteral("=DEALER;SP=0;DC=SETDECK;A=DEALTO;D=1;R=0"));
    // REVEAL writes only RevealTo, and Visible keeps its -2.
    EXPECT_EQ(deckLine(h, 1), u" -2 2 0 0");
}

TEST(DealerDecks, ClearDealerEmptiesDecksKeepsCardsAndSetDeckVisibleChangesNothing)
{
    DealerHarness h;
    h.deal(0, {1, 2});
    h.deal(2, {3});
    // The snapshot is taken after the decks are filled, so the comparison covers the dealer's
    // state with cards in it.
    const QStringList before = h.dealer.dumpShared();
    h.run(QStringLiteral("=DEALER;SP=0;DC=SETDECKVISIBLE;I=0;C=-1"));
    EXPECT_EQ(h.dealer.dumpShared(), before);
    h.run(QStringLiteral("=DEALER;SP=0;DC=CLEARDEALER"));
    EXPECT_EQ(h.st().dealerDeck(0)->GetCount() + h.st().dealerDeck(2)->GetCount(), 0);
    // The count kept for the panel has to follow the emptied deck, as it is stored apart from the
    // deck itself.
    EXPECT_EQ(h.st().panel.decks[0].count, 0);
    EXPECT_TRUE(h.table.Cards.Contains(1) && h.table.Cards.Contains(3));
}

// CLEARPLAY resets the play areas of the present seats in ascending order, then the dealer's,
// whose cards go back to the return deck by the dealer's own move.
TEST(DealerDecks, ClearPlayResetsTheNamedSeats)
{
    struct Case {
        const char* fields;
        QList<qint32> library0, library2, deck1;
    };
    // Card 10 belongs to seat 0, 12 to seat 2 and 13 to the dealer. P=PLAYER means the sender,
    // here seat 2, so only card 12 returns to its library. P=1 names the seat unloaded below and
    // moves nothing.
    for (const Case& c : {
             Case{"", {10}, {12}, {13}},
             Case{";P=DEALER", {}, {}, {13}},
             Case{";P=PLAYER", {}, {12}, {}},
             Case{";P=0", {10}, {}, {}},
             Case{";P=1", {}, {}, {}},
         }) {
        SCOPED_TRACE(c.fields);
        DealerHarness h;
        h.table.UnloadPlayer(1);
        // Names deck 1 as the place where the dealer's cards return, which is why card 13 turns up
        // there.
        h.st().GameInfo.insert(QStringLiteral("DEALERRETURNDECK"), QStringLiteral("1"));
        h.core().PlayPush(h.card(10, 1010, 0), 2000, 2000, 0);
        h.core().PlayPush(h.card(12, 1012, 2), 2000, 2000, 0);
        h.core().PlayPush(h.card(13, 1013, -1), 2000, 2000, 0);
        h.run(QStringLiteral("=DEALER;SP=2;DC=CLEARPLAY") + QString::fromLatin1(c.fields));
        EXPECT_EQ(h.numbers(0, ZoneKind::Library), c.library0);
        EXPECT_EQ(h.numbers(2, ZoneKind::Library), c.library2);
        EXPECT_EQ(h.deckNumbers(1), c.deck1);
    }
}

// With one dealer deck per seat, decks of seats that leave are made new; the DECK entries name
// the decks after the seats' players.
TEST(DealerObserved, PlayerDecksFollowLoadAndUnloadPlayer)
{
    DealerHarness h;
    h.st().GameInfo.insert(QStringLiteral("DEALERDECKS"), QStringLiteral("players"));
    // The entries count from 1, so 1=<P> names deck 0 after the player at seat 0. The entry with x
    // has no deck number and names nothing.
    h.st().GameInfo.insert(QStringLiteral("DECK"), QStringLiteral("1=<P>,2=Stock,x=Bad,3=<P>"));
    h.deal(2, {7});
    // Seat 2 gets a count, a state and a loaded flag, so that the unload has something to clear.
    h.st().DeckCounts[2] = 30;
    h.st().PlayerStates[2] = QStringLiteral("64");
    h.st().DealerLoaded[2] = true;

    h.run(QStringLiteral("=UNLOADPLAYER;I=2"));
    EXPECT_EQ(h.st().panel.decksShown, 2);
    EXPECT_EQ(h.deckNumbers(2), QList<qint32>{});
    // A deck made new has 0 in all four fields, unlike a reset deck with -2 for Visible and
    // RevealTo.
    EXPECT_EQ(deckLine(h, 2), u" 0 0 0 0");
    EXPECT_EQ(h.st().DeckCounts[2], 0);
    EXPECT_EQ(h.st().PlayerStates[2], QString());
    EXPECT_FALSE(h.st().DealerLoaded[2]);
    EXPECT_EQ(h.st().dealerDeck(0)->GetName(), u"Player 1");
    EXPECT_EQ(h.st().dealerDeck(1)->GetName(), u"Stock");
    // Entry 3=<P> points to the seat that has just left, so there is no player's name to put in.
    EXPECT_EQ(h.st().panel.decks[2].name, QString());
    EXPECT_EQ(h.st().panel.decks[1].name, u"Stock");
    // Seat 0's deck keeps its cards: only empty seats' decks are made new.
    h.deal(0, {8});
    h.run(QStringLiteral("=LOADPLAYER;I=4;NAME=Eve;WIDTH=100;HEIGHT=100"), -1);
    EXPECT_EQ(h.deckNumbers(0), QList<qint32>{8});
    // The number shown follows the highest seat taken, not the number of players: seat 4 makes it
    // 5 although seat 2 is empty.
    EXPECT_EQ(h.st().panel.decksShown, 5);
}

} // namespace
