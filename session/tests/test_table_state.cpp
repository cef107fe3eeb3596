// The table model: seats and their bounds, cards shared between the card table and zones,
// zone positions, turn counters and the seat possessives.

#include "FakeParseContext.h"
#include "ZoneHelpers.h"

#include "session/model/SeatPossessives.h"
#include "session/proto/MessageParser.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using namespace tavik::session::testing;

namespace {

// Exercises the table model in memory, without sockets or timers. A FakeParseContext holds a
// TableState with the words and screen that some calls need, and tests load seats into it and then
// change zones, cards and counters. Cards are shared pointers, so the card table and several zones
// can hold the same one and see each other's changes. Out of range seats and positions give null
// or an empty result, or are clamped. The test with a host and two clients shows that separate
// contexts do not affect each other.
TEST(TableState, SeatAccessorsAreCheckedAndBoundsClamped)
{
    FakeParseContext ctx;
    model::TableState& t = ctx.tableState;
    EXPECT_EQ(t.MaxPlayerIndex(), 5);
    EXPECT_EQ(t.MaxSpectatorIndex(), 15);
    for (qint64 seat : {qint64(-1), qint64(0), qint64(5), qint64(6), qint64(40000), qint64(-70000)})
        EXPECT_EQ(t.Player(seat), nullptr) << seat; // empty or outside
    // The maximum is itself a valid seat: with 5 as the highest index, seat 5 loads and seat 6
    // does not.
    EXPECT_EQ(t.LoadPlayer(6), nullptr);
    EXPECT_EQ(t.LoadPlayer(-1), nullptr);
    EXPECT_EQ(t.LoadSpectator(16), nullptr);
    ASSERT_NE(t.LoadPlayer(5), nullptr);
    ASSERT_NE(t.LoadSpectator(15), nullptr);
    EXPECT_EQ(t.Player(5)->GetIndex(), 5);
    EXPECT_EQ(t.Spectator(15)->GetIndex(), 15);
    EXPECT_EQ(t.LocalPlayer(), nullptr);     // LocalSeat -1
    EXPECT_EQ(t.LocalSpectator(), nullptr);  // LocalSpectatorSeat -2
    t.UnloadPlayer(5);
    t.UnloadPlayer(99);
    EXPECT_EQ(t.Player(5), nullptr);

    // A maximum outside the range is clamped, not refused: 100000 becomes 9 here, and -100000
    // becomes 0 for spectators.
    t.SetMaxPlayerIndex(100000);
    EXPECT_EQ(t.MaxPlayerIndex(), 9);
    t.SetMaxSpectatorIndex(-100000);
    EXPECT_EQ(t.MaxSpectatorIndex(), 0);
    // Seat 15 was loaded above, but lowering the maximum puts it out of reach.
    EXPECT_EQ(t.Spectator(15), nullptr);
}

TEST(TableState, CardsAreSharedBetweenTheCardTableAndZones)
{
    FakeParseContext ctx;
    model::TableState& t = ctx.tableState;
    model::PlayerSeat* p = t.LoadPlayer(0);
    auto card = makeCard(17, 4001);
    t.Cards.Add(card);
    p->Hand->AddCard(card);
    p->Library->AddCard(card); // a peer can put one card into two zones
    card->Tapped = true;
    // The change was made through the card itself and is seen through the zone, so zones hold the
    // same object and no copy.
    EXPECT_TRUE(p->Library->CardAt(1)->Tapped);
    EXPECT_EQ(t.GetCardByNumber(17), card);

    t.RemoveCardByNumber(17);
    t.RemoveCardByNumber(17); // absent: nothing happens
    EXPECT_EQ(t.GetCardByNumber(17), nullptr);
    // The zones keep the card that left the card table.
    ASSERT_NE(p->Hand->CardAt(1), nullptr);
    // GetCard gives the card's ID, 4001, while the card table finds it by its number, 17.
    EXPECT_EQ(p->Hand->GetCard(1), 4001);

    // Clearing a seat empties its zones; cards registered elsewhere live on.
    t.Cards.Add(card);
    t.ClearPlayer(0);
    EXPECT_EQ(p->Hand->GetCount(), 0);
    EXPECT_EQ(t.GetCardByNumber(17), card);
}

TEST(TableState, ZonePositionsOutsideTheZoneGiveNoCard)
{
    model::Zone zone = zoneOf({1, 2, 3});
    // Positions count from 1, so three cards fill 1 to 3, and 0 and 4 are the nearest positions
    // outside. The last value is the largest of its type, where adding one would overflow.
    for (qint32 pos : {0, 4, -1, 2147483647}) {
        EXPECT_EQ(zone.GetCard(pos), std::nullopt) << pos;
        EXPECT_EQ(zone.CardAt(pos), nullptr) << pos;
        EXPECT_EQ(zone.Remove(pos), nullptr) << pos;
    }
    EXPECT_EQ(zone.GetCount(), 3);
    // Remove hands back the card it took out, and the cards below it move up by one.
    EXPECT_EQ(zone.Remove(2)->GetCardNumber(), 2);
    EXPECT_EQ(order(zone), (std::vector<qint32>{1, 3}));

    zone.AddCardPosition(makeCard(8), -5); // a negative position counts as the top
    zone.AddCardPosition(makeCard(9), 2147483647);
    zone.AddCard(nullptr);
    zone.AddCardTop(nullptr);
    // From 1, 3 the first insert gives 8, 1, 3. The position far past the end puts 9 last, and the
    // two null cards are ignored.
    EXPECT_EQ(order(zone), (std::vector<qint32>{8, 1, 3, 9}));

    model::CardsByNumber cards;
    cards.Add(makeCard(5));
    // SetContents replaces what the zone held, so an empty list empties it.
    zone.SetContents(QString(), cards);
    EXPECT_EQ(zone.GetCount(), 0);
    EXPECT_EQ(zone.GetContents(), QString());
    // Only card 5 is known here. Two of the six entries give it, so a card may be listed twice,
    // and the entries that give no card are skipped without ending the list.
    zone.SetContents(QStringLiteral("5,,x,-5,5 ,99999999999"), cards);
    EXPECT_EQ(order(zone), (std::vector<qint32>{5, 5}));
}

TEST(TableState, VisibilityFollowsTheLocalSeat)
{
    model::Zone zone;
    zone.SetVisible(2);
    zone.RevealTo = model::kEveryone;
    EXPECT_TRUE(zone.IsVisible(2));
    EXPECT_FALSE(zone.IsVisible(1));
    // Revealing works apart from visibility: seat 1 cannot see the zone by Visible, yet it is
    // revealed to everyone.
    EXPECT_TRUE(zone.IsRevealed(1));
    zone.SetVisible(model::kNobody);
    EXPECT_FALSE(zone.IsVisible(0));
    // A machine without a seat must not count as the nobody a hidden zone is set to.
    EXPECT_FALSE(zone.IsVisible(model::kNoLocalSeat));
}

TEST(TableState, GetDeckWords)
{
    FakeParseContext ctx;
    model::PlayerSeat* p = ctx.tableState.LoadPlayer(3);
    struct Case { const char* word; std::shared_ptr<model::Zone> zone; };
    const Case cases[] = {
        {"LIBRARY", p->Library}, {"library", p->Library}, {"GRAVE", p->Graveyard},
        {"GRAVEYARD", p->Graveyard}, {"SIDEBOARD", p->Sideboard}, {"sb", p->Sideboard},
        {"TEMPSTACK", p->TempStack}, {"Temp Stack", p->TempStack}, {"TEMP", p->TempStack},
        {"HAND", p->Hand}, {"REMOVED", p->Removed},
        {"REM.", nullptr}, {"VOID", nullptr}, {"", nullptr}, {"TEMP  STACK", nullptr},
    };
    // The words match in either case. "Temp Stack" is accepted with one space but not with two,
    // and an unknown or empty word gives null.
    for (const Case& c : cases)
        EXPECT_EQ(p->GetDeck(QString::fromLatin1(c.word)), c.zone) << c.word;

    const auto play1 = p->GetDeck(QStringLiteral("play"));
    const auto play2 = p->GetDeck(QStringLiteral("PLAY"));
    ASSERT_NE(play1, nullptr);
    EXPECT_NE(play1, play2); // a fresh zone for each call
    EXPECT_EQ(play1->Visible, model::kEveryone);
    EXPECT_EQ(play1->GetCount(), 0);
    // The table keeps no reference, so the zone goes away when the caller lets go of it.
    EXPECT_EQ(play1.use_count(), 1); // owned by the caller alone
}

TEST(TableState, SeatInitAndClearRestoreWhatInitSets)
{
    FakeParseContext ctx;
    model::PlayerSeat* p = ctx.tableState.LoadPlayer(1, 300, 200);
    p->AllowSaving = true;
    p->Controller = model::kEveryone;
    p->Library->SetVisible(model::kEveryone);
    p->Name = QStringLiteral("Ann");
    p->Life = QStringLiteral("17");
    p->Library->AddCard(makeCard(1));
    ctx.tableState.ClearPlayer(1);
    EXPECT_FALSE(p->AllowSaving);
    // Control returns to the seat's own index, 1, and not to a fixed value.
    EXPECT_EQ(p->Controller, 1);
    EXPECT_EQ(p->Library->Visible, model::kNobody);
    EXPECT_EQ(p->Library->GetCount(), 0);
    // The size given when the seat was loaded survives the clearing.
    EXPECT_EQ(p->Width, 300);
    EXPECT_EQ(p->Height, 200);
    EXPECT_EQ(p->Name, QStringLiteral("Ann")); // not a field Init sets
    EXPECT_EQ(p->Life, QStringLiteral("17"));
    EXPECT_TRUE(p->HasControl(1));
    EXPECT_FALSE(p->HasControl(2));

    model::SpectatorSeat* s = ctx.tableState.LoadSpectator(4, 10, 20);
    s->Name = QStringLiteral("Watcher");
    s->Width = 99;
    s->Clear();
    EXPECT_EQ(s->GetIndex(), 4);
    // The width changed by hand is kept; Clear does not go back to the 10 given at loading.
    EXPECT_EQ(s->Width, 99);
    EXPECT_EQ(s->Name, QStringLiteral("Watcher"));
}

TEST(TableState, EndOfTurnFlagsNeverWrap)
{
    FakeParseContext ctx;
    model::TableState& t = ctx.tableState;
    EXPECT_TRUE(t.AddEndOfTurn(32000));
    // The sum 33000 would pass the 16-bit limit of 32767, so the addition is refused whole and the
    // old value stays. Adding 767 reaches the limit exactly and is allowed.
    EXPECT_FALSE(t.AddEndOfTurn(1000));
    EXPECT_EQ(t.EndOfTurnFlags, 32000);
    EXPECT_TRUE(t.AddEndOfTurn(767));
    EXPECT_EQ(t.EndOfTurnFlags, 32767);
    t.EndOfTurnFlags = -32000;
    // The lower limit is -32768, so -33000 is refused in the same way.
    EXPECT_FALSE(t.AddEndOfTurn(-1000));
    EXPECT_EQ(t.EndOfTurnFlags, -32000);
    t.SetTurnNumber(12);
    EXPECT_EQ(t.TurnNumber, 12);
}

TEST(TableState, Possessives)
{
    FakeParseContext ctx;
    model::TableState& t = ctx.tableState;
    t.LoadPlayer(0)->Name = QStringLiteral("James");
    t.LoadPlayer(1)->Name = QStringLiteral("JAMES");
    model::PlayerSeat* ann = t.LoadPlayer(2);
    ann->Name = QStringLiteral("Ann");
    ann->Male = false;
    t.LoadSpectator(3)->Name = QStringLiteral("Eve");

    EXPECT_EQ(model::NamePossessive(t, 0), QStringLiteral("James'"));
    // Only a small s at the end shortens the ending to an apostrophe; a capital S takes the full
    // form.
    EXPECT_EQ(model::NamePossessive(t, 1), QStringLiteral("JAMES's"));
    EXPECT_EQ(model::NamePossessive(t, -1), QStringLiteral("The Dealer's"));
    EXPECT_EQ(model::NamePossessive(t, 4), QString()); // empty seat
    EXPECT_EQ(model::NamePossessive(t, 77), QString());

    t.LocalSeat = 1;
    // The local seat and seat -1 get a pronoun, chosen here by the flag, while another player's
    // seat gets the name.
    EXPECT_EQ(model::OwnerPossessive(t, ctx.words, true, 1), QStringLiteral("his"));
    EXPECT_EQ(model::OwnerPossessive(t, ctx.words, false, -1), QStringLiteral("her"));
    EXPECT_EQ(model::OwnerPossessive(t, ctx.words, true, 0), QStringLiteral("James'"));
    EXPECT_EQ(model::PossessivePronoun(t, ctx.words, true), QStringLiteral("his"));
    // An occupied seat decides by its own Male field, so the flag's true is overruled for seat 2.
    // Seat 9 has no player, so there the flag decides.
    EXPECT_EQ(model::PossessivePronoun(t, ctx.words, true, 2), QStringLiteral("her"));
    EXPECT_EQ(model::PossessivePronoun(t, ctx.words, false, 9), QStringLiteral("her"));

    EXPECT_EQ(model::GetLocalName(t), QStringLiteral("JAMES"));
    // Without a player seat the name comes from the spectator seat, and without either it is
    // empty.
    t.LocalSeat = -1;
    t.LocalSpectatorSeat = 3;
    EXPECT_EQ(model::GetLocalName(t), QStringLiteral("Eve"));
    t.LocalSpectatorSeat = -2;
    EXPECT_EQ(model::GetLocalName(t), QString());
}

TEST(TableState, OneProcessHoldsAHostAndTwoClients)
{
    FakeParseContext host;
    FakeParseContext client1;
    FakeParseContext client2;
    client2.screen.screenWidthPx = 800;
    // The new width takes effect through compute(), so this call must follow the change. It leads
    // to the short zone name checked at the end.
    client2.screen.compute();
    for (FakeParseContext* c : {&host, &client1, &client2})
        c->tableState.LoadPlayer(0);
    // The message is applied to the context passed in, so the host's maximum stays at 5.
    proto::parseMessage(QStringLiteral("=X;MAXPLAYER=2"), tavik::foundation::Origin::FromHost, client1);
    host.tableState.Cards.Add(makeCard(1));
    EXPECT_EQ(host.tableState.MaxPlayerIndex(), 5);
    EXPECT_EQ(client1.tableState.MaxPlayerIndex(), 2);
    EXPECT_EQ(client1.tableState.GetCardByNumber(1), nullptr);
    EXPECT_EQ(host.tableState.Player(0)->Graveyard->GetName(), QStringLiteral("Graveyard"));
    EXPECT_EQ(client2.tableState.Player(0)->Graveyard->GetName(), QStringLiteral("Grave"));
}

TEST(Card, SetIdTakesTheToolTipFromTheRecord)
{
    model::MemoryCardInfoProvider records;
    records.add(10, {QStringLiteral("Creature"), QStringLiteral("Elf"), true});
    model::Card withRecord(10, 3, 2, &records);
    EXPECT_TRUE(withRecord.HasToolTip);
    EXPECT_EQ(withRecord.GetID(), 10);
    EXPECT_EQ(withRecord.GetCardNumber(), 3);
    EXPECT_EQ(withRecord.GetPlayerIndex(), 2);
    // SetID sets ID, number and seat anew, and the tool tip flag from the earlier record must not
    // linger.
    withRecord.SetID(11, 4, -1, &records); // no record for 11
    EXPECT_FALSE(withRecord.HasToolTip);
    EXPECT_EQ(withRecord.GetPlayerIndex(), -1);
    withRecord.SetPlayerIndex(5);
    EXPECT_EQ(withRecord.GetPlayerIndex(), 5);
}

} // namespace
