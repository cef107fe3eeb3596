// The server information files: their line, their place, their mode and who removes them.
#include "session/net/ServerInfoFile.h"
#include "session/tests/TableHarness.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavik;
using namespace tavik::session;
using net::ServerInfo;
namespace sif = net::ServerInfoFile;

namespace {

// Writes server information files into a temporary folder and reads back their bytes and mode.
// Tests start from this sample, change a field or two and pass it to write with a port and a flag
// that picks the kind of file; given no ServerInfo, the same call deletes. The functions line and
// path supply expected text and places, and the last test counts seats on a table without touching
// files.
ServerInfo sample()
{
    ServerInfo i;
    i.address = QStringLiteral("203.0.113.7");
    i.port = 17001;
    i.gamePassword = QStringLiteral("Sesame-71");
    i.adminPassword = QStringLiteral("Adm-93");
    i.players = 2;
    i.spectators = 1;
    i.version = QStringLiteral("1.3.533");
    i.virtualWidth = 1152;
    i.maxPlayerIndex = 5;
    i.maxSpectatorIndex = 15;
    return i;
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with real
// text.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mask drops the file type bits: 0100600 becomes 0600. A failed stat gives 0, which no test
// expects.
unsigned mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class ServerInfoFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
};

TEST_F(ServerInfoFiles, WritesTheTenFieldsAsOneLineReadableByTheUserAlone)
{
    ASSERT_TRUE(sif::write(folder(), 17001, false, sample()));
    const QString svi = folder() + QStringLiteral("/Server17001.svi");
    EXPECT_EQ(readAll(svi), QByteArray("203.0.113.7\t17001\tSesame-71\tAdm-93\t2\t1\t1.3.533\t1152\t5\t15\r\n"));
    EXPECT_EQ(mode(svi), 0600u);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Server17001.rsi")));
}

TEST_F(ServerInfoFiles, EmptyPasswordLeavesAnEmptyFieldAndTextsAreWindows1252)
{
    ServerInfo i = sample();
    i.port = 1001;
    i.gamePassword.clear();
    i.adminPassword = QStringLiteral("G\u00e9nie\u20ac");
    ASSERT_TRUE(sif::write(folder(), 1001, false, i));
    EXPECT_EQ(readAll(sif::path(folder(), 1001, false)),
              QByteArray("203.0.113.7\t1001\t\tG\xe9nie\x80\t2\t1\t1.3.533\t1152\t5\t15\r\n"));
}

TEST_F(ServerInfoFiles, SeparatorsInsideATextCannotAddFields)
{
    ServerInfo i = sample();
    i.gamePassword = QStringLiteral("a\tb\r\nc");
    const QString l = sif::line(i);
    // Nine tabs separate ten fields. The tab in the password became one space and the CR LF two,
    // so the only line feed left is the one ending the line.
    EXPECT_EQ(l.count(u'\t'), 9);
    EXPECT_EQ(l.count(u'\n'), 1);
    EXPECT_TRUE(l.contains(QStringLiteral("\ta b  c\t")));
}

TEST_F(ServerInfoFiles, ANewWriteReplacesTheOldFileAndMakesItPrivateAgain)
{
    const QString svi = sif::path(folder(), 17001, false);
    {
        QFile old(svi);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new line, so a write that did not truncate would leave a tail behind.
        old.write("old contents that are longer than the new line, much longer, really\r\n");
        // This is mode 0604; the new write must take the read right of others away.
        old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    ServerInfo i = sample();
    i.players = 3;
    ASSERT_TRUE(sif::write(folder(), 17001, false, i));
    EXPECT_EQ(readAll(svi), sif::line(i).toLatin1());
    EXPECT_EQ(mode(svi), 0600u);
}

TEST_F(ServerInfoFiles, NotListeningOnlyDeletesTheFileOfThatKindAndPort)
{
    ASSERT_TRUE(sif::write(folder(), 17001, false, sample()));
    ASSERT_TRUE(sif::write(folder(), 17001, true, sample()));
    ServerInfo other = sample();
    other.port = 17002;
    ASSERT_TRUE(sif::write(folder(), 17002, false, other));

    EXPECT_TRUE(sif::write(folder(), 17001, false, std::nullopt));
    EXPECT_FALSE(QFile::exists(sif::path(folder(), 17001, false)));
    EXPECT_TRUE(QFile::exists(sif::path(folder(), 17001, true)));   // the refresh file outlives hosting
    EXPECT_EQ(readAll(sif::path(folder(), 17002, false)), sif::line(other).toLatin1());
    EXPECT_TRUE(sif::write(folder(), 17001, false, std::nullopt)); // nothing to delete is fine
}

TEST_F(ServerInfoFiles, AFolderThatCannotBeWrittenFailsQuietly)
{
    // A missing folder is not created; the call just returns false.
    EXPECT_FALSE(sif::write(folder() + QStringLiteral("/missing"), 17001, false, sample()));
}

TEST(ServerInfoSeats, CountsTakenSeatsWithTheHostsOwnAndTheTableBounds)
{
    session::testing::TableHarness t;
    t.table.SetMaxPlayerIndex(7);
    t.table.SetMaxSpectatorIndex(3);
    // The gaps matter: seats 0, 4 and 7 count as 3, not as the highest index plus one, 8.
    t.table.LoadPlayer(0);
    t.table.LoadPlayer(4);
    t.table.LoadPlayer(7);
    t.table.LoadSpectator(2);
    ServerInfo i;
    sif::countSeats(t.table, i);
    EXPECT_EQ(i.players, 3);
    EXPECT_EQ(i.spectators, 1);
    EXPECT_EQ(i.maxPlayerIndex, 7);
    EXPECT_EQ(i.maxSpectatorIndex, 3);
}

} // namespace
