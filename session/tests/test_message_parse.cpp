// Parsing a protocol message: typed fields, the command word and the parse-time effects.

#include "FakeParseContext.h"

#include "session/proto/MessageParser.h"
#include "session/proto/Numbers.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using namespace tavik::session::testing;
using proto::Origin;

namespace {

// Feeds message texts to the parser and checks what it yields: the map of kept texts, the typed
// fields, and the effects it has on its context while parsing. The number converters are tested
// first, since the typed fields depend on which texts convert. The fake context supplies the
// table, the hosting flag and the active version, which must be set before parsing, and it records
// version calls and seat give-ups. The map and the typed fields can differ after one message, so
// several tests check both. This helper reports a failed parse but returns default fields, so the
// calling test runs on.
proto::MessageFields parse(FakeParseContext& ctx, const QString& text, Origin origin = std::nullopt)
{
    auto fields = proto::parseMessage(text, origin, ctx);
    EXPECT_TRUE(fields.has_value()) << text.toStdString();
    return fields.value_or(proto::MessageFields{});
}

// The whole text has to be an optional sign followed by digits. A value outside the range gives no
// result and is not clamped, so 32768 converts to 32 bits but not to 16.
TEST(Numbers, ConvertSignAndDigitsOnlyWithinRange)
{
    struct Case { const char* text; std::optional<qint32> i32; std::optional<qint16> i16; };
    const Case cases[] = {
        {"0", 0, 0},
        {"+5", 5, 5},
        {"-32768", -32768, -32768},
        {"32767", 32767, 32767},
        {"32768", 32768, std::nullopt},
        {"70000", 70000, std::nullopt},
        {"-32769", -32769, std::nullopt},
        {"2147483647", 2147483647, std::nullopt},
        {"-2147483648", qint32(-2147483647 - 1), std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"5.0", std::nullopt, std::nullopt},
        {"&H10", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"\xd9\xa3", std::nullopt, std::nullopt}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const Case& c : cases) {
        // Read as UTF-8 because the last case is one character made of two bytes; as Latin-1 it
        // would be two unrelated characters.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(proto::parseInt32(text), c.i32) << c.text;
        EXPECT_EQ(proto::parseInt16(text), c.i16) << c.text;
    }
}

// Any integer other than 0 is true, negative ones included. A partial word such as "Tru" is
// refused, and refusal differs from false.
TEST(Numbers, BooleansAcceptWordsInAnyCaseAndIntegers)
{
    struct Case { const char* text; std::optional<bool> value; };
    const Case cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"False", false}, {"fALSE", false},
        {"1", true}, {"-1", true}, {"5", true}, {"0", false},
        {"yes", std::nullopt}, {"", std::nullopt}, {"Tru", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proto::parseBool(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(MessageParse, TypedFieldsKeepDefaultsOrEarlierValuesWhenAValueDoesNotConvert)
{
    FakeParseContext ctx;
    // Mixes good and bad values for the same keys: C takes 4 and then refuses x, MALE takes 0 and
    // then refuses yes, and TI gets nothing but a bad value.
    const auto f = parse(ctx, QStringLiteral("=M;C=4;C=x;I=-2;MALE=0;MALE=yes;TI=abc;B=-1"));
    EXPECT_EQ(f.C, 4);
    EXPECT_EQ(f.value(QStringLiteral("C")), QStringLiteral("4"));
    EXPECT_EQ(f.I, -2);
    EXPECT_FALSE(f.MALE);
    // For a typed key the map holds the converted value as text, so MALE=0 is stored as "False".
    EXPECT_EQ(f.value(QStringLiteral("MALE")), QStringLiteral("False"));
    EXPECT_EQ(f.TI, 0);
    // Even a refused value puts the key into the map, with the text of the value the field still
    // has.
    EXPECT_EQ(f.value(QStringLiteral("TI")), QStringLiteral("0"));
    EXPECT_EQ(f.B, -1);

    // A bare command shows the defaults. They live in the typed fields only: a key that was not
    // sent stays out of the map.
    const auto d = parse(ctx, QStringLiteral("=X"));
    EXPECT_EQ(d.C, 1);
    EXPECT_EQ(d.I, 1);
    EXPECT_EQ(d.B, 0);
    EXPECT_EQ(d.TI, 0);
    EXPECT_TRUE(d.MALE);
    EXPECT_TRUE(d.TIN.isEmpty());
    EXPECT_EQ(d.map().size(), 1); // only CMD
    // Raw keeps the message as it came, refused and repeated values included.
    EXPECT_EQ(f.Raw, QStringLiteral("=M;C=4;C=x;I=-2;MALE=0;MALE=yes;TI=abc;B=-1"));
}

TEST(MessageParse, EveryKeptValueIsReadOnceAsANumberAndAsAZoneWord)
{
    FakeParseContext ctx;
    // The first occurrence of a key is the one kept; an escaped value is read as unescaped.
    const auto f = parse(ctx, QStringLiteral("=M;F=GRAVE;T=VOID;P=3;P=4;S=%31%32;X=+7;Y=1.5;SP=HAND;Z=Play;D=-0"));
    // Number and zone word are two independent readings of one text, and a text may have neither.
    // The alias flag tells a second spelling from the regular word: GRAVE means the graveyard but
    // is marked.
    struct Case { const char16_t* key; std::optional<qint32> number; proto::ZoneWord zone; bool alias; };
    // P stays 3 because the later P=4 is not kept. S arrives as %31%32 and is read as 12. A plus
    // sign and a negative zero are accepted, a fraction is not.
    const Case cases[] = {
        {u"F", std::nullopt, proto::ZoneWord::Graveyard, true},
        {u"T", std::nullopt, proto::ZoneWord::Void, false},
        {u"P", 3, proto::ZoneWord::None, false},
        {u"S", 12, proto::ZoneWord::None, false},
        {u"X", 7, proto::ZoneWord::None, false},
        {u"Y", std::nullopt, proto::ZoneWord::None, false},
        {u"SP", std::nullopt, proto::ZoneWord::Hand, false},
        {u"Z", std::nullopt, proto::ZoneWord::None, false}, // zone words are upper case
        {u"D", 0, proto::ZoneWord::None, false},
        {u"Q", std::nullopt, proto::ZoneWord::None, false}, // absent
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        EXPECT_EQ(f.number(key), c.number) << key.toStdString();
        EXPECT_EQ(f.zone(key).word, c.zone) << key.toStdString();
        EXPECT_EQ(f.zone(key).alias, c.alias) << key.toStdString();
    }
    // The map holds the unescaped text too, in agreement with the number read from it.
    EXPECT_EQ(f.value(u"S"), QStringLiteral("12"));
}

TEST(MessageParse, TargetTexts)
{
    // The two columns are the text in the map and the typed field. They part when a message has
    // both TI and B: the map keeps the text that was written first, while the typed field follows
    // the later key.
    struct Case { const char* text; const char* mapTin; const char* typedTin; };
    // TI counts from 0, so 5 is position 6; for the largest 32-bit value the sum no longer fits in
    // 32 bits and must be computed wider. With B=1 before TI=0 the typed text is cleared but the
    // map's stays. B=0 clears nothing, so B=1;B=0 still says bottom.
    const Case cases[] = {
        {"=M;TI=0", "", ""},
        {"=M;TI=1", "second from top of ", "second from top of "},
        {"=M;TI=2", "third from top of ", "third from top of "},
        {"=M;TI=5", "Position 6 of ", "Position 6 of "},
        {"=M;TI=2147483647", "Position 2147483648 of ", "Position 2147483648 of "},
        {"=M;B=1", "bottom of ", "bottom of "},
        {"=M;B=0", "", ""},
        {"=M;TI=2;B=1", "third from top of ", "bottom of "},
        {"=M;B=1;TI=0", "bottom of ", ""},
        {"=M;B=1;B=0", "bottom of ", "bottom of "},
        {"=M;TI=1;B=0", "second from top of ", "second from top of "},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that no state passes from one message to the next.
        FakeParseContext ctx;
        const auto f = parse(ctx, QString::fromLatin1(c.text));
        EXPECT_EQ(f.value(QStringLiteral("TIN")), QString::fromLatin1(c.mapTin)) << c.text;
        EXPECT_EQ(f.TIN, QString::fromLatin1(c.typedTin)) << c.text;
    }
}

TEST(MessageParse, ValuesAreUnescapedExceptTheCommandAndTheSeatBounds)
{
    FakeParseContext ctx;
    // Fields are separated before they are unescaped, so the %3D and %3B inside NAME become plain
    // characters and do not start a new field. MAXPLAYER=%33 would read as 3 if it were unescaped,
    // but it keeps its raw text.
    const auto f = parse(ctx, QStringLiteral("=A%3B;NAME=a%3Db%3Bc%25d%23e;MAXPLAYER=%33;VER=1%2E3%2E5;X"));
    EXPECT_EQ(f.Command, QStringLiteral("A%3B"));
    EXPECT_EQ(f.value(QStringLiteral("NAME")), QStringLiteral("a=b;c%d#e"));
    EXPECT_EQ(f.value(QStringLiteral("MAXPLAYER")), QStringLiteral("%33"));
    EXPECT_EQ(f.value(QStringLiteral("VER")), QStringLiteral("1.3.5"));
    // A part without an equals sign is dropped and does not become an empty value.
    EXPECT_FALSE(f.contains(QStringLiteral("X")));
}

TEST(MessageParse, CommandWord)
{
    FakeParseContext ctx;
    // Keys are case-sensitive: a lower-case cmd is an ordinary field and leaves the message
    // without a command.
    const auto none = parse(ctx, QStringLiteral("cmd=X;A=1"));
    EXPECT_FALSE(none.HasCommand);
    EXPECT_FALSE(none.contains(QStringLiteral("CMD")));
    EXPECT_EQ(none.value(QStringLiteral("cmd")), QStringLiteral("X"));

    // The first command counts even when it is empty, so the later =M does not replace it.
    // HasCommand is what tells an empty command from a missing one.
    const auto empty = parse(ctx, QStringLiteral("CMD=;=M"));
    EXPECT_TRUE(empty.HasCommand);
    EXPECT_TRUE(empty.Command.isEmpty());

    // The command may stand anywhere in the message, and its case is kept.
    const auto late = parse(ctx, QStringLiteral("A=1;=turn"));
    EXPECT_EQ(late.Command, QStringLiteral("turn"));
}

TEST(MessageParse, SeatBoundsActOnEveryOccurrenceAndKeepLowerSeats)
{
    FakeParseContext ctx;
    model::TableState& t = ctx.tableState;
    // The pointer is kept to show later that seat 2 is still the same object, not one built anew
    // when the bounds changed.
    model::PlayerSeat* two = t.LoadPlayer(2);
    t.LoadPlayer(5);
    t.LoadSpectator(10);
    // Both indices name the seat that the new bound is going to remove.
    t.LocalSeat = 5;
    t.ActivePlayer = 5;

    // Both MAXPLAYER values act in turn, 4 and then 3, though the map keeps the first. The
    // unreadable MAXSPECTATOR is skipped, and the 9 after it still takes effect.
    const auto f = parse(ctx, QStringLiteral("=X;MAXPLAYER=4;MAXPLAYER=3;MAXSPECTATOR=abc;MAXSPECTATOR=9"),
                         tavik::foundation::Origin::FromHost);
    EXPECT_EQ(f.value(QStringLiteral("MAXPLAYER")), QStringLiteral("4"));
    EXPECT_EQ(t.MaxPlayerIndex(), 3);
    EXPECT_EQ(t.MaxSpectatorIndex(), 9);
    EXPECT_EQ(t.Player(2), two);
    EXPECT_EQ(t.Player(5), nullptr);
    EXPECT_EQ(t.Spectator(10), nullptr);
    EXPECT_EQ(t.LocalPlayer(), nullptr); // LocalSeat still names the seat that went
    // Removing a seat does not reset the indices that point to it, so code using them has to
    // expect a null seat.
    EXPECT_EQ(t.Player(t.ActivePlayer), nullptr);

    // Values that are too large or not whole leave both bounds as they were.
    parse(ctx, QStringLiteral("=X;MAXPLAYER=99999999999;MAXSPECTATOR=1.5"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(t.MaxPlayerIndex(), 3);
    EXPECT_EQ(t.MaxSpectatorIndex(), 9);
    // Convertible values outside the limits are clamped: -7 becomes 1 and 40 becomes 32.
    parse(ctx, QStringLiteral("=X;MAXPLAYER=-7;MAXSPECTATOR=40"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(t.MaxPlayerIndex(), 1);
    EXPECT_EQ(t.MaxSpectatorIndex(), 32);
    // The same kind of message from this machine has no effect; the bound stays 1 and does not
    // become 9.
    parse(ctx, QStringLiteral("=X;MAXPLAYER=9"), tavik::foundation::Origin::ThisMachine);
    EXPECT_EQ(t.MaxPlayerIndex(), 1);
}

// One message with its surroundings and the outcome expected. The active version is the one in
// force before parsing, calls lists the version calls in order, and mapVersion is the text left
// under VER, empty if there is none.
struct VersionCase {
    const char* name;
    bool hosting;
    Origin origin;
    const char* text;
    const char* activeVersion;
    QList<VersionCall> calls;
    const char* mapVersion;
};

// Googletest finds this overload by argument type and prints the case's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionNegotiation : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionNegotiation, CallsTheFeatureTableAsDecided)
{
    const VersionCase& c = GetParam();
    FakeParseContext ctx;
    ctx.hosting = c.hosting;
    ctx.activeVersion = QString::fromLatin1(c.activeVersion);
    const auto f = parse(ctx, QString::fromLatin1(c.text), c.origin);
    // Compares the whole list, so an extra call, a missing one or a different order fails as well.
    EXPECT_EQ(ctx.versionCalls, c.calls);
    EXPECT_EQ(f.value(QStringLiteral("VER")), QString::fromLatin1(c.mapVersion));
    // No case here bans a version, so a seat must never be given up.
    EXPECT_EQ(ctx.seatGiveUps, 0);
}

const QString v527 = QStringLiteral("1.3.527");
const QString v533 = QStringLiteral("1.3.533");

// For messages from the host, the second value of a call depends on the command and the active
// version: with 1.3.533 active, =H gives true while =X and =h give false, but with none active =X
// gives true as well. An empty VER is replaced by the active version, also in the map; if there is
// none, no call is made. ServerTwice shows that every occurrence makes a call, whereas the map
// keeps only the first, 1.3.527.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionNegotiation,
    ::testing::Values(
        // Own messages.
        VersionCase{"LocalAction", false, std::nullopt, "=X;VER=1.3.527", "", {{v527, true, std::nullopt}}, "1.3.527"},
        VersionCase{"LocalEmpty", true, std::nullopt, "=X;VER=", "1.3.533", {{QString(), true, std::nullopt}}, ""},
        VersionCase{"HostPassOn", true, -5, "=H;VER=1.3.527", "1.3.533", {{v527, false, -5}}, "1.3.527"},
        VersionCase{"DealerLocal", false, -6, "=X;VER=1.3.527", "", {{v527, false, -6}}, "1.3.527"},
        // From the host.
        VersionCase{"ServerH", false, -1, "=H;VER=1.3.527", "1.3.533", {{v527, true, -1}}, "1.3.527"},
        VersionCase{"ServerOther", false, -1, "=X;VER=1.3.527", "1.3.533", {{v527, false, -1}}, "1.3.527"},
        VersionCase{"ServerNoneActive", false, -1, "=X;VER=1.3.527", "", {{v527, true, -1}}, "1.3.527"},
        VersionCase{"ServerHLowerCase", false, -1, "=h;VER=1.3.527", "1.3.533", {{v527, false, -1}}, "1.3.527"},
        VersionCase{"ServerEmptyH", false, -1, "=H;VER=", "1.3.533", {{v533, true, -1}}, "1.3.533"},
        VersionCase{"ServerEmptyOther", false, -1, "=X;VER=", "1.3.533", {{v533, false, -1}}, "1.3.533"},
        VersionCase{"ServerEmptyNoneActive", false, -1, "=H;VER=", "", {}, ""},
        VersionCase{"ServerTwice", false, -1, "=H;VER=1.3.527;VER=", "1.3.533",
                    {{v527, true, -1}, {v533, true, -1}}, "1.3.527"},
        // From a connection on the host: only the administration request; a seat or switch
        // request's version waits until the request is granted.
        VersionCase{"HostSeatRequest", true, 3, "CMD=GETPLAYERINDEX;NAME=Bob;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"HostSpectatorRequest", true, 4, "CMD=GETSPECTATORINDEX;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"HostSwitchRequestWaits", true, 4, "=GETPLAYERINDEXSWITCH;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"HostSpectatorSwitchWaits", true, 4, "=GETSPECTATORINDEXSWITCH;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"HostAdministration", true, 2, "=SRVCOMMAND;VER=1.3.527", "", {{v527, false, 2}}, "1.3.527"},
        VersionCase{"HostEmptyVersionRequest", true, 2, "=SRVCOMMAND;VER=", "1.3.533", {{v533, false, 2}}, "1.3.533"},
        VersionCase{"HostSeatRequestWaits", true, 2, "=GETPLAYERINDEX;VER=", "1.3.533", {}, ""},
        VersionCase{"HostOtherWord", true, 3, "=M;VER=1.1.0", "", {}, "1.1.0"},
        VersionCase{"HostRequestWrongCase", true, 3, "=getplayerindex;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"HostSecondCommandIgnored", true, 3, "=H;CMD=GETPLAYERINDEX;VER=1.3.527", "", {}, "1.3.527"},
        // A client never takes a version from anything but its host.
        VersionCase{"ClientFromConnection", false, 3, "CMD=GETPLAYERINDEX;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"ClientSwitchFromConnection", false, 3, "=GETPLAYERINDEXSWITCH;VER=1.3.527", "", {}, "1.3.527"},
        VersionCase{"ClientAdministrationFromConnection", false, 2, "=SRVCOMMAND;VER=1.3.527", "", {}, "1.3.527"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(MessageParse, BannedServerHook)
{
    // A seat is given up only when three things meet: the context is alerted, the message comes
    // from the host, and the version kept in the map is banned. The cases take these away one at a
    // time.
    struct Case { bool alerted; Origin origin; const char* text; const char* active; int giveUps; };
    const Case cases[] = {
        {true, -1, "=H;VER=1.1.0", "1.3.533", 1},
        {true, -1, "=H;VER=", "1.1.0", 1},          // the active version stands in for an empty VER
        {false, -1, "=H;VER=1.1.0", "1.3.533", 0},
        {true, std::nullopt, "=H;VER=1.1.0", "", 0},
        {true, -5, "=H;VER=1.1.0", "", 0},
        {true, -1, "=H;VER=1.3.533", "1.3.533", 0},
        {true, -1, "=H;VER=1.3.533;VER=1.1.0", "1.3.533", 0}, // the map keeps the first VER
    };
    for (const Case& c : cases) {
        FakeParseContext ctx;
        // Only the case without an origin runs as host; the others play a client.
        ctx.hosting = c.origin == std::nullopt;
        ctx.alerted = c.alerted;
        ctx.activeVersion = QString::fromLatin1(c.active);
        // The ban has to be in place before parsing, since the check is made while the message is
        // read.
        ctx.bannedVersions.insert(QStringLiteral("1.1.0"));
        parse(ctx, QString::fromLatin1(c.text), c.origin);
        // Compared as a count, so giving up twice for one message would fail too.
        EXPECT_EQ(ctx.seatGiveUps, c.giveUps) << c.text;
    }
}

} // namespace
