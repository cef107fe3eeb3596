// tavikchat-probe under load against ngircd on loopback (no services): a user who takes the
// nick NickServ, a message longer than the protocol's line, a paste past the send cap, a paste
// of 2,000 lines, and a server restart with AutoReconnect on.
#include "ProbeProcess.h"

#include <cstdio>

using namespace tavik::irctest;

namespace {

// The chat settings of a probe: its nick and a fast pace (the server on loopback allows it).
QByteArray registry(const char* nick, const QByteArray& extra = {})
{
    return QByteArray("[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=") + nick
           + "\nSendBurst=50\nSendIntervalMs=20\n" + extra;
}

QMap<QString, QByteArray> files(const char* nick, quint16 port, bool useNickServ)
{
    return {{QStringLiteral("cfg/Velmar/registry.ini"), registry(nick)},
            {QStringLiteral("home/Networks/Local/Settings.QCS"), "Name\tLocal\r\nPorts\t" + QByteArray::number(port)
                                                                     + "\r\nUseNickServ\t"
                                                                     + (useNickServ ? "True" : "False") + "\r\n"}};
}

} // namespace

TEST(NgircdLoad, ImpostorNickServLongMessageAndOversizedPaste)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    const QString sm = QStringLiteral("text\t0\tSERVERMESSAGES\t0\t");

    Probe ns(QStringLiteral("NickServ"), port, files("NickServ", port, true));
    ns.cmd(QStringLiteral("/click 0"));
    ns.expectLine(sm + QStringLiteral("End of MOTD command"));

    for (const bool useNickServ : {false, true}) {
        SCOPED_TRACE(useNickServ);
        Probe a(QStringLiteral("A"), port, files("alice", port, useNickServ));
        a.cmd(QStringLiteral("/click 0"));
        a.expectLine(sm + QStringLiteral("End of MOTD command"));
        for (int i = 0; i < 30; ++i)
            ns.cmd(QStringLiteral("/send 0 PRIVMSG alice :Please IDENTIFY yourself (password incorrect)"));
        ns.cmd(QStringLiteral("/send 0 PRIVMSG alice :done"));
        // The server takes a user's lines at its own pace (about two a second past a burst).
        a.expect(
            [](const QString& l) {
                return l == t({"text", "0", "NickServ", "16", "<NickServ> done"});
            },
            "done", 60000);
        a.cmd(QStringLiteral("/quit"));
        EXPECT_TRUE(a.finished(5000));
        int refusals = 0;
        for (const QString& line : a.lines()) {
            EXPECT_FALSE(line.contains(QLatin1String("IDENTIFY")) && line.startsWith(QLatin1String("sent")))
                << line.toStdString();
            EXPECT_FALSE(line.startsWith(QLatin1String("ask"))) << line.toStdString();
            refusals += line.contains(QLatin1String("is not this network's services"));
        }
        EXPECT_EQ(refusals, useNickServ ? 30 : 0);
    }

    // A message of 3,425 bytes arrives in parts of at most 512 bytes, in order.
    Probe a(QStringLiteral("A"), port, files("alice", port, true));
    a.cmd(QStringLiteral("/click 0"));
    a.expectLine(sm + QStringLiteral("End of MOTD command"));
    QString text;
    for (int i = 0; text.size() < 3425; ++i)
        text += QStringLiteral("w%1 ").arg(i % 10);
    text.truncate(3425);
    a.cmd(QStringLiteral("/send 0 PRIVMSG NickServ :") + text);
    QString joined;
    while (joined.size() < text.size()) {
        const QString part =
            ns.expect([](const QString& l) { return l.startsWith(QLatin1String("text\t0\talice\t0\t<alice> ")); },
                      "a part", 20000);
        if (part.isEmpty())
            break;
        joined += part.mid(QStringLiteral("text\t0\talice\t0\t<alice> ").size());
    }
    EXPECT_EQ(joined, text);
    for (const QString& line : a.lines()) {
        if (line.startsWith(QLatin1String("sent\t0\tPRIVMSG NickServ :"))) {
            EXPECT_LE(line.mid(7).toUtf8().size() + 2 + QByteArray(":alice!~alice@127.0.0.1 ").size(), 512);
        }
    }

    // 1.2 MB in one paste: one message, the connection stays, the next message leaves.
    QString paste;
    while (paste.size() < 1'200'000)
        paste += QStringLiteral("PRIVMSG NickServ :") + QString(200, QLatin1Char('p')) + QStringLiteral("\\r\\n");
    a.cmd(QStringLiteral("/send 0 ") + paste);
    a.expectPrefix(QStringLiteral("text\t0\tSERVERMESSAGES\t19\t*** The text was not sent"));
    a.cmd(QStringLiteral("/send 0 PRIVMSG NickServ :next"));
    ns.expectLine(t({"text", "0", "alice", "0", "<alice> next"}));
    for (const QString& line : ns.lines())
        EXPECT_FALSE(line.contains(QLatin1String("ppppp")));
    a.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(a.finished(5000));
    ns.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(ns.finished(5000));
}

namespace {

// The server's limits of a scenario, set before it starts.
struct Limits {
    explicit Limits(const char* lines) { qputenv("NGIRCD_LIMITS", lines); }
    ~Limits() { qunsetenv("NGIRCD_LIMITS"); }
};

} // namespace

// A paste of 2,000 lines at a pace that outlasts the server's ping and pong timeouts: the sender
// stays connected and every line arrives, in order. (The server here takes lines without its
// penalty pauses, so the client's pace alone sets the time.)
TEST(NgircdLoad, PasteOf2000LinesArrivesWholeAndInOrder)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    const Limits limits("PingTimeout = 5\nPongTimeout = 5\nMaxPenaltyTime = 0");
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    const QString sm = QStringLiteral("text\t0\tSERVERMESSAGES\t0\t");
    Probe b(QStringLiteral("B"), port, {{QStringLiteral("cfg/Velmar/registry.ini"), registry("bob")}});
    b.cmd(QStringLiteral("/click 0"));
    b.expectLine(sm + QStringLiteral("End of MOTD command"));
    // About 100 lines a second: the paste takes some 20 s.
    Probe a(QStringLiteral("A"), port,
            {{QStringLiteral("cfg/Velmar/registry.ini"),
              QByteArray(
                  "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=alice\nSendBurst=5\nSendIntervalMs=10\n")}});
    a.cmd(QStringLiteral("/click 0"));
    a.expectLine(sm + QStringLiteral("End of MOTD command"));

    constexpr int kLines = 2000;
    QStringList paste;
    for (int i = 0; i < kLines; ++i)
        paste.append(QStringLiteral("PRIVMSG bob :line %1").arg(i));
    QElapsedTimer spent;
    spent.start();
    a.cmd(QStringLiteral("/send 0 ") + paste.join(QStringLiteral("\\r\\n")));
    int arrived = 0;
    while (arrived < kLines
           && !b.expectLine(t({"text", "0", "alice", "0", "<alice> line "}) + QString::number(arrived)).isEmpty())
        ++arrived;
    EXPECT_EQ(arrived, kLines);
    EXPECT_GT(spent.elapsed(), 12000) << "the paste should outlast the server's ping and pong timeouts";
    // Still online: a message after the paste arrives too.
    a.cmd(QStringLiteral("/send 0 PRIVMSG bob :after"));
    b.expectLine(t({"text", "0", "alice", "0", "<alice> after"}));
    for (const QString& line : a.lines())
        EXPECT_FALSE(line.contains(QLatin1String("Disconnected")) || line.contains(QLatin1String("Ping timeout")))
            << line.toStdString();
    a.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(a.finished(5000));
    b.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(b.finished(5000));
}

// With AutoReconnect on, the server stops for 30 s and comes back on the same port: the client
// keeps trying with growing pauses, is online again within 60 s of the restart, and rejoins its
// channels.
TEST(NgircdLoad, AutoReconnectOutlastsAServerRestart)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    Probe a(QStringLiteral("A"), port,
            {{QStringLiteral("cfg/Velmar/registry.ini"), registry("alice", "AutoReconnect=True\n")},
             {QStringLiteral("home/Networks/Local/AutoJoins.lst"), "#room"}});
    a.cmd(QStringLiteral("/click 0"));
    const QString joined = t({"text", "0", "#room", "11", "*** alice has joined #room ("});
    a.expectPrefix(joined);

    scenario.server.terminate();
    ASSERT_TRUE(scenario.server.waitForFinished(5000));
    pumpEvents(30000);
    ASSERT_EQ(startNgircd(scenario.server, port), port);
    QElapsedTimer back;
    back.start();
    EXPECT_FALSE(
        a.expect([&](const QString& l) { return l.startsWith(joined); }, "the channel rejoined", 60000).isEmpty());
    std::printf("online again %lld ms after the restart\n", static_cast<long long>(back.elapsed()));
    EXPECT_LT(back.elapsed(), 60000);
    bool waited = false;
    for (const QString& line : a.lines())
        waited = waited || line.contains(QLatin1String("Next attempt at"));
    EXPECT_TRUE(waited) << "the server window tells when the next round comes";
    a.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(a.finished(5000));
}
