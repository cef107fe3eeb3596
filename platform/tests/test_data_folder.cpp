/*
 * Checks where DataFolder puts the user's data, how it fills that folder from the installed data,
 * and how it turns loosely written relative paths into real ones. The seeding tests build an
 * installed tree and a user's root in a temporary folder with put(), run the seeding and read the
 * outcome with get(). Their steps build on each other: the stamp and the files left by one seeding
 * decide what the next one does. The test of the default root changes environment variables, which
 * EnvGuard restores afterwards.
 */
#include "platform/DataFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tavik::platform;

namespace {

// Makes the parent folders first, so tests can name deep paths directly. A failed ASSERT_TRUE
// leaves this helper alone: the test is marked as failed but runs on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray get(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Remembers one environment variable and puts it back when the scope ends, also when a failed
// assertion leaves the test early. The name is kept as a pointer and must outlive the guard, as
// the string literals used here do.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    void set(const QString& value)
    {
        // A null string removes the variable, an empty one sets it to nothing; the cases below use
        // both.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value.toLocal8Bit());
    }

private:
    const char* m_name;
    // Needed beside the old value, because qgetenv() gives an empty array for an unset variable as
    // well as for an empty one.
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(DataFolder, DefaultRootFollowsTheEnvironment)
{
    EnvGuard tavikHome("TAVIK_HOME");
    EnvGuard dataHome("XDG_DATA_HOME");
    EnvGuard home("HOME");
    // A fixed home makes the fallback predictable: /home/u/.local/share and the two folder names.
    home.set(QStringLiteral("/home/u"));
    struct Case {
        QString tavikHome, dataHome, expected;
    };
    // The first variable wins and is used as it stands. The second gets two folder names appended,
    // with its trailing slash not doubled. An empty value counts as unset, and a relative second
    // one is passed over in favour of the home folder.
    const Case cases[] = {
        {QStringLiteral("/t/h"), QStringLiteral("/d"), QStringLiteral("/t/h")},
        {QString(), QStringLiteral("/d/"), QStringLiteral("/d/Velmar/Tavik")},
        {QString(), QString(), QStringLiteral("/home/u/.local/share/Velmar/Tavik")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("/home/u/.local/share/Velmar/Tavik")},
        {QString(), QStringLiteral("relative"), QStringLiteral("/home/u/.local/share/Velmar/Tavik")},
    };
    for (const Case& c : cases) {
        // Both are set or removed on each turn, so no value is left over from the case before.
        tavikHome.set(c.tavikHome);
        dataHome.set(c.dataHome);
        EXPECT_EQ(DataFolder::defaultRoot(), c.expected) << c.tavikHome.toStdString() << " " << c.dataHome.toStdString();
    }
}

TEST(DataFolder, InstalledDataLiesBesideTheExecutables)
{
    // Test programs live in build/tests, so ../share/tavik is the build's generated data.
    EXPECT_EQ(DataFolder::installedDataDir(), QDir::cleanPath(TAVIK_SHARE_DIR));
}

TEST(DataFolder, SeedingCopiesMissingFilesOncePerStamp)
{
    QTemporaryDir tmp;
    const QString installed = tmp.path() + QStringLiteral("/share/tavik");
    put(installed + QStringLiteral("/data.stamp"), "1.0-a\n");
    put(installed + QStringLiteral("/db/Language.dat"), "lang");
    put(installed + QStringLiteral("/Themes/Default/theme.ini"), "theme");
    const DataFolder folder(tmp.path() + QStringLiteral("/home/Tavik"));
    // Exists before the first seeding, which must add the other files and leave this one alone.
    put(folder.root() + QStringLiteral("/db/Language.dat"), "edited by the user");

    ASSERT_TRUE(folder.seedFrom(installed));
    EXPECT_EQ(get(folder.root() + QStringLiteral("/db/Language.dat")), "edited by the user");
    EXPECT_EQ(get(folder.root() + QStringLiteral("/Themes/Default/theme.ini")), "theme");
    // The stamp is compared without its line end.
    EXPECT_EQ(get(folder.root() + QStringLiteral("/data.stamp")).trimmed(), "1.0-a");

    // Same stamp: a file the user deleted comes back at the next start, a new installed file
    // comes too; a file the program consumes on purpose does not come back.
    put(installed + QStringLiteral("/dfltsccmds.lst"), "J\tjoin <C>\r\n");
    // A changed stamp is what brings the list file in here, so that it can be removed next.
    put(installed + QStringLiteral("/data.stamp"), "1.0-a2\n");
    ASSERT_TRUE(folder.seedFrom(installed));
    // Stands for the program using up the list. It and the theme file are removed under the same
    // stamp, yet just the theme file may return.
    ASSERT_TRUE(QFile::remove(folder.root() + QStringLiteral("/dfltsccmds.lst")));
    ASSERT_TRUE(QFile::remove(folder.root() + QStringLiteral("/Themes/Default/theme.ini")));
    put(installed + QStringLiteral("/Sounds/new.wav"), "new");
    ASSERT_TRUE(folder.seedFrom(installed));
    EXPECT_EQ(get(folder.root() + QStringLiteral("/Themes/Default/theme.ini")), "theme");
    EXPECT_EQ(get(folder.root() + QStringLiteral("/Sounds/new.wav")), "new");
    EXPECT_FALSE(QFileInfo::exists(folder.root() + QStringLiteral("/dfltsccmds.lst")));

    // New installed data: the missing files come, nothing is overwritten.
    put(installed + QStringLiteral("/data.stamp"), "1.0-b\n");
    // Differs from the user's copy, so an overwrite would show in the check for "edited by the
    // user".
    put(installed + QStringLiteral("/db/Language.dat"), "newer lang");
    ASSERT_TRUE(folder.seedFrom(installed));
    EXPECT_EQ(get(folder.root() + QStringLiteral("/Sounds/new.wav")), "new");
    EXPECT_EQ(get(folder.root() + QStringLiteral("/Themes/Default/theme.ini")), "theme");
    EXPECT_EQ(get(folder.root() + QStringLiteral("/db/Language.dat")), "edited by the user");
    EXPECT_EQ(get(folder.root() + QStringLiteral("/data.stamp")).trimmed(), "1.0-b");

    // A source folder that does not exist makes the seeding fail.
    EXPECT_FALSE(DataFolder(tmp.path() + QStringLiteral("/home/x")).seedFrom(tmp.path() + QStringLiteral("/nothing")));

    // A folder that cannot be made says which path failed and why.
    put(tmp.path() + QStringLiteral("/plainfile"), "x");
    // The parent is an ordinary file, so no folder can be made below it. The result names the root
    // itself as the path that failed, with a system error other than 0.
    const DataFolder::SeedResult blocked = DataFolder(tmp.path() + QStringLiteral("/plainfile/home")).seed(installed);
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.failedPath, tmp.path() + QStringLiteral("/plainfile/home"));
    EXPECT_NE(blocked.systemError, 0);
}

TEST(DataFolder, SeedingNeverCopiesSqliteSideFiles)
{
    // A write-ahead log left beside the installed database would be replayed into the user's
    // copy of a different database; the database itself still comes.
    QTemporaryDir tmp;
    const QString installed = tmp.path() + QStringLiteral("/share/tavik");
    put(installed + QStringLiteral("/data.stamp"), "1\n");
    put(installed + QStringLiteral("/db/Cards.mdb"), "db");
    // Covers the three suffixes, one in capitals, and a journal whose database is not there: the
    // name alone decides.
    for (const char* side : {"/db/Cards.mdb-wal", "/db/Cards.mdb-shm", "/db/Empty.mdb-journal", "/db/Cards.MDB-WAL"})
        put(installed + QLatin1String(side), "side");
    const DataFolder folder(tmp.path() + QStringLiteral("/home"));
    ASSERT_TRUE(folder.seedFrom(installed));
    EXPECT_EQ(get(folder.root() + QStringLiteral("/db/Cards.mdb")), "db");
    // Comparing the whole listing also catches a side file copied under some other spelling.
    EXPECT_EQ(QDir(folder.root() + QStringLiteral("/db")).entryList(QDir::Files), QStringList({"Cards.mdb"}));
    // "wal" elsewhere in a name does not make it a side file.
    EXPECT_FALSE(DataFolder::IsSqliteSideFile(QStringLiteral("db/wal-notes.txt")));
}

TEST(DataFolder, ResolveMatchesLooselyAndStaysInside)
{
    QTemporaryDir tmp;
    const DataFolder folder(tmp.path());
    put(tmp.path() + QStringLiteral("/db/Language.dat"), "x");
    put(tmp.path() + QStringLiteral("/Saved Games/Game One.sav"), "x");
    const QString r = tmp.path();
    struct Case {
        QString relative, expected;
    };
    // Both slashes separate parts, and doubled ones and "." drop out. Existing parts are found
    // without regard to case and come back as spelled on disk. ".." may not climb above the root:
    // db\..\..\outside goes one level down and two up, and is refused.
    const Case cases[] = {
        {QStringLiteral("db\\Language.dat"), r + QStringLiteral("/db/Language.dat")},
        {QStringLiteral("DB\\LANGUAGE.DAT"), r + QStringLiteral("/db/Language.dat")},
        {QStringLiteral("saved games/game one.SAV"), r + QStringLiteral("/Saved Games/Game One.sav")},
        {QStringLiteral(".\\db\\\\language.dat"), r + QStringLiteral("/db/Language.dat")},
        // Missing parts keep the spelling given.
        {QStringLiteral("DB\\New\\File.txt"), r + QStringLiteral("/db/New/File.txt")},
        {QString(), r},
        {QStringLiteral("..\\outside"), QString()},
        {QStringLiteral("db\\..\\..\\outside"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("\\etc\\passwd"), QString()},
        {QStringLiteral("C:\\Windows\\win.ini"), QString()},
        // A drive name alone, or a letter and ":" in front of a name, is a path of the original
        // platform outside the folder; a colon anywhere else belongs to the name.
        {QStringLiteral("C:"), QString()},
        {QStringLiteral("c:"), QString()},
        {QStringLiteral("C:x"), QString()},
        {QStringLiteral("z:\\"), QString()},
        {QStringLiteral("C"), r + QStringLiteral("/C")},
        {QStringLiteral(":"), r + QStringLiteral("/:")},
        {QStringLiteral("1:"), r + QStringLiteral("/1:")},
        {QStringLiteral("CD:"), r + QStringLiteral("/CD:")},
        {QStringLiteral("db\\C:"), r + QStringLiteral("/db/C:")},
    };
    // A refusal is expected as an empty string; QString compares null and empty as equal, so the
    // two are not told apart here.
    for (const Case& c : cases)
        EXPECT_EQ(folder.resolve(c.relative), c.expected) << c.relative.toStdString();
}

TEST(DataFolder, EnsureFolderCreatesOrFindsIt)
{
    QTemporaryDir tmp;
    const DataFolder folder(tmp.path());
    const QString logs = folder.ensureFolder(Folder::Logs);
    // Nothing exists in the temporary folder yet, so the folder must have been created by the
    // call.
    EXPECT_EQ(logs, tmp.path() + QStringLiteral("/Logs"));
    EXPECT_TRUE(QFileInfo(logs).isDir());
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/saved games")));
    // The folder already there is used in its own spelling, where a second one differing in case
    // would split the user's files.
    EXPECT_EQ(folder.ensureFolder(Folder::SavedGames), tmp.path() + QStringLiteral("/saved games"));
    // A path leading out of the root gives an empty string instead of a folder.
    EXPECT_EQ(folder.ensureFolder(QStringLiteral("..\\Logs")), QString());
}
