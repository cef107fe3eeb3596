/*
 * Checks how the chat core handles incoming IRC lines, which hooks it fills itself and what it
 * sends back. A CoreRig supplies the core, its settings and a list of recorded events; lines come
 * in either straight through ChatExecute or over a socket from a FakeServer. Qt log output is
 * caught in g_log by a handler that a test installs and later puts back. Expectations are mostly
 * event strings with fields separated by bars, starting with the kind of event and the network's
 * index.
 */
#include "chat/ChatContext.h"
#include "test_irc_support.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Shared by the tests that catch log output, so each of them clears it before installing the
// handler.
QStringList g_log;

// Qt takes a plain function pointer as message handler, so nothing can be captured and the lines
// have to go into a global list.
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
    // This is a copy; changes to it count only once it is handed back through setHooks.
    ChatHooks hooks = rig.core->hooks();
    hooks.connectionClosed = [](int) {};
    hooks.ctcpProcess = {};
    hooks.privmsg = {};
    rig.core->setHooks(hooks);
    // privmsg was emptied as well but is not named, because the core put its own handler in its
    // place. ctcpProcess has no such replacement and is reported.
    EXPECT_EQ(rig.core->unsetHooks(), QStringList{QStringLiteral("ChatHooks.ctcpProcess")});
}

// Emptying any one hook never switches its duty off in silence: a message hook comes back as the
// core's own handler (its effect shows), and the two duties of later parts name themselves in the
// log whenever they are due.
TEST(ChatHooks, EachEmptiedHookIsReplacedOrNamed)
{
    using Hooks = ChatHooks;
    const QByteArray join = ":ann!a@h JOIN :#c\r\n";
    // Each case empties one hook, feeds in a chunk and names the trace that must appear. With
    // present set to false the trace must be absent: after the own join, the message mentioning
    // ann may not raise a notification.
    const struct {
        const char* name;
        std::function<void(Hooks&)> empty;
        QByteArray chunk;     // received on network 0 (none: a cancelled attempt)
        const char* expected; // an event, or a log line's text
        bool present = true;
    } cases[] = {
        {"ignoreCheck", [](Hooks& h) { h.ignoreCheck = {}; }, ":troll!t@h PRIVMSG #c :hi\r\n", "sent|0|SILENCE +troll"},
        {"notificationCheck", [](Hooks& h) { h.notificationCheck = {}; }, ":obs!o@h PRIVMSG ann :psst\r\n",
         "notify|0|0|obs|Message From User: obs|psst"},
        {"privmsg", [](Hooks& h) { h.privmsg = {}; }, ":obs!o@h PRIVMSG #c :hi\r\n", "text|0|#c|0|<obs> hi"},
        {"notice", [](Hooks& h) { h.notice = {}; }, ":obs!o@h NOTICE #c :hi\r\n", "text|0|#c|5|>obs-->#c: hi"},
        {"silence", [](Hooks& h) { h.silence = {}; }, ":srv SILENCE bob\r\n",
         "text|0|SERVERMESSAGES|19|** You have added bob To your ignore list"},
        {"silenceList", [](Hooks& h) { h.silenceList = {}; }, ":srv 272 ann :End of list\r\n",
         "text|0|SERVERMESSAGES|0|<Ignore List> End of list"},
        // The own join blocks notifications until the end of the names list.
        {"startNotificationBlock", [](Hooks& h) { h.startNotificationBlock = {}; }, join + ":obs!o@h PRIVMSG #c :ann?\r\n",
         "notify|", false},
        {"endNotificationBlock", [](Hooks& h) { h.endNotificationBlock = {}; },
         join + ":srv 366 ann #c :End\r\n:obs!o@h PRIVMSG #c :ann?\r\n", "notify|0|0|#c|Message From User: obs|ann?"},
        {"connectionClosed", [](Hooks& h) { h.connectionClosed = {}; }, {},
         "network 0: closed, no card request queues emptied (ChatHooks.connectionClosed unset)"},
        {"ctcpProcess", [](Hooks& h) { h.ctcpProcess = {}; }, ":obs!o@h PRIVMSG ann :\x01VERSION\x01\r\n",
         "network 0: CTCP PRIVMSG from obs not handled (ChatHooks.ctcpProcess unset)"},
    };
    // Counts the hooks by size, which works as long as ChatHooks holds nothing but std::function
    // members of equal size. A new hook without a case makes this fail.
    EXPECT_EQ(std::size(cases), sizeof(ChatHooks) / sizeof(std::function<void()>)) << "a case for every hook";
    for (const auto& c : cases) {
        CoreRig rig;
        rig.sendTo([](int, const QString&) {});
        rig.ctx.settings.EnableIgnore = true;
        // The ignoreCheck case depends on this entry: the message from troll has to be answered
        // with a SILENCE command.
        rig.ctx.ignoreList.add(QStringLiteral("troll"), -1);
        rig.core->state().mainMinimised = true;
        Hooks hooks = rig.core->hooks();
        // The rig leaves this hook unset, so it is filled first. The case then empties exactly one
        // hook, and a trace can be put down to that hook alone.
        hooks.connectionClosed = [](int) {};
        c.empty(hooks);
        rig.core->setHooks(hooks);
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        // Closing a connection cannot be triggered by a received chunk, so this case begins a real
        // attempt on the local machine and breaks it off with a second click.
        if (c.chunk.isEmpty()) {
            rig.core->setSendSeam(nullptr);
            rig.net().addServer(QStringLiteral("127.0.0.1"));
            rig.net().addPort(1);
            rig.core->fileConnectNetwork_Click(0); // attempting
            rig.core->fileConnectNetwork_Click(0); // cancelled: closed
        } else {
            rig.core->ChatExecute(0, c.chunk);
        }
        qInstallMessageHandler(previous);
        const QString expected = QString::fromLatin1(c.expected);
        // Events are compared by their beginning, which lets "notify|" match any notification,
        // while a log line has to match as a whole.
        const bool seen = std::any_of(rig.events.cbegin(), rig.events.cend(), [&](const QString& e) { return e.startsWith(expected); }) ||
                          g_log.contains(expected);
        EXPECT_EQ(seen, c.present) << c.name;
    }
}

// Plays a whole conversation with NickServ in order: register, change nick, identify, correct a
// wrong password, cancel, and switch registration off. The steps build on each other, because
// Identified and the current password carry over from one to the next. What the server received is
// compared once, near the end, so an unwanted extra reply at an earlier step shows up there.
TEST(ChatMessages, AnswersNickServ)
{
    CoreRig rig(QStringLiteral("alice"));
    FakeServer fake;
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    // Without a pause between lines the replies arrive at once and the waits below stay short.
    rig.core->setPaceMs(0);
    ChatSettings& s = rig.ctx.settings;
    s.RegisterNicks = true;
    s.ChatPassword = QStringLiteral("pw1");
    s.Email = QStringLiteral("a@b.example");
    // Matches the host in the prefix that the nickServ helper puts on its messages.
    s.ServicesHost = QStringLiteral("services.example");
    rig.net().addServer(QStringLiteral("127.0.0.1"));
    rig.net().addPort(fake.port());
    rig.core->fileConnectNetwork_Click(0);
    ASSERT_TRUE(fake.waitFor("USER "));
    fake.send(":127.0.0.1 001 alice :Welcome\r\n");
    ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }));
    // Drops the login lines, so that the comparison at the end starts with the first reply to
    // NickServ.
    fake.received.clear();

    const auto nickServ = [&](const QByteArray& to, const QByteArray& text) {
        fake.send(":NickServ!s@services.example PRIVMSG " + to + " :" + text + "\r\n");
    };
    nickServ("alice", "Type /msg NickServ REGISTER password email");
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :REGISTER pw1 a@b.example\r\n"));
    EXPECT_TRUE(rig.net().Identified);
    // Identified is already set, so this prompt must get no reply. The final comparison shows it:
    // "IDENTIFY pw1" to NickServ appears once, for the later prompt.
    nickServ("alice", "This nickname is registered, /msg NickServ IDENTIFY password");
    // The own nick changes: identification starts again.
    fake.send(":alice!~tavikchat@127.0.0.1 NICK :alice2\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.net().Identified; }));
    // The command word is in small letters here and must be recognised all the same.
    nickServ("alice2", "This nickname is registered, /msg NickServ identify password");
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY pw1\r\n"));
    // A wrong password is asked for; the answer is sent and kept for the run only.
    nickServ("alice2", "Password incorrect.");
    ASSERT_TRUE(waitUntil([&] { return rig.sink.pendingQuestions() == 1; }));
    EXPECT_TRUE(rig.has(QStringLiteral("ask|1||The Password You entered was incorrect\\r\\nPlease enter the correct password:")));
    ASSERT_TRUE(rig.sink.answer(1, QStringLiteral("pw2")));
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY pw2\r\n"));
    EXPECT_EQ(s.ChatPassword, QStringLiteral("pw2"));
    // The new password is in the settings in memory, but nothing was written to the store.
    EXPECT_EQ(rig.env.stored(tavik::foundation::kChatSettingsKey, QStringLiteral("ChatPassword")), std::nullopt);
    nickServ("alice2", "Password incorrect.");
    ASSERT_TRUE(waitUntil([&] { return rig.sink.pendingQuestions() == 1; }));
    // Questions are numbered on, so the second one is 2. Cancelling counts as an empty password,
    // which leaves a blank at the end of the command sent.
    ASSERT_TRUE(rig.sink.cancel(2));
    ASSERT_TRUE(fake.waitFor("PRIVMSG NickServ :IDENTIFY \r\n"));
    // Without RegisterNicks, or on a network without NickServ, nothing registers.
    fake.send(":alice2!~tavikchat@127.0.0.1 NICK :alice3\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.net().Identified; }));
    s.RegisterNicks = false;
    nickServ("alice3", "Type /msg NickServ REGISTER password email");
    // Identified is set even though nothing is sent. Waiting for it makes sure the prompt was
    // handled before the received bytes are compared.
    ASSERT_TRUE(waitUntil([&] { return rig.net().Identified; }));
    // Commands typed by the user carry the password too. They must reach the server unchanged and
    // still be masked in the events.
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
    // Both lists are searched, the traced events and the Qt log, for the first password and for
    // its replacement.
    for (const QStringList* lines : {&rig.events, &g_log})
        for (const QString& line : *lines)
            EXPECT_FALSE(line.contains(QLatin1String("pw1")) || line.contains(QLatin1String("pw2"))) << line.toStdString();
    // The masked line has to be there, which proves that the command was traced with the password
    // hidden and not just left out.
    EXPECT_TRUE(rig.has(QStringLiteral("sent|0|PRIVMSG NickServ :IDENTIFY ****")));
}

// A private message from a nick with query windows on two networks reaches its own network's.
TEST(ChatMessages, PrivateMessageStaysOnItsNetwork)
{
    CoreRig rig(QStringLiteral("alice"));
    rig.ctx.networks.add(std::make_unique<IrcNetwork>());
    // The own nicks are kept by network index, so the second network needs its entry before
    // ApplyNetworks runs.
    rig.ctx.CurrentNicks.append(QStringLiteral("alice"));
    rig.core->ApplyNetworks();
    rig.sendTo([](int, const QString&) {});
    rig.core->ChatExecute(0, ":obs!~o@h PRIVMSG alice :on zero\r\n");
    rig.core->ChatExecute(1, ":obs!~o@h PRIVMSG alice :on one\r\n");
    // The nick differs in case from the line before, yet it belongs to the same window. The window
    // keeps the name obs while the text shows the nick as received.
    rig.core->ChatExecute(1, ":Obs!~o@h PRIVMSG alice :again\r\n");
    EXPECT_TRUE(rig.has(QStringLiteral("text|0|obs|0|<obs> on zero")));
    EXPECT_TRUE(rig.has(QStringLiteral("text|1|obs|0|<obs> on one")));
    EXPECT_TRUE(rig.has(QStringLiteral("text|1|obs|0|<Obs> again")));
    // Two messages came in on network 1, but its query window was opened once.
    EXPECT_EQ(rig.count(QStringLiteral("open|1|query|obs")), 1);
}
