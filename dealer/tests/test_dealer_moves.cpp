// The dealer's decks and card moves: creating cards, applying deck orders with their lines,
// the dealer's M with owners, states and lines, the deal, and messages the dealer refuses.

#include "DealerHarness.h"

#include "dealer/messages/Deal.h"

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;
using session::view::ZoneKind;

namespace {

// Stands in for the dealer's windows: it notes which seats were asked to open a draft editor, and
// the test itself decides whether one counts as visible.
struct RecordingWindows final : dealer::DealerWindows {
    QList<qint16> opened;
    bool visible = false;
    void openDraftEditor(qint16 seat) override { opened.append(seat); }
    bool draftEditorVisible() const override { return visible; }
};

TEST(DealerDecks, ShuffleKindTextsJoinAsTheBitsSay)
{
    // Texts are replaced by their id numbers, so the expected strings show which texts are picked
    // and how they are joined.
    const auto t = [](foundation::TextId id) { return QString::number(id.value); };
    // Kinds 0 to 3 pick one text each. With 4 set, the text starts with 9133 and 8, 16 and 32 add
    // 9134, 9135 and 9136: 52 = 32 + 16 + 4 gives 9133, 9135 and 9136. A negative kind gives an
    // empty text.
    const QList<QPair<qint32, QString>> cases = {
        {0, u"9133"_qs},           {1, u"9134"_qs},
        {2, u"9135"_qs},           {3, u"9136"_qs},
        {4, u"9133"_qs},           {12, u"9133, 91379134"_qs},
        {20, u"9133, and 9135"_qs}, {52, u"9133, 9135, 9137 9136"_qs},
        {44, u"9133, 9134, 9137 9136"_qs}, {-7, QString()},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(dealer::dealerShuffleKindText(t, kind), text) << kind;
}

TEST(DealerDecks, DeckShuffledSetsTheOrderWithItsLine)
{
    DealerHarness h;
    RecordingWindows windows;
    h.dealer.attach(nullptr, &windows);
    h.deal(2, {1, 2, 3});
    h.st().DealerDecks[2]->Init(QStringLiteral("Stock"));
    // T=12 is the shuffle kind, 8 + 4, so the line must contain the text the previous test expects
    // for 12, followed by the deck's name.
    h.run(QStringLiteral("=DEALER;SP=1;DC=DECKSHUFFLED;I=2;CONTENTS=3,1,2;T=12"));
    EXPECT_EQ(h.deckNumbers(2), (QList<qint32>{3, 1, 2}));
    ASSERT_EQ(h.view.lines.size(), 1);
    EXPECT_EQ(h.view.lines[0].text, u"9019 The Dealer 9133, 91379134 Stock");
    EXPECT_TRUE(h.view.lines[0].playSound);
    EXPECT_EQ(h.st().panel.decks[2].count, 3);

    // Kind -1: the order and the label, no line; a draft round number is taken over.
    h.view.clear();
    // The count is cleared first so that the 2 expected below can come from this message alone.
    // CONTENTS replaces the whole order, so card 1, which it leaves out, is no longer in the deck.
    h.st().panel.decks[2].count = 0;
    h.run(QStringLiteral("=DEALER;SP=1;DC=DECKSHUFFLED;DR=3;I=2;CONTENTS=2,3;T=-1"));
    EXPECT_EQ(h.deckNumbers(2), (QList<qint32>{2, 3}));
    EXPECT_TRUE(h.view.lines.isEmpty());
    EXPECT_EQ(h.st().panel.decks[2].count, 2);
    EXPECT_EQ(h.st().DraftRound, 3);

    // While drafting, the own seat's deck opens the draft editor unless it is shown.
    h.st().Drafting = true;
    h.deal(0, {4});
    // Three messages, one opening: deck 2 is not the own seat's, deck 0 is, and the last finds the
    // editor already visible.
    h.run(QStringLiteral("=DEALER;SP=1;DC=DECKSHUFFLED;I=2;CONTENTS=2,3;T=-1"));
    h.run(QStringLiteral("=DEALER;SP=1;DC=DECKSHUFFLED;I=0;CONTENTS=4;T=-1"));
    windows.visible = true;
    h.run(QStringLiteral("=DEALER;SP=1;DC=DECKSHUFFLED;I=0;CONTENTS=4;T=-1"));
    EXPECT_EQ(windows.opened, (QList<qint16>{0}));
}

TEST(DealerDecks, ShuffleAnnouncesTheNewOrderToEveryMachine)
{
    DealerHarness h;
    h.host({1});
    h.deal(1, {5, 6});
    h.dealer.decks().shuffleOptions.CutDeck = true;
    // The answers are queued before the shuffle draws on them, which keeps the run repeatable. The
    // resulting order is left unchecked; the test looks at the frame of the message and at T=36,
    // which is 32 + 4.
    for (int answer : {0, 0, 1, 0, 0, 0})
        h.rng.push(answer);
    h.dealer.ShuffleDealerDeck(1);
    ASSERT_EQ(h.links.sent.size(), 1);
    EXPECT_TRUE(h.links.sent[0].second.startsWith(u"=DEALER;SP=0;DC=DECKSHUFFLED;I=1;CONTENTS="));
    EXPECT_TRUE(h.links.sent[0].second.endsWith(u";T=36"));
}

TEST(DealerDecks, AddCreatesNumberedCardsOnADealerOrDraftDeck)
{
    DealerHarness h;
    h.run(QStringLiteral("=DEALER;SP=0;DC=A;D=0;P=-1;I=7;L=11"));
    h.run(QStringLiteral("=DEALER;SP=0;DC=A;D=1;P=-1;I=500;L=12,13"));
    EXPECT_EQ(h.deckNumbers(1), (QList<qint32>{501, 500}));
    EXPECT_EQ(h.table.GetCardByNumber(501)->GetID(), 13);
    EXPECT_EQ(h.table.GetCardByNumber(500)->GetPlayerIndex(), -1);
    EXPECT_EQ(h.st().panel.decks[1].count, 2);

    // A draft deck is created under its name when cards are first added to it. It has no pile on
    // the panel, so the panel entry of deck 0 must come out unchanged.
    const dealer::PanelDeck pile0 = h.st().panel.decks[0];
    h.run(QStringLiteral("=DEALER;SP=0;DC=A;D=R0D2;P=2;I=600;L=21,22,23"));
    const auto draft = h.st().DraftDecks.value(QStringLiteral("R0D2"));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->GetName(), u"R0D2");
    EXPECT_EQ(draft->GetContents(), u"602,601,600");
    EXPECT_EQ(h.st().panel.decks[0], pile0);
    // An id that is no number ends the list there.
    h.run(QStringLiteral("=DEALER;SP=0;DC=A;D=2;P=-1;I=700;L=31,x,33"));
    EXPECT_EQ(h.deckNumbers(2), (QList<qint32>{700}));
}

TEST(DealerMoves, SeveralCardsOneLineAndOnlyWhatTheDeckHolds)
{
    DealerHarness h;
    h.deal(1, {1, 2});
    // Three cards are asked for and the deck holds two. Both move and the shortage is no error;
    // the line still names the 3 of the message.
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=HAND;P=1;S=1;C=3"));
    EXPECT_EQ(h.numbers(1, ZoneKind::Hand), (QList<qint32>{2, 1}));
    EXPECT_EQ(h.view.textIds(), QList<int>{9035});
    EXPECT_EQ(h.view.lines[0].text, u"9035 Player 2 3 1 HAND");
    // The last card taken leaves the pile at 0; the cards now belong to seat 1.
    EXPECT_EQ(h.st().panel.decks[1].count, 0);
    EXPECT_EQ(h.table.GetCardByNumber(1)->GetPlayerIndex(), 1);

    // Tokens cease to exist, each with its own line, also among several cards.
    h.view.clear();
    h.deal(1, {3, 4});
    h.table.GetCardByNumber(3)->IsToken = true;
    h.table.GetCardByNumber(4)->IsToken = true;
    // The move itself gets one common line, 9035, and then each of the two tokens its own 9132 as
    // it is removed from the table's cards.
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=GRAVEYARD;P=1;S=1;C=2"));
    EXPECT_EQ(h.view.textIds(), (QList<int>{9035, 9132, 9132}));
    EXPECT_FALSE(h.table.Cards.Contains(3) || h.table.Cards.Contains(4));
}

TEST(DealerMoves, OwnerAndControllerFollowTheGameRules)
{
    struct Case {
        const char* owner;
        const char* controller;
        const char* target;
        qint16 expectOwner, expectController;
    };
    // The card starts on seat 2's side and goes to seat 1, so DEST shows as 1 and DEALER as -1, in
    // either letter case. The target outranks the settings: a dealer's deck, "0", takes both roles
    // to -1 even with DEST as controller, and a hand makes its seat the owner even with DEALER,
    // while the controller stays -1.
    for (const Case& c : {
             Case{"", "", "PLAY", 2, 2},
             Case{"DEST", "", "PLAY", 1, 2},
             Case{"dest", "DEST", "PLAY", 1, 1},
             Case{"DEALER", "", "PLAY", -1, -1},
             Case{"DEALER", "DEST", "PLAY", -1, 1},
             Case{"", "DEST", "PLAY", 2, 1},
             Case{"", "DEST", "0", -1, -1},
             Case{"DEALER", "", "HAND", 1, -1},
         }) {
        SCOPED_TRACE(std::string(c.owner) + "/" + c.controller + " " + c.target);
        DealerHarness h;
        h.fill(2, ZoneKind::Library, {9});
        h.st().GameInfo.insert(QStringLiteral("CARDOWNER"), QString::fromLatin1(c.owner));
        h.st().GameInfo.insert(QStringLiteral("CARDCONTROLER"), QString::fromLatin1(c.controller));
        h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=LIBRARY;T=%1;P=1;S=2;X=3000;Y=3000").arg(QString::fromLatin1(c.target)));
        const auto card = h.table.GetCardByNumber(9);
        EXPECT_EQ(card->GetPlayerIndex(), c.expectOwner);
        EXPECT_EQ(card->Controller, c.expectController);
    }
}

// Into play the card gets the game's initial state; B asks for face down, or face up when the
// initial state is face down. A card that enters hidden is logged without its title.
TEST(DealerMoves, PlayStateAndHiddenLine)
{
    struct Case {
        qint32 initial;
        qint16 b;
        qint16 state;
        int line;
    };
    // 16 is the face-down bit, and B=1 turns it round: 0 becomes 16, and 16 becomes 0. The line
    // cannot be told from the final state alone: 16 and 17 both end at 0 with B=1, yet the card
    // that began with 17 is logged without its title.
    for (const Case& c : {Case{0, 0, 0, 9038}, Case{0, 1, 16, 9037}, Case{16, 0, 16, 9037}, Case{16, 1, 0, 9038},
                          Case{17, 1, 0, 9037}, Case{1, 0, 1, 9037}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.initial).arg(c.b).toStdString());
        DealerHarness h;
        h.deal(0, {5});
        h.st().InitialCardState = c.initial;
        h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=0;T=PLAY;P=-1;S=1;X=4000;Y=4000;B=%1").arg(c.b));
        const auto card = h.table.GetCardByNumber(5);
        ASSERT_TRUE(card->InPlay);
        EXPECT_EQ(card->State, c.state);
        EXPECT_EQ(h.view.textIds(), QList<int>{c.line});
        if (c.line == 9038) {
            EXPECT_TRUE(h.view.lines[0].text.contains(u"\t#Card 1005\t."));
        }
    }
}

TEST(DealerMoves, PlayWithoutAPointGoesBesideTheSeatArea)
{
    DealerHarness h;
    session::model::PlayerSeat* p = h.table.Player(1);
    p->Left = 6000;
    p->Top = 1500;
    p->AreaHeight = 3000;
    h.deal(2, {1, 2});
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=2;T=PLAY;P=1;S=1;C=2"));
    // Left and Top are the card's corner while the expected points are centres, so half a card is
    // taken off each. For card 2 the centre is at 6000 + 15 * 110 = 7650 across and 1500 + 3000 +
    // 750 = 5250 down.
    const qint32 half = session::view::DesignMetrics::kCardWidth / 2;
    const qint32 halfHeight = session::view::DesignMetrics::kCardHeight / 2;
    // Centres 50 + 30k pixels right of the area, 50 pixels below it (15 units a pixel).
    EXPECT_EQ(h.table.GetCardByNumber(1)->Left, 6000 + 15 * 80 - half);
    EXPECT_EQ(h.table.GetCardByNumber(2)->Left, 6000 + 15 * 110 - half);
    EXPECT_EQ(h.table.GetCardByNumber(2)->Top, 1500 + 3000 + 15 * 50 - halfHeight);
    // An area in the lowest quarter of the window gets them above it.
    p->Top = 10000;
    // The area now reaches from 10000 to 12000, and the card's centre is expected at 8000, above
    // its upper edge.
    p->AreaHeight = 2000;
    h.deal(2, {3});
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=2;T=PLAY;P=1;S=1"));
    EXPECT_EQ(h.table.GetCardByNumber(3)->Top, 8000 - halfHeight);
}

TEST(DealerMoves, HandDrawsMarkFurtherCardsOnlyForTheOwnSeat)
{
    DealerHarness h;
    h.deal(0, {1, 2, 3, 4});
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=0;T=HAND;P=0;S=1;C=2"));
    h.run(QStringLiteral("=DEALER;SP=0;DC=M;F=0;T=HAND;P=1;S=1;C=2"));
    // The mark tells the view that another card of the same message follows. Of two cards for seat
    // 0 the first has it and the last does not; seat 1's cards have none. It depends on the
    // receiving seat P, since both messages come from seat 1, and it must be off again afterwards.
    QList<bool> drawing;
    for (const auto& e : h.view.zoneEvents)
        if (e.zone == ZoneKind::Hand)
            drawing << e.drawingCards;
    EXPECT_EQ(drawing, (QList<bool>{true, false, false, false}));
    EXPECT_FALSE(h.core().drawingCards);
}

// Sources and targets the dealer does not know, and card numbers beyond the last, are refused
// before anything moves.
TEST(DealerMoves, MalformedMessagesAreDroppedWithoutLosingACard)
{
    DealerHarness h;
    h.deal(1, {1});
    h.fill(0, ZoneKind::Hand, {2});
    // Each text breaks one rule: an unknown pile, target or seat, play as a source, or a bad draft
    // deck name. Index 6 is already too high for a seat or a deck. With I=32767 the first card
    // would still fit a signed 16-bit number, but the second would need 32768.
    for (const char* text : {"=DEALER;SP=0;DC=M;F=7;T=HAND;P=0;S=0", "=DEALER;SP=0;DC=M;F=HAND;T=XYZ;P=1;S=0",
                             "=DEALER;SP=0;DC=M;F=1;T=HAND;P=8;S=0", "=DEALER;SP=0;DC=M;F=PLAY;T=1;P=0;S=0",
                             "=DEALER;SP=0;DC=A;D=1;P=-1;I=32767;L=12,13", "=DEALER;SP=0;DC=A;D=R0DX;P=-1;I=9;L=12",
                             "=DEALER;SP=0;DC=A;D=R0D6;P=-1;I=9;L=12", "=DEALER;SP=0;DC=A;D=1;P=6;I=9;L=12",
                             "=DEALER;SP=0;DC=DECKSHUFFLED;I=6;CONTENTS=1;T=0"}) {
        SCOPED_TRACE(text);
        h.log.clear();
        h.run(QString::fromLatin1(text));
        ASSERT_EQ(h.log.size(), 1);
        EXPECT_TRUE(h.log[0].startsWith(u"Malformed DEALER dropped: "));
    }
    EXPECT_EQ(h.deckNumbers(1), QList<qint32>{1});
    EXPECT_EQ(h.numbers(0, ZoneKind::Hand), QList<qint32>{2});
    // Two cards in total also shows that the refused A messages created nothing, not even the card
    // 32767 that would have fitted.
    EXPECT_EQ(h.table.Cards.Count(), 2u);
    EXPECT_TRUE(h.view.lines.isEmpty());
}

// Keeps the card moves among the sent messages, in sending order, so that tests can compare them
// by position.
QStringList moves(const DealerHarness& h)
{
    QStringList out;
    for (const QString& m : h.sentOnce())
        if (m.contains(u";DC=M;"))
            out << m;
    return out;
}

TEST(DealerDeal, SevenCardsToEachSeatInSeatOrder)
{
    DealerHarness h;
    h.host({1});
    for (qint16 s = 0; s < 3; ++s) {
        h.table.Player(s)->Left = 1000 * s;
        h.table.Player(s)->Top = 600;
        h.table.Player(s)->AreaHeight = 3000;
    }
    for (qint32 n = 1; n <= 21; ++n)
        h.deal(0, {n});
    // The list counts decks from 1 while F counts from 0, so 1 here is F=0 below. The 7 is the
    // number of cards sent with B=0, and the 0 after the slash the number sent with B=1.
    h.st().GameInfo.insert(QStringLiteral("DEAL"), QStringLiteral("1:7/0"));
    h.run(QStringLiteral("=DEALER;SP=0;DC=DEAL"));
    const QStringList sent = moves(h);
    ASSERT_EQ(sent.size(), 21);
    // A seat gets its seven cards before the next seat gets any, so k / 7 is the seat and k % 7 +
    // 1 the card's place. Each card lies 20 pixels further right and down: card 1 of seat 1 is at
    // X = 1000 + 15 * 70 = 2050 and Y = 3600 + 1050 = 4650.
    for (int k = 0; k < 21; ++k) {
        const int seat = k / 7;
        const int n = k % 7 + 1;
        EXPECT_EQ(sent[k], QStringLiteral("=DEALER;SP=0;DC=M;F=0;T=HAND;P=%1;S=1;X=%2;Y=%3;B=0")
                               .arg(seat)
                               .arg(1000 * seat + 15 * (50 + 20 * n))
                               .arg(3600 + 15 * (50 + 20 * n)));
    }
    EXPECT_EQ(h.numbers(2, ZoneKind::Hand).size(), 7);
    EXPECT_EQ(h.deckNumbers(0), QList<qint32>{});

    // Only the dealing machine deals: another seat's DEAL does nothing here.
    h.links.sent.clear();
    h.run(QStringLiteral("=DEALER;SP=1;DC=DEAL"));
    EXPECT_TRUE(moves(h).isEmpty());
}

TEST(DealerDeal, FaceDownCardsFirstThenTheDealersShare)
{
    session::view::DesignMetrics metrics;
    dealer::DealInput in;
    // One card with B=0 and two with B=1 for each receiver; the d adds the dealer as a receiver
    // after the seats. The entry with x for a deck number deals nothing, so 3 cards for 3
    // receivers make 9 messages.
    in.dealList = QStringLiteral("1:1/2/d, x:1/1");
    in.ownSeat = 2;
    in.seats = {{0, 0, 0, 1500}, {2, 0, 11000, 1500}};
    in.dealer = {-1, 15000, 2000, 8000};
    const QStringList out = dealer::dealMessages(in, metrics);
    ASSERT_EQ(out.size(), 9);
    // Each message is cut down to receiver and B, which shows the order at a glance: the two B=1
    // cards come before the B=0 card, although the list names the B=0 count first.
    QStringList shape;
    for (const QString& m : out) {
        EXPECT_TRUE(m.startsWith(u"=DEALER;SP=2;DC=M;F=0;T=HAND;P="));
        shape << m.section(u";P="_qs, 1).section(u';', 0, 0) + u':' + m.section(u";B="_qs, 1);
    }
    EXPECT_EQ(shape.join(u' '), u"0:1 0:1 0:0 2:1 2:1 2:0 -1:1 -1:1 -1:0");
    // The low seat's cards start above its area; the dealer's below the panel.
    EXPECT_TRUE(out[3].contains(u";Y=9800;"));
    // The first card lies 15 * 70 = 1050 units in from the panel's left edge and below its lower
    // edge: 15000 + 1050 = 16050 and 2000 + 8000 + 1050 = 11050.
    EXPECT_TRUE(out[6].contains(u";X=16050;Y=11050;"));
}

} // namespace
