// SQL helpers, scripts and the card rows AddCardToDeck makes.
#include "test_db_env.h"

#include "foundation/db/DeckRows.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/db/SqliteStatement.h"

#include <QLocale>

using namespace tavik;
using namespace tavik::testdb;
using namespace tavik::foundation::db;

// Pins the three text builders down by exact output, since their results are pasted straight into
// SQL.
TEST(SqlText, QuoteLikeAndJoin)
{
    struct Case {
        QString in, quoted, like;
    };
    // LikePattern wraps the text in "%" and turns a space into "%" too, so "a b" matches any text
    // holding "a" and later "b". It leaves the apostrophe single: "Warden's Oath" gives
    // "%Warden's%Oath%", so a pattern still needs SqlQuote before it becomes a literal. A null
    // QString gives an empty literal, not the word NULL.
    const Case cases[] = {
        {QStringLiteral("Warden's Oath"), QStringLiteral("'Warden''s Oath'"), QStringLiteral("%Warden's%Oath%")},
        {QString(), QStringLiteral("''"), QStringLiteral("%%")},
        {QStringLiteral("a b"), QStringLiteral("'a b'"), QStringLiteral("%a%b%")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SqlQuote(c.in), c.quoted);
        EXPECT_EQ(LikePattern(c.in), c.like);
    }
    EXPECT_EQ(JoinArray({QStringLiteral("one")}), QStringLiteral("one"));
    EXPECT_EQ(JoinArray({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral(",,")),
              QStringLiteral("a,,b,,c"));
    // Without a second argument the separator is one space.
    EXPECT_EQ(JoinArray({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a b"));
}

TEST(SqlText, StrictIntegers)
{
    // The whole text has to be a decimal integer with an optional minus sign. A trailing blank, a
    // hex prefix, a fraction or an SQL tail after a valid digit makes the call fail instead of
    // yielding the leading number.
    qint64 v = 0;
    EXPECT_TRUE(ParseStrictInt(QStringLiteral("-1"), v));
    EXPECT_EQ(v, -1);
    for (const char* bad : {"", "-", "1 ", "1;DROP TABLE tblCards", "0x10", "1.0", "12a"})
        EXPECT_FALSE(ParseStrictInt(QString::fromLatin1(bad), v)) << bad;
}

TEST(SqlScript, SplitsOutsideQuotesAndComments)
{
    // Five of the semicolons here sit inside a line comment, a string literal, a block comment, a
    // bracketed name and a double-quoted name, and none of those may end a statement. The last
    // piece holds just a comment before its semicolon and is dropped, which leaves three
    // statements.
    const QStringList parts = SplitSqlScript(QStringLiteral(
        "-- a; comment\nCREATE TABLE t (a TEXT);\nINSERT INTO t VALUES ('x;y');\n/* ; */ INSERT INTO [t;] VALUES (\"a;\");\n-- only\n;"));
    ASSERT_EQ(parts.size(), 3);
    // A comment ahead of a statement may stay attached to it, so this part and the third are
    // matched by their ending. The second has no comment and must match exactly.
    EXPECT_TRUE(parts.at(0).endsWith(QStringLiteral("CREATE TABLE t (a TEXT)")));
    EXPECT_EQ(parts.at(1), QStringLiteral("INSERT INTO t VALUES ('x;y')"));
    EXPECT_TRUE(parts.at(2).endsWith(QStringLiteral("INSERT INTO [t;] VALUES (\"a;\")")));
}

TEST(SqlErrors, AReadOnlyFolderOrFileIsNamedInTheCause)
{
    // SQLite says only "unable to open database file" when WAL cannot make its side files.
    struct Case {
        long number;
        bool folderWritable, fileWritable;
        const char* description;
    };
    // The cause is named only if the error number and the matching flag agree: 14 with a folder
    // that is not writable, 8 with a file that is not writable. Error 14 with both writable keeps
    // the plain SQLite text, and so does 11 even though both flags are false, because a damaged
    // file has nothing to do with permissions.
    const Case cases[] = {
        {14, false, true, "the folder /data/db is read-only (unable to open database file)"},
        {8, true, false, "the database file /data/db/Cards.mdb is read-only (attempt to write a readonly database)"},
        {14, true, true, "unable to open database file"},
        {11, false, false, "database disk image is malformed"},
    };
    for (const Case& c : cases) {
        const QString sqlite = c.number == 14  ? QStringLiteral("unable to open database file")
                               : c.number == 8 ? QStringLiteral("attempt to write a readonly database")
                                               : QStringLiteral("database disk image is malformed");
        const tavik::foundation::ErrInfo info = ExplainReadOnly(
            {c.number, sqlite, {}, 0}, QStringLiteral("/data/db/Cards.mdb"), c.folderWritable, c.fileWritable);
        EXPECT_EQ(info.description, QString::fromUtf8(c.description));
        // The explanation changes the description alone; callers that test the number still see
        // the SQLite one.
        EXPECT_EQ(info.number, c.number);
    }
}

TEST(SqlQueries, RepeatedTextsReadAsPlainTextsPastTheProbe)
{
    // 3,000 rows: a column of three values (shared), one of distinct values (read plainly once
    // the probe has seen them), NULL, the empty text and a real number.
    DbEnv env;
    // A named connection keeps this in-memory database apart from the default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("repeated"));
    {
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // The statement lives in the inner block so that it is destroyed before the connection is
        // closed and removed. Row 1 reads "set 1", "card 1", NULL, the empty text and 0.25.
        SqliteStatement q(
            db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "SELECT 'set ' || (i % 3), 'card ' || i, NULL, '', i / 4.0 FROM n"));
        RepeatedTexts texts(q.columnCount());
        int rows = 0;
        bool same = true;
        while (q.next()) {
            ++rows;
            const QStringList got{texts.text(q, 0), texts.text(q, 1), texts.text(q, 2), texts.text(q, 3),
                                  texts.text(q, 4)};
            // The real number has to read as Qt formats a double, not as SQLite casts one to text:
            // row 4 gives "1", where SQLite would write "1.0".
            const QStringList want{QStringLiteral("set %1").arg(rows % 3), QStringLiteral("card %1").arg(rows),
                                   QString(), QStringLiteral(""),
                                   QString::number(rows / 4.0, 'g', QLocale::FloatingPointShortest)};
            // QString treats null and empty as equal, so comparing the lists cannot tell SQL NULL
            // from the empty text. The two isNull checks do that.
            same = same && got == want && got[2].isNull() && !got[3].isNull();
            // Stopping at the first bad row avoids thousands of repeats of the same failure; the
            // row count below then fails as well.
            if (!same) {
                ADD_FAILURE() << "row " << rows << ": " << got.join(u'|').toStdString();
                break;
            }
        }
        EXPECT_EQ(rows, 3000);
        EXPECT_TRUE(q.ok());
    }
    db.close();
    // Qt expects no QSqlDatabase copy to refer to a connection when it is removed, so the handle
    // is cleared first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("repeated"));
}

TEST(SqlQueries, ScalarLastValueAndCombo)
{
    StarterDb s;
    QSqlDatabase db = s.db();
    SqlResult<QString> r = SqlScalar(db, QStringLiteral("SELECT RulesName FROM tlkpTournamentRules ORDER BY RulesID"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, QStringLiteral("Unlimited"));
    // A query that finds no row succeeds with an empty value, whereas a row holding NULL, as in
    // the next query, counts as a failure. Callers can therefore not treat the two alike.
    r = SqlScalar(db, QStringLiteral("SELECT RulesName FROM tlkpTournamentRules WHERE RulesID = ?"), {99});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.value.isEmpty());
    r = SqlScalar(db, QStringLiteral("SELECT NULL"));
    EXPECT_FALSE(r.ok());
    r = SqlScalar(db, QStringLiteral("SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(r.ok());
    // This is the query from the top of the test, which gave "Unlimited" from its first row; here
    // the value comes from the last one.
    r = SqlLastValue(db, QStringLiteral("SELECT RulesName FROM tlkpTournamentRules ORDER BY RulesID"));
    EXPECT_EQ(r.value, QStringLiteral("Banned"));
    const SqlResult<QStringList> combo =
        FillCombo(db, QStringLiteral("SELECT RarityCode FROM tlkpRarities ORDER BY RarityName"));
    // The codes must keep the order of the query, which sorts by RarityName and not by the code
    // itself.
    EXPECT_EQ(combo.value, (QStringList{QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("R"),
                                        QStringLiteral("SP"), QStringLiteral("U")}));
    EXPECT_FALSE(FillCombo(db, QStringLiteral("SELECT x FROM nowhere")).ok());
}

TEST(SqlQueries, ChangesCountedAroundTheStatementNotAfterSchemaChanges)
{
    StarterDb s;
    QSqlDatabase db = s.db();
    // Five starter cards belong to set 3, and an UPDATE counts the rows it matched even where the
    // value was already 'A'.
    SqlResult<qint64> r = SqlExec(db, QStringLiteral("UPDATE tblCards SET CardVersion = 'A' WHERE CardSetID = 3"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 5);
    // SQLite's change counter keeps its old value through a CREATE TABLE, so reading it afterwards
    // would report the 5 of the UPDATE again. The result has to be 0.
    r = SqlExec(db, QStringLiteral("CREATE TABLE Extra (a INTEGER)"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 0);
}

namespace {

// A card whose set and spell type are new to the starter database, while its creature class "N/A"
// exists there. The four legality texts all differ, so a mix-up of the columns shows, and
// "Unknown" is one that has no number.
CardInfo NewCard()
{
    CardInfo c;
    c.CardID = 60101001;
    c.CardTitle = QStringLiteral("Wanderer's Lantern");
    c.CardSetName = QStringLiteral("Far Shores");
    c.ColorCode = QStringLiteral("A");
    c.CastingCost = QStringLiteral("2");
    c.Power = QStringLiteral("N/A");
    c.RulesText = QStringLiteral("Tap: Look at the top card of your library.");
    c.TournClassic = QStringLiteral("Legal");
    c.TournBlock = QStringLiteral("Banned");
    c.TournExtended = QStringLiteral("Unknown");
    c.TournStandard = QStringLiteral("Unlimited");
    c.RarityCode = QStringLiteral("U");
    c.SpellTypeName = QStringLiteral("Wondrous Artifact");
    c.CreatureClassName = QStringLiteral("N/A");
    return c;
}

// Members are built in order of declaration, so the database has to come before the cache that is
// constructed from its table.
struct DeckRowsFixture : ::testing::Test {
    StarterDb s;
    CardInfoCache cache{s.env.table};
    void SetUp() override
    {
        // Plays the part of the table that answers a card request: the card enters the cache
        // before the load call returns. Any other id is left without an answer, which the test for
        // a missing record relies on.
        s.env.table.onLoad = [this](const QString& id, int) {
            if (id == QLatin1String("60101001"))
                cache.CacheCardInfo(NewCard());
        };
    }
    int deckRows(int deck) const
    {
        // Counts rows and not the Quantity column, because each added copy is a row of its own.
        return s.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = %1").arg(deck));
    }
};

} // namespace

TEST_F(DeckRowsFixture, UnknownSetAndCardAreCreatedThenTheDeckRow)
{
    const int before = deckRows(3);
    ASSERT_TRUE(AddCardToDeck(s.database, cache, QStringLiteral("3"), 60101001, QStringLiteral("-1")));
    EXPECT_EQ(s.env.table.loads, QStringList{QStringLiteral("60101001")});
    EXPECT_EQ(deckRows(3), before + 1);
    QSqlQuery q(s.db());
    // The inner joins return a row only if the card, its set, spell type, creature class and deck
    // row were all stored and point at each other.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT c.CardTitle, s.CardSetName, t.SpellTypeName, k.CreatureClassName, c.TournTypeIID, c.TournType1_5ID, "
        "c.TournTypeExtendedID, c.TournTypeIIID, r.Sideboard, r.Quantity FROM tblCards c "
        "JOIN tlkpCardSets s ON s.CardSetID = c.CardSetID JOIN tlkpSpellTypes t ON t.SpellTypeID = c.SpellTypeID "
        "JOIN tlkpCreatureClasses k ON k.CreatureClassID = c.CreatureClassID "
        "JOIN trelDecks_Cards r ON r.CardID = c.CardID AND r.DeckID = 3 WHERE c.CardID = 60101001")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Wanderer's Lantern"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Far Shores"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Wondrous Artifact"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("N/A")); // the existing row is reused
    // With the next checks this traces the legality texts: "Legal" is stored as 2, "Banned" as 4
    // and "Unlimited" as 1.
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toInt(), 4);
    EXPECT_TRUE(q.value(6).isNull()); // an unexpected legality text stores nothing
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toInt(), 1); // -1 from the caller is stored as 1
    EXPECT_EQ(q.value(9).toInt(), 1);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM tlkpCreatureClasses WHERE CreatureClassName = 'N/A'")), 1);

    // A second copy adds a second row and loads nothing again.
    ASSERT_TRUE(AddCardToDeck(s.database, cache, QStringLiteral("3"), 60101001, QStringLiteral("0")));
    EXPECT_EQ(deckRows(3), before + 2);
    EXPECT_EQ(s.env.table.loads.size(), 1);
    EXPECT_TRUE(s.env.prompts.messages.isEmpty());
}

TEST_F(DeckRowsFixture, KnownCardOnlyAddsTheDeckRow)
{
    // The starter data already holds card 50615001, so the table is not asked for it. The exact
    // count below also relies on deck 4 being empty at the start.
    ASSERT_TRUE(AddCardToDeck(s.database, cache, QStringLiteral("4"), 50615001, QStringLiteral("0")));
    EXPECT_TRUE(s.env.table.loads.isEmpty());
    EXPECT_EQ(deckRows(4), 1);
}

TEST_F(DeckRowsFixture, TextThatIsNoNumberNeverReachesTheDatabase)
{
    const int cards = s.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards"));
    // The deck number and the sideboard flag arrive as text, so each is tried with a bad value.
    // Both calls must fail with one message apiece and leave the deck rows and the three decks as
    // they were.
    EXPECT_FALSE(AddCardToDeck(s.database, cache, QStringLiteral("3); DROP TABLE tblDecks; --"), 50615001,
                               QStringLiteral("0")));
    EXPECT_FALSE(AddCardToDeck(s.database, cache, QStringLiteral("3"), 50615001, QStringLiteral("0,1")));
    EXPECT_EQ(s.env.prompts.messages.size(), 2);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards")), cards);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM tblDecks")), 3);
}

TEST_F(DeckRowsFixture, CardWithoutRecordIsReported)
{
    // The load handler ignores this id, so the cache stays without the card and there is nothing
    // to build a row from.
    EXPECT_FALSE(AddCardToDeck(s.database, cache, QStringLiteral("3"), 77777001, QStringLiteral("0")));
    ASSERT_EQ(s.env.prompts.messages.size(), 1);
    EXPECT_TRUE(s.env.prompts.messages.at(0).startsWith(QStringLiteral("8077")));
}

TEST_F(DeckRowsFixture, RefusedCardRowReports8077AndLeavesNothing)
{
    // The database refuses the card row: nothing of the attempt stays, not even the new set.
    ASSERT_TRUE(SqlExec(s.db(), QStringLiteral("CREATE TRIGGER NoNewCards BEFORE INSERT ON tblCards "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                    .ok());
    const int before = deckRows(3);
    EXPECT_FALSE(AddCardToDeck(s.database, cache, QStringLiteral("3"), 60101001, QStringLiteral("0")));
    ASSERT_EQ(s.env.prompts.messages.size(), 1);
    // The title appears in the message as SqlQuote renders it, with the apostrophe doubled.
    EXPECT_TRUE(s.env.prompts.messages.at(0).startsWith(QStringLiteral("8077 'Wanderer''s Lantern'")));
    EXPECT_EQ(deckRows(3), before);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM tlkpCardSets WHERE CardSetName = 'Far Shores'")), 0);
}
