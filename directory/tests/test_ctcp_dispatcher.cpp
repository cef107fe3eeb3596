#include "directory/DirectoryCore.h"

#include "chat/ChatContext.h"
#include "chat/tests/test_irc_support.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;
using namespace tavik::directory;

namespace {

// Test texts write the CTCP marker as '^'.
QString marked(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('^'), QChar(1));
}

QStringList marked(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << marked(t);
    return out;
}

struct RecordingDcc : DccHandoff {
    QStringList offers;
    void dcc(int network, const QString& nick, const QString& text, const QString& carrier) override
    {
        offers << QStringLiteral("dcc|%1|%2|%3|%4").arg(network).arg(nick, text, carrier);
    }
    void xdcc(int network, const QString& nick, const QString& text, const QString& carrier) override
    {
        offers << QStringLiteral("xdcc|%1|%2|%3|%4").arg(network).arg(nick, text, carrier);
    }
};

// Own nick ann on two networks: on network 0 in #c with bob (operator), vic (voiced) and obs, on
// network 1 in #d with bob. A SERVER verb TEST is registered and recorded.
struct DirectoryRig {
    CoreRig rig;
    DirectoryState state;
    RecordingDcc dcc;
    std::unique_ptr<DirectoryCore> directory;
    QStringList verbs;
    static constexpr qint64 kNow = 1700000000;

    DirectoryRig()
    {
        rig.ctx.networks.add(std::make_unique<IrcNetwork>());
        rig.ctx.CurrentNicks << QStringLiteral("ann");
        rig.ctx.reg.set(QStringLiteral("Version"), QStringLiteral("1.3.600"));
        rig.sendTo([](int, const QString&) {});
        rig.core->state().clock.freeze(QDateTime::fromSecsSinceEpoch(kNow));
        state.createSharedTables();
        directory = std::make_unique<DirectoryCore>(*rig.core, state, &dcc);
        directory->dispatcher().registerServerVerb(
            QStringLiteral("test"), [this](int n, const QString& nick, const QString& arg, const QString& carrier) {
                verbs << QStringLiteral("verb|%1|%2|%3|%4").arg(n).arg(nick, arg, carrier);
            });
        rig.core->ChatExecute(0,
                              ":ann!a@h JOIN :#c\r\n:srv 353 ann = #c :ann @bob +vic obs\r\n:srv 366 ann #c :End\r\n");
        rig.core->ChatExecute(1, ":ann!a@h JOIN :#d\r\n:srv 353 ann = #d :ann bob\r\n:srv 366 ann #d :End\r\n");
    }

    // What a received line sent and showed (and handed on), in order.
    QStringList receive(int network, const QString& line)
    {
        rig.events.clear();
        dcc.offers.clear();
        verbs.clear();
        rig.core->ChatExecute(network, (line + QStringLiteral("\r\n")).toUtf8());
        QStringList out;
        for (const QString& e : rig.events)
            if (e.startsWith(QLatin1String("sent|")) || e.startsWith(QLatin1String("text|")))
                out << e;
        return out + dcc.offers + verbs;
    }
    UserInfoPtr participant(int network, const char* channel, const char* nick)
    {
        return rig.core->findWindow(network, QString::fromLatin1(channel))->participant(QString::fromLatin1(nick));
    }
};

} // namespace

// Every command as request and reply: the exact line sent and the exact lines shown.
TEST(CtcpDispatcher, AnswersRequestsAndShowsReplies)
{
    DirectoryRig d;
    const QString date = d.rig.core->state().UnixTimeToDate(1600000000);
    const QString nowDate = d.rig.core->state().UnixTimeToDate(DirectoryRig::kNow);
    const struct {
        const char* line;
        QStringList expected;
    } cases[] = {
        {":bob!b@h PRIVMSG ann :^PING 1699999990^", marked({"sent|0|NOTICE bob :^PING 1699999990^"})},
        {":bob!b@h PRIVMSG ann :^PING^", marked({"sent|0|NOTICE bob :^PING^"})},
        {":bob!b@h NOTICE ann :^PING^", {}},
        {":bob!b@h NOTICE ann :^PING 1699999995^",
         {QStringLiteral("text|0|SERVERMESSAGES|0|Ping to bob\x03"
                         "09 5\x03 Second/s")}},
        {":bob!b@h NOTICE ann :^PING soon^", {}},
        {":bob!b@h PRIVMSG ann :^VERSION^", marked({"sent|0|NOTICE bob :^VERSION Tavik Chat:1.0.31:WIN32^"})},
        {":bob!b@h NOTICE ann :^version^", marked({"sent|0|NOTICE bob :^VERSION Tavik Chat:1.0.31:WIN32^"})},
        {":bob!b@h PRIVMSG ann :^SOURCE^",
         marked({"sent|0|NOTICE bob :^SOURCE www.tavik.example:Tavik Software:TavikSetup.exe^"})},
        {":bob!b@h NOTICE ann :^SOURCE http://x.example/^",
         marked({"text|0|SERVERMESSAGES|0|*** User: bob Source: http://x.example/"})},
        {":bob!b@h PRIVMSG ann :^USERINFO^", marked({"sent|0|NOTICE bob :^USERINFO ann^"})},
        {":bob!b@h NOTICE ann :^USERINFO Bob B^", marked({"text|0|SERVERMESSAGES|0|*** User: bob Userinfo: Bob B"})},
        {":bob!b@h PRIVMSG ann :^CLIENTINFO^",
         marked({"sent|0|NOTICE bob :^CLIENTINFO TavikChat Version: 1.0.31 Tavik Version: 1.3.600^"})},
        {":bob!b@h NOTICE ann :^CLIENTINFO PING TIME^",
         marked({"text|0|SERVERMESSAGES|0|*** User: bob ClientInfo: PING TIME"})},
        {":bob!b@h PRIVMSG ann :^ERRMSG x^", marked({"sent|0|NOTICE bob :^ERRMSG ERRMSG x^"})},
        {":bob!b@h NOTICE ann :^ERRMSG no such^", marked({"text|0|SERVERMESSAGES|0|*** User: bob Errmsg: no such"})},
        {":bob!b@h PRIVMSG ann :^TIME^", {marked("sent|0|NOTICE bob :^TIME ") + nowDate + QChar(1)}},
        {":bob!b@h NOTICE ann :^TIME 1600000000^",
         {QStringLiteral("text|0|SERVERMESSAGES|0|*** User: bob Localtime: ") + date}},
        {":bob!b@h NOTICE ann :^TIME Fri Dec 18 08:00:00 2026^",
         marked({"text|0|SERVERMESSAGES|0|*** User: bob Localtime: Fri Dec 18 08:00:00 2026"})},
        {":bob!b@h PRIVMSG ann :^FINGER^", marked({"sent|0|NOTICE bob :^FINGER Not Supported^"})},
        {":bob!b@h NOTICE ann :^FINGER idle^", marked({"text|0|SERVERMESSAGES|0|*** User: bob Finger: idle"})},
        {":bob!b@h PRIVMSG ann :^FOO bar^", {}},
        {":bob!b@h NOTICE ann :^FOO bar^", {}},
        {":bob!b@h PRIVMSG ann :^^", {}},
        // ACTION: the sender's status in the channel, none in a missing query window.
        {":bob!b@h PRIVMSG #c :^ACTION waves  twice^", marked({"text|0|#c|6|** @bob waves  twice"})},
        {":vic!v@h PRIVMSG #c :^ACTION waves^", marked({"text|0|#c|6|** +vic waves"})},
        {":obs!o@h PRIVMSG #c :^ACTION waves^", marked({"text|0|#c|6|** obs waves"})},
        {":zed!z@h PRIVMSG ann :^ACTION waves^", {}},
        // DCC needs five words, XDCC two; both go on as received.
        {":bob!b@h PRIVMSG ann :^DCC SEND f.txt 2130706433 5000 10^",
         marked({"dcc|0|bob|DCC SEND f.txt 2130706433 5000 10|PRIVMSG"})},
        {":bob!b@h PRIVMSG ann :^DCC SEND f.txt 2130706433^", {}},
        {":bob!b@h NOTICE ann :^XDCC LIST 0 a.txt^", marked({"xdcc|0|bob|XDCC LIST 0 a.txt|NOTICE"})},
        {":bob!b@h PRIVMSG ann :^XDCC^", {}},
        // SERVER verbs: the registered one gets the rest, in any case; unknown ones are ignored.
        {":bob!b@h PRIVMSG ann :^SERVER Test a  b^", marked({"verb|0|bob|a  b|PRIVMSG"})},
        {":bob!b@h NOTICE ann :^SERVER TEST^", marked({"verb|0|bob||NOTICE"})},
        {":bob!b@h PRIVMSG ann :^SERVER NOPE a^", {}},
    };
    for (const auto& c : cases) {
        const QString line = marked(c.line);
        EXPECT_EQ(d.receive(0, line), c.expected) << line.toStdString();
    }
}

// Long messages are joined before anything else, per sender, and a DONE ends them.
TEST(CtcpDispatcher, JoinsContinueChunksBeforeDispatching)
{
    DirectoryRig d;
    EXPECT_EQ(d.receive(0, marked(":bob!b@h NOTICE ann :^CONTINUE 5 SERVER TEST one ^")), QStringList{});
    EXPECT_EQ(d.receive(0, marked(":vic!v@h NOTICE ann :^CONTINUE 5 SERVER TEST vic^")), QStringList{});
    EXPECT_EQ(d.receive(0, marked(":bob!b@h NOTICE ann :^CONTINUE 5 two^")), QStringList{});
    EXPECT_EQ(d.receive(0, marked(":bob!b@h NOTICE ann :^CONTINUE 5 DONE^")), QStringList{"verb|0|bob|one two|NOTICE"});
    EXPECT_EQ(d.receive(0, marked(":bob!b@h NOTICE ann :^CONTINUE 5 DONE^")), QStringList{});
    // A request joined from chunks is answered like any other.
    d.receive(0, marked(":bob!b@h PRIVMSG ann :^CONTINUE 6 FIN^"));
    EXPECT_EQ(d.receive(0, marked(":bob!b@h PRIVMSG ann :^CONTINUE 6 GER^")), QStringList{});
    EXPECT_EQ(d.receive(0, marked(":bob!b@h PRIVMSG ann :^CONTINUE 6 DONE^")),
              marked({"sent|0|NOTICE bob :^FINGER Not Supported^"}));
    EXPECT_EQ(d.receive(0, marked(":vic!v@h NOTICE ann :^CONTINUE 5 DONE^")), QStringList{"verb|0|vic|vic|NOTICE"});
}

// A VERSION answer of the own product marks the sender in every channel of every network and
// asks it once for its servers; the predecessor also counts; ShowVersionReply shows one answer.
TEST(CtcpDispatcher, RecognisesOtherCopiesByTheirVersion)
{
    DirectoryRig d;
    EXPECT_EQ(d.receive(0, marked(":bob!b@h NOTICE ann :^VERSION Tavik Chat:1.0.30:WIN32^")),
              marked({"sent|0|PRIVMSG bob :^SERVER SERVERS^"}));
    for (const auto& [net, channel] : {std::pair{0, "#c"}, std::pair{1, "#d"}}) {
        const UserInfoPtr bob = d.participant(net, channel, "bob");
        EXPECT_TRUE(bob->IsTavikChat) << channel;
        EXPECT_EQ(bob->Version, QStringLiteral("1.0.30")) << channel;
        EXPECT_FALSE(bob->IsCorvChat) << channel;
    }

    // An answer by PRIVMSG is an answer too.
    EXPECT_EQ(d.receive(0, marked(":vic!v@h PRIVMSG ann :^VERSION Corvath Chat:2.1^")),
              marked({"sent|0|PRIVMSG vic :^SERVER SERVERS^"}));
    EXPECT_TRUE(d.participant(0, "#c", "vic")->IsCorvChat);
    EXPECT_TRUE(d.participant(0, "#c", "vic")->IsTavikChat);

    EXPECT_EQ(d.receive(0, marked(":obs!o@h NOTICE ann :^VERSION Other Chat:1.0^")), QStringList{});
    EXPECT_FALSE(d.participant(0, "#c", "obs")->IsTavikChat);

    // Shown once: in the active channel window, else in the server window.
    d.state.ShowVersionReply = true;
    d.rig.sink.setActiveWindow(d.rig.core->findWindow(0, QStringLiteral("#c")));
    EXPECT_EQ(d.receive(0, marked(":obs!o@h NOTICE ann :^VERSION Other Chat:1.0^")),
              marked({"text|0|#c|0|*** User: obs Version: Other Chat:1.0"}));
    EXPECT_FALSE(d.state.ShowVersionReply);
    EXPECT_EQ(d.receive(0, marked(":obs!o@h NOTICE ann :^VERSION Other Chat:1.0^")), QStringList{});
    d.state.ShowVersionReply = true;
    d.rig.sink.setActiveWindow(nullptr);
    EXPECT_EQ(d.receive(0, marked(":obs!o@h NOTICE ann :^VERSION Other Chat:1.0^")),
              marked({"text|0|SERVERMESSAGES|0|*** User: obs Version: Other Chat:1.0"}));
}

// A shortcut hands its CTCP with the own nick and its first word: not NOTICE, so a request; a
// line break in its text never reaches the wire as a second line.
TEST(CtcpDispatcher, ShortcutTextsAreRequestsAndStayOneLine)
{
    DirectoryRig d;
    d.rig.events.clear();
    d.directory->dispatcher().process(0, marked("^PING 1\r\nQUIT :x^"), QStringLiteral("ann"), QStringLiteral("/ping"));
    QStringList sent;
    for (const QString& e : d.rig.events)
        if (e.startsWith(QLatin1String("sent|")))
            sent << e;
    EXPECT_EQ(sent, marked({"sent|0|NOTICE ann :^PING 1QUIT :x^"}));
}

// Long replies leave as chunks with a new id each time, and the peer's buffers of a network go
// when its connection is closed.
TEST(DirectoryCore, SendsLongRepliesAndForgetsClosedNetworks)
{
    DirectoryRig d;
    d.rig.events.clear();
    ASSERT_TRUE(d.directory->sendLong(0, QStringLiteral("bob"), QString(300, QLatin1Char('x'))));
    ASSERT_TRUE(d.directory->sendLong(0, QStringLiteral("bob"), QString(300, QLatin1Char('y'))));
    EXPECT_EQ(d.state.LastContinueId, DirectoryRig::kNow + 1);
    const QString done0 = marked("sent|0|NOTICE bob :^CONTINUE 1700000000 DONE^");
    const QString done1 = marked("sent|0|NOTICE bob :^CONTINUE 1700000001 DONE^");
    EXPECT_LT(d.rig.find(done0), d.rig.find(done1));
    EXPECT_EQ(d.rig.events.filter(QStringLiteral("CONTINUE")).size(), 6);

    d.receive(0, marked(":bob!b@h NOTICE ann :^CONTINUE 9 SERVER TEST half^"));
    EXPECT_EQ(d.state.ContinueBuffers->openCount(0), 1);
    d.rig.core->timer().runNetworkDuty(tavik::chat::NetworkTimer::HiddenSenders, 0);
    EXPECT_EQ(d.state.ContinueBuffers->openCount(0), 1) << "still connected";
    d.rig.core->setSendSeam(nullptr); // no socket: closed
    d.rig.core->timer().runNetworkDuty(tavik::chat::NetworkTimer::HiddenSenders, 0);
    EXPECT_EQ(d.state.ContinueBuffers->openCount(0), 0);
}
