// Saved games: the number transform, the file's lines and digests, the load checks and the replay.
#include "TableHarness.h"

#include "session/dump/TableDump.h"
#include "session/saved/NumberTransform.h"
#include "session/saved/SavedGame.h"

#include "foundation/cards/CardInfo.h"
#include "foundation/crypto/Md5.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace tavik::session;
using namespace tavik::session::saved;
using tavik::session::testing::TableHarness;
using tavik::session::view::ZoneKind;
namespace NT = tavik::session::saved::NumberTransform;

namespace {

// ---- Number transform ----------------------------------------------------------------------

TEST(NumberTransform, EveryValueRoundsBackThroughItsText)
{
    // Held in 64 bits so that the sums near the top of the range, such as 2^31 + 3, do not
    // overflow.
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    // An empty result of decode counts as a failure before the value is compared.
    auto roundTrips = [](qint64 v) {
        const auto back = NT::decode(NT::encode(v));
        return back && *back == v;
    };
    // Edges: small numbers, powers of two and their neighbours, the largest value.
    for (qint64 v = 1; v <= 5000; ++v)
        ASSERT_TRUE(roundTrips(v)) << v;
    for (int bit = 1; bit <= 31; ++bit) {
        const qint64 p = qint64(1) << bit;
        // The window is cut to 1 .. kMax. For bit 1 it runs from 1 to 5; for bit 31 it runs from
        // 2147483645 to 2147483647, as the power itself is already too large.
        for (qint64 v = std::max<qint64>(1, p - 3); v <= std::min(p + 3, kMax); ++v)
            ASSERT_TRUE(roundTrips(v)) << v;
    }
    // A spread over the whole range (the exhaustive check is in bench/savedgame_transform).
    for (qint64 v = kMax; v > 0; v -= 1'048'573)
        ASSERT_TRUE(roundTrips(v)) << v;
}

TEST(NumberTransform, WritesShortestCLocaleTextThatHidesTheValue)
{
    const QLocale before;
    // A German default locale writes a decimal comma. A number written that way would not load
    // again, since decode refuses "1,5", so encode must not follow the default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString seven = NT::encode(7);
    const QString big = NT::encode(123456);
    // The locale is process-wide, so it is put back before the first check; a failing check then
    // cannot leave it changed for other tests.
    QLocale::setDefault(before);
    // Pins the exact text for one value. A change in the transform that still round-trips would
    // pass the other tests, yet files saved earlier would no longer read the same.
    EXPECT_EQ(seven, QStringLiteral("1034"));
    EXPECT_FALSE(big.contains(QLatin1Char(',')));
    EXPECT_NE(big, QStringLiteral("123456"));
    EXPECT_EQ(NT::decode(big), 123456);
}

TEST(NumberTransform, DecodeRefusesWhatIsNoCardNumber)
{
    // Some of these would pass a lenient number parser: "nan" and "inf" are accepted words, a
    // leading blank is often skipped, and "1e400" is well formed but beyond the range of a double.
    for (const char* bad : {"", "x", "12a", "nan", "inf", "1e400", "-99999", "1,5", " 12"})
        EXPECT_FALSE(NT::decode(QString::fromLatin1(bad))) << bad;
    // Values outside 0 .. 2^31-1 once decoded.
    EXPECT_FALSE(NT::decode(NT::encode(qint64(std::numeric_limits<qint32>::max()) + 1)));
    // Zero is the lowest value decode may return, so a negative number is refused even when its
    // text comes from encode.
    EXPECT_FALSE(NT::decode(NT::encode(-1)));
}

TEST(NumberTransform, UnscramblesMarkedPiecesOnly)
{
    // The second marker closes the piece, so the fields after it are kept as they stand and only
    // the number between the markers is replaced.
    const QString c = QStringLiteral("=C;ID=<A>CD=") + NT::encode(4711) + QStringLiteral("<A>;I=5;P=1");
    EXPECT_EQ(NT::unscrambleLine(c), QStringLiteral("=C;ID=4711;I=5;P=1"));
    // Without a closing marker the piece runs to the end of the line. The bars between its numbers
    // become commas, and the marker may be in lower case.
    const QString list = QStringLiteral("=HAND;P=0;CONTENTS=<a>CD=") + NT::encodeList({12, 7, 30});
    EXPECT_EQ(NT::unscrambleLine(list), QStringLiteral("=HAND;P=0;CONTENTS=12,7,30"));
    EXPECT_EQ(NT::unscrambleLine(QStringLiteral("=SETLIFE;I=0;VALUE=5")), QStringLiteral("=SETLIFE;I=0;VALUE=5"));
    // One unreadable number refuses the whole line: 1034 alone would decode to 7, but a zone with
    // a card silently left out would be worse than no zone.
    EXPECT_FALSE(NT::unscrambleLine(QStringLiteral("=HAND;P=0;CONTENTS=<A>CD=1034|zz")));
    // The marker must be followed by the full "CD="; without the equals sign the line is refused,
    // not passed through.
    EXPECT_FALSE(NT::unscrambleLine(QStringLiteral("=HAND;P=0;CONTENTS=<A>CD")));
}

TEST(NumberTransform, ZoneContentsPlainAndScrambled)
{
    TableHarness h;
    h.seats(1);
    // The numbers are out of order on purpose, because the order of a zone's cards has to survive.
    h.fill(0, ZoneKind::Library, {12, 7, 30});
    const auto& zone = *h.core().zone(0, ZoneKind::Library);
    EXPECT_EQ(GetContents(zone, false), QStringLiteral("12,7,30"));
    // The scrambled form has bars for commas and carries no marker; the "<A>CD=" in front is added
    // where the line is composed.
    EXPECT_EQ(GetContents(zone, true), NT::encode(12) + u'|' + NT::encode(7) + u'|' + NT::encode(30));
    // An empty zone gives empty text in the scrambled form too, with no stray separator.
    EXPECT_EQ(GetContents(*h.core().zone(0, ZoneKind::Hand), true), QString());
}

// ---- Names --------------------------------------------------------------------------------

TEST(SavedGameNames, RemoteNamesStayInsideTheFolder)
{
    // The name is what follows the last slash, backslash or colon, so "a\..\b" gives "b" and "C:x"
    // gives "x". What is left is refused if it is empty, is ".." or holds a control character such
    // as the tab; blanks and inner points are allowed.
    const struct {
        const char* in;
        const char* out; // nullptr: refused
    } cases[] = {
        {"e2e", "e2e"},          {"../x", "x"},      {"/tmp/x", "x"},   {"C:\\x", "x"},
        {"C:x", "x"},            {"a\\..\\b", "b"},  {"..", nullptr},   {"../..", nullptr},
        {"", nullptr},           {"dir/", nullptr},  {"x\ty", nullptr}, {"Game 1.v2", "Game 1.v2"},
    };
    for (const auto& c : cases) {
        const auto bare = SavedGame::bareName(QString::fromLatin1(c.in));
        if (c.out)
            EXPECT_EQ(bare, QString::fromLatin1(c.out)) << c.in;
        else
            EXPECT_FALSE(bare) << c.in;
    }
    // The points of the address turn into dashes, and the number is added at the end.
    EXPECT_EQ(SavedGame::autoSaveName(QStringLiteral("192.168.0.5"), 1001), QStringLiteral("AutoSave-192-168-0-5-1001"));
}

// ---- The file -------------------------------------------------------------------------------

class SavedGameFile : public ::testing::Test {
protected:
    TableHarness h;
    // The three parts that go into the ownership digest: version, data folder and player name.
    // Changing one of them makes a saved file foreign.
    SaveOwner owner{QStringLiteral("1.3.533"), QStringLiteral("/home/hal/.local/share/Velmar/Tavik"), QStringLiteral("Hal")};

    void SetUp() override
    {
        h.seats(2);
        h.table.Player(0)->Name = QStringLiteral("Hal");
        // The name holds the characters that separate fields and values in a message, so it reads
        // back correctly only if it is escaped.
        h.table.Player(1)->Name = QStringLiteral("A;n=n#");
        // A raw CR LF here would split one command into two lines of the file.
        h.table.Player(1)->Deckname = QStringLiteral("Elves\r\n2");
        h.table.Player(1)->Life = QStringLiteral("17");
        h.table.Player(1)->AllowSaving = true;
        // Card 3 lies before card 1, which tells the order of the zone apart from the order of the
        // card numbers.
        h.fill(0, ZoneKind::Library, {3, 1});
        h.fill(1, ZoneKind::Hand, {2});
        auto c1 = h.table.GetCardByNumber(1);
        c1->Counter = QStringLiteral("a\r\nb");
        c1->Tapped = true;
        c1->IsToken = true;
        c1->Text = QStringLiteral("x;y");
        h.table.TurnNumber = 4;
        h.table.ActivePlayer = 1;
        h.table.PhaseIndex = 2;
        h.table.CombatIndex = 1;
    }

    // Text that ends in CR LF yields one empty last element, which callers have to expect.
    QStringList linesOf(const QString& text) { return text.split(QStringLiteral("\r\n")); }
};

TEST_F(SavedGameFile, LinesInOrderWithDigests)
{
    SaveOptions options;
    // The time is passed in as text, so the whole file can be foreseen and compared line by line.
    options.commentTime = QStringLiteral("17.12.2026 00:10:00");
    // Card 3 has id 1003, which is left out here: the record line follows this list and not the
    // cards on the table.
    options.recordIds = {1001, 1002};
    const QString text = SavedGame::compose(h.core(), owner, options);
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = linesOf(text);
    ASSERT_EQ(lines.takeLast(), QString());

    // The points leave the version, so "1.3.533" becomes "13533"; the folder and the name follow
    // with no separator between them.
    EXPECT_EQ(lines.at(0), tavik::foundation::Digest(QStringLiteral("13533") + owner.dataFolder + QStringLiteral("Hal")));
    EXPECT_EQ(lines.at(1), QStringLiteral("COMMENT=Remote Save Game - 17.12.2026 00:10:00"));
    // A LOCAL or REMOTE line stands before each seat's block and tells the replay whose seat
    // follows.
    EXPECT_EQ(lines.at(2), QStringLiteral("LOCAL"));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("=LOADPLAYER;I=0;NAME=Hal;ID=;COLOR=0;WIDTH=")));
    EXPECT_TRUE(lines.at(3).contains(QStringLiteral(";MALE=1;VER=")));
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("=MOVEPLAYER;P=0;SOURCE=0;X=")));
    EXPECT_EQ(lines.at(5), QStringLiteral("=SETDECKNAME;I=0;NAME="));
    EXPECT_EQ(lines.at(6), QStringLiteral("=ALLOWSAVING;I=0;C=0"));
    EXPECT_EQ(lines.at(7), QStringLiteral("REMOTE"));
    // "A;n=n#" becomes "A%3Bn%3Dn%23", so the parser finds no separator inside the name.
    EXPECT_TRUE(lines.at(8).startsWith(QStringLiteral("=LOADPLAYER;I=1;NAME=A%3Bn%3Dn%23;")));
    EXPECT_EQ(lines.at(10), QStringLiteral("=SETDECKNAME;I=1;NAME=Elves%0D%0A2"));
    // The flag is written as 0 when off, as for seat 0 above, and as -1 when on; it is not 1.
    EXPECT_EQ(lines.at(11), QStringLiteral("=ALLOWSAVING;I=1;C=-1"));
    EXPECT_EQ(lines.at(12), QStringLiteral("=L;DATA=<A>CD=") + NT::encode(1001) + u'|' + NT::encode(1002));
    // The card id is scrambled, while the card's number and seat stay readable. The fields after
    // them appear for what differs on this card; card 2 below has nothing of the kind and ends
    // after its seat.
    EXPECT_EQ(lines.at(13), QStringLiteral("=C;ID=<A>CD=") + NT::encode(1001)
                                + QStringLiteral("<A>;I=1;P=0;TAP=1;CNT=a%0D%0Ab;TXT=x%3By;TOK=1"));
    EXPECT_EQ(lines.at(14), QStringLiteral("=C;ID=<A>CD=") + NT::encode(1002) + QStringLiteral("<A>;I=2;P=1"));
    EXPECT_EQ(lines.at(15), QStringLiteral("=C;ID=<A>CD=") + NT::encode(1003) + QStringLiteral("<A>;I=3;P=0"));
    // The library keeps its own order, 3 before 1, although the card lines above go by number.
    EXPECT_EQ(lines.at(16), QStringLiteral("=LIBRARY;P=0;CONTENTS=<A>CD=") + NT::encode(3) + u'|' + NT::encode(1));
    EXPECT_EQ(lines.at(17), QStringLiteral("=SETLIFE;I=0;VALUE=20"));
    EXPECT_EQ(lines.at(18), QStringLiteral("=Turn;NB=4"));
    // The number of lines before the hand is not fixed, since seat 0 may be followed by a
    // zone-display command. At most one line is stepped over, so anything else unexpected still
    // fails.
    qsizetype at = 19;
    if (!lines.at(at).startsWith(QStringLiteral("=HAND")))
        ++at; // the zone-display command of seat 0
    EXPECT_EQ(lines.at(at), QStringLiteral("=HAND;P=1;CONTENTS=<A>CD=") + NT::encode(2));
    EXPECT_EQ(lines.at(at + 1), QStringLiteral("=SETLIFE;I=1;VALUE=17"));
    // Four closing commands and the content digest. The digest has 32 digits and its CR LF makes
    // 34 characters, the length cut from the text below to get what the digest covers.
    const QStringList tail = lines.mid(lines.size() - 5);
    EXPECT_EQ(tail.mid(0, 4), (QStringList{"=Turn;NB=4", "=SETACTIVEPLAYER;I=1", "=PHASE;I=2", "=COMBAT;I=1"}));
    // The content digest covers every earlier line with its CR LF.
    EXPECT_EQ(tail.at(4), tavik::foundation::Digest(text.left(text.size() - 34)));
    // No line break survives inside a field.
    EXPECT_FALSE(lines.join(QString()).contains(QLatin1Char('\n')));
}

TEST_F(SavedGameFile, CardRecordsSixtyToALineAndOnlyNonXRecords)
{
    SaveOptions options;
    // 121 ids are two full lines of 60 and one over, which tests both the break and the remainder.
    for (qint32 id = 1; id <= 121; ++id)
        options.recordIds.append(id);
    const QStringList lines = linesOf(SavedGame::compose(h.core(), owner, options));
    QStringList l;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("=L;DATA=<A>CD=")))
            l << line;
    ASSERT_EQ(l.size(), 3);
    // Sixty numbers have 59 bars between them.
    EXPECT_EQ(l.at(0).count(u'|'), 59);
    EXPECT_EQ(l.at(1).count(u'|'), 59);
    EXPECT_EQ(l.at(2), QStringLiteral("=L;DATA=<A>CD=") + NT::encode(121));

    tavik::foundation::CardInfo x;
    x.CardID = 1003;
    x.ColorCode = QStringLiteral("X");
    // A new harness is needed because h was already given card 3 in SetUp, and a later record for
    // the same id would not replace the first.
    TableHarness fresh;
    fresh.seats(1);
    fresh.records.CacheCardInfo(x); // first record of an id wins: card 3's record is "X"
    fresh.fill(0, ZoneKind::Library, {1, 3});
    // Both cards lie in the library, but id 1003 is dropped for its colour code "X", leaving 1001.
    EXPECT_EQ(SavedGame::recordIdsOf(fresh.core()), (QList<qint32>{1001}));
}

TEST_F(SavedGameFile, LoadChecksOwnershipAndContent)
{
    // Empty options leave out the comment line, so LOCAL follows the ownership digest directly.
    const QString text = SavedGame::compose(h.core(), owner, {});
    const auto game = SavedGame::check(text, owner.digest());
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->hasLocal);
    // The lines handed back have lost both digests: they begin after the first and end before the
    // last, ready for the replay.
    EXPECT_EQ(game->lines.first(), QStringLiteral("LOCAL"));
    EXPECT_EQ(game->lines.last(), QStringLiteral("=COMBAT;I=1"));

    // Another player name, folder or version.
    for (SaveOwner other : {SaveOwner{owner.version, owner.dataFolder, QStringLiteral("Hal2")},
                            SaveOwner{owner.version, owner.dataFolder + QStringLiteral("x"), owner.playerName},
                            SaveOwner{QStringLiteral("1.3.534"), owner.dataFolder, owner.playerName}})
        EXPECT_FALSE(SavedGame::check(text, other.digest()));
    // A trailing separator of the folder makes no difference.
    EXPECT_EQ(SaveOwner({owner.version, owner.dataFolder + u'/', owner.playerName}).digest(), owner.digest());

    // One changed character anywhere before the digest.
    for (qsizetype at : {qsizetype(40), text.size() / 2, text.size() - 40}) {
        QString bad = text;
        // Any character becomes 7, and a 7 becomes 8, so the text differs at each position tried.
        // All three positions lie behind the ownership digest and before the content digest, which
        // leaves the content digest to find the change; position 40 is the line feed after LOCAL.
        bad[at] = bad.at(at) == u'7' ? u'8' : u'7';
        EXPECT_FALSE(SavedGame::check(bad, owner.digest())) << at;
    }
    EXPECT_FALSE(SavedGame::check(QString(), owner.digest()));
    // A matching owner is not enough: with the ownership digest alone there is no content digest
    // to confirm the rest.
    EXPECT_FALSE(SavedGame::check(owner.digest() + QStringLiteral("\r\n"), owner.digest()));
    // Trailing empty lines after the digest are allowed.
    EXPECT_TRUE(SavedGame::check(text + QStringLiteral("\r\n"), owner.digest()));
}

TEST_F(SavedGameFile, WrittenAsUtf16WithBomAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e2e.sav"));
    const QString text = SavedGame::compose(h.core(), owner, {});
    ASSERT_TRUE(tavik::platform::TextFile::write(path, text, tavik::platform::TextFile::Encoding::Utf16Le));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // BOM, then the first digit of the ownership digest as UTF-16LE; CR LF as 0D 00 0A 00.
    EXPECT_EQ(bytes.left(2), QByteArray::fromHex("fffe"));
    // An ASCII digit in UTF-16LE is its own byte followed by a zero byte.
    EXPECT_EQ(bytes.mid(2, 2), owner.digest().left(1).toLatin1() + QByteArray(1, '\0'));
    // The first line break starts after 2 bytes of BOM and 32 digits of 2 bytes each, at byte 66.
    EXPECT_EQ(bytes.mid(2 + 64, 4), QByteArray::fromHex("0d000a00"));
    const auto back = tavik::platform::TextFile::read(path, tavik::platform::TextFile::Encoding::Utf16Le);
    ASSERT_TRUE(back);
    // The check passing also shows that read() dropped the BOM; left in place it would become part
    // of the first line and spoil the ownership digest.
    EXPECT_TRUE(SavedGame::check(*back, owner.digest()));
}

// ---- Replay ---------------------------------------------------------------------------------

struct ReplayLog {
    QStringList executed;
    QList<int> origins;
    QList<qint16> localSeats;
    int switches = 0;
    bool holdsPlayer = true;
    QMap<qint64, QString> present;

    // The callbacks keep a pointer to this log, so the log has to outlive the hooks it gives out.
    SavedGame::ReplayHooks hooks()
    {
        // Asking for the switch also makes the next question answer yes, as a real change to
        // player would.
        return {[this] { return holdsPlayer; }, [this] { ++switches; holdsPlayer = true; },
                [this](qint16 s) { localSeats.append(s); },
                [this](qint64 s, const QString& name) { return present.contains(s) && present.value(s) == name; },
                [this](const QString& line, tavik::session::proto::Origin o) {
                    executed.append(line);
                    // A missing origin is recorded as 0, so it cannot pass for the -5 that the
                    // test expects.
                    origins.append(o.value_or(0));
                }};
    }
};

TEST(SavedGameReplay, SkipsCommentPresentSeatsAndCommandsAndUnscrambles)
{
    LoadedGame game;
    // Fifteen lines, given directly and without check(), so lines can be tried that compose()
    // would not write. Nine have to drop out: the comment, the three seat markers, seat 1's load
    // line, the DISCONNECTED line, the hand with the unreadable number and both server commands,
    // one of them in lower case.
    game.lines = QStringList{
        "COMMENT=Remote Save Game - x",
        "LOCAL",
        "=LOADPLAYER;I=0;NAME=Hal;ID=",
        "=MOVEPLAYER;P=0;SOURCE=0;X=1;Y=2",
        "REMOTE",
        "=LOADPLAYER;I=1;NAME=A%3Bnn;ID=",
        "DISCONNECTED;I=1",
        "=SETDECKNAME;I=1;NAME=",
        "REMOTE",
        "=LOADPLAYER;I=2;NAME=Sam;ID=",
        "=C;ID=<A>CD=" + NT::encode(4711) + "<A>;I=5;P=1",
        "=HAND;P=1;CONTENTS=<A>CD=zz",
        "=SETLIFE;I=1;VALUE=5",
        "=SRVCOMMAND;VALUE=" + tavik::foundation::Digest(QStringLiteral("LOAD")) + ":e2e",
        "=srvcommand;VALUE=x",
    };
    game.hasLocal = true;
    ReplayLog log;
    log.holdsPlayer = false;
    // Seat 1 is held by the saved player, whose name matches once unescaped. Seat 2 is held by
    // someone else, so number alone must not count as present and Sam's line has to run.
    log.present = {{1, "A;nn"}, {2, "Bob"}};
    EXPECT_EQ(SavedGame::replay(game, log.hooks()), 6);
    // The saving player held a seat and the loading one does not, so the replay asks for the
    // switch, and does so once.
    EXPECT_EQ(log.switches, 1);
    EXPECT_EQ(log.localSeats, (QList<qint16>{0}));
    // Skipping the load line of seat 1 does not skip its other commands: the deck name and life
    // still run.
    EXPECT_EQ(log.executed, (QStringList{"=LOADPLAYER;I=0;NAME=Hal;ID=", "=MOVEPLAYER;P=0;SOURCE=0;X=1;Y=2",
                                          "=SETDECKNAME;I=1;NAME=", "=LOADPLAYER;I=2;NAME=Sam;ID=",
                                          "=C;ID=4711;I=5;P=1", "=SETLIFE;I=1;VALUE=5"}));
    // Each replayed line carries this origin, which tells it apart from the player's own input and
    // from what came over a connection.
    for (int o : log.origins)
        EXPECT_EQ(o, -5);
}

// A game saved by one table and replayed into another gives the same shared state.
TEST(SavedGameReplay, RoundTripRebuildsTheTable)
{
    TableHarness a;
    a.seats(2);
    a.fill(0, ZoneKind::Library, {3, 1, 4});
    a.fill(1, ZoneKind::Graveyard, {2});
    a.table.GetCardByNumber(1)->Counter = QStringLiteral("a\r\nb");
    a.table.Player(1)->Life = QStringLiteral("5");
    a.table.TurnNumber = 3;
    for (qint16 s : {0, 1}) {
        a.table.Player(s)->AreaWidth = 7710;
        a.table.Player(s)->AreaHeight = 3300;
    }
    SaveOwner owner{QStringLiteral("1.0.0"), QStringLiteral("/d"), QStringLiteral("Player 1")};
    SaveOptions options;
    // The same ids a real save would take, read from the cards on the table.
    options.recordIds = SavedGame::recordIdsOf(a.core());
    const auto game = SavedGame::check(SavedGame::compose(a.core(), owner, options), owner.digest());
    ASSERT_TRUE(game);

    TableHarness b;
    b.host({});
    // Both players are present under their names (the seat loading itself belongs to the seat code).
    b.seats(2);
    // The area sizes are set alike on both tables, so that a difference found at the end comes
    // from the replay.
    for (qint16 s : {0, 1}) {
        b.table.Player(s)->AreaWidth = 7710;
        b.table.Player(s)->AreaHeight = 3300;
    }
    // Card 9 is not in the saved game. It stands for what was on the table before the load and
    // must be gone afterwards.
    b.fill(1, ZoneKind::Hand, {9});
    // The flag covers the clearing as well as the replay, and is taken back before the tables are
    // compared.
    b.table.replaying = true;
    SavedGame::ReplayHooks hooks{[&] { return b.table.LocalPlayer() != nullptr; }, [] {},
                                 [&](qint16 s) { b.table.LocalSeat = s; },
                                 [&](qint64 s, const QString& name) { return b.table.Player(s) && b.table.Player(s)->Name == name; },
                                 [&](const QString& line, tavik::session::proto::Origin o) { b.run(line, o); }};
    // Both seats are cleared first, as the saved lines know nothing of card 9.
    b.run(QStringLiteral("=PLAYCLEAR;I=0"));
    b.run(QStringLiteral("=PLAYCLEAR;I=1"));
    SavedGame::replay(*game, hooks);
    b.table.replaying = false;
    auto shared = [](TableHarness& t) { return dump::dumpSection(dump::dumpTable(t.table, &t.core()), QStringLiteral("shared")); };
    // Joined to one text so that a failure prints both tables in full, with the log of the rebuilt
    // one.
    EXPECT_EQ(shared(b).join(u'\n').toStdString(), shared(a).join(u'\n').toStdString()) << b.log.join(u'\n').toStdString();
}

} // namespace
