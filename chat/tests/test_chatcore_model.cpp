/*
 * Checks the parts of the chat core that need no server: the record of a user with its modes and
 * servers, the sorted nick list of a window, the folding of names and the masking of secrets. The
 * case mapping decides both which nicks count as the same and where they sort, so the nick list is
 * checked under two mappings. The masking cases run through the core and through a separate
 * SecretMask filled by addChatMaskRules, and both must give the same text.
 */
#include "chat/core/ChatWindowModel.h"
#include "chat/core/ChatMaskRules.h"
#include "foundation/log/SecretMask.h"
#include "chat/core/UserInformation.h"
#include "test_irc_support.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

TEST(UserInformation, ModeTableAndServers)
{
    clsUserInformation u;
    EXPECT_FALSE(u.ModeCheck(QStringLiteral("o"))); // creates the table
    // The check above has made the table, so removing a mode that is not in it gives false. On an
    // object without a table the same call gives true, as the fresh one below shows.
    EXPECT_TRUE(u.ModeRemove(QStringLiteral("o")) == false);
    EXPECT_TRUE(u.ModeAdd(QStringLiteral("o")));
    // Adding a mode twice succeeds but does not count up: one removal is enough to clear it.
    EXPECT_TRUE(u.ModeAdd(QStringLiteral("o")));
    EXPECT_TRUE(u.ModeCheck(QStringLiteral("o")));
    EXPECT_TRUE(u.ModeRemove(QStringLiteral("o")));
    EXPECT_FALSE(u.ModeCheck(QStringLiteral("o")));
    clsUserInformation fresh;
    EXPECT_TRUE(fresh.ModeRemove(QStringLiteral("v"))); // no table yet: made, and true

    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000")), nullptr);
    u.AddServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"), QStringLiteral("pw"), QString());
    // Address and port together are the key, so this second call replaces the password and adds no
    // second server.
    u.AddServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"), QStringLiteral("pw2"), QStringLiteral("admin"));
    ASSERT_NE(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000")), nullptr);
    EXPECT_EQ(u.serverCount(), 1);
    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"))->Password, QStringLiteral("pw2"));
    EXPECT_EQ(u.GetServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"))->TCPClientIndex, -1);
    u.RemoveServer(QStringLiteral("10.0.0.1"), QStringLiteral("5000"));
    EXPECT_EQ(u.serverCount(), 0);
}

TEST(ChatWindowModel, NickListSortsByRankThenNameUnderTheCaseMapping)
{
    MemberPrefixes prefixes;
    // Letters and signs pair up by position: q with ~, a with &, o with @, h with % and v with +.
    // The earlier a pair stands, the higher its rank in the list.
    ASSERT_TRUE(prefixes.read(QStringLiteral("(qaohv)~&@%+")));
    ChatWindowModel w(ChatWindowModel::Kind::Channel, 0, QStringLiteral("#c"), 1);
    clsUserInformation owner, admin, op, half, voice, plain;
    owner.Owner = owner.Oped = true; // the highest mode is shown
    admin.Admin = true;
    // Has two modes, of which only the higher shows: yan is listed as @yan and not as +yan.
    op.Oped = op.Voiced = true;
    half.HOped = true;
    voice.Voiced = true;
    w.setNick(QStringLiteral("zed"), plain, prefixes);
    w.setNick(QStringLiteral("Amy"), plain, prefixes);
    w.setNick(QStringLiteral("bob"), voice, prefixes);
    w.setNick(QStringLiteral("hal"), half, prefixes);
    w.setNick(QStringLiteral("yan"), op, prefixes);
    w.setNick(QStringLiteral("[x]"), plain, prefixes);
    w.setNick(QStringLiteral("ola"), owner, prefixes);
    w.setNick(QStringLiteral("adi"), admin, prefixes);
    const auto texts = [&] {
        QStringList out;
        for (const auto& e : w.nickList())
            out << e.text();
        return out.join(QLatin1Char(' '));
    };
    // "[x]" folds to "{x}", after the letters.
    EXPECT_EQ(texts(), QStringLiteral("~ola &adi @yan %hal +bob Amy zed [x]"));
    // One entry per nick in any case; it takes the spelling last given and moves with its rank.
    w.setNick(QStringLiteral("AMY"), voice, prefixes);
    // Names the entry [x] again, as the brackets fold to braces here. Only its spelling changes
    // and no new entry appears.
    w.setNick(QStringLiteral("{X}"), plain, prefixes);
    EXPECT_EQ(texts(), QStringLiteral("~ola &adi @yan %hal +AMY +bob zed {X}"));
    EXPECT_TRUE(w.removeNick(QStringLiteral("Bob")));
    EXPECT_FALSE(w.removeNick(QStringLiteral("ob")));
    // No rank is passed, so the entry has to keep the one it had: %hal becomes %hally.
    w.renameNick(QStringLiteral("hal"), QStringLiteral("hally"));
    EXPECT_EQ(texts(), QStringLiteral("~ola &adi @yan %hally +AMY zed {X}"));
    // Under ascii the brackets are no longer the braces.
    w.setCaseMapping(CaseMapping::Ascii);
    // The entries already in the list follow the new mapping as well: {X} is still found as {x},
    // but no longer as [x].
    EXPECT_FALSE(w.hasNick(QStringLiteral("[x]")));
    EXPECT_TRUE(w.hasNick(QStringLiteral("{x}")));
}

TEST(CaseMapping, FoldsPerMapping)
{
    const QString nick = QStringLiteral("A[b]\\~");
    EXPECT_EQ(foldCase(nick, CaseMapping::Rfc1459), QStringLiteral("a{b}|^"));
    EXPECT_EQ(foldCase(nick, CaseMapping::StrictRfc1459), QStringLiteral("a{b}|~"));
    EXPECT_EQ(foldCase(nick, CaseMapping::Ascii), QStringLiteral("a[b]\\~"));
    EXPECT_EQ(caseMappingNamed(QStringLiteral("RFC1459")), CaseMapping::Rfc1459);
    EXPECT_EQ(caseMappingNamed(QStringLiteral("strict-rfc1459")), CaseMapping::StrictRfc1459);
    // A name that is not known falls back to Ascii.
    EXPECT_EQ(caseMappingNamed(QStringLiteral("rfc7613")), CaseMapping::Ascii);
}

// Sent lines reach every sink masked: the core masks them before any sink sees one.
TEST(ChatCore, MasksSecretsInSentLinesBeforeAnySink)
{
    // Each hidden word gets its own ****, so REGISTER with a password and an address ends in two.
    // The same command words sent to a channel or to an ordinary nick stay readable.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"PASS hunter2", "PASS ****"},
        {"pass :hunter2", "pass ****"},
        {"PRIVMSG NickServ :IDENTIFY hunter2", "PRIVMSG NickServ :IDENTIFY ****"},
        {"PRIVMSG nickserv :register hunter2 me@example.org", "PRIVMSG nickserv :register **** ****"},
        {"NICKSERV IDENTIFY hunter2", "NICKSERV IDENTIFY ****"},
        {"PRIVMSG #c :my PASS is safe", "PRIVMSG #c :my PASS is safe"},
        {"PRIVMSG NickServ :INFO ann", "PRIVMSG NickServ :INFO ann"},
        {"PRIVMSG NickServ IDENTIFY pw", "PRIVMSG NickServ IDENTIFY ****"},
        {"PRIVMSG ChanServ :IDENTIFY #cards pw", "PRIVMSG ChanServ :IDENTIFY **** ****"},
        {"PRIVMSG Quessa :login me pw", "PRIVMSG Quessa :login **** ****"},
        {"PRIVMSG MemoServ :SET PASSWORD x", "PRIVMSG MemoServ :SET **** ****"},
        {"NICKSERV GHOST alice pw", "NICKSERV GHOST **** ****"},
        {"chanserv :recover #c pw", "chanserv :recover **** ****"},
        {"PRIVMSG #cards :identify yourself please", "PRIVMSG #cards :identify yourself please"},
        {"PRIVMSG bob :REGISTER soon", "PRIVMSG bob :REGISTER soon"},
        {"  leading words stay", "  leading words stay"},
    };
    struct SentSink : NullChatSink {
        QStringList lines;
        void lineSent(int, const QString& line) override { lines.append(line); }
    };
    tavik::chat::testing::ensureApp();
    tavik::chat::testing::ChatEnv env;
    ChatContext ctx{env.data, env.reg, env.prompts};
    ctx.networks.add(std::make_unique<IrcNetwork>());
    SentSink sink;
    ChatCore core(ctx, sink);
    // Keeps timer ticks from sending lines of their own between the cases, as each case expects
    // exactly one.
    core.setTimersRunning(false);
    QStringList wire;
    tavik::chat::testing::SendTo seam;
    seam.to = [&](int, const QString& line) { wire.append(line); };
    core.setSendSeam(&seam);
    // The log printer's mask holds the same rules.
    tavik::foundation::SecretMask mask;
    addChatMaskRules(mask);
    for (const auto& c : cases) {
        sink.lines.clear();
        wire.clear();
        core.SendData(0, QString::fromUtf8(c.in));
        // The wire must get the line unmasked, or the server would be sent the asterisks in place
        // of the password.
        EXPECT_EQ(wire, QStringList{QString::fromUtf8(c.in)}) << c.in;
        EXPECT_EQ(sink.lines, QStringList{QString::fromUtf8(c.out)}) << c.in;
        EXPECT_EQ(mask.apply(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}
