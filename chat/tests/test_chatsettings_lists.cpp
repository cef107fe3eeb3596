/*
 * Checks how the ignore list and the global auto-join list are read from and written to their
 * files. The tests write raw bytes or save a list, then compare the loaded entries or the bytes on
 * disk, so line ends, encoding and order are fixed exactly. For both lists, saving an empty one
 * removes the file, and loading the ignore list without a file gives an empty list.
 */
#include "chat/settings/ChatLists.h"
#include "chat/tests/test_chatsettings_env.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

struct ListsTest : ::testing::Test {
    ChatEnv env;
    // Both paths are built from env, which therefore has to be declared before them.
    QString ignoreFile = env.path(QStringLiteral("Ignore.lst"));
    QString joinsFile = env.path(QStringLiteral("db/AutoJoins.lst"));
};

// Names the element type, so that the case table can give its expected entries as plain braces.
QList<IgnoreList::Entry> entries(std::initializer_list<IgnoreList::Entry> list)
{
    return QList<IgnoreList::Entry>(list);
}

} // namespace

namespace tavik::chat {
// Has to live in the namespace of IgnoreList, since GoogleTest finds it through the argument's
// type; it makes a failed comparison readable.
void PrintTo(const IgnoreList::Entry& e, std::ostream* os)
{
    *os << e.nick.toStdString() << ' ' << e.expiry;
}
} // namespace tavik::chat

TEST_F(ListsTest, IgnoreListReadsOnlyCompleteWellFormedNewLines)
{
    struct Case {
        QByteArray file;
        QList<IgnoreList::Entry> expected;
    };
    const Case cases[] = {
        // A last line without a line end is lost.
        {"alice -1\r\nbob 1700000000", entries({{QStringLiteral("alice"), -1}})},
        // Nick-only lines, non-numbers and repeated nicks are skipped; case makes nicks differ.
        {"nickonly\r\ncarol x\r\nalice 5\r\nalice 9\r\nAlice 7\r\n",
         entries({{QStringLiteral("alice"), 5}, {QStringLiteral("Alice"), 7}})},
        // LF alone ends a line too; 8-bit nicks are Windows-1252.
        {"d\xe9j\xe0 12\n", entries({{QString::fromUtf8("d\xc3\xa9j\xc3\xa0"), 12}})},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeBytes(ignoreFile, c.file));
        IgnoreList list;
        list.add(QStringLiteral("stale"), 1); // loading starts a new list
        LoadIgnoreList(env.data, list);
        EXPECT_EQ(list.entries(), c.expected) << c.file.toStdString();
    }
}

TEST_F(ListsTest, IgnoreListRoundTripKeepsOrderAndAnEmptyListRemovesTheFile)
{
    IgnoreList list;
    list.add(QStringLiteral("zed"), -1);
    list.add(QStringLiteral("amy"), 1700000000);
    // A repeated nick is refused and the first expiry stays: the file below still has "zed -1",
    // not "zed 4".
    EXPECT_FALSE(list.add(QStringLiteral("zed"), 4));
    ASSERT_TRUE(SaveIgnoreList(env.data, list));
    EXPECT_EQ(fileBytes(ignoreFile), QByteArray("zed -1\r\namy 1700000000\r\n"));

    IgnoreList back;
    LoadIgnoreList(env.data, back);
    EXPECT_EQ(back.entries(), list.entries());

    ASSERT_TRUE(SaveIgnoreList(env.data, IgnoreList()));
    EXPECT_FALSE(QFileInfo::exists(ignoreFile));
    // back still holds two entries here, so this also shows that loading from a missing file
    // clears the list.
    LoadIgnoreList(env.data, back);
    EXPECT_EQ(back.size(), 0);
}

TEST_F(ListsTest, GlobalAutoJoinsRoundTrip)
{
    GlobalAutoJoins joins;
    joins.add(QStringLiteral("#cards"));
    // The empty name must not reach the file, where it would become a blank line between the two
    // channels.
    joins.add(QString());
    joins.add(QStringLiteral("#Trade"));
    ASSERT_TRUE(SaveGlobalAutoJoins(env.data, joins));
    EXPECT_EQ(fileBytes(joinsFile), QByteArray("#cards\r\n#Trade\r\n"));
    EXPECT_EQ(LoadGlobalAutoJoins(env.data).channels(), (QStringList{QStringLiteral("#cards"), QStringLiteral("#Trade")}));

    ASSERT_TRUE(SaveGlobalAutoJoins(env.data, GlobalAutoJoins()));
    EXPECT_FALSE(QFileInfo::exists(joinsFile));
}
