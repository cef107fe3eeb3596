// Locating and opening the card database, and the reference lists.
#include "test_db_env.h"

#include "foundation/db/ConnectionString.h"

#include <QSqlQuery>

using namespace tavik;
using namespace tavik::testdb;
using namespace tavik::foundation::db;

namespace {

const QString kA = kPasswordADefault;
const QString kB = kPasswordBDefault;

QString Setting(DbEnv& env, const QString& name)
{
    return env.reg.get(name);
}

bool AnyLineHas(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

int CountLines(const QStringList& lines, const QString& part)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.contains(part) ? 1 : 0;
    return n;
}

QString JournalMode(Database& database)
{
    QSqlQuery q(database.connection());
    // WAL mode is kept in the database file itself, so this reports what MakeDatabase set unless
    // the code under test changed it. A failed query gives an empty string, which matches no mode.
    return q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() ? q.value(0).toString() : QString();
}

} // namespace

TEST(DbConnectionString, ParsesEveryTemplateWithBothPasswords)
{
    // The folder has a space and both kinds of slash, and one password holds braces, so the nine
    // combinations check that building and parsing agree on quoting. The file name is joined with
    // a backslash: "/home/u/My Cards\DB\Cards.mdb".
    const QString folder = QStringLiteral("/home/u/My Cards\\DB");
    for (const QString& templ : {Templates::Odbc, Templates::Jet40, Templates::Jet351}) {
        for (const QString& password : {kA, kB, QStringLiteral("pa{ss}")}) {
            const ConnectionTarget t =
                ParseConnectionString(BuildConnectionString(templ, folder, QStringLiteral("Cards.mdb"), password));
            EXPECT_TRUE(t.valid) << templ.toStdString();
            EXPECT_EQ(t.file, folder + QStringLiteral("\\Cards.mdb")) << templ.toStdString();
            EXPECT_EQ(t.password, password) << templ.toStdString();
        }
    }
    // Keys without regard to case; a braced value may hold ";".
    const ConnectionTarget t = ParseConnectionString(QStringLiteral("DATA SOURCE = /x/c.mdb ; pwd={a;b}"));
    // The spaces around "=" and before ";" don't end up in the path, and the semicolon inside the
    // braces doesn't end the password.
    EXPECT_EQ(t.file, QStringLiteral("/x/c.mdb"));
    EXPECT_EQ(t.password, QStringLiteral("a;b"));
    EXPECT_FALSE(ParseConnectionString(QStringLiteral("Provider=x;Mode=ReadWrite")).valid);
    // Placeholders are matched with exact case.
    EXPECT_EQ(BuildConnectionString(QStringLiteral("{folder}|{FOLDER}"), QStringLiteral("F"), {}, {}),
              QStringLiteral("{folder}|F"));
}

TEST(DbLocation, CardsBeforeMagicAndStoredWithPasswordA)
{
    DbEnv env;
    // Both files are present, each with its own password, so a wrong choice would show up in the
    // name as well as in the stored password.
    MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), kA);
    MakeDatabase(env.dbDir() + QStringLiteral("/Magic.mdb"), kB);
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    EXPECT_EQ(database.location().dbName, QStringLiteral("Cards.mdb"));
    EXPECT_EQ(Setting(env, QStringLiteral("DBName")), QStringLiteral("Cards.mdb"));
    EXPECT_EQ(Setting(env, QStringLiteral("DBPassword")), kA);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_TRUE(database.isOpen());
    EXPECT_EQ(JournalMode(database), QStringLiteral("wal"));
    EXPECT_EQ(Setting(env, QStringLiteral("MagicProvider")), Templates::Odbc);

    const QStringList lines = env.logLines();
    EXPECT_TRUE(AnyLineHas(lines, QStringLiteral("Main Database Directory: ") + env.storedDbDir()));
    EXPECT_TRUE(AnyLineHas(lines, QStringLiteral("ADO Version: SQLite 3.")));
    EXPECT_TRUE(AnyLineHas(lines, QStringLiteral("Database Provider: ") +
                                      BuildConnectionString(Templates::Odbc, env.storedDbDir(),
                                                            QStringLiteral("Cards.mdb"), QStringLiteral("{PASSWORD}"))));
    // The provider line shows "{PASSWORD}" where the password goes; this loop makes sure that
    // neither default appears in the rest of the log.
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains(kA)) << l.toStdString();
        EXPECT_FALSE(l.contains(kB)) << l.toStdString();
    }
    EXPECT_EQ(env.prompts.openFileCalls, 0);
}

TEST(DbLocation, GoneStoredFileIsReplacedByProbingWithoutAsking)
{
    DbEnv env;
    MakeDatabase(env.dbDir() + QStringLiteral("/Magic.mdb"), kB);
    // A stored name with no file behind it must not lead to a dialog or a box. Cards.mdb isn't
    // there either, so the search ends at Magic.mdb and password B is stored.
    env.reg.set(QStringLiteral("DBName"), QStringLiteral("Gone.mdb"));
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_EQ(database.location().dbName, QStringLiteral("Magic.mdb"));
    EXPECT_EQ(Setting(env, QStringLiteral("DBPassword")), kB);
    EXPECT_EQ(env.prompts.openFileCalls, 0);
    EXPECT_TRUE(env.prompts.messages.isEmpty());
}

TEST(DbLocation, UnknownStoredPasswordFallsBackToAAndLeavesJet351Current)
{
    DbEnv env;
    MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), kA);
    env.reg.set(QStringLiteral("DBName"), QStringLiteral("cards.MDB")); // loose letter case
    // The name fits a file once letter case is ignored, but the password is wrong, so
    // ConnectDatabase has to try further. It ends with password A and the Jet351 template, whereas
    // a stored password that fits leaves Odbc, as in the Cards-before-Magic test.
    env.reg.set(QStringLiteral("DBPassword"), QStringLiteral("not-it"));
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_EQ(Setting(env, QStringLiteral("DBPassword")), kA);
    EXPECT_EQ(Setting(env, QStringLiteral("MagicProvider")), Templates::Jet351);
    EXPECT_FALSE(AnyLineHas(env.logLines(), QStringLiteral("not-it")));
}

TEST(DbLocation, PasswordsComeFromSettings)
{
    DbEnv env;
    // Neither built-in default opens this file, so success means that the DBPasswordA setting took
    // the place of the default for A.
    MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), QStringLiteral("local secret"));
    env.reg.set(QStringLiteral("DBPasswordA"), QStringLiteral("local secret"));
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_EQ(Setting(env, QStringLiteral("DBPassword")), QStringLiteral("local secret"));
}

TEST(DbLocation, NoPasswordOpensReportsAndEnds)
{
    DbEnv env;
    MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), QStringLiteral("other"));
    Database database(env.ctx);
    bool splashHidden = false;
    database.setHideSplash([&] { splashHidden = true; });
    // Locating still gives Ok although no known password fits. It is ConnectDatabase that hides
    // the splash, shows one box and returns EndProgram.
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    EXPECT_EQ(database.ConnectDatabase(), DbStep::EndProgram);
    EXPECT_TRUE(splashHidden);
    ASSERT_EQ(env.prompts.messages.size(), 1);
    // No text is set for 8073, so MapTexts renders the id and then the arguments, the first of
    // them starting with the full path in its stored spelling.
    EXPECT_TRUE(env.prompts.messages.at(0).startsWith(QStringLiteral("8073 ") + env.storedDbDir() +
                                                      QStringLiteral("\\Cards.mdb")));
    EXPECT_FALSE(database.isOpen());
}

TEST(DbLocation, FilesThatAreNotDatabasesAreRefusedAndMissingOnesNotMade)
{
    DbEnv env;
    Database database(env.ctx);
    const QString missing = env.dbDir() + QStringLiteral("/Nothing.mdb");
    EXPECT_FALSE(database.OpenConnectionString(QStringLiteral("Data Source=") + missing));
    // SQLite makes a missing file on an ordinary open, so its absence is checked after the
    // attempt.
    EXPECT_FALSE(QFile::exists(missing));
    const QString text = env.dbDir() + QStringLiteral("/Text.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no database, only some text that is long enough to fill a header page\n");
    f.close();
    EXPECT_FALSE(database.OpenConnectionString(QStringLiteral("Data Source=") + text));
    // A file without a verifier takes any password.
    MakeDatabase(env.dbDir() + QStringLiteral("/Open.mdb"), QString());
    EXPECT_TRUE(database.OpenConnectionString(QStringLiteral("Data Source=") + env.dbDir() +
                                              QStringLiteral("/Open.mdb;PWD=whatever")));
}

TEST(DbLocation, ChosenEmptyMdbBesideCardsMdbLeavesItUnchanged)
{
    DbEnv env;
    const QString elsewhere = env.tmp.path() + QStringLiteral("/chosen");
    QDir().mkpath(elsewhere);
    // EMPTY.MDB is what the dialog returns, yet Cards.mdb beside it is what gets used. The deck
    // row "Mine" is in Cards.mdb alone, so reading it back shows that the empty file wasn't copied
    // over it.
    MakeDatabase(elsewhere + QStringLiteral("/EMPTY.MDB"), kA);
    MakeDatabase(elsewhere + QStringLiteral("/Cards.mdb"), kA, QStringLiteral("INSERT INTO tblDecks (DeckTitle) VALUES ('Mine');"));
    const QByteArray before = FileBytes(elsewhere + QStringLiteral("/Cards.mdb"));
    // With this main folder missing and no database in the default folder, the search gets as far
    // as the file dialog, which answers with the path queued next.
    env.reg.set(QStringLiteral("MainDir"), env.tmp.path() + QStringLiteral("\\nowhere"));
    env.prompts.files.push_back(elsewhere + QStringLiteral("/EMPTY.MDB"));
    {
        // The block destroys the Database before the bytes are compared, so a write made while
        // closing the connection would count as well.
        Database database(env.ctx);
        ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
        EXPECT_EQ(database.location().dbName, QStringLiteral("Cards.mdb"));
        EXPECT_EQ(Setting(env, QStringLiteral("MainDir")), elsewhere);
        ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
        QSqlQuery q(database.connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT DeckTitle FROM tblDecks")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Mine"));
    }
    EXPECT_EQ(FileBytes(elsewhere + QStringLiteral("/Cards.mdb")), before);
}

TEST(DbLocation, ChosenEmptyMdbIsCopiedWhenNoCardsMdb)
{
    DbEnv env;
    const QString elsewhere = env.tmp.path() + QStringLiteral("/fresh");
    // The LargeJpg folder sits beside the chosen file, and ImageDir ends up as the folder that
    // holds it, not as LargeJpg itself.
    QDir().mkpath(elsewhere + QStringLiteral("/LargeJpg"));
    MakeDatabase(elsewhere + QStringLiteral("/Empty.mdb"), kA);
    env.reg.set(QStringLiteral("MainDir"), env.tmp.path() + QStringLiteral("\\nowhere"));
    env.prompts.files.push_back(elsewhere + QStringLiteral("/Empty.mdb"));
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/Cards.mdb")));
    EXPECT_EQ(Setting(env, QStringLiteral("ImageDir")), elsewhere);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
}

TEST(DbLocation, NothingFoundAndDialogCancelledEndsWith8072)
{
    DbEnv env;
    // No file is queued, so openFile returns an empty path, as a cancelled dialog does. The user
    // is asked once and told once, and EndProgram comes from LocateDatabase itself, with no
    // connection tried.
    Database database(env.ctx);
    EXPECT_EQ(database.LocateDatabase(), DbStep::EndProgram);
    EXPECT_EQ(env.prompts.openFileCalls, 1);
    ASSERT_EQ(env.prompts.messages.size(), 1);
    EXPECT_TRUE(env.prompts.messages.at(0).startsWith(QStringLiteral("8072")));
}

TEST(DbLocation, PredecessorFolderGivesOneCannotFindThenMagicWithB)
{
    DbEnv env;
    const QString old = env.tmp.path() + QStringLiteral("/Corvath");
    QDir().mkpath(old);
    // Only Magic.mdb is here, so looking for Cards.mdb first costs the one "Cannot Find" log line
    // counted below, and password B has to be the one that fits.
    MakeDatabase(old + QStringLiteral("/Magic.mdb"), kB);
    env.reg.GetRegValue(Hive::CurrentUser, {}, {}); // no-op read keeps the store warm
    env.reg.SetRegValue(Hive::CurrentUser, QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Settings\\"),
                        QStringLiteral("MainDir"), old);
    env.reg.SetRegValue(Hive::CurrentUser, QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Settings\\"),
                        QStringLiteral("ImageDir"), old + QStringLiteral("\\Images"));
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    ASSERT_EQ(env.prompts.titles.size(), 1);
    EXPECT_EQ(env.prompts.titles.at(0), QStringLiteral("Corvath DB found"));
    EXPECT_EQ(env.prompts.messages.at(0),
              QStringLiteral("Old Corvath Database Found, Using ") + old + QStringLiteral("\\Magic.mdb for Database & Image Path"));
    // The image folder is carried over from the old settings as written, though the test never
    // creates it.
    EXPECT_EQ(Setting(env, QStringLiteral("ImageDir")), old + QStringLiteral("\\Images"));
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    const QStringList lines = env.logLines();
    EXPECT_EQ(CountLines(lines, QStringLiteral("Cannot Find ")), 1);
    EXPECT_TRUE(AnyLineHas(lines, QStringLiteral("Cannot Find ") + old + QStringLiteral("\\Cards.mdb")));
    EXPECT_EQ(Setting(env, QStringLiteral("DBName")), QStringLiteral("Magic.mdb"));
    EXPECT_EQ(Setting(env, QStringLiteral("DBPassword")), kB);
}

TEST(DbLocation, OutsideInstallationFolderIsUsedWhenItHoldsMagicMdb)
{
    DbEnv env;
    const QString outside = env.tmp.path() + QStringLiteral("/Game");
    QDir().mkpath(outside + QStringLiteral("/Images"));
    MakeDatabase(outside + QStringLiteral("/Magic.mdb"), kB);
    env.setMachineValue(QStringLiteral("SOFTWARE\\Wizards of the Coast\\Magic - Full Install"), QStringLiteral("MainDir"),
                        outside);
    Database database(env.ctx);
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    EXPECT_EQ(database.location().mainDir, outside);
    database.LocateImageDir();
    EXPECT_EQ(database.location().imageDir, outside + QStringLiteral("\\Images"));
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_EQ(Setting(env, QStringLiteral("DBName")), QStringLiteral("Magic.mdb"));
}

TEST(DbLocation, DirOptionWithoutStoredFileRunsFullLocation)
{
    DbEnv env;
    MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), kA);
    env.reg.set(QStringLiteral("DBName"), QStringLiteral("Cards.mdb"));
    const QString other = env.tmp.path() + QStringLiteral("/other");
    QDir().mkpath(other);
    Database database(env.ctx);
    // This folder exists but holds no Cards.mdb, so one failed lookup is logged and the search
    // starts over, ending in the default folder where the file is.
    database.location().mainDir = other; // "-DIR"
    ASSERT_EQ(database.LocateDatabase(), DbStep::Ok);
    ASSERT_EQ(database.ConnectDatabase(), DbStep::Ok);
    EXPECT_EQ(database.location().mainDir, env.storedDbDir());
    EXPECT_EQ(CountLines(env.logLines(), QStringLiteral("Cannot Find ")), 1);
}

TEST(DbLocation, ImageDirFallsBackToTheDbFolder)
{
    DbEnv env;
    env.reg.set(QStringLiteral("ImageDir"), env.tmp.path() + QStringLiteral("\\gone"));
    Database database(env.ctx);
    database.LocateImageDir();
    // The fallback ends in lower-case "db", unlike storedDbDir with its "DB", so that helper can't
    // supply the expected value. The result is also written back over the bad setting.
    EXPECT_EQ(database.location().imageDir, env.home() + QStringLiteral("\\db"));
    EXPECT_EQ(Setting(env, QStringLiteral("ImageDir")), env.home() + QStringLiteral("\\db"));
    EXPECT_TRUE(AnyLineHas(env.logLines(), QStringLiteral("Image Directory: ") + env.home() + QStringLiteral("\\db")));
}

TEST(DbReferenceLists, LinesAsTheFilesGiveThem)
{
    DbEnv env;
    // The file closes when the lambda returns, so the bytes are written out before LoadCardIdLists
    // reads them. A failed ASSERT_TRUE leaves just the lambda.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(env.dbDir() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // One set survives out of five lines: "Core" is kept, the second 1 is a duplicate, "x" is no
    // number, "2" has no tab and the line for 3 lacks a line end.
    write(QStringLiteral("DbSets.txt"), "1\tCore\r\n1\tSecond\r\nx\tBad\r\n2\r\n3\tLast");
    // 100 keeps its first version, with everything after the first tab as its value; 101 is
    // dropped for its missing second tab and 103 for its missing line end. The byte \xc6 is
    // Latin-1 for the letter expected below, and the escape stops at "t" because that isn't a hex
    // digit.
    write(QStringLiteral("DbCards.txt"),
          "100\t1\tAlpha\r\n\r\n101\t1\r\n100\t1\tDuplicate\r\n102\t2\t\xc6ther\r\n103\t2\tNo line end");
    Database database(env.ctx);
    database.LoadCardIdLists();
    EXPECT_EQ(database.ReferenceSets().size(), 1);
    EXPECT_EQ(database.ReferenceSets().value(1), QStringLiteral("Core"));
    EXPECT_EQ(database.ReferenceCards().size(), 2);
    EXPECT_EQ(database.ReferenceCards().value(100), QStringLiteral("1\tAlpha"));
    EXPECT_EQ(database.ReferenceCards().value(102), QStringLiteral("2\t\u00C6ther"));
    EXPECT_FALSE(database.ReferenceCards().contains(101));
    EXPECT_FALSE(database.ReferenceCards().contains(103));
    EXPECT_TRUE(env.prompts.messages.isEmpty());
}

TEST(DbReferenceLists, MissingSetsListIsReportedAndCardsStillLoad)
{
    DbEnv env;
    QFile f(env.dbDir() + QStringLiteral("/DbCards.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("5\t1\tFive\r\n");
    f.close();
    Database database(env.ctx);
    database.LoadCardIdLists();
    ASSERT_EQ(env.prompts.messages.size(), 1);
    EXPECT_TRUE(env.prompts.messages.at(0).startsWith(QStringLiteral("8078 ")));
    EXPECT_EQ(database.ReferenceCards().size(), 1);
}

TEST(DbReferenceLists, InstalledListsDifferFromTheStarterDatabaseByOneCardEachWay)
{
    DbEnv env;
    for (const char* name : {"DbSets.txt", "DbCards.txt"})
        QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/") + QLatin1String(name),
                    env.dbDir() + u'/' + QLatin1String(name));
    Database database(env.ctx);
    database.LoadCardIdLists();
    // This opens the installed file itself rather than a copy, so the test must only read from it.
    ASSERT_TRUE(database.OpenConnectionString(QStringLiteral("Data Source=") + TAVIK_SHARE_DIR + QStringLiteral("/db/Cards.mdb;PWD=") + kA));
    QSqlQuery q(database.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CardID FROM tblCards")));
    int inDbNotListed = 0;
    // The ids are collected for the reverse check: the query loop counts rows missing from the
    // list, and the loop after it counts list entries missing from the table.
    QSet<qint32> inDb;
    while (q.next()) {
        inDb.insert(q.value(0).toInt());
        inDbNotListed += database.ReferenceCards().contains(q.value(0).toInt()) ? 0 : 1;
    }
    int listedNotInDb = 0;
    for (auto it = database.ReferenceCards().begin(); it != database.ReferenceCards().end(); ++it)
        listedNotInDb += inDb.contains(it.key()) ? 0 : 1;
    EXPECT_EQ(inDbNotListed, 1);
    EXPECT_EQ(listedNotInDb, 1);
    EXPECT_EQ(database.ReferenceSets().size(), 3);
    // One difference each way could also come from nearly empty data; requiring more than 40 cards
    // rules that out.
    EXPECT_GT(inDb.size(), 40);
}

// A damaged card database is refused with SQLite's own reason in the box and the log, and the
// file keeps every byte.
TEST(DbLocation, DamagedFilesAreReportedWithTheirCause)
{
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        const char* cause;
    };
    // Half a file keeps a valid SQLite header but is shorter than the page count written there, so
    // SQLite reports code 11. 8192 bytes of "x" already fail on the header's signature, which
    // gives code 26. Two different causes show that the message isn't a fixed one.
    const Case cases[] = {
        {"half-cut", [](const QByteArray& good) { return good.left(good.size() / 2); },
         "Error 11: database disk image is malformed"},
        {"not SQLite", [](const QByteArray&) { return QByteArray(8192, 'x'); }, "Error 26: file is not a database"},
    };
    for (const Case& c : cases) {
        // A fresh environment per case keeps the box and log lines of one case out of the next
        // one's checks.
        DbEnv env;
        const QString file = env.dbDir() + QStringLiteral("/Cards.mdb");
        MakeDatabase(file, kA);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray damaged = c.damage(f.readAll());
            // The file must be closed before it can be opened again for writing. The end of the
            // block then flushes the damaged bytes, ahead of the snapshot taken in before.
            f.close();
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        const QByteArray before = FileBytes(file);
        Database database(env.ctx);
        ASSERT_EQ(database.LocateDatabase(), DbStep::Ok) << c.name;
        EXPECT_EQ(database.ConnectDatabase(), DbStep::EndProgram) << c.name;
        ASSERT_EQ(env.prompts.messages.size(), 1) << c.name;
        EXPECT_TRUE(env.prompts.messages.at(0).contains(QString::fromLatin1(c.cause))) << env.prompts.messages.at(0).toStdString();
        EXPECT_TRUE(AnyLineHas(env.logLines(), QString::fromLatin1(c.cause))) << c.name;
        EXPECT_EQ(FileBytes(file), before) << c.name;
    }
}
