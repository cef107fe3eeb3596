// Database patch files.
#include "test_db_env.h"

#include "foundation/db/Patch.h"
#include "foundation/db/SqlUtil.h"

using namespace tavik;
using namespace tavik::testdb;
using namespace tavik::foundation::db;

namespace {

QString Fixture(const char* name)
{
    return TAVIK_FIXTURES + QStringLiteral("/db/") + QLatin1String(name);
}

// The member order matters: database takes env.ctx, and engine takes database and env.table, so
// env must be constructed first and destroyed last.
struct PatchFixture : ::testing::Test {
    DbEnv env;
    Database database{env.ctx};
    PatchEngine engine{database, env.table};

    void SetUp() override
    {
        const QString path = env.dbDir() + QStringLiteral("/Cards.mdb");
        MakeDatabase(path, kPasswordADefault);
        // The password must match the one the file was just made with. A fatal failure in SetUp()
        // makes gtest skip the test body, so no test runs on a closed database.
        ASSERT_TRUE(database.OpenConnectionString(QStringLiteral("Data Source=") + path +
                                                  QStringLiteral(";PWD=") + kPasswordADefault));
    }
    QString scalar(const QString& sql) { return SqlScalar(database.connection(), sql).value; }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // The tests read an empty result as "no version recorded yet".
    QString version() { return scalar(QStringLiteral("SELECT Description FROM tlkpVersions WHERE Version = 'Tavik'")); }
};

// The parameter is the name of a fixture file. The files share one set of expectations, so their
// log lines and row counts must be identical.
struct PatchLineEnds : PatchFixture, ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(PatchLineEnds, VariablesLogLinesAndAffectedRecords)
{
    const PatchEngine::Result r = engine.ApplyPatch(Fixture(GetParam()), false);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.failures, 0);
    EXPECT_TRUE(env.prompts.messages.isEmpty()) << env.prompts.messages.join(u'|').toStdString();
    // The whole log is compared, order included: 9092 opens a run and 9093 closes one without
    // failures. The 9129 line gives the affected record count, 1, before the statement as it ran.
    // Query results follow as a line of column names and one line for each record. The doubled
    // quote belongs to the SQL text only, so the stored value prints as it's.
    EXPECT_EQ(env.table.lines,
              (QStringList{QStringLiteral("9092"),
                           QStringLiteral("9129 1 INSERT INTO Notes (Name, Value) VALUES ('it''s', 'one')"),
                           QStringLiteral("Name;Value"), QStringLiteral("it's;one"), QStringLiteral("it's;one"),
                           QStringLiteral("Colon;Was"), QStringLiteral("x:y;[]"), QStringLiteral("9093")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Notes WHERE Name = 'it''s'")), 2);
    // Without the version check the version row is not written.
    EXPECT_TRUE(version().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Patch, PatchLineEnds, ::testing::Values("vars.Tavik", "vars_lf.Tavik"));

TEST_F(PatchFixture, FailuresAreReportedCountedAndUndoOnlyThemselves)
{
    const PatchEngine::Result r = engine.ApplyPatch(Fixture("failures.Tavik"), true);
    EXPECT_TRUE(r.applied);
    // Missing, AlsoMissing, two statements in one piece, the duplicate key, the undefined name.
    EXPECT_EQ(r.failures, 5);
    const QStringList& shown = env.prompts.messages;
    // There is one message more than there are failures. The size check is fatal because the lines
    // below index into the list.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Automatic database patch\r\n\r\nINSERT INTO Missing VALUES (1)\r\n\r\n")));
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral(" Broken on purpose\r\n\r\nINSERT INTO AlsoMissing VALUES (1)")));
    EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral(" Broken on purpose\r\n\r\nselect 1 AS One; select 2")));
    EXPECT_TRUE(shown.at(4).startsWith(QStringLiteral("8092 Nope")));
    // The statement on StillMissing is looked for in the log file, since it is not among the
    // failures counted above.
    bool silentLogged = false;
    for (const QString& line : env.logLines())
        silentLogged = silentLogged || line.contains(QStringLiteral("StillMissing"));
    EXPECT_TRUE(silentLogged);
    // Row 7 is kept although other statements failed, and row 8 is absent. Together they tell a
    // failed piece being undone from the whole patch being rolled back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DeckTypeName FROM tlkpDeckTypes WHERE DeckTypeID = 7")), QStringLiteral("Kept"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeID = 8")), 0);
    // With failures the closing line is 9094 and the count, in place of 9093.
    EXPECT_EQ(env.table.lines.last(), QStringLiteral("9094 5"));
    // A failed start-up patch leaves the version row alone and runs whole again.
    EXPECT_TRUE(version().isEmpty());
    // No version was stored by the first run, so the version check lets the same file through
    // again.
    EXPECT_TRUE(engine.ApplyPatch(Fixture("failures.Tavik"), true).applied);
}

TEST_F(PatchFixture, VersionsCompareAsDecimalsAndNocheckRunsEveryStart)
{
    // The database has no version row yet, so this first run executes the checked and the
    // unchecked statements and stores 1.10.
    PatchEngine::Result r = engine.ApplyPatch(Fixture("checked.Tavik"), true);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(version(), QStringLiteral("1.10"));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT [Date] FROM tlkpVersions WHERE Version = 'Tavik'")).isEmpty());
    // Emptied so that the check after the second run sees that run's lines alone.
    env.table.lines.clear();

    r = engine.ApplyPatch(Fixture("checked.Tavik"), true); // 1.10 is not newer than 1.10
    EXPECT_FALSE(r.applied);
    EXPECT_TRUE(env.table.lines.isEmpty());
    // Although the second run reports applied as false, its unchecked part ran: "every start" now
    // has two rows and "once" still has one. So a false result does not mean that the database is
    // unchanged.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeName = 'every start'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeName = 'once'")), 1);

    EXPECT_TRUE(engine.ApplyPatch(Fixture("older.Tavik"), true).applied); // 1.9 is newer than 1.10
    EXPECT_EQ(version(), QStringLiteral("1.9"));
    // The order of these calls matters. This file carries 1.10, which is refused only because 1.9
    // was stored just before; on a fresh database the same file is applied.
    EXPECT_FALSE(engine.ApplyPatch(Fixture("header_only.Tavik"), true).applied);
    // With the version check off, the stored 1.9 does not hold back a file that was refused
    // earlier.
    EXPECT_TRUE(engine.ApplyPatch(Fixture("checked.Tavik"), false).applied);

    // Version 0 is exempt from the comparison: it is applied on both passes, once over a higher
    // version and once over its own 0. Each pass adds a "zero" row, and 0 replaces the stored
    // version.
    for (int start = 0; start < 2; ++start)
        EXPECT_TRUE(engine.ApplyPatch(Fixture("version0.Tavik"), true).applied);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeName = 'zero'")), 2);
    EXPECT_EQ(version(), QStringLiteral("0"));
}

TEST_F(PatchFixture, HeaderOnlyAtStartWritesTheVersionRow)
{
    const PatchEngine::Result r = engine.ApplyPatch(Fixture("header_only.Tavik"), true);
    EXPECT_TRUE(r.applied);
    // A patch without statements still counts as applied, and the log gets its opening and closing
    // lines with nothing between them.
    EXPECT_EQ(r.statementsRun, 0);
    EXPECT_EQ(version(), QStringLiteral("1.10"));
    EXPECT_EQ(env.table.lines, (QStringList{QStringLiteral("9092"), QStringLiteral("9093")}));
}

TEST_F(PatchFixture, WrongHeaderOrMissingFileRunsNothing)
{
    // A wrong header and a missing file both report opened as false. Only the message tells them
    // apart: 8093 for the header, 8078 with further text for the missing file.
    EXPECT_FALSE(engine.ApplyPatch(Fixture("bad_header.Tavik"), true).opened);
    EXPECT_FALSE(engine.ApplyPatch(Fixture("absent.Tavik"), true).opened);
    ASSERT_EQ(env.prompts.messages.size(), 2);
    EXPECT_EQ(env.prompts.messages.at(0), QStringLiteral("8093"));
    EXPECT_TRUE(env.prompts.messages.at(1).startsWith(QStringLiteral("8078 ")));
    EXPECT_TRUE(env.table.lines.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeName = 'never'")), 0);
}

TEST_F(PatchFixture, SubstitutedValuesAreNeverExpandedAgain)
{
    // The value holds its own placeholder and a quote. Scanning the inserted text again would
    // never end, and an undoubled quote would close an SQL string early.
    engine.SetPatchVariable(QStringLiteral("A"), QStringLiteral("{VAR:A}'"));
    QString statement = QStringLiteral("x {VAR:A} y {VAR:A}");
    EXPECT_TRUE(engine.SubstitutePatchVariables(statement));
    EXPECT_EQ(statement, QStringLiteral("x {VAR:A}'' y {VAR:A}''"));
    // Substitution stops at the first undefined name. The A before it is already replaced, B and
    // the A after it stay as written, and the false result tells the caller not to run the
    // half-expanded statement.
    statement = QStringLiteral("{VAR:A} {VAR:B} {VAR:A}");
    EXPECT_FALSE(engine.SubstitutePatchVariables(statement));
    EXPECT_EQ(statement, QStringLiteral("{VAR:A}'' {VAR:B} {VAR:A}"));
}

TEST(PatchVersion, LeadingDecimalNumber)
{
    EXPECT_DOUBLE_EQ(PatchVersionNumber(QStringLiteral("1.10")), 1.1);
    // The parts are not compared one by one: 1.10 reads as 1.1 and so lies below 1.9. Text without
    // a leading number counts as 0, and trailing letters are dropped.
    EXPECT_LT(PatchVersionNumber(QStringLiteral("1.10")), PatchVersionNumber(QStringLiteral("1.9")));
    EXPECT_DOUBLE_EQ(PatchVersionNumber(QString()), 0.0);
    EXPECT_DOUBLE_EQ(PatchVersionNumber(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(PatchVersionNumber(QStringLiteral("2b")), 2.0);
}

TEST(PatchInstalled, AppliesToTheStarterDatabaseAndAgain)
{
    StarterDb s;
    PatchEngine engine(s.database, s.env.table);
    const QString patch = TAVIK_SHARE_DIR + QStringLiteral("/db/patch.Tavik");
    PatchEngine::Result r = engine.ApplyPatch(patch, true);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(s.env.table.lines.last(), QStringLiteral("9093"));
    EXPECT_TRUE(s.env.table.lines.contains(QStringLiteral("All-Basic-Land;5")));
    EXPECT_EQ(SqlScalar(s.db(), QStringLiteral("SELECT Description FROM tlkpVersions WHERE Version = 'Tavik'")).value,
              QStringLiteral("1.0"));
    // Counted after the first run, so the second run must not add deck types: the installed patch
    // has to stay repeatable when no version check holds it back.
    const int types = s.count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes"));
    r = engine.ApplyPatch(patch, false); // as the card import reapplies it
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes")), types);
    EXPECT_TRUE(s.env.prompts.messages.isEmpty());
}

TEST_F(PatchFixture, MenuActionAppliesTheChosenFileWithoutTheVersionCheck)
{
    // No file has been queued in env.prompts.files, which stands for a cancelled file dialog. The
    // path pushed next is the one the second call picks up.
    EXPECT_FALSE(engine.LoadDatabasePatch()); // cancelled
    env.prompts.files.push_back(Fixture("version0.Tavik"));
    EXPECT_TRUE(engine.LoadDatabasePatch());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlkpDeckTypes WHERE DeckTypeName = 'zero'")), 1);
    EXPECT_TRUE(version().isEmpty());
}
