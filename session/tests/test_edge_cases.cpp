// Every edge case of the protocol message, the cards and zones and the seats, as one table.

#include "FakeParseContext.h"
#include "ZoneHelpers.h"

#include "session/model/ShuffleOptions.h"
#include "session/proto/MessageParser.h"
#include "session/proto/Numbers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavik::session;
using namespace tavik::session::testing;
using model::kEveryone;
using model::kNobody;
using proto::Origin;

namespace {

// Runs the text through proto::parseMessage against the given context and hands back the fields. A
// text that yields none is recorded as a failure quoting it, and the case goes on with default
// fields, so one bad parse can show up as several failed expectations. Leaving out the origin
// parses a message that is marked neither as the host's nor as a connection's.
proto::MessageFields parse(FakeParseContext& ctx, const QString& text, Origin origin = std::nullopt)
{
    auto fields = proto::parseMessage(text, origin, ctx);
    // A fatal ASSERT cannot stand here, because it returns without a value and this function has
    // one to return.
    EXPECT_TRUE(fields.has_value()) << text.toStdString();
    return fields.value_or(proto::MessageFields{});
}

// One row of a table: the name becomes part of the test's name, so it must be unique and hold just
// letters, digits and underscores. A row builds its own context or zones inside its check, so rows
// do not depend on their order.
struct EdgeCase {
    const char* name;
    // Must return void, since some checks use ASSERT macros, which leave the lambda with a plain
    // return. Failures inside count for the test that is running.
    std::function<void()> check;
};

// ---- The protocol message ----------------------------------------------------------------

const EdgeCase kMessageCases[] = {
    {"EotCommandKeepsItsCaseAndLowerCaseKey", [] {
         FakeParseContext ctx;
         // The field with nothing before its equals sign is the command, and it can be read back
         // from the map under CMD. Keys are matched with their case, so eot is found and EOT is
         // not.
         const auto f = parse(ctx, QStringLiteral("=EoT;eot=1"));
         EXPECT_EQ(f.Command, QStringLiteral("EoT"));
         EXPECT_EQ(f.value(QStringLiteral("CMD")), QStringLiteral("EoT"));
         EXPECT_EQ(f.value(QStringLiteral("eot")), QStringLiteral("1"));
         EXPECT_FALSE(f.contains(QStringLiteral("EOT")));
     }},
    {"CmdKeyAndEmptyKeyGiveTheSameFields", [] {
         FakeParseContext ctx;
         const auto a = parse(ctx, QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=Too many players"));
         const auto b = parse(ctx, QStringLiteral("=GOTPLAYERINDEX;I=-1;REASON=Too many players"));
         // Comparing the whole maps also shows that the empty key is stored as CMD and leaves no
         // extra entry under an empty name.
         EXPECT_EQ(a.map(), b.map());
         EXPECT_EQ(a.Command, b.Command);
         EXPECT_EQ(a.I, -1);
         EXPECT_EQ(b.I, -1);
         EXPECT_EQ(a.value(QStringLiteral("REASON")), QStringLiteral("Too many players"));
     }},
    {"MoveToBottomGivesTypedValuesAndBottomText", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;SP=0;F=HAND;T=LIBRARY;P=0;S=0;I=3;B=1"));
         EXPECT_EQ(f.C, 1);
         EXPECT_EQ(f.I, 3);
         EXPECT_EQ(f.B, 1);
         EXPECT_EQ(f.TI, 0);
         // TIN is not in the text: the parser makes it for this move with B=1, and writes it both
         // to the typed member and to the map. The space at the end is part of the value.
         EXPECT_EQ(f.TIN, QStringLiteral("bottom of "));
         EXPECT_EQ(f.value(QStringLiteral("TIN")), QStringLiteral("bottom of "));
     }},
    {"TrailingSemicolonChangesNothing", [] {
         FakeParseContext ctx;
         const auto a = parse(ctx, QStringLiteral("=M;SP=0;F=HAND;I=3"));
         const auto b = parse(ctx, QStringLiteral("=M;SP=0;F=HAND;I=3;"));
         // The semicolon leaves an empty piece after the last field, which must not become an
         // entry with an empty key.
         EXPECT_EQ(a.map(), b.map());
         EXPECT_EQ(a.I, b.I);
     }},
    {"ValueEndsAtTheSecondEquals", [] {
         FakeParseContext ctx;
         // The text splits into NAME, A and B, and the B is dropped. A value that contains an
         // equals sign therefore has to be escaped by its sender.
         EXPECT_EQ(parse(ctx, QStringLiteral("=N;NAME=A=B")).value(QStringLiteral("NAME")), QStringLiteral("A"));
     }},
    {"AbsentCountIsOneWithoutMapEntry", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;I=2"));
         EXPECT_EQ(f.C, 1);
         // Code that must tell an absent count from a sent C=1 has to ask the map, since the typed
         // member is 1 in both cases.
         EXPECT_FALSE(f.contains(QStringLiteral("C")));
     }},
    {"MapKeepsFirstTypedKeepsLast", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;I=5;I=7"));
         // With a repeated key the two views disagree: the map holds the 5 that came first, the
         // typed member the 7 that overwrote it. Code handling such a message must not mix them.
         EXPECT_EQ(f.value(QStringLiteral("I")), QStringLiteral("5"));
         EXPECT_EQ(f.I, 7);
     }},
    {"MaxPlayerAndMaxSpectatorFromServerAreClamped", [] {
         FakeParseContext ctx;
         parse(ctx, QStringLiteral("=X;MAXPLAYER=20"), tavik::foundation::Origin::FromHost);
         // 20 is cut to 9 and 0 is raised to 1, so a table keeps at least player index 1, while
         // the spectator index below may go down to 0.
         EXPECT_EQ(ctx.tableState.MaxPlayerIndex(), 9);
         parse(ctx, QStringLiteral("=X;MAXPLAYER=0"), tavik::foundation::Origin::FromHost);
         EXPECT_EQ(ctx.tableState.MaxPlayerIndex(), 1);
         parse(ctx, QStringLiteral("=X;MAXSPECTATOR=-3"), tavik::foundation::Origin::FromHost);
         EXPECT_EQ(ctx.tableState.MaxSpectatorIndex(), 0);
     }},
    {"EmptyMessageIsNotParsed", [] {
         FakeParseContext ctx;
         // Calls the parser directly, because the helper above would record the expected empty
         // result as a failure.
         EXPECT_FALSE(proto::parseMessage(QString(), tavik::foundation::Origin::FromHost, ctx).has_value());
         EXPECT_TRUE(ctx.versionCalls.isEmpty());
     }},
    // Beyond the list of the message: the decisions and the easy-to-miss lines.
    {"OutOfRangeBottomKeepsTheEarlierValue", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;B=1;B=70000"));
         // 70000 does not fit in 16 bits, so the conversion fails and leaves B as it was: 1 from
         // the earlier field here, the default 0 in the next message.
         EXPECT_EQ(f.B, 1);
         const auto g = parse(ctx, QStringLiteral("=M;B=70000"));
         EXPECT_EQ(g.B, 0);
         // The map receives the typed value after the failed conversion, not the 70000 that was
         // sent.
         EXPECT_EQ(g.value(QStringLiteral("B")), QStringLiteral("0"));
     }},
    {"UnconvertibleCountStoresTheTypedValue", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;C=abc"));
         EXPECT_EQ(f.C, 1);
         // Unlike an absent count, a bad one does leave a map entry, and it reads 1 instead of
         // abc.
         EXPECT_EQ(f.value(QStringLiteral("C")), QStringLiteral("1"));
     }},
    {"OnlyTheFirstCommandFieldCounts", [] {
         FakeParseContext ctx;
         const auto f = parse(ctx, QStringLiteral("=M;CMD=LOADPLAYER"));
         EXPECT_EQ(f.Command, QStringLiteral("M"));
         EXPECT_EQ(f.value(QStringLiteral("CMD")), QStringLiteral("M"));
         // The empty key and CMD compete for the same place, and whichever comes first wins. The
         // two messages try both orders.
         const auto g = parse(ctx, QStringLiteral("CMD=LOADPLAYER;=M"));
         EXPECT_EQ(g.Command, QStringLiteral("LOADPLAYER"));
     }},
    {"VersionInsideHFromAConnectionOnAHostChangesNoFeature", [] {
         FakeParseContext ctx;
         ctx.hosting = true;
         // The origin 3 is a connection number. The version is kept as an ordinary field, but the
         // context is not told of it, so a player's text cannot switch features on the host.
         const auto f = parse(ctx, QStringLiteral("=H;T=hello;VER=1.1.0"), 3);
         EXPECT_TRUE(ctx.versionCalls.isEmpty());
         EXPECT_EQ(f.value(QStringLiteral("VER")), QStringLiteral("1.1.0"));
     }},
    {"MaxPlayerFromAConnectionResizesNothing", [] {
         FakeParseContext ctx;
         ctx.hosting = true;
         const auto f = parse(ctx, QStringLiteral("=X;MAXPLAYER=2;MAXSPECTATOR=1"), 3);
         EXPECT_EQ(ctx.tableState.MaxPlayerIndex(), model::kDefaultMaxPlayerIndex);
         EXPECT_EQ(ctx.tableState.MaxSpectatorIndex(), model::kDefaultMaxSpectatorIndex);
         EXPECT_EQ(f.value(QStringLiteral("MAXPLAYER")), QStringLiteral("2"));
         // A message without an origin is no better than one from a connection: the sizes stay at
         // their defaults. The clamping case above shows the same field taking effect when it
         // comes from the host.
         parse(ctx, QStringLiteral("=X;MAXPLAYER=2"));
         EXPECT_EQ(ctx.tableState.MaxPlayerIndex(), model::kDefaultMaxPlayerIndex);
     }},
    {"BannedServerVersionGivesUpTheSeatWhenAlerted", [] {
         FakeParseContext ctx;
         ctx.bannedVersions.insert(QStringLiteral("1.1.0"));
         ctx.activeVersion = QStringLiteral("1.3.533");
         parse(ctx, QStringLiteral("=H;T=Setting Client Versions;VER=1.1.0"), tavik::foundation::Origin::FromHost);
         EXPECT_EQ(ctx.seatGiveUps, 0); // not alerted yet
         ctx.alerted = true;
         parse(ctx, QStringLiteral("=H;T=Setting Client Versions;VER=1.1.0;VER=1.1.0"), tavik::foundation::Origin::FromHost);
         // The message names the banned version twice, yet the count goes from 0 to 1 and not to
         // 2, so the seat is given up once for the whole message.
         EXPECT_EQ(ctx.seatGiveUps, 1);
         parse(ctx, QStringLiteral("=H;VER=1.3.533"), tavik::foundation::Origin::FromHost);
         // The count is cumulative, so staying at 1 means that a version outside the banned set
         // added nothing.
         EXPECT_EQ(ctx.seatGiveUps, 1);
     }},
};

// ---- Cards and zones ---------------------------------------------------------------------

const EdgeCase kZoneCases[] = {
    {"AddCardPositionZeroTwoAndThree", [] {
         model::Zone top = zoneOf({1, 2, 3});
         // The position is the number of cards that end up above the new one: 0 puts it on top, 2
         // puts it between cards 2 and 3, and 3, the size of the zone, puts it at the bottom.
         top.AddCardPosition(makeCard(9), 0);
         EXPECT_EQ(order(top), (std::vector<qint32>{9, 1, 2, 3}));
         model::Zone third = zoneOf({1, 2, 3});
         third.AddCardPosition(makeCard(9), 2);
         EXPECT_EQ(order(third), (std::vector<qint32>{1, 2, 9, 3}));
         model::Zone bottom = zoneOf({1, 2, 3});
         bottom.AddCardPosition(makeCard(9), 3);
         EXPECT_EQ(order(bottom), (std::vector<qint32>{1, 2, 3, 9}));
     }},
    {"AddCardTopOnAnEmptyZone", [] {
         model::Zone zone;
         zone.AddCardTop(makeCard(4));
         EXPECT_EQ(order(zone), (std::vector<qint32>{4}));
     }},
    {"CutShuffleOfTenMovesFiveToTheBottom", [] {
         model::Zone zone = zoneOf(upTo(10));
         // The scripted generator hands out the listed answers in turn and keeps the argument of
         // each draw in calls(), so a case can check both the result and how it was asked for.
         model::ScriptedRng rng({0});
         zone.CutShuffle(rng);
         EXPECT_EQ(rng.calls(), QList<int>{1}); // m = 1, r = 1, k = 5
         EXPECT_EQ(order(zone), (std::vector<qint32>{6, 7, 8, 9, 10, 1, 2, 3, 4, 5}));
     }},
    {"CutShuffleOfTwoKeepsTheOrder", [] {
         model::Zone zone = zoneOf({1, 2});
         model::ScriptedRng rng({0});
         zone.CutShuffle(rng);
         // With two cards the draw still takes place, with the argument -1, so a generator used
         // here has to accept a negative argument.
         EXPECT_EQ(rng.calls(), QList<int>{-1});
         EXPECT_EQ(order(zone), (std::vector<qint32>{1, 2}));
     }},
    {"SplitShuffleOfThree", [] {
         model::Zone zone = zoneOf({1, 2, 3});
         model::ScriptedRng rng({0});
         zone.SplitShuffle(rng);
         EXPECT_EQ(rng.calls(), QList<int>{0});
         // One draw with argument 0 brings the bottom card to the top and leaves the other two in
         // their order.
         EXPECT_EQ(order(zone), (std::vector<qint32>{3, 1, 2}));
     }},
    {"SplitShuffleOfOneOrTwoKeepsTheOrder", [] {
         for (qint32 n : {1, 2}) {
             model::Zone zone = zoneOf(upTo(n));
             model::ScriptedRng rng({0});
             zone.SplitShuffle(rng);
             EXPECT_EQ(order(zone), upTo(n));
         }
     }},
    {"RandomShuffleOfOneLeavesItOfTwoExchanges", [] {
         model::Zone one = zoneOf({1});
         model::ScriptedRng rng1({0});
         one.RandomShuffle(rng1);
         EXPECT_EQ(order(one), (std::vector<qint32>{1}));
         // Every valid draw sequence exchanges two cards.
         for (const QList<int>& answers : {QList<int>{0, 1}, QList<int>{1, 0, 0, 1}, QList<int>{1, 1, 0, 0, 1}}) {
             model::Zone two = zoneOf({1, 2});
             model::ScriptedRng rng(answers);
             two.RandomShuffle(rng);
             EXPECT_EQ(order(two), (std::vector<qint32>{2, 1}));
             EXPECT_EQ(rng.remaining(), 0);
         }
     }},
    {"SeperateShuffleBringsLandsUp", [] {
         model::MemoryCardInfoProvider records;
         records.add(1, {QStringLiteral("Basic Land"), QStringLiteral("Forest")});
         records.add(2, {QStringLiteral("Creature"), QStringLiteral("Elf")});
         records.add(3, {QStringLiteral("Snow Land"), QString()});
         records.add(4, {QStringLiteral("Land"), QString()});
         model::Zone zone = zoneOf({1, 2, 3});
         zone.SeperateShuffle(records);
         // Card 3 passes card 2 and lands below card 1, so the lands keep their order among
         // themselves.
         EXPECT_EQ(order(zone), (std::vector<qint32>{1, 3, 2}));
         model::Zone plain = zoneOf({2, 4});
         plain.SeperateShuffle(records);
         // Card 4 has the bare type Land, and it stays below the creature, unlike the Basic Land
         // and the Snow Land above.
         EXPECT_EQ(order(plain), (std::vector<qint32>{2, 4}));
     }},
    {"ContentsRoundTrip", [] {
         model::CardsByNumber cards;
         for (qint32 n : {12, 7, 30})
             cards.Add(makeCard(n));
         model::Zone zone;
         for (qint32 n : {12, 7, 30})
             zone.AddCard(cards.GetCardByNumber(n));
         // The numbers are neither ascending nor descending, so the text proves that AddCard
         // appends and that nothing is sorted. The order must survive, as SetContents rebuilds the
         // zone from it.
         EXPECT_EQ(zone.GetContents(), QStringLiteral("12,7,30"));
         model::Zone copy;
         copy.SetContents(zone.GetContents(), cards);
         EXPECT_EQ(order(copy), (std::vector<qint32>{12, 7, 30}));
         // CardAt counts from 1, not from 0.
         EXPECT_EQ(copy.CardAt(1), cards.GetCardByNumber(12)); // the same shared card
     }},
    {"SetContentsSkipsUnknownCards", [] {
         model::CardsByNumber cards;
         cards.Add(makeCard(12));
         cards.Add(makeCard(7));
         // The zone starts with other cards to show that SetContents replaces what was there
         // instead of adding to it. The unknown 999 leaves no gap between 12 and 7.
         model::Zone zone = zoneOf({5, 6, 8});
         zone.SetContents(QStringLiteral("12,999,7"), cards);
         EXPECT_EQ(order(zone), (std::vector<qint32>{12, 7}));
     }},
    {"ShuffleOptionsSplitOnlyAndNothing", [] {
         // Two cards: a random pass exchanges them, a split pass changes nothing but draws once.
         const model::MemoryCardInfoProvider records;
         model::ShuffleOptions splitOnly;
         splitOnly.SplitShuffle = true;
         model::ScriptedRng rng({0, 1, 0, 0, 0, 0, 0, 0, 0});
         model::Zone zone = zoneOf({1, 2});
         zone.Shuffle(splitOnly, rng, records);
         // The two draws with argument 2 belong to one random pass, and the seven with argument 0
         // to seven split passes. Just the first changes anything, so the cards end up exchanged.
         EXPECT_EQ(rng.calls(), (QList<int>{2, 2, 0, 0, 0, 0, 0, 0, 0}));
         EXPECT_EQ(order(zone), (std::vector<qint32>{2, 1}));

         model::ScriptedRng rng8;
         for (int pass = 0; pass < 8; ++pass) {
             rng8.push(0);
             rng8.push(1);
         }
         model::Zone zone8 = zoneOf({1, 2});
         zone8.Shuffle(model::ShuffleOptions{}, rng8, records);
         // Without options there are eight random passes of two draws each. Eight exchanges of the
         // same two cards cancel out, which is why the order ends as it began.
         EXPECT_EQ(rng8.calls().size(), 16);
         EXPECT_EQ(rng8.remaining(), 0);
         EXPECT_EQ(order(zone8), (std::vector<qint32>{1, 2}));
     }},
};

// ---- Seats -------------------------------------------------------------------------------

const EdgeCase kSeatCases[] = {
    {"NewPlayerSeatTwo", [] {
         FakeParseContext ctx;
         model::PlayerSeat* p = ctx.tableState.LoadPlayer(2);
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->Controller, 2);
         // The library is the one zone whose own player does not see it, although reveal and
         // control still belong to seat 2. The graveyard and removed cards are open to everyone,
         // and the other three zones to the seat itself.
         EXPECT_EQ(p->Library->Visible, kNobody);
         EXPECT_EQ(p->Library->RevealTo, 2);
         EXPECT_EQ(p->Library->ControlTo, 2);
         for (const auto& open : {p->Graveyard, p->Removed}) {
             EXPECT_EQ(open->Visible, kEveryone);
             EXPECT_EQ(open->RevealTo, kEveryone);
             EXPECT_EQ(open->ControlTo, 2);
         }
         for (const auto& own : {p->Hand, p->TempStack, p->Sideboard}) {
             EXPECT_EQ(own->Visible, 2);
             EXPECT_EQ(own->RevealTo, 2);
             EXPECT_EQ(own->ControlTo, 2);
         }
         for (const auto& z : {p->Library, p->Graveyard, p->Hand, p->Removed, p->TempStack, p->Sideboard})
             EXPECT_EQ(z->DrawTo, 0);
     }},
    {"GetDeckAliasesAndUnknownWords", [] {
         FakeParseContext ctx;
         model::PlayerSeat* p = ctx.tableState.LoadPlayer(0);
         EXPECT_EQ(p->GetDeck(QStringLiteral("grave")), p->Graveyard);
         EXPECT_EQ(p->GetDeck(QStringLiteral("Graveyard")), p->Graveyard);
         // An unknown word gives null, so callers must check the result. REM. is unknown even
         // though a narrow screen shows that zone as Rem. in a case below.
         EXPECT_EQ(p->GetDeck(QStringLiteral("REM.")), nullptr);
     }},
    {"HasControlForEveryoneWhenControllerIsMinusOne", [] {
         FakeParseContext ctx;
         model::PlayerSeat* p = ctx.tableState.LoadPlayer(1);
         // The seat itself is 1, so control by 5 and 0 can come from nothing but the controller
         // value.
         p->Controller = kEveryone;
         EXPECT_TRUE(p->HasControl(5));
         EXPECT_TRUE(p->HasControl(0));
     }},
    {"ClearGivesControllerBack", [] {
         FakeParseContext ctx;
         model::PlayerSeat* p = ctx.tableState.LoadPlayer(1);
         p->Controller = 3;
         // Clearing resets the controller to the seat's own number, 1, and keeps the seat object,
         // so the pointer taken before is still valid.
         ctx.tableState.ClearPlayer(1);
         EXPECT_EQ(p->Controller, 1);
     }},
    {"ZoneNamesFollowTheScreen", [] {
         struct Case { int screenPx; QStringList names; };
         const Case cases[] = {
             {1024, {QStringLiteral("Graveyard"), QStringLiteral("Removed"), QStringLiteral("Temp"), QStringLiteral("SB")}},
             {800, {QStringLiteral("Grave"), QStringLiteral("Rem."), QStringLiteral("Temp"), QStringLiteral("SB")}},
             {1152, {QStringLiteral("Graveyard"), QStringLiteral("Removed"), QStringLiteral("Temp Stack"), QStringLiteral("Sideboard")}},
         };
         for (const Case& c : cases) {
             FakeParseContext ctx;
             // The virtual width stays at 1152 and the screen width varies. The screen is computed
             // before the seat is loaded, and each width gets a fresh context so that no names
             // carry over. At 1024 just the last two names are short, at 800 all four are.
             ctx.screen.virtualWidth = 1152;
             ctx.screen.screenWidthPx = c.screenPx;
             ctx.screen.compute();
             model::PlayerSeat* p = ctx.tableState.LoadPlayer(0);
             const QStringList names{p->Graveyard->GetName(), p->Removed->GetName(), p->TempStack->GetName(),
                                     p->Sideboard->GetName()};
             EXPECT_EQ(names, c.names) << c.screenPx;
             EXPECT_EQ(p->Library->GetName(), QStringLiteral("Library"));
             EXPECT_EQ(p->Hand->GetName(), QStringLiteral("Hand"));
         }
     }},
    {"EndOfTurnFlagsAddUp", [] {
         FakeParseContext ctx;
         // Both messages go through one context, since the flags have to accumulate: 1 and then 2
         // give 3. Parsing only delivers the text, and AddEndOfTurn changes the table.
         for (const QString& text : {QStringLiteral("=EoT;eot=1"), QStringLiteral("=EoT;eot=2")}) {
             const auto f = parse(ctx, text);
             const auto eot = proto::parseInt16(f.value(QStringLiteral("eot")));
             ASSERT_TRUE(eot.has_value());
             EXPECT_TRUE(ctx.tableState.AddEndOfTurn(*eot));
         }
         EXPECT_EQ(ctx.tableState.EndOfTurnFlags, 3);
     }},
};

// Joins the tables into the list the suite runs. A new table has to be added here too, or its
// cases do not run.
std::vector<EdgeCase> allCases()
{
    std::vector<EdgeCase> all;
    all.insert(all.end(), std::begin(kMessageCases), std::end(kMessageCases));
    all.insert(all.end(), std::begin(kZoneCases), std::end(kZoneCases));
    all.insert(all.end(), std::begin(kSeatCases), std::end(kSeatCases));
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCases, Hold)
{
    GetParam().check();
}

// The last argument turns a row's name into the end of the test's name, so a single row can be
// picked with a filter. GoogleTest rejects duplicate names when it registers the suite.
INSTANTIATE_TEST_SUITE_P(MessageZonesSeats, EdgeCases, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

} // namespace
