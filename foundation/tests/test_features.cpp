// The feature table and client versions: codes and flags, the list files, version look-up and
// the negotiation of the lowest version between host and clients.

#include "LanguageTestEnv.h"
#include "foundation/features/Features.h"

#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::foundation::testing;
using T = RecordingTableServices;

namespace {

const QString kOwn = QStringLiteral("1.3.533");
// The middle dot that stands before the text number in announcements such as 9096. Giving the code
// point keeps it independent of how the source file is encoded.
const QString kDot = QString(QChar(0x00B7));

// Builds the bytes of a list file, with a line end after the last line too. An empty list must
// give zero bytes and not a lone line end, because the tests for empty files depend on it.
QByteArray Cp1252Lines(const QStringList& lines)
{
    if (lines.isEmpty())
        return QByteArray();
    return tavik::platform::Cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Each id equals the position of its line, which a feature needs to get its flag. Both places
// marked %1 are filled by the one argument, as in "12 True|Desc 12".
QStringList EighteenFeatures()
{
    QStringList lines;
    for (int id = 0; id < 18; ++id)
        lines << QStringLiteral("%1 True|Desc %1").arg(id);
    return lines;
}

// Newest first, the order the look-up of unlisted versions relies on. Each hex digit of a code
// covers four features, the leftmost digit features 0 to 3 with its highest bit for feature 0. So
// 7FFFC switches on 1 to 17, and 70000 switches on 1 to 3.
const QStringList kThreeVersions = {
    QStringLiteral("1 3 533 7FFFC|Own"),
    QStringLiteral("1 3 527 7FF60|Older"),
    QStringLiteral("1 2 0 70000|Oldest"),
};

class FeaturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.writeLanguage({
            QStringLiteral("1\t1"),
            QStringLiteral("2\tEnglish"),
            QStringLiteral("8033\tNo versions"),
            QStringLiteral("8034\tNo features"),
            QStringLiteral("8035\tInstallation error"),
            QStringLiteral("9096\tServer <A1> compatible with <A2>"),
            QStringLiteral("9097\tClient <A1> runs as <A2>"),
            QStringLiteral("END"),
        }));
        ASSERT_TRUE(env.texts.LoadLanguage(1));
    }

    // Writes the two files and loads them.
    Expected<void> load(const QStringList& featureLines, const QStringList& versionLines)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(env.writeDb(QStringLiteral("Feature.dat"), Cp1252Lines(featureLines)));
        EXPECT_TRUE(env.writeDb(QStringLiteral("Version.dat"), Cp1252Lines(versionLines)));
        return features.LoadFeatures();
    }
    // Reads the flags object handed to Features and not Features itself, so it shows what other
    // users of those flags would see.
    QList<int> enabled() const
    {
        QList<int> on;
        for (int id = 0; id < env.flags.size(); ++id) {
            if (env.flags.FeatureEnabled(id))
                on << id;
        }
        return on;
    }
    static QList<int> range(int first, int last)
    {
        QList<int> out;
        for (int id = first; id <= last; ++id)
            out << id;
        return out;
    }

    // Must be declared before `features`, which is built from references to its members and logs
    // into it.
    LanguageTestEnv env;
    Features features{env.folder, env.prompts, env.texts, env.table, env.flags, kOwn,
                      [this](const QString& line) { env.logLines << line; }};
};

TEST(FeatureCode, HexDigitsAndPadding)
{
    using namespace tavik::foundation::features;
    // 18 features need five hex digits of four bits each, so a shorter code is filled with zeros
    // on the left. With no features nothing is padded.
    EXPECT_EQ(padCode(QStringLiteral("8"), 18), QStringLiteral("00008"));
    EXPECT_EQ(padCode(QStringLiteral("80000"), 18), QStringLiteral("80000"));
    EXPECT_EQ(padCode(QStringLiteral("F"), 0), QStringLiteral("F"));
    // Bit 0 is the highest bit of the digit: 8 sets only bit 0, 1 only bit 3, and E sets bits 0 to
    // 2. Lower-case letters and characters that are not hex digits count as zero.
    const struct {
        char digit;
        bool bits[4];
    } cases[] = {
        {'8', {true, false, false, false}}, {'1', {false, false, false, true}}, {'E', {true, true, true, false}},
        {'F', {true, true, true, true}},    {'0', {false, false, false, false}}, {'e', {false, false, false, false}},
        {'G', {false, false, false, false}}, {' ', {false, false, false, false}},
    };
    for (const auto& c : cases) {
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(Features::TestHexBit(QLatin1Char(c.digit), n), c.bits[n]) << c.digit << " bit " << n;
    }
    EXPECT_FALSE(Features::TestHexBit(QLatin1Char('F'), 4));
}

TEST(FeatureCode, VersionTexts)
{
    using namespace tavik::foundation::features;
    EXPECT_EQ(parseVersion(QStringLiteral("1.3.533")), (VersionNumber{1, 3, 533}));
    // 32767 is the largest value a part may have; 32768 is refused below, as are signs, blanks,
    // missing parts and anything after the third number.
    EXPECT_EQ(parseVersion(QStringLiteral("0.0.32767")), (VersionNumber{0, 0, 32767}));
    for (const char* bad : {"1.3", "a.b.c", "1.3.99999", "1.3.32768", "1.3.-1", " 1.3.5", "1.3.5.", "1..3", "", "1.3.5x"})
        EXPECT_FALSE(parseVersion(QString::fromLatin1(bad))) << bad;
    // Each part is compared on its own, so the result may be a version that neither side has: 3
    // against 2 gives 2, and 533 against 600 gives 533.
    EXPECT_EQ(lowestPerComponent({1, 3, 533}, {1, 2, 600}), (VersionNumber{1, 2, 533}));
}

TEST_F(FeaturesTest, ShortCodesLineUpByTheirLastDigit)
{
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
    // Loading already applies the code of the own version; no separate call is needed.
    EXPECT_EQ(enabled(), range(1, 17)) << "the own version's code 7FFFC";
    const struct {
        const char* code;
        QList<int> on;
    } cases[] = {
        {"8", {16}},
        {"80000", {0}},
        {"E", {16, 17}}, // padded to 0000E: features 16, 17 (18 and 19 are not listed)
        {"E0000", {0, 1, 2}},
        {"e0000", {}},
        {"7FF60", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
    };
    // Each code replaces the one before it completely: after "8" has switched on 16, "80000"
    // leaves only 0 on.
    for (const auto& c : cases) {
        features.ApplyFeatureCode(QString::fromLatin1(c.code));
        EXPECT_EQ(enabled(), c.on) << c.code;
    }
}

// The third line carries id 5 where 2 belongs. The entry stays in the list, but flag 2 remains off
// even under a code with every bit set. The later lines keep their places, so 5 and 17 work as
// usual.
TEST_F(FeaturesTest, AFeatureOutOfPlaceNeverGetsAFlag)
{
    QStringList lines = EighteenFeatures();
    lines[2] = QStringLiteral("5 True|Misplaced");
    ASSERT_TRUE(load(lines, kThreeVersions));
    EXPECT_EQ(features.FeatureList().size(), 18);
    features.ApplyFeatureCode(QStringLiteral("FFFFF"));
    EXPECT_FALSE(features.FeatureEnabled(2));
    EXPECT_TRUE(features.FeatureEnabled(5));
    EXPECT_TRUE(features.FeatureEnabled(17));
}

// After the insertion the lines are 0, empty, 1, 2 and the broken one. Three features are read,
// while the flags count four lines including the empty one. In the version file the part "x" ends
// reading, so the entry after it is lost as well. Each file logs one unreadable line.
TEST_F(FeaturesTest, LoadingStopsAtAnUnreadableLineAndKeepsWhatWasRead)
{
    QStringList lines = EighteenFeatures();
    lines.insert(1, QString());          // an empty line is skipped but counts for the flags
    lines[4] = QStringLiteral("3 True"); // no "|"
    ASSERT_TRUE(
        load(lines, kThreeVersions + QStringList{QStringLiteral("1 x 0 8|Bad"), QStringLiteral("1 0 0 8|Lost")}));
    EXPECT_EQ(features.FeatureList().size(), 3);
    EXPECT_EQ(env.flags.size(), 4);
    EXPECT_EQ(features.VersionList().size(), 3);
    EXPECT_EQ(features.VersionList()[1].FeatureCode, QStringLiteral("7FF60"));
    EXPECT_EQ(features.VersionList()[1].Name, QStringLiteral("1.3.527"));
    EXPECT_EQ(env.logLines.filter(QStringLiteral("unreadable")).size(), 2);
}

// An empty feature file is reported to the user but does not make loading fail: a single built-in
// entry, available and at place 0, takes the place of the list.
TEST_F(FeaturesTest, AnEmptyFeatureFileGoesOnWithTheBannedClientLine)
{
    ASSERT_TRUE(load({}, kThreeVersions));
    ASSERT_EQ(env.prompts.messages.size(), 1);
    EXPECT_EQ(env.prompts.messages[0].text, QStringLiteral("No features"));
    EXPECT_EQ(env.prompts.messages[0].title, QStringLiteral("Installation error"));
    EXPECT_EQ(env.prompts.messages[0].icon, tavik::platform::Prompts::Icon::Critical);
    ASSERT_EQ(features.FeatureList().size(), 1);
    EXPECT_EQ(features.FeatureList()[0].Description, QStringLiteral("Banned Client"));
    EXPECT_TRUE(features.FeatureList()[0].Available);
}

TEST_F(FeaturesTest, AnEmptyVersionFileEndsTheProgramAndAMissingOneDoesNot)
{
    // Unlike the empty feature file, an empty version file makes LoadFeatures fail after the
    // message.
    ASSERT_FALSE(load(EighteenFeatures(), {}));
    ASSERT_EQ(env.prompts.messages.size(), 1);
    EXPECT_EQ(env.prompts.messages[0].text, QStringLiteral("No versions"));
    EXPECT_EQ(env.prompts.messages[0].title, QStringLiteral("Installation error"));

    // A file holding just a zero byte fails in the same way as an empty one.
    ASSERT_TRUE(env.writeDb(QStringLiteral("Version.dat"), QByteArray(1, '\0')));
    EXPECT_FALSE(features.LoadVersionFile());

    // With the file gone, loading succeeds with an empty list. The own version then has no code,
    // so no feature is on.
    QFile::remove(env.dbFile(QStringLiteral("Version.dat")));
    EXPECT_TRUE(features.LoadFeatures());
    EXPECT_TRUE(features.VersionList().isEmpty());
    EXPECT_EQ(enabled(), QList<int>{});
}

TEST_F(FeaturesTest, UnlistedVersionsGoBeforeTheFirstOlderEntry)
{
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
    ASSERT_TRUE(features.OwnVersion());
    EXPECT_EQ(features.OwnVersion()->Name, kOwn);
    EXPECT_EQ(features.VersionNameInForce(), kOwn);
    auto names = [&] {
        QStringList out;
        for (const auto& v : features.VersionList())
            out << v.Name;
        return out;
    };
    // 1.3.527 is the first entry older than 1.3.530, so the new entry goes in front of it and
    // takes over its code.
    EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.3.530")), QStringLiteral("7FF60"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1.3.533"), QStringLiteral("1.3.530"), QStringLiteral("1.3.527"),
                                    QStringLiteral("1.2.0")}));
    // Having no line of its own in the file, the added entry uses its version text as description.
    EXPECT_EQ(features.VersionList()[1].Description, QStringLiteral("1.3.530"));
    // A listed version is found, not inserted twice.
    EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.3.530")), QStringLiteral("7FF60"));
    EXPECT_EQ(features.VersionList().size(), 4);
    // Older part by part: revision 533 is below 600, so 1.2.600 goes first with the newest code.
    EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.2.600")), QStringLiteral("7FFFC"));
    EXPECT_EQ(names().first(), QStringLiteral("1.2.600"));
    // No entry is older than 1.1.0 in any part, so the code is empty and nothing is added: the
    // size stays at 5. A text that is not a version, as in the last check, gives no value at all,
    // which callers must tell apart from an empty code.
    EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.1.0")), QString());
    EXPECT_EQ(features.VersionList().size(), 5);
    EXPECT_FALSE(features.GetFeatureCode(QStringLiteral("1.3")));
}

// Each revision here is higher than all listed ones and would add an entry at the front. The loop
// asks for 50 more than the limit: the list ends at exactly kMaxVersions, yet the look-ups beyond
// it still return the right code.
TEST_F(FeaturesTest, ThePeerVersionListStaysBounded)
{
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
    for (int revision = 600; revision < 600 + Features::kMaxVersions + 50; ++revision)
        EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.3.%1").arg(revision)), QStringLiteral("7FFFC"));
    EXPECT_EQ(features.VersionList().size(), Features::kMaxVersions);
}

TEST_F(FeaturesTest, BannedVersionsMorePlayersAndDealer)
{
    // The code 80000 has only the bit of feature 0 set, and that is what marks a version as
    // banned.
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions + QStringList{QStringLiteral("1 1 0 80000|Banned")}));
    EXPECT_TRUE(features.IsBannedVersion(QStringLiteral("1.1.0")));
    EXPECT_FALSE(features.IsBannedVersion(QStringLiteral("1.3.527")));
    EXPECT_FALSE(features.IsBannedVersion(QString()));
    EXPECT_FALSE(features.IsBannedVersion(QStringLiteral("x.y")));
    EXPECT_TRUE(features.SupportsMorePlayers(QStringLiteral("1.3.533")));
    EXPECT_FALSE(features.SupportsMorePlayers(QStringLiteral("1.3.527")));
    // An empty version means the own one here, whereas IsBannedVersion answers false for it.
    // Malformed text counts as not supported.
    EXPECT_TRUE(features.SupportsMorePlayers(QString())) << "the own version";
    EXPECT_TRUE(features.SupportsDealer(QStringLiteral("1.3.527")));
    EXPECT_FALSE(features.SupportsDealer(QStringLiteral("1.2.0")));
    EXPECT_FALSE(features.SupportsDealer(QStringLiteral("x.y")));
}

// A host of 1.3.533 negotiating with its clients.
class HostNegotiation : public FeaturesTest {
protected:
    // Hosting is switched on only after loading, so the recorded calls come from the steps of the
    // test alone.
    void SetUp() override
    {
        FeaturesTest::SetUp();
        ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
        env.table.hosting = true;
    }
    static QString disabled(int id) { return QStringLiteral("=H;T=Feature %1: Desc %1 Disabled").arg(id); }
};

// Going from 7FFFC to 7FF60 changes the fourth digit from F to 6, which drops 12 and 15, and the
// fifth from C to 0, which drops 16 and 17. The order is fixed: first the answer to the seat that
// reported, then one line for each dropped feature, then the version for the table, and last the
// compatibility line.
TEST_F(HostNegotiation, AnOlderClientLowersTheTableAndLeavingRestoresIt)
{
    env.table.versions = {QStringLiteral("1.3.527")};
    features.ApplyLowestVersion(QStringLiteral("1.3.527"), false, 3);
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::sentTo(3, QStringLiteral("=H;T=Setting Client Versions;VER=1.3.527")),
                                   T::executed(disabled(12)),
                                   T::executed(disabled(15)),
                                   T::executed(disabled(16)),
                                   T::executed(disabled(17)),
                                   T::executed(QStringLiteral("=H;T=Setting Client Versions;VER=1.3.527")),
                                   T::executed(QStringLiteral("=H;T=") + kDot
                                               + QStringLiteral("9096:<CLI>:1.3.533:1.3.527")),
                               }));
    EXPECT_EQ(features.FeatureCodeInForce(), QStringLiteral("7FF60"));
    EXPECT_EQ(features.VersionNameInForce(), QStringLiteral("1.3.527"));
    EXPECT_FALSE(features.FeatureEnabled(12));

    // The same report again changes nothing but the answer to the client.
    env.table.calls.clear();
    features.ApplyLowestVersion(QStringLiteral("1.3.527"), false, 3);
    EXPECT_EQ(env.table.calls,
              (QList<T::Call>{T::sentTo(3, QStringLiteral("=H;T=Setting Client Versions;VER=1.3.527"))}));

    // The client's seat is unloaded: back to the own code, announced, nothing disabled.
    env.table.calls.clear();
    env.table.versions.clear();
    // An empty version reports nobody new; the lowest version is worked out again from the clients
    // still at the table. With none left, that is the host's own.
    features.ApplyLowestVersion(QString());
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::executed(QStringLiteral("=H;T=Setting Client Versions;VER=1.3.533")),
                                   T::executed(QStringLiteral("=H;T=") + kDot
                                               + QStringLiteral("9096:<CLI>:1.3.533:1.3.533")),
                               }));
    EXPECT_EQ(features.FeatureCodeInForce(), QStringLiteral("7FFFC"));
    EXPECT_TRUE(features.FeatureEnabled(12));
}

// Under the code 70000 of version 1.2.0 only features 1 to 3 stay on, and the last line is then
// written out in full instead of as text number 9096 with its values.
TEST_F(HostNegotiation, WithoutNumberedTextsTheCompatibilityLineIsSent)
{
    features.ApplyLowestVersion(QStringLiteral("1.2.0"), false, 5);
    const QStringList executed = env.table.texts(T::Kind::Execute);
    ASSERT_FALSE(executed.isEmpty());
    EXPECT_EQ(executed.last(), QStringLiteral("=H;T=Server 1.3.533 running in compatibility mode for Client 1.2.0"));
    EXPECT_EQ(enabled(), range(1, 3));
}

// From 1.3.533 and 1.2.600 the lowest parts are 1, 2 and 533. The entry "bogus" is left out and
// does not spoil the result.
TEST_F(HostNegotiation, TheLowestVersionIsTakenPartByPart)
{
    env.table.versions = {QStringLiteral("1.3.533"), QStringLiteral("1.2.600"), QStringLiteral("bogus")};
    features.ApplyLowestVersion(QString());
    EXPECT_EQ(features.VersionNameInForce(), QStringLiteral("1.2.533"));
    // 1.3.527 is the first entry older in some part (its revision), so 1.2.533 takes its code.
    EXPECT_EQ(features.FeatureCodeInForce(), QStringLiteral("7FF60"));
    // The combined version was not listed, so it has been added in front of the entry whose code
    // it took.
    EXPECT_EQ(features.VersionList()[1].Name, QStringLiteral("1.2.533"));
    EXPECT_EQ(env.table.texts(T::Kind::Execute).filter(QStringLiteral("VER=1.2.533")).size(), 1);
}

// A text that is not a version has no effect on the table: the reporting seat gets no answer, the
// code in force stays the host's own, and one log line is written for each report.
TEST_F(HostNegotiation, MalformedVersionsAreLoggedAndTakenAsNone)
{
    for (const char* bad : {"1.3", "a.b.c", "1.3.99999"}) {
        env.table.calls.clear();
        env.logLines.clear();
        features.ApplyLowestVersion(QString::fromLatin1(bad), false, 3);
        EXPECT_TRUE(env.table.calls.isEmpty()) << bad;
        EXPECT_EQ(env.logLines.filter(QStringLiteral("not a version")).size(), 1) << bad;
        EXPECT_EQ(features.FeatureCodeInForce(), QStringLiteral("7FFFC"));
    }
}

// While such a connection is pending, the flags already follow the lower version, but the code in
// force still reads 7FFFC. During that time the two must not be taken as equal.
TEST_F(HostNegotiation, APendingAdministrationConnectionHoldsTheAnnouncement)
{
    env.table.adminPending = true;
    features.ApplyLowestVersion(QStringLiteral("1.3.527"), false, 3);
    EXPECT_EQ(features.FeatureCodeInForce(), QStringLiteral("7FFFC"));
    EXPECT_FALSE(features.FeatureEnabled(12)) << "the flags follow the code at once";
    EXPECT_TRUE(env.table.texts(T::Kind::Execute).filter(QStringLiteral("Setting Client Versions")).isEmpty());
}

// Switching from 7FFFC to 80000 turns off features 1 to 17, one line each, and turns on 0 without
// a line. On the way back 0 goes off silently, and features that come on are not announced either.
TEST_F(FeaturesTest, FeatureZeroGoingOffIsNotAnnounced)
{
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
    env.table.hosting = true;
    features.ApplyFeatureCode(QStringLiteral("80000"));
    EXPECT_EQ(env.table.calls.size(), 17);
    env.table.calls.clear();
    features.ApplyFeatureCode(QStringLiteral("7FFFC"));
    EXPECT_FALSE(features.FeatureEnabled(0));
    EXPECT_TRUE(env.table.calls.isEmpty());
}

// A connected client does not lower itself, even when it is given an older version. Only the call
// with the second argument true, which carries the host's decision, changes flags and version. The
// lines are then added locally and not sent to the table, since the host has made its own
// announcement.
TEST_F(FeaturesTest, AConnectedClientWaitsForTheHostsAnnouncement)
{
    ASSERT_TRUE(load(EighteenFeatures(), kThreeVersions));
    env.table.connectedClient = true;
    env.table.versions = {QStringLiteral("1.3.527")};
    features.ApplyLowestVersion(QStringLiteral("1.3.527"));
    features.ApplyLowestVersion(QString());
    EXPECT_TRUE(env.table.calls.isEmpty());
    EXPECT_TRUE(features.FeatureEnabled(12));

    features.ApplyLowestVersion(QStringLiteral("1.3.527"), true);
    EXPECT_EQ(env.table.calls, (QList<T::Call>{
                                   T::added(QStringLiteral("Feature 12: Desc 12 Disabled"), false),
                                   T::added(QStringLiteral("Feature 15: Desc 15 Disabled"), false),
                                   T::added(QStringLiteral("Feature 16: Desc 16 Disabled"), false),
                                   T::added(QStringLiteral("Feature 17: Desc 17 Disabled"), false),
                                   T::added(QStringLiteral("Client 1.3.533 runs as 1.3.527"), false),
                               }));
    // The version in force carries the name and code the host announced, while OwnVersion and the
    // list keep their entries.
    ASSERT_TRUE(features.ActiveVersion());
    EXPECT_EQ(features.ActiveVersion()->Name, QStringLiteral("1.3.527"));
    EXPECT_EQ(features.ActiveVersion()->FeatureCode, QStringLiteral("7FF60"));
    EXPECT_TRUE(features.RemoteAdminFeature());
    EXPECT_FALSE(features.FeatureEnabled(12));
    EXPECT_EQ(features.VersionList()[1].Name, QStringLiteral("1.3.527")) << "the list entry is not renamed";
}

// Runs on the list files that are installed with the program, so a change to their number of
// features, versions or codes has to be matched here. They hold one version more than the short
// list above, the banned 1.1.0. QFile::copy does not overwrite, so the target files must not exist
// yet.
TEST_F(FeaturesTest, TheInstalledFilesGiveTheOwnVersionFeaturesOneToSeventeen)
{
    ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Feature.dat"), env.dbFile(QStringLiteral("Feature.dat"))));
    ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Version.dat"), env.dbFile(QStringLiteral("Version.dat"))));
    ASSERT_TRUE(features.LoadFeatures());
    EXPECT_EQ(features.FeatureList().size(), 18);
    EXPECT_EQ(features.VersionList().size(), 4);
    EXPECT_EQ(enabled(), range(1, 17));
    EXPECT_TRUE(features.IsBannedVersion(QStringLiteral("1.1.0")));
    EXPECT_FALSE(features.SupportsMorePlayers(QStringLiteral("1.3.527")));
    EXPECT_EQ(features.GetFeatureCode(QStringLiteral("1.2.0")), QStringLiteral("70000"));
}

} // namespace
