/*
 * Checks how a start-up command line is cut into words, turned into settings and actions, and
 * hidden in logs and JSON. Pass 1 and pass 2 both read the raw line and write into one
 * AppSettings; pass 3 works from the result of pass 2 and yields a list of connect or import
 * actions. Most tests walk a table of input lines and print the failing line. The last part covers
 * reading typed values from a settings store in a temporary folder and the JSON form of the
 * settings.
 */
#include "foundation/RegKeys.h"
#include "foundation/log/SecretMask.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/CommandLine.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::foundation::Startup;

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// Holds the settings next to the results, since a line's effect is spread over both: hosting shows
// up in settings, connecting and importing in pass3.
struct Passes {
    AppSettings settings;
    Pass1Result pass1;
    Pass2Result pass2;
    QList<Pass3Action> pass3;
};

// The three passes over one line, as start-up runs them.
Passes RunAll(const QString& line)
{
    Passes p;
    // Has to be set before pass 2, which cuts "-Instances" out of this text rather than building
    // it from the line.
    p.settings.KeptCommandLine = line;
    p.pass1 = CommandLinePass1(line, p.settings);
    p.pass2 = CommandLinePass2(line, p.settings);
    p.pass3 = CommandLinePass3(p.pass2, p.settings);
    return p;
}

} // namespace

TEST(NextToken, TakesWordsAndLeavesTheRestUntrimmed)
{
    struct Case {
        QString line, word, rest;
    };
    // An unquoted word takes one following blank with it, so "abc  def" leaves " def", while a
    // quoted word leaves the blank after its closing quote. A doubled quote stands for one, a
    // missing closing quote runs to the end, and a quote in the middle of a word is an ordinary
    // character.
    const Case cases[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("   "), QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc"), QString()},
        {QStringLiteral("  abc def  "), QStringLiteral("abc"), QStringLiteral("def")},
        {QStringLiteral("abc  def"), QStringLiteral("abc"), QStringLiteral(" def")},
        {QStringLiteral("\"a b\" c"), QStringLiteral("a b"), QStringLiteral(" c")},
        {QStringLiteral("\"a\"\"b\" c"), QStringLiteral("a\"b"), QStringLiteral(" c")},
        {QStringLiteral("'it''s' x"), QStringLiteral("it's"), QStringLiteral(" x")},
        {QStringLiteral("'a \"b\"' x"), QStringLiteral("a \"b\""), QStringLiteral(" x")},
        {QStringLiteral("\"open to the end"), QStringLiteral("open to the end"), QString()},
        {QStringLiteral("\"\" x"), QString(), QStringLiteral(" x")},
        {QStringLiteral("ab\"c d"), QStringLiteral("ab\"c"), QStringLiteral("d")},
    };
    for (const Case& c : cases) {
        // Works on a copy because NextToken shortens the string it is given; the original is still
        // needed for the failure message.
        QString line = c.line;
        EXPECT_EQ(NextToken(line), c.word) << S(c.line);
        EXPECT_EQ(line, c.rest) << S(c.line);
    }
}

TEST(CommandLineJoin, ArgumentsComeBackThroughNextToken)
{
    // These are the arguments that a plain join with blanks would lose or change: one holding a
    // blank or a tab, an empty one, and ones that contain or begin with a quote character.
    const QList<QStringList> lists = {
        {},
        {QStringLiteral("-PLAY"), QStringLiteral("4")},
        {QStringLiteral("-NAME"), QStringLiteral("Bob Smith")},
        {QStringLiteral("-SERVE"), QStringLiteral("pa\"ss")},
        {QStringLiteral("tab\there"), QString(), QStringLiteral("'quoted")},
        {QStringLiteral("/tmp/x/Sample Cards.TavikSet")},
    };
    for (const QStringList& args : lists) {
        const QString line = JoinArguments(args);
        EXPECT_EQ(SplitCommandLine(line), args) << S(line);
    }
    // The round trip alone would accept more than one way of quoting, so this fixes the exact
    // text: double quotes only where needed, and an inner quote doubled.
    EXPECT_EQ(JoinArguments({QStringLiteral("-NAME"), QStringLiteral("Bob Smith"), QStringLiteral("a\"b")}),
              QStringLiteral("-NAME \"Bob Smith\" \"a\"\"b\""));
}

// A file manager passes a card-set file as the only argument, without quotes: it becomes the
// card-set path whether or not it holds a blank; options and other words stay as they were.
TEST(CommandLine, ALoneExistingFileIsTheCardSetPath)
{
    QTemporaryDir tmp;
    const QString plain = tmp.path() + QStringLiteral("/Sample.TavikSet");
    const QString blank = tmp.path() + QStringLiteral("/x y/Sample.TavikSet");
    for (const QString& path : {plain, blank}) {
        // The "x y" folder does not exist yet, and opening a file for writing does not create its
        // folder.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Opening for writing has already created the file, so an empty one is enough. The quotes
        // are expected even for the path chosen without a blank.
        EXPECT_EQ(ProgramCommandLine({path}), u'"' + path + u'"');
    }
    // The suffix alone is not enough: a path that does not exist comes back unquoted.
    EXPECT_EQ(ProgramCommandLine({tmp.path() + QStringLiteral("/missing.TavikSet")}), tmp.path() + QStringLiteral("/missing.TavikSet"));
    EXPECT_EQ(ProgramCommandLine({QStringLiteral("-PLAY"), QStringLiteral("4")}), QStringLiteral("-PLAY 4"));
    EXPECT_EQ(ProgramCommandLine({tmp.path()}), tmp.path()) << "a folder is not a card-set file";
}

TEST(CommandLinePass1, SeatCountsAreRoundedAndKeptInRange)
{
    struct Case {
        QString line;
        int maxPlayer, maxSpectator;
    };
    // Players are stored as the highest index, one less than the number given, and kept within 1
    // to 9; spectators are stored as given, within 0 to 32. Rounding comes before the subtraction:
    // "-PLAY 3.5" becomes 4 and then 3, whereas subtracting first would give 2.5 and then 2.
    const Case cases[] = {
        {QString(), 5, 15},
        {QStringLiteral("-PLAY 1"), 1, 15},  // 2 player seats
        {QStringLiteral("-PLAY 12"), 9, 15}, // 10 player seats
        {QStringLiteral("-play 4 -spec 8"), 3, 8},
        {QStringLiteral("-SPEC 40"), 5, 32}, // 33 spectator seats
        {QStringLiteral("-SPEC -3"), 5, 0},  // 1 spectator seat
        {QStringLiteral("-PLAY 2.5 -SPEC 8.5"), 1, 8},  // halves to even
        {QStringLiteral("-PLAY 3.5 -SPEC 9.5"), 3, 10},
        {QStringLiteral("-PLAY x -SPEC y"), 1, 0}, // not a number: 0, then kept in range
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so that an option missing from a line shows its default and
        // not the value of the row before.
        AppSettings s;
        const Pass1Result r = CommandLinePass1(c.line, s);
        EXPECT_FALSE(r.unknownOption) << S(c.line);
        EXPECT_EQ(s.MaxPlayerIndex, c.maxPlayer) << S(c.line);
        EXPECT_EQ(s.MaxSpectatorIndex, c.maxSpectator) << S(c.line);
    }
}

TEST(CommandLinePass1, ValuesAndUnknownWords)
{
    AppSettings s;
    Pass1Result r = CommandLinePass1(QStringLiteral("-Res 1024 -X 800 -Y 600 -DIR \"/data/my db\" -IMGDIR /pics "
                                                    "-SRHDIR /s -NAME Ann -LANG 2 -DE -MIN 1 -SERVE -CONNECT h:1"),
                                     s);
    EXPECT_FALSE(r.unknownOption);
    EXPECT_EQ(s.ResoutionWidth, 1024);
    EXPECT_EQ(s.ScreenWidthPx, 800);
    EXPECT_EQ(s.ScreenHeightPx, 600);
    EXPECT_EQ(s.DatabaseDir, QStringLiteral("/data/my db"));
    EXPECT_EQ(s.ImageDir, QStringLiteral("/pics"));
    EXPECT_EQ(s.SearchDir, QStringLiteral("/s"));
    EXPECT_TRUE(s.SearchDirGiven);
    EXPECT_EQ(s.PlayerName, QStringLiteral("Ann"));
    // "-NAME" changes the name in use only; the stored name stays as it was.
    EXPECT_EQ(s.StoredPlayerName, QStringLiteral("Player1"));
    // Pass 1 hands the language number back in its result, so the caller has to act on it.
    EXPECT_EQ(r.languageLoads, QList<int>{2});
    EXPECT_TRUE(s.DeckEditorOnly);

    // In "-MIN 1 2" the 1 is taken as the optional value of "-MIN", which leaves the 2 as a word
    // that belongs to no option.
    for (const QString& line : {QStringLiteral("-FOO"), QStringLiteral("-PLAY 4 -foo"), QStringLiteral("-MIN 1 2")}) {
        AppSettings t;
        EXPECT_TRUE(CommandLinePass1(line, t).unknownOption) << S(line);
    }
}

TEST(CommandLinePasses, EdgeCases)
{
    // A hosting line.
    {
        const Passes p = RunAll(QStringLiteral("-Serve tpw -Admin apw -StartPort 5000 -Instances 3 -Min -SPECTATE "
                                               "-Res 1024 -PLAY 4 -SPEC 8"));
        const AppSettings& s = p.settings;
        EXPECT_FALSE(p.pass1.unknownOption);
        EXPECT_TRUE(s.StartAtLoad);
        EXPECT_TRUE(s.AllowCommands);
        EXPECT_TRUE(s.StartAsSpec);
        EXPECT_TRUE(s.StartMinimized);
        EXPECT_TRUE(s.MinimizeToTray);
        // Mind the pairing: the "-Serve" value goes to Password and the "-Admin" value to
        // ServerPass.
        EXPECT_EQ(s.Password, QStringLiteral("tpw"));
        EXPECT_EQ(s.ServerPass, QStringLiteral("apw"));
        EXPECT_EQ(s.StartPort, QStringLiteral("5000"));
        // The running program counts as one of the three instances, so two are extra.
        EXPECT_EQ(s.ExtraInstances, 2);
        EXPECT_EQ(s.ResoutionWidth, 1024);
        EXPECT_EQ(s.MaxPlayerIndex, 3);
        EXPECT_EQ(s.MaxSpectatorIndex, 8);
        EXPECT_EQ(s.KeptCommandLine,
                  QStringLiteral("-Serve tpw -Admin apw -StartPort 5000 -Min -SPECTATE -Res 1024 -PLAY 4 -SPEC 8"));
        // Hosting is carried by the settings alone and adds no action.
        EXPECT_TRUE(p.pass3.isEmpty());
    }
    // Connect as a player with an empty password.
    {
        const Passes p = RunAll(QStringLiteral("-RES 1024 -Connect 10.0.0.7:1001"));
        // ASSERT and not EXPECT, because the lines below index the list and must not run when it
        // is empty.
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].kind, Pass3Action::Kind::Connect);
        EXPECT_EQ(p.pass3[0].host, QStringLiteral("10.0.0.7"));
        EXPECT_EQ(p.pass3[0].port, QStringLiteral("1001"));
        // QString compares null and empty as equal, so this accepts either form of a missing
        // password.
        EXPECT_EQ(p.pass3[0].password, QString());
        EXPECT_FALSE(p.pass3[0].spectator);
        EXPECT_FALSE(p.settings.StartAtLoad);
    }
    // Connect with a password; "-spectate" after "-Connect" leaves StartAsSpec True.
    {
        const Passes p = RunAll(QStringLiteral("-Connect 10.0.0.7:1001:pw -spectate -RES 1024"));
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].password, QStringLiteral("pw"));
        EXPECT_TRUE(p.pass3[0].spectator);
        EXPECT_TRUE(p.settings.StartAsSpec);
    }
    // "-SPECTATE" before "-CONNECT": StartAsSpec False, the flag of the request still set.
    {
        const Passes p = RunAll(QStringLiteral("-SPECTATE -CONNECT h:1"));
        ASSERT_EQ(p.pass3.size(), 1);
        // The request is for a spectator in either order; only StartAsSpec depends on which option
        // comes first.
        EXPECT_TRUE(p.pass3[0].spectator);
        EXPECT_FALSE(p.settings.StartAsSpec);
    }
    // Without a port no request is made.
    EXPECT_TRUE(RunAll(QStringLiteral("-CONNECT hostonly")).pass3.isEmpty());
    // A colon with nothing after it counts as a missing port.
    EXPECT_TRUE(RunAll(QStringLiteral("-CONNECT host:")).pass3.isEmpty());
    // "-ADD" imports and suppresses the connect.
    {
        const Passes p = RunAll(QStringLiteral("-ADD set.txt -Connect 127.0.0.1:1001"));
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].kind, Pass3Action::Kind::Import);
        EXPECT_EQ(p.pass3[0].path, QStringLiteral("set.txt"));
        EXPECT_TRUE(p.pass2.sawAdd);
    }
    // "-DE -ADD" opens the table window.
    {
        const Passes p = RunAll(QStringLiteral("-DE -ADD set.txt"));
        // "-DE" alone sets this flag, as the pass 1 test above shows; the "-ADD" on the same line
        // is what turns it off.
        EXPECT_FALSE(p.settings.DeckEditorOnly);
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].path, QStringLiteral("set.txt"));
    }
    // A single quoted path passes the first two passes untouched.
    {
        const Passes p = RunAll(QStringLiteral("\"/home/u/Sample Cards.TavikSet\""));
        EXPECT_FALSE(p.pass1.unknownOption);
        EXPECT_FALSE(p.pass2.sawAdd);
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].path, QStringLiteral("/home/u/Sample Cards.TavikSet"));
    }
    // A quoted "-ADD" path ends the pass after its import.
    {
        const Passes p = RunAll(QStringLiteral("-ADD \"a b.txt\" -ADD c.txt"));
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].path, QStringLiteral("a b.txt"));
    }
    // "-MIN 1": the 1 is the optional value; the later passes skip it.
    {
        const Passes p = RunAll(QStringLiteral("-MIN 1"));
        EXPECT_FALSE(p.pass1.unknownOption);
        EXPECT_TRUE(p.settings.StartMinimized);
        EXPECT_TRUE(p.settings.MinimizeToTray);
    }
    // "-NAME" with a quoted name: passes 2 and 3 end at the quote; pass 3 imports a file of that name.
    {
        const Passes p = RunAll(QStringLiteral("-NAME \"Bob Smith\" -SERVE pw"));
        EXPECT_EQ(p.settings.PlayerName, QStringLiteral("Bob Smith"));
        // "-SERVE pw" stands behind the quote, so the later passes do not reach it, although pass
        // 1 has read the quoted name correctly.
        EXPECT_FALSE(p.settings.AllowCommands);
        ASSERT_EQ(p.pass3.size(), 1);
        EXPECT_EQ(p.pass3[0].path, QStringLiteral("Bob Smith"));
    }
    // A doubled quote inside a quoted value.
    {
        AppSettings s;
        // Both quote characters follow the same rule: doubled inside their own kind of quotes,
        // they give one character.
        CommandLinePass1(QStringLiteral("-NAME 'O''Neil' -DIR \"a\"\"b\""), s);
        EXPECT_EQ(s.PlayerName, QStringLiteral("O'Neil"));
        EXPECT_EQ(s.DatabaseDir, QStringLiteral("a\"b"));
    }
    // An optional value never begins with "-".
    {
        // "-MIN" is not swallowed as the password of "-SERVE": the password stays empty and "-MIN"
        // still takes effect.
        const Passes p = RunAll(QStringLiteral("-SERVE -MIN"));
        EXPECT_FALSE(p.pass1.unknownOption);
        EXPECT_TRUE(p.settings.StartAtLoad);
        EXPECT_TRUE(p.settings.AllowCommands);
        EXPECT_TRUE(p.settings.StartMinimized);
        EXPECT_EQ(p.settings.Password, QString());
    }
}

TEST(CommandLinePass2, InstancesCutTheKeptLine)
{
    struct Case {
        QString line, kept;
        int extra;
    };
    // The cut takes the option, its value if there is one, and one blank after it; the blank
    // before it stays. In the third row two blanks follow 2.5, one is removed, and the other joins
    // the blank before "-instances", giving "-a  -DE". In the last row nothing follows, so the
    // blank after "-SERVE" remains.
    const Case cases[] = {
        {QStringLiteral("-Serve x -Instances 3 -Min"), QStringLiteral("-Serve x -Min"), 2},
        {QStringLiteral("-INSTANCES 4 -PLAY 3"), QStringLiteral("-PLAY 3"), 3},         // no space before it
        {QStringLiteral("-a -instances 2.5  -DE"), QStringLiteral("-a  -DE"), 0},        // not whole: stays 0
        {QStringLiteral("-SERVE -Instances -MIN"), QStringLiteral("-SERVE -MIN"), 0},   // no value
        {QStringLiteral("-SERVE -Instances 2"), QStringLiteral("-SERVE "), 1},
    };
    for (const Case& c : cases) {
        AppSettings s;
        s.KeptCommandLine = c.line;
        CommandLinePass2(c.line, s);
        EXPECT_EQ(s.KeptCommandLine, c.kept) << S(c.line);
        // The expected number is one less than the value given: 4 gives 3 and 2 gives 1. A
        // fraction or a missing value leaves 0, yet the option is still cut from the line.
        EXPECT_EQ(s.ExtraInstances, c.extra) << S(c.line);
        // Expected after each of these lines, including the ones without "-SERVE".
        EXPECT_TRUE(s.StartAtLoad) << S(c.line);
    }
}

TEST(CommandLineMask, PasswordsOfTheLineAreHidden)
{
    SecretMask mask;
    AddCommandLineMaskRules(mask);
    struct Case {
        QString line, logged;
    };
    // A quoted value must be replaced up to its real closing quote, or the part after a doubled
    // quote would stay readable. For "-connect" only the third part is hidden, so host and port
    // remain in the log. An option that follows "-SERVE" directly is not a password, and "-SERVER"
    // or "Serveall" must not match.
    const Case cases[] = {
        {QStringLiteral("Command Line Parameters: -PLAY 4 -Serve tpw -Admin apw -DE"),
         QStringLiteral("Command Line Parameters: -PLAY 4 -Serve *** -Admin *** -DE")},
        {QStringLiteral("-SERVE -MIN -ADMIN \"a b\"\"c\" -X 1"), QStringLiteral("-SERVE -MIN -ADMIN *** -X 1")},
        {QStringLiteral("-connect 10.0.0.1:1001:secret -spectate"),
         QStringLiteral("-connect 10.0.0.1:1001:*** -spectate")},
        {QStringLiteral("-CONNECT 10.0.0.1:1001 -RES 1024"), QStringLiteral("-CONNECT 10.0.0.1:1001 -RES 1024")},
        {QStringLiteral("-serve 'x y'"), QStringLiteral("-serve ***")},
        {QStringLiteral("-NAME Serveall -SERVER x"), QStringLiteral("-NAME Serveall -SERVER x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.apply(c.line), c.logged) << S(c.line);
}

namespace {

// Gives each test its own store in a temporary folder. The order of the members matters: they are
// built from top to bottom, the paths come from dir, and reg is given store and protect.
struct TypedReads : ::testing::Test {
    QTemporaryDir dir;
    tavik::platform::SettingsStore store{dir.filePath(QStringLiteral("u/registry.ini")),
                                         dir.filePath(QStringLiteral("m/registry.ini"))};
    tavik::platform::Protect protect{dir.filePath(QStringLiteral("u/protect.key"))};
    RegKeys reg{store, protect};
    // Runs after the members are built, so the folder "u" appears only once store and protect
    // already exist.
    void SetUp() override { QDir().mkpath(dir.filePath(QStringLiteral("u"))); }
};

} // namespace

TEST_F(TypedReads, BooleansAndNumbers)
{
    struct BoolCase {
        const char* stored; // nullptr: missing
        bool before, expected;
    };
    // In the convertible and missing rows the starting value is the opposite of the expected one,
    // so a read that does nothing would fail. "yes" is tried from both sides: with false before,
    // the field stays false although the default passed in is true.
    const BoolCase bools[] = {
        {nullptr, false, true}, // the default
        {"True", false, true},   {"false", true, false}, {"1", false, true},
        {"0", true, false},      {"-1", false, true},    {"2.5", false, true},
        {"yes", true, true},     {"yes", false, false}, // not convertible: unchanged
    };
    for (const BoolCase& c : bools) {
        // The rows share one store, so a missing value has to be removed explicitly or the text of
        // an earlier row could be read.
        if (c.stored)
            reg.set(QStringLiteral("Flag"), QString::fromLatin1(c.stored));
        else
            reg.store().remove(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("Flag"));
        bool field = c.before;
        ReadBool(reg, QStringLiteral("Flag"), true, field);
        EXPECT_EQ(field, c.expected) << (c.stored ? c.stored : "(missing)");
    }
    struct NumberCase {
        const char* stored;
        int expected;
    };
    // Only a missing value gives the default 1152; the text "abc" gives 0. Halves go to the even
    // neighbour, so "2.5" gives 2 and "3.5" gives 4, and digits before other text count, so
    // "12abc" gives 12.
    const NumberCase numbers[] = {
        {nullptr, 1152}, {"1024", 1024}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"12abc", 12}, {"abc", 0}, {" 7 ", 7},
    };
    for (const NumberCase& c : numbers) {
        if (c.stored)
            reg.set(QStringLiteral("ResoutionWidth"), QString::fromLatin1(c.stored));
        else
            reg.store().remove(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("ResoutionWidth"));
        // No row expects -99, so a field that was left unwritten shows up as a failure.
        int field = -99;
        ReadNumber(reg, QStringLiteral("ResoutionWidth"), 1152, field);
        EXPECT_EQ(field, c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(AppSettingsJson, PasswordsOnlyAsDigests)
{
    AppSettings s;
    s.Password = QStringLiteral("tpw");
    s.ServerPass = QStringLiteral("apw");
    // The kept line carries passwords of its own, one in quotes and one as the third part of
    // "-CONNECT", so toJson has to mask this text as well as digest the two password fields.
    s.KeptCommandLine = QStringLiteral("-serve spw -ADMIN 'a pw' -CONNECT host:1001:cpw -ADD x.txt");
    const QJsonObject o = s.toJson();
    EXPECT_EQ(o.value(QStringLiteral("Password")).toString(), QStringLiteral("ff27be0928a018223bd5c60ec2d605a2"));
    EXPECT_NE(o.value(QStringLiteral("ServerPass")).toString(), QStringLiteral("apw"));
    // The inequality above would also hold for a missing key, which reads as an empty string; the
    // length, the same as that of the Password digest, rules that out.
    EXPECT_EQ(o.value(QStringLiteral("ServerPass")).toString().size(), 32);
    EXPECT_TRUE(o.contains(QStringLiteral("KeptCommandLine")));
    EXPECT_EQ(o.value(QStringLiteral("KeptCommandLine")).toString(),
              QStringLiteral("-serve *** -ADMIN *** -CONNECT host:1001:*** -ADD x.txt"));
    EXPECT_TRUE(o.contains(QStringLiteral("ResoutionWidth")));
    EXPECT_TRUE(o.contains(QStringLiteral("ServerInfomationInterval")));
}
