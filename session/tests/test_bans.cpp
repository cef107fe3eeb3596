/*
 * Checks how a list of banned addresses is kept in memory and on disk, by comparing exact bytes in
 * a temporary folder with the entries of the list. Tests go in both directions: a saved list is
 * read as raw bytes, and hand-written bytes are loaded as a list. The two helpers bypass the
 * list's own reading and writing, so a mistake made the same way in both cannot hide. The last two
 * tests need no file and cover matching and refused entries.
 */
#include "session/admin/BanList.h"

#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tavik::session::admin::BanList;
namespace TextFile = tavik::platform::TextFile;

namespace {

// Opened without text mode, so CR LF stays visible on every platform. A file that cannot be opened
// gives the same empty result as an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the content, and closing on return puts it on disk. The folder must exist, as QFile
// creates none. A failed assertion leaves this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class BanFile : public ::testing::Test {
protected:
    // The order of these members matters: the folder is built from the directory, and the path
    // from the folder. The directory is deleted with its content after each test.
    QTemporaryDir dir;
    tavik::platform::DataFolder folder{dir.path()};
    QString path = BanList::filePath(folder);
};

TEST_F(BanFile, PathIsInDbAndFindsAnotherSpelling)
{
    EXPECT_EQ(path, dir.path() + QStringLiteral("/db/BannedIps.txt"));
    writeBytes(dir.path() + QStringLiteral("/db/bannedips.TXT"), "1.2.3.4\r\n");
    // The same call gave the default spelling while no file existed; now it returns the name found
    // on disk.
    EXPECT_EQ(BanList::filePath(folder), dir.path() + QStringLiteral("/db/bannedips.TXT"));
}

TEST_F(BanFile, SavesCp1252WithCrLfAndLoadsItBack)
{
    BanList list;
    ASSERT_TRUE(list.append(QStringLiteral("10.9.8.7")));
    // In code page 1252 the e with acute is byte E9 and the euro sign is byte 80, where UTF-8
    // would need two and three bytes.
    ASSERT_TRUE(list.append(QStringLiteral("caf\u00e9.\u20ac")));
    // Duplicates are kept, both in memory and in the file, so three entries are loaded back.
    ASSERT_TRUE(list.append(QStringLiteral("10.9.8.7")));
    ASSERT_TRUE(list.save(path));
    EXPECT_EQ(bytesOf(path), QByteArray("10.9.8.7\r\ncaf\xe9.\x80\r\n10.9.8.7\r\n"));

    BanList again;
    EXPECT_EQ(again.load(path), 3);
    EXPECT_EQ(again.entries(), list.entries());
}

TEST_F(BanFile, EmptyListDeletesTheFileAndMissingFileLoadsNothing)
{
    BanList list;
    ASSERT_TRUE(list.append(QStringLiteral("10.9.8.7")));
    ASSERT_TRUE(list.save(path));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(list.removeAll(QStringLiteral("10.9.8.7")), 1);
    // Saving an empty list removes the file, and loading a missing one counts as zero entries.
    ASSERT_TRUE(list.save(path));
    EXPECT_FALSE(QFile::exists(path));

    BanList none;
    EXPECT_EQ(none.load(path), 0);
    EXPECT_TRUE(none.entries().isEmpty());
}

TEST_F(BanFile, LoadSkipsEmptyLinesAndAcceptsLfAlone)
{
    writeBytes(path, "1.1.1.1\r\n\r\n2.2.2.2\n3.3.3.3\r\n");
    BanList list;
    ASSERT_TRUE(list.append(QStringLiteral("0.0.0.0")));
    // Loading adds to what the list holds, so the earlier entry stays in front. The returned
    // number counts just the three lines read.
    EXPECT_EQ(list.load(path), 3);
    EXPECT_EQ(list.entries(), (QStringList{"0.0.0.0", "1.1.1.1", "2.2.2.2", "3.3.3.3"}));
}

TEST_F(BanFile, StrayCarriageReturnsAreNoPartOfAnAddress)
{
    // Lines ending in CR CR LF, a blank line, and a last line ending in CR without LF.
    writeBytes(path, "1.2.3.4\r\r\n\r\n\n5.6.7.8\r");
    BanList list;
    EXPECT_EQ(list.load(path), 2);
    EXPECT_TRUE(list.IsBanned(QStringLiteral("1.2.3.4")));
    EXPECT_TRUE(list.IsBanned(QStringLiteral("5.6.7.8")));
    // Saving again tidies the line ends, as the entries carry no carriage returns.
    ASSERT_TRUE(list.save(path));
    EXPECT_EQ(bytesOf(path), QByteArray("1.2.3.4\r\n5.6.7.8\r\n"));
}

// Addresses are compared as plain text: neither a longer address with the same beginning nor the
// IPv6-mapped form of the same address matches. Callers must ask in the spelling that was stored.
TEST(BanList, IsBannedComparesExactlyAndRemovesEveryCopy)
{
    BanList list;
    list.append(QStringLiteral("127.0.0.1"));
    list.append(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(list.IsBanned(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(list.IsBanned(QStringLiteral("127.0.0.10")));
    EXPECT_FALSE(list.IsBanned(QStringLiteral("::ffff:127.0.0.1")));
    EXPECT_FALSE(list.IsBanned(QString()));
    EXPECT_EQ(list.removeAll(QStringLiteral("127.0.0.1")), 2);
    EXPECT_FALSE(list.IsBanned(QStringLiteral("127.0.0.1")));
}

// A line break inside an entry would come back as two entries. Refusal is complete: the part
// before the break is not kept either.
TEST(BanList, RefusesEntriesThatWouldBreakTheFile)
{
    BanList list;
    EXPECT_FALSE(list.append(QString()));
    EXPECT_FALSE(list.append(QStringLiteral("1.2.3.4\r\n5.6.7.8")));
    EXPECT_FALSE(list.append(QStringLiteral("1.2.3.4") + QChar(0)));
    EXPECT_EQ(list.count(), 0);
}

} // namespace
