#include "chat/ChatContext.h"
#include "test_irc_support.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

QStringList g_log;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log.append(text);
}

} // namespace

// The services' prompts over a real socket, byte for byte; the password never reaches a log
// or a traced line.
TEST(ChatHooks, TheCoreNamesEveryHookNobodySet)
{
    // The rig hands CTCP texts on and leaves the connection-closed duty out; the core fills the
    // message hooks itself, also after setHooks.
    CoreRig rig;
    EXPECT_EQ(rig.core->unsetHooks(), QStringList{QStringLiteral("ChatHooks.connectionClosed")});
    ChatHooks hooks = rig.core->hooks();
    hooks.connectionClosed = [](int) {};
    hooks.ctcpProcess = {};
    hooks.privmsg = {};
    rig.core->setHooks(hooks);
    EXPECT_EQ(rig.core->unsetHooks(), QStringList{QStringLiteral("ChatHooks.ctcpProcess")});
}

TEST(ChatMessages, AnswersNickServ)
{
    CoreRig rig(QStringLiteral("alice"));
    FakeServer fake;
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    rig.core->setPaceMs(0);
    ChatSettings& s = rig.ctx.settings;
    s.RegisterNicks = true;
    s.ChatPassword = QStringLiteral("pw1");
    s.Email = QStringLiteral("a@b.example");
    rig.net().addServer(QStringLiteral("127.0.0.1"));
    rig.net().addPort(fake.port());
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(fake.waitFor("USER "));
    fake.send(":127.0.0.1 001 alice :Welcome\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }));
    fake.received.clear();

    const auto nickServ = [&](const QByteArray& to, const QByteArray& text) {
        fake.send(":NickServ!s@services.example PRIVMSG " + to + " :" + text + "\r\n");
    };
    nickServ("alice", "Type /msg NickServ REGISTER password email");
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :REGISTER pw1 a@b.example\r\n"));
    EXPECT_TRUE(rig.net().Identified);
    nickServ("alice", "This nickname is registered, /msg NickServ IDENTIFY password");
    // The own nick changes: identification starts again.
    fake.send(":alice!~tavikchat@127.0.0.1 NICK :alice2\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.net().Identified; }));
    nickServ("alice2", "This nickname is registered, /msg NickServ identify password");
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY pw1\r\n"));
    // A wrong password is asked for; the answer is sent and kept for the run only.
    nickServ("alice2", "Password incorrect.");
    ASSERT_TRUE(waitUntil([&] { return rig.sink.pendingQuestions() == 1; }));
    EXPECT_TRUE(rig.has(QStringLiteral("ask|1||The Password You entered was incorrect\\r\\nPlease enter the correct password:")));
    ASSERT_TRUE(rig.sink.answer(1, QStringLiteral("pw2")));
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY pw2\r\n"));
    EXPECT_EQ(s.ChatPassword, QStringLiteral("pw2"));
    EXPECT_EQ(rig.env.stored(tavik::foundation::kChatSettingsKey, QStringLiteral("ChatPassword")), std::nullopt);
    nickServ("alice2", "Password incorrect.");
    ASSERT_TRUE(waitUntil([&] { return rig.sink.pendingQuestions() == 1; }));
    ASSERT_TRUE(rig.sink.cancel(2));
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY \r\n"));
    // Without RegisterNicks, or on a network without NickServ, nothing registers.
    fake.send(":alice2!~tavikchat@127.0.0.1 NICK :alice3\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.net().Identified; }));
    s.RegisterNicks = false;
    nickServ("alice3", "Type /msg NickServ REGISTER password email");
    ASSERT_TRUE(waitUntil([&] { return rig.net().Identified; }));
    rig.core->SendData(0, QStringLiteral("PRIVMSG ChanServ :IDENTIFY #cards pw1"));
    rig.core->SendData(0, QStringLiteral("NICKSERV GHOST alice pw1"));
    ASSERT_TRUE(fake.waitFor("GHOST alice pw1\r\n"));
    EXPECT_EQ(fake.received, QByteArray("PRIVMSG NickServ :REGISTER pw1 a@b.example\r\n"
                                        "PRIVMSG NickServ :IDENTIFY pw1\r\n"
                                        "PRIVMSG NickServ :IDENTIFY pw2\r\n"
                                        "PRIVMSG NickServ :IDENTIFY \r\n"
                                        "PRIVMSG ChanServ :IDENTIFY #cards pw1\r\n"
                                        "NICKSERV GHOST alice pw1\r\n"));
    // Closing clears Identified.
    fake.peer->close();
    ASSERT_TRUE(waitUntil([&] { return !rig.net().Identified && !rig.net().connected(); }));
    qInstallMessageHandler(previous);
    for (const QStringList* lines : {&rig.events, &g_log})
        for (const QString& line : *lines)
            EXPECT_FALSE(line.contains(QLatin1String("pw1")) || line.contains(QLatin1String("pw2"))) << line.toStdString();
    EXPECT_TRUE(rig.has(QStringLiteral("sent|0|PRIVMSG NickServ :IDENTIFY ****")));
}

// A private message from a nick with query windows on two networks reaches its own network's.
TEST(ChatMessages, PrivateMessageStaysOnItsNetwork)
{
    CoreRig rig(QStringLiteral("alice"));
    rig.ctx.networks.add(std::make_unique<IrcNetwork>());
    rig.ctx.CurrentNicks.append(QStringLiteral("alice"));
    rig.core->ApplyNetworks();
    rig.core->setSendSeam([](int, const QString&) {});
    rig.core->ChatExecute(0, ":obs!~o@h PRIVMSG alice :on zero\r\n");
    rig.core->ChatExecute(1, ":obs!~o@h PRIVMSG alice :on one\r\n");
    rig.core->ChatExecute(1, ":Obs!~o@h PRIVMSG alice :again\r\n");
    EXPECT_TRUE(rig.has(QStringLiteral("text|0|obs|0|<obs> on zero")));
    EXPECT_TRUE(rig.has(QStringLiteral("text|1|obs|0|<obs> on one")));
    EXPECT_TRUE(rig.has(QStringLiteral("text|1|obs|0|<Obs> again")));
    EXPECT_EQ(rig.count(QStringLiteral("open|1|query|obs")), 1);
}
