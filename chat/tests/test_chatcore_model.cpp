#include "chat/core/ChatWindowModel.h"
#include "chat/core/TraceSink.h"
#include "chat/core/UserInformation.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

TEST(UserInformation, ModeTableAndServers)
{
    clsUserInformation u;
    EXPECT_FALSE(u.ModeCheck(QStringLiteral("o"))); // creates the table
    EXPECT_TRUE(u.ModeRemove(QStringLiteral("o")) == false);
    EXPECT_TRUE(u.ModeAdd(QStringLiteral("o")));
    EXPECT_TRUE(u.ModeAdd(QStringLiteral("o")));
    EXPECT_TRUE(u.ModeCheck(QStringLiteral("o")));
    EXPECT_TRUE(u.ModeRemove(QStringLiteral("o")));
    EXPECT_FALSE(u.ModeCheck(QStringLiteral("o")));
    clsUserInformation fresh;
    EXPECT_TRUE(fresh.ModeRemove(QStringLiteral("v"))); // no table yet: made, and true

    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000")), nullptr);
    u.AddServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"), QStringLiteral("pw"), QString());
    u.AddServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"), QStringLiteral("pw2"), QStringLiteral("admin"));
    ASSERT_NE(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000")), nullptr);
    EXPECT_EQ(u.serverCount(), 1);
    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"))->Password, QStringLiteral("pw2"));
    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"))->TCPClientIndex, -1);
    u.RemoveServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"));
    EXPECT_EQ(u.serverCount(), 0);
}

TEST(ChatWindowModel, NickListSortsByRankThenNameIgnoringCase)
{
    ChatWindowModel w(ChatWindowModel::Kind::Channel, 0, QStringLiteral("#c"), 1);
    clsUserInformation op, half, voice, plain;
    op.Oped = true;
    half.HOped = true;
    voice.Voiced = true;
    op.Voiced = true; // operator wins
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("zed"), plain));
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("Amy"), plain));
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("bob"), voice));
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("hal"), half));
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("yan"), op));
    QStringList texts;
    for (const auto& e : w.nickList())
        texts << e.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("@yan"), QStringLiteral("%hal"), QStringLiteral("+bob"), QStringLiteral("Amy"),
                                  QStringLiteral("zed")}));
    EXPECT_EQ(w.nickList().at(0).key, QStringLiteral("0@yan"));
    // Removal takes the nick alone or with one status symbol, never a longer nick.
    w.addEntry(ChatWindowModel::entryFor(QStringLiteral("bobby"), plain));
    EXPECT_TRUE(w.removeNick(QStringLiteral("bob")));
    EXPECT_EQ(w.findNick(QStringLiteral("bobby")), 3);
    EXPECT_FALSE(w.removeNick(QStringLiteral("ob")));
}

TEST(TraceSink, MasksSecretsInSentLines)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"PASS hunter2", "PASS ****"},
        {"pass :hunter2", "pass ****"},
        {"PRIVMSG NickServ :IDENTIFY hunter2", "PRIVMSG NickServ :IDENTIFY ****"},
        {"PRIVMSG nickserv :register hunter2 me@example.org", "PRIVMSG nickserv :register ****"},
        {"NICKSERV IDENTIFY hunter2", "NICKSERV IDENTIFY ****"},
        {"PRIVMSG #c :my PASS is safe", "PRIVMSG #c :my PASS is safe"},
        {"PRIVMSG NickServ :INFO ann", "PRIVMSG NickServ :INFO ann"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceSink::maskSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
