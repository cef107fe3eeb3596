/*
 * Runs the takeover of an old Corvath installation against temporary folders and settings files
 * and checks what it asks, converts, moves and copies. The fixture seeds an old installation, and
 * its run helper writes the answers to a script, starts a new Upgrade and reads back the log of
 * questions. Runs within one test share the settings, so a second run behaves like a later program
 * start. The marker written by the first run decides whether that later start asks again.
 */
#include "foundation/RegKeys.h"
#include "foundation/startup/Upgrade.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation;
using namespace tavik::foundation::Startup;

namespace {

struct UpgradeTest : ::testing::Test {
    // Members are built in the order of declaration: the paths below need this folder, and reg
    // needs store and protect. Moving them would use objects not yet built.
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("prog"));
    QString oldDir = dir.filePath(QStringLiteral("old"));
    QString machineFile = dir.filePath(QStringLiteral("sys/registry.ini"));
    // The first file holds the user's own settings, the second the machine-wide ones.
    platform::SettingsStore store{dir.filePath(QStringLiteral("cfg/registry.ini")), machineFile};
    platform::Protect protect{dir.filePath(QStringLiteral("cfg/protect.key"))};
    RegKeys reg{store, protect};
    platform::DataFolder folder{root};
    platform::NullProgress progress;

    // The members already exist when this runs, so the stores were given paths whose folders are
    // made only here.
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        QDir().mkpath(dir.filePath(QStringLiteral("sys")));
        QDir().mkpath(root + QStringLiteral("/db"));
    }

    // Creates the parent folders as needed. One byte is enough where a test only asks whether the
    // file exists.
    void write(const QString& path, const QByteArray& bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The machine-wide file is read-only for the program: the test writes it through a store of
    // its own.
    void machine(const QString& key, const QString& name, const QString& value)
    {
        // Here the machine-wide file is passed as the writer's own user file, which is why the
        // write names the CurrentUser hive.
        platform::SettingsStore writer{machineFile, QString()};
        ASSERT_TRUE(writer.write(Hive::CurrentUser, key, name, value));
    }

    // Writes under the old program's key, the source the upgrade reads from.
    void corvath(const QString& name, const QString& value)
    {
        ASSERT_TRUE(reg.SetRegValue(Hive::CurrentUser, kCorvathSettingsKey, name, value));
    }

    // A Corvath installation with its database, pictures and user files.
    void seedPredecessor()
    {
        write(oldDir + QStringLiteral("/db/Magic.mdb"), "mdb");
        // The mixed spellings test the file filter: MyCards.txt and mysets.TXT are to be copied,
        // while DbCards.txt, dbsets.txt and notes.doc are not.
        write(oldDir + QStringLiteral("/db/MyCards.txt"));
        write(oldDir + QStringLiteral("/db/mysets.TXT"));
        write(oldDir + QStringLiteral("/db/DbCards.txt"));
        write(oldDir + QStringLiteral("/db/dbsets.txt"));
        write(oldDir + QStringLiteral("/db/notes.doc"));
        write(oldDir + QStringLiteral("/tokens/token_spoiler.txt"), "tokens");
        write(oldDir + QStringLiteral("/themes/blue.rgb"));
        write(oldDir + QStringLiteral("/Decks/deck.xml"));
        write(oldDir + QStringLiteral("/Serverlist.svl"));
        write(oldDir + QStringLiteral("/pics/largejpg/sub/1.jpg"), "jpg");
        machine(kCorvathInstallKey, kInstallDirName, oldDir);
        // Paths in the settings use backslashes from here on, although the files themselves were
        // written with forward slashes.
        corvath(QStringLiteral("MainDir"), oldDir + QStringLiteral("\\db"));
        corvath(QStringLiteral("ImageDir"), oldDir + QStringLiteral("\\pics"));
        // The values from here on each need a conversion: 7 becomes 1, 1024.5 becomes 1024, 1
        // becomes True, and the spaces around the player name go.
        corvath(QStringLiteral("Male"), QStringLiteral("7"));
        corvath(QStringLiteral("ThemePath"), oldDir + QStringLiteral("\\themes\\blue.rgb"));
        corvath(QStringLiteral("Password"), QStringLiteral("secret"));
        corvath(QStringLiteral("ResoutionWidth"), QStringLiteral("1024.5"));
        corvath(QStringLiteral("ShowPlayerHandCount"), QStringLiteral("1"));
        corvath(QStringLiteral("PlayerName"), QStringLiteral("  Ann  "));
    }

    bool run(const QStringList& answers, QStringList* asked = nullptr)
    {
        const QString script = dir.filePath(QStringLiteral("answers"));
        // Script and log are removed first so that questions from an earlier run do not show up in
        // this one.
        QFile::remove(script);
        QFile::remove(script + QStringLiteral(".log"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(answers.join(u'\n').toUtf8() + "\n");
        // Closing flushes the answers to disk before ScriptedPrompts reads them.
        f.close();
        platform::ScriptedPrompts prompts(script);
        // A new object for each run, so anything remembered between runs must come from the
        // settings or the files.
        Upgrade upgrade(reg, folder, prompts, progress, 15);
        const bool result = upgrade.UpgradeOldInstall();
        if (asked) {
            // If there is no log, the list becomes empty, which the tests read as no question
            // asked. Skipping empty parts drops the piece after the last line break, so the size
            // equals the number of logged lines.
            QFile log(prompts.logFile());
            *asked = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                   : QStringList();
        }
        return result;
    }

    // The fallback text tells a setting that was never written from one that is empty.
    QString tavik(const QString& name) const { return reg.get(name, QStringLiteral("(missing)")); }
    bool exists(const QString& path) const { return QFileInfo::exists(path); }
};

} // namespace

TEST_F(UpgradeTest, NoPredecessorDecidesOnceWithoutAsking)
{
    QStringList asked;
    EXPECT_FALSE(run({QStringLiteral("Yes")}, &asked));
    EXPECT_TRUE(asked.isEmpty());
    // The decision is stored even though no question was put.
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("False"));
    // A predecessor that turns up later is no longer offered.
    seedPredecessor();
    // A Yes is ready and the old installation now exists, so only the stored marker can make this
    // run return false.
    EXPECT_FALSE(run({QStringLiteral("Yes")}, &asked));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpgradeTest, AnEmptyMainDirOrAMissingFolderIsNoPredecessor)
{
    seedPredecessor();
    // Everything else of the old installation stays in place, so the empty MainDir alone decides
    // the result.
    corvath(QStringLiteral("MainDir"), QString());
    QStringList asked;
    EXPECT_FALSE(run({QStringLiteral("Yes")}, &asked));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("False"));
}

TEST_F(UpgradeTest, NoIsFinal)
{
    seedPredecessor();
    QStringList asked;
    EXPECT_FALSE(run({QStringLiteral("No")}, &asked));
    // After No the second question, about the database, is not put.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("An old Installation of Corvath was found.  Upgrade it?")));
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("False"));
    // No setting was carried over.
    EXPECT_EQ(tavik(QStringLiteral("Male")), QStringLiteral("(missing)"));
    EXPECT_FALSE(run({QStringLiteral("Yes"), QStringLiteral("Yes")}, &asked));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpgradeTest, YesAndYesTakesTheInstallationOver)
{
    seedPredecessor();
    // A folder other than root, so that files copied to the install folder can be told from those
    // moved to the program folder.
    const QString newDir = dir.filePath(QStringLiteral("newinst"));
    QDir().mkpath(newDir);
    machine(kTavikInstallKey, kInstallDirName, newDir);

    QStringList asked;
    EXPECT_TRUE(run({QStringLiteral("Yes"), QStringLiteral("Yes")}, &asked));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains(QStringLiteral("Would You Like to move your Corvath Database")));
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("True"));

    // Settings: conversions and defaults.
    struct Case {
        const char* name;
        QString expected;
    };
    // Settings that were not seeded, such as AutoUntap and PORT, must appear with their defaults.
    // MainDir and ImageDir both name the db folder because the database and the pictures move
    // there. ThemePath keeps its ending and only changes its base from the old folder to the new
    // one.
    const Case cases[] = {
        {"Male", QStringLiteral("1")},
        {"ResoutionWidth", QStringLiteral("1024")}, // halves to even
        {"ShowPlayerHandCount", QStringLiteral("True")},
        {"ShowPlayerDeckCount", QStringLiteral("True")},
        {"AutoUntap", QStringLiteral("False")},
        {"PlayerName", QStringLiteral("Ann")},
        {"PlayerColor", QStringLiteral("4210752")},
        {"Sentence1", QStringLiteral("say predefined sentence 1")},
        {"SoundSlap", root + QStringLiteral("\\sounds\\slap.wav")},
        {"ServerPass", QStringLiteral("7k8m9n0p1r2s")},
        {"PORT", QStringLiteral("1001")},
        {"LanguageID", QStringLiteral("0")},
        {"ThemePath", newDir + QStringLiteral("\\themes\\blue.rgb")},
        {"MainDir", root + QStringLiteral("\\db")},
        {"ImageDir", root + QStringLiteral("\\db")},
        {"Password", QStringLiteral("secret")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavik(QString::fromLatin1(c.name)), c.expected) << c.name;
    // The seeded installation has no grid widths, so these lists are what the upgrade supplies
    // itself.
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kTavikSizesKey, QStringLiteral("GridCards")),
              QStringLiteral("0,700,800,300,15,300,700,500,500,15,15,15,700,700,700,700,15,15,300,700,700,15"));
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kTavikSizesKey, QStringLiteral("GridDecks")),
              QStringLiteral("0,2500,300,500,300,2000,500,2000,1000,1000,1000,1000"));
    // The password arrives protected.
    const auto raw = store.read(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("Password"));
    ASSERT_TRUE(raw.has_value());
    // Reading through the store bypasses RegKeys, which returned the readable password above; the
    // stored text must not contain it.
    EXPECT_FALSE(raw->contains(QStringLiteral("secret")));

    // Files: the database and large pictures moved, user files copied to the new spellings.
    EXPECT_TRUE(exists(root + QStringLiteral("/db/Magic.mdb")));
    // The picture keeps its subfolder on the move from pics/largejpg to db/Largejpg.
    EXPECT_TRUE(exists(root + QStringLiteral("/db/Largejpg/sub/1.jpg")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/Tokens/token_spoiler.txt")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/Themes/blue.rgb")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/Decks/deck.xml")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/Serverlist.svl")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/db/MyCards.txt")));
    EXPECT_TRUE(exists(newDir + QStringLiteral("/db/mysets.TXT")));
    EXPECT_FALSE(exists(newDir + QStringLiteral("/db/DbCards.txt")));
    EXPECT_FALSE(exists(newDir + QStringLiteral("/db/dbsets.txt")));
    EXPECT_FALSE(exists(newDir + QStringLiteral("/db/notes.doc")));
    // Checked before the next run, because the progress object is shared by the runs of a test.
    EXPECT_EQ(progress.max(), 300);
    EXPECT_EQ(progress.progress(), 300);

    // Later starts return at once.
    EXPECT_TRUE(run({}, &asked));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpgradeTest, YesNoKeepsTheDatabaseWhereItIsAndCopiesIntoTheProgramFolder)
{
    seedPredecessor();
    // No Install_Dir of Tavik: the copies go into the program folder.
    EXPECT_TRUE(run({QStringLiteral("Yes"), QStringLiteral("No")}));
    // With No to the second question both settings still name the old folders.
    EXPECT_EQ(tavik(QStringLiteral("MainDir")), oldDir + QStringLiteral("\\db"));
    EXPECT_EQ(tavik(QStringLiteral("ImageDir")), oldDir + QStringLiteral("\\pics"));
    EXPECT_FALSE(exists(root + QStringLiteral("/db/Magic.mdb")));
    EXPECT_TRUE(exists(root + QStringLiteral("/Tokens/token_spoiler.txt")));
    EXPECT_TRUE(exists(root + QStringLiteral("/db/MyCards.txt")));
    EXPECT_FALSE(exists(root + QStringLiteral("/db/DbCards.txt")));
    // The base of the theme path follows the copies, here into the program folder.
    EXPECT_EQ(tavik(QStringLiteral("ThemePath")), root + QStringLiteral("\\themes\\blue.rgb"));
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("True"));
}

TEST_F(UpgradeTest, AMissingOldFileIsSkippedAndTheMarkerStillWritten)
{
    seedPredecessor();
    // The settings still name the picture folder and database removed here, so the upgrade meets
    // paths that lead nowhere.
    QDir(oldDir + QStringLiteral("/pics")).removeRecursively();
    QFile::remove(oldDir + QStringLiteral("/db/Magic.mdb"));
    EXPECT_TRUE(run({QStringLiteral("Yes"), QStringLiteral("Yes")}));
    EXPECT_EQ(tavik(kUpgradeMarker), QStringLiteral("True"));
    // MainDir changes to the new folder even when there was no database to move.
    EXPECT_EQ(tavik(QStringLiteral("MainDir")), root + QStringLiteral("\\db"));
    // The token list is still copied, so a failed move does not end the work.
    EXPECT_TRUE(exists(root + QStringLiteral("/Tokens/token_spoiler.txt")));
}
