/*
 * Checks a settings store that keeps registry-like keys in two text files, one for the user and
 * one for the whole machine. Several tests write through one store and read through another on the
 * same path, so that values have to pass through the file and not just through memory. Others
 * cover loose matching of names, the refusal to write the machine file, changes made by other
 * stores or processes, and a file that cannot be parsed. One test starts this program again as two
 * child processes, which run the helper test with settings taken from the environment.
 */
#include "platform/IniText.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace tavik::platform;
using Hive = SettingsStore::Hive;

namespace {

// Ends in a backslash, while some lookups below leave it out; both spellings have to reach the
// same key.
const QString kSettings = QStringLiteral("Software\\Velmar\\Tavik\\Settings\\");

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The folder does not exist in a new temporary directory, so the first write has to create it.
    QString userFile() const { return dir.path() + QStringLiteral("/cfg/Velmar/registry.ini"); }
    QString machineFile() const { return dir.path() + QStringLiteral("/etc/Velmar/registry.ini"); }
};

} // namespace

TEST_F(SettingsStoreTest, SpecialTextRoundTripsThroughTheFile)
{
    // Each kind of text here could be misread in a line-based file: outer spaces that trimming
    // would lose, starts of comments and sections, separators, escapes and line breaks. The lone
    // surrogate has no valid UTF-8 form, so it cannot be written as it is.
    const QStringList values = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("  outer spaces  "),
        QStringLiteral("a=b=c"),
        QStringLiteral("; not a comment"),
        QStringLiteral("# not a comment"),
        QStringLiteral("[Not\\A\\Section]"),
        QStringLiteral("C:\\Program Files\\x\\"),
        QStringLiteral("\\r\\n literally"),
        QStringLiteral("line1\r\nline2\nline3\r"),
        QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral("end"),
        QStringLiteral("Gr\u00FC\u00DFe \u20AC \u65E5\u672C \U0001F0A1"),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
        QStringLiteral("1,2,3 \"quoted\" %25 %u0041"),
        QString(1023, QLatin1Char('x')),
    };
    {
        SettingsStore store(userFile(), machineFile());
        for (qsizetype i = 0; i < values.size(); ++i)
            ASSERT_TRUE(store.write(Hive::CurrentUser, kSettings, QStringLiteral("V%1").arg(i), values.at(i)));
    }
    // A fresh store reads the file written by the first.
    SettingsStore store(userFile(), machineFile());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto read = store.read(Hive::CurrentUser, kSettings, QStringLiteral("V%1").arg(i));
        // Presence is checked before the text because the first value is empty: a stored empty
        // value must not read as missing.
        ASSERT_TRUE(read.has_value()) << i;
        EXPECT_EQ(*read, values.at(i)) << i;
    }
}

TEST_F(SettingsStoreTest, SpecialNamesAndKeyPathsRoundTrip)
{
    // These names clash with the file's own syntax: = ends a name, [ opens a section, ; opens a
    // comment and %41 looks like an escaped A.
    const QStringList names = {QStringLiteral(" lead"), QStringLiteral("a=b"), QStringLiteral("[x]"),
                               QStringLiteral("%41"), QStringLiteral(";c"), QStringLiteral("\u00C9t\u00E9")};
    // The path holds a closing bracket of its own, which must not end the section line early.
    const QString path = QStringLiteral("Software\\Velmar\\Odd [key]=%;#\\Sub");
    {
        SettingsStore store(userFile(), machineFile());
        for (const QString& n : names)
            ASSERT_TRUE(store.write(Hive::CurrentUser, path, n, n + QStringLiteral("-value")));
    }
    SettingsStore store(userFile(), machineFile());
    // Comparing the optional with a string fails for a missing value as well as for a wrong one.
    for (const QString& n : names)
        EXPECT_EQ(store.read(Hive::CurrentUser, path, n), n + QStringLiteral("-value")) << n.toStdString();
}

TEST_F(SettingsStoreTest, KeyPathsAndNamesMatchLoosely)
{
    SettingsStore store(userFile(), machineFile());
    ASSERT_TRUE(store.write(Hive::CurrentUser, kSettings, QStringLiteral("WindowMode"), QStringLiteral("2")));
    EXPECT_EQ(store.read(Hive::CurrentUser, QStringLiteral("software\\VELMAR\\tavik\\settings"), QStringLiteral("windowmode")),
              QStringLiteral("2"));
    // A leading or doubled backslash adds no key level.
    EXPECT_EQ(store.read(Hive::CurrentUser, QStringLiteral("\\Software\\\\Velmar\\Tavik\\Settings"), QStringLiteral("WINDOWMODE")),
              QStringLiteral("2"));
    // A write under another spelling changes the same value; the file keeps one entry.
    ASSERT_TRUE(store.write(Hive::CurrentUser, QStringLiteral("SOFTWARE\\velmar\\TAVIK\\settings\\"), QStringLiteral("windowMODE"),
                            QStringLiteral("4")));
    EXPECT_EQ(store.read(Hive::CurrentUser, kSettings, QStringLiteral("WindowMode")), QStringLiteral("4"));
    QFile file(userFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Counts in the raw file, because a read returns one value and would not reveal a second
    // entry.
    EXPECT_EQ(file.readAll().count("=4"), 1);

    EXPECT_FALSE(store.read(Hive::CurrentUser, kSettings, QStringLiteral("Missing")).has_value());
    EXPECT_FALSE(store.read(Hive::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("WindowMode")).has_value());
    // Removal matches as loosely as reading, and the value is then missing, not empty.
    EXPECT_TRUE(store.remove(Hive::CurrentUser, kSettings, QStringLiteral("WINDOWMODE")));
    EXPECT_FALSE(store.read(Hive::CurrentUser, kSettings, QStringLiteral("WindowMode")).has_value());
}

TEST_F(SettingsStoreTest, MachineWideFileIsReadButNeverWritten)
{
    // The file is made by hand, since the store refuses to write this hive.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(machineFile()).absolutePath()));
    QFile file(machineFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; installed by the administrator\r\n[SOFTWARE\\Velmar\\Tavik\\Settings]\r\nDBPath=/srv/cards\\x\r\n");
    file.close();
    // Taken before the store exists, so the comparison below covers the comment and the line
    // endings as well as the value.
    const QByteArray before = [&] { QFile f(machineFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    SettingsStore store(userFile(), machineFile());
    EXPECT_EQ(store.read(Hive::LocalMachine, kSettings, QStringLiteral("dbpath")), QStringLiteral("/srv/cards\\x"));
    // The hives stay apart: a machine value does not show through in the user's.
    EXPECT_FALSE(store.read(Hive::CurrentUser, kSettings, QStringLiteral("DBPath")).has_value());
    EXPECT_FALSE(store.write(Hive::LocalMachine, kSettings, QStringLiteral("DBPath"), QStringLiteral("changed")));
    EXPECT_FALSE(store.remove(Hive::LocalMachine, kSettings, QStringLiteral("DBPath")));
    QFile after(machineFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // A refused write must not end up in the user's file instead.
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

TEST_F(SettingsStoreTest, ReadSeesAChangeMadeByAnotherStore)
{
    // Both stores exist before the first write, so the reader cannot succeed with what it knew at
    // the start.
    SettingsStore reader(userFile(), machineFile());
    SettingsStore writer(userFile(), machineFile());
    ASSERT_TRUE(writer.write(Hive::CurrentUser, kSettings, QStringLiteral("Nick"), QStringLiteral("one")));
    EXPECT_EQ(reader.read(Hive::CurrentUser, kSettings, QStringLiteral("Nick")), QStringLiteral("one"));
    // Same size, written at once: the replaced file is noticed all the same.
    ASSERT_TRUE(writer.write(Hive::CurrentUser, kSettings, QStringLiteral("Nick"), QStringLiteral("two")));
    EXPECT_EQ(reader.read(Hive::CurrentUser, kSettings, QStringLiteral("Nick")), QStringLiteral("two"));
    // A value the reader writes keeps the writer's values.
    ASSERT_TRUE(reader.write(Hive::CurrentUser, kSettings, QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_EQ(writer.read(Hive::CurrentUser, kSettings, QStringLiteral("Nick")), QStringLiteral("two"));
}

TEST(IniText, MalformedLinesAreSkipped)
{
    // Orphan comes before any section, noequals has no separator, =novalue has no name, %zz is not
    // a hex escape and [Broken lacks its bracket. In Good, the doubled backslash stands for one,
    // and the CRLF is not part of the value.
    const auto doc = IniText::parse("Orphan=1\n[Key]\nGood=a\\\\b\r\nPath=C:\\dir\\x\\\nUsers=C:\\users\\u12\nnoequals\n=novalue\n%zz=1\n[Broken\nLost=1\n");
    EXPECT_EQ(doc.value(QStringLiteral("Key"), QStringLiteral("Good")), QStringLiteral("a\\b"));
    // Backslashes of a hand-written file that escape nothing stay as they are.
    EXPECT_EQ(doc.value(QStringLiteral("Key"), QStringLiteral("Path")), QStringLiteral("C:\\dir\\x\\"));
    EXPECT_EQ(doc.value(QStringLiteral("Key"), QStringLiteral("Users")), QStringLiteral("C:\\users\\u12"));
    // Lost follows the broken header and must not slip into Key, the section that was open before
    // it.
    for (const char* name : {"Orphan", "noequals", "Lost"})
        EXPECT_FALSE(doc.value(QStringLiteral("Key"), QString::fromLatin1(name)).has_value()) << name;
}

// Run as a child process by ConcurrentWritersLoseNothing.
TEST(SettingsWriter, WriteMany)
{
    const QString file = qEnvironmentVariable("TAVIK_TEST_REGISTRY");
    const QString tag = qEnvironmentVariable("TAVIK_TEST_WRITER");
    // Both variables come from the parent test, so an ordinary run skips this one.
    if (file.isEmpty() || tag.isEmpty())
        GTEST_SKIP() << "helper for ConcurrentWritersLoseNothing";
    SettingsStore store(file, QString());
    // The tag keeps the writers' names apart, as in w0-5 and w1-5. No name is written twice, so a
    // missing one means a lost update.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store.write(Hive::CurrentUser, kSettings, QStringLiteral("%1-%2").arg(tag).arg(i), QString::number(i)));
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing)
{
    // The link leads to the running test program, so the children are the same build. It depends
    // on /proc as Linux provides it.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVIK_TEST_REGISTRY"), userFile());
        env.insert(QStringLiteral("TAVIK_TEST_WRITER"), QStringLiteral("w%1").arg(w));
        writers[w].setProcessEnvironment(env);
        writers[w].setProcessChannelMode(QProcess::MergedChannels);
        // Starts without waiting, so that the two writers overlap. The filter holds a child to the
        // helper test; without it, the child would run this test too and start children of its
        // own.
        writers[w].start(self, {QStringLiteral("--gtest_filter=SettingsWriter.WriteMany")});
    }
    for (QProcess& p : writers) {
        ASSERT_TRUE(p.waitForFinished(100000));
        EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << p.readAll().toStdString();
    }
    SettingsStore store(userFile(), machineFile());
    int found = 0;
    // Each match adds 1 and a missing value adds 0, so 2 writers with 200 values each give 400
    // only if nothing was lost.
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 200; ++i)
            found += store.read(Hive::CurrentUser, kSettings, QStringLiteral("w%1-%2").arg(w).arg(i)) == QString::number(i);
    EXPECT_EQ(found, 400);
}

// A settings file of which nothing can be read is kept as registry.ini.bad (the last one) before
// the next write replaces it.
TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptBeforeItIsRewritten)
{
    QByteArray junk;
    // As 131 is odd, the formula passes through all 256 byte values before it repeats. The byte
    // for [ becomes x, so no section can open in the junk.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 131 + 7) % 256 == '[' ? 'x' : (i * 131 + 7) % 256));
    QDir().mkpath(QFileInfo(userFile()).path());
    {
        QFile f(userFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    SettingsStore store(userFile(), machineFile());
    EXPECT_EQ(store.read(Hive::CurrentUser, kSettings, QStringLiteral("Version")), std::nullopt);
    // The read alone sets this path, before any write.
    EXPECT_EQ(store.keptBadFile(), userFile() + QStringLiteral(".bad"));
    ASSERT_TRUE(store.write(Hive::CurrentUser, kSettings, QStringLiteral("Version"), QStringLiteral("1.3.533")));
    QFile bad(userFile() + QStringLiteral(".bad"));
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    // Compared byte for byte, as the junk holds NULs and line breaks that a copy made as text
    // could alter.
    EXPECT_EQ(bad.readAll(), junk);
    EXPECT_EQ(SettingsStore(userFile(), machineFile()).read(Hive::CurrentUser, kSettings, QStringLiteral("Version")),
              QStringLiteral("1.3.533"));

    // A readable file is never copied.
    SettingsStore fresh(userFile(), machineFile());
    // The result does not matter; the call makes sure the store has used the file before its path
    // is checked.
    fresh.read(Hive::CurrentUser, kSettings, QStringLiteral("Version"));
    EXPECT_EQ(fresh.keptBadFile(), QString());
}
