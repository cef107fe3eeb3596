// The saved server list shared with the chat program: reading its edge cases, remembering, the
// sorted bytes written and the file's protection.
#include "foundation/servers/ServerList.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using tavik::foundation::servers::ServerEntry;
using tavik::foundation::servers::ServerList;

namespace {

// A missing file and an empty one both give no bytes.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from the enclosing function, so this helper must be void, and a failure
// leaves the helper but not the calling test. The file is closed on return and can then be loaded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString fixture(const char* name)
{
    return TAVIK_FIXTURES + QStringLiteral("/servers/") + QLatin1String(name);
}

} // namespace

// Entries keep the order of the file, and address and port together form the key. Missing trailing
// fields become empty, blank lines are skipped, and either line ending is accepted. The 9-byte
// case is a well-formed line, yet a file that short counts as empty.
TEST(ServerList, ReadsTheEdgeCasesOfTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ServerList.svl"));
    struct Case {
        const char* what;
        QByteArray bytes;
        QList<ServerEntry> want;
    } cases[] = {
        {"missing", {}, {}},
        {"9 bytes", "a\t1\tb\tc\td", {}},
        {"one key twice: the first line wins", "h\t1\tfirst\tadm\tn1\r\nh\t1\tsecond\t\tn2\r\n",
         {{"h", "1", "first", "adm", "n1"}}},
        {"two ports of one address", "h\t1\t\t\ta\r\nh\t2\t\t\tb\r\n", {{"h", "1", "", "", "a"}, {"h", "2", "", "", "b"}}},
        {"three fields, LF line ends, a blank line", "host.example\t17101\tpw\n\nother\t5\t\t\tx\n",
         {{"host.example", "17101", "pw", "", ""}, {"other", "5", "", "", "x"}}},
        {"Windows-1252", "caf\xe9\t1001\t\t\tn\xe9\r\n", {{QStringLiteral("caf\u00e9"), "1001", "", "", QStringLiteral("n\u00e9")}}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file. With no bytes none is written again, which is how the
        // "missing" case gets its missing file.
        QFile::remove(file);
        if (!c.bytes.isEmpty())
            writeBytes(file, c.bytes);
        EXPECT_EQ(ServerList::load(file).entries(), c.want) << c.what;
    }
}

TEST(ServerList, RememberingKeepsTheAdministrationPasswordAndSavingSortsByText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ServerList.svl"));
    QFile::copy(fixture("sorted.svl"), file);
    // Others may read the copy at first, so the later check for 0600 proves that saving narrowed
    // the permissions.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ServerList list = ServerList::load(file);
    ASSERT_EQ(list.entries().size(), 3);
    // An address with two ports is listed twice, since the names leave the port out.
    EXPECT_EQ(list.names(), (QStringList{"10.0.0.5", "10.0.0.5", "192.168.1.20"}));

    // A known key: new game password and notes, the administration password stays, moved last.
    list.remember({"10.0.0.5", "1001", "newpw", "", "moved"});
    // The key is written as address:port. Index 2 is the end of the three entries, so the known
    // one was moved and not added again.
    EXPECT_EQ(list.indexOf(QStringLiteral("10.0.0.5:1001")), 2);
    EXPECT_EQ(list.entries().at(2), (ServerEntry{"10.0.0.5", "1001", "newpw", "adm1", "moved"}));
    // A new one is added; the file comes out sorted by address text, then port text.
    list.remember({"10.0.0.10", "80", "", "ignored", ""});
    ASSERT_TRUE(list.save(file));
    EXPECT_EQ(readBytes(file), QByteArray("10.0.0.10\t80\t\tignored\t\r\n"
                                          "10.0.0.5\t1001\tnewpw\tadm1\tmoved\r\n"
                                          "10.0.0.5\t999\t\t\tback room\r\n"
                                          "192.168.1.20\t1001\tpw\t\t\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Loaded and saved unchanged, the fixture comes back byte for byte ("é" as one byte).
    ASSERT_TRUE(ServerList::load(fixture("sorted.svl")).save(file));
    // This holds only while the fixture itself is already in sorted order with CRLF line ends.
    EXPECT_EQ(readBytes(file), readBytes(fixture("sorted.svl")));
}

TEST(ServerList, AnEmptyListLeavesTheFileAndTheFileIsFoundInAnyCase)
{
    QTemporaryDir dir;
    tavik::platform::DataFolder folder(dir.path());
    const QString upgraded = dir.filePath(QStringLiteral("Serverlist.svl"));
    writeBytes(upgraded, "x\t1\t\t\tkept\r\n");
    // The file on disk has a small l in its name; path returns that existing spelling and not the
    // standard one.
    EXPECT_EQ(ServerList::path(folder), upgraded);
    // Saving an empty list reports success but writes nothing, so a list that was never filled
    // cannot wipe the saved servers.
    EXPECT_TRUE(ServerList().save(upgraded));
    EXPECT_EQ(readBytes(upgraded), QByteArray("x\t1\t\t\tkept\r\n"));
    // With no file to find, the standard spelling is returned, even for a folder that does not
    // exist.
    EXPECT_EQ(ServerList::path(tavik::platform::DataFolder(dir.filePath(QStringLiteral("none")))),
              dir.filePath(QStringLiteral("none/ServerList.svl")));
}
