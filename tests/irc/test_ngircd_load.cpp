// tavikchat-probe under load against ngircd on loopback (no services): a user who takes the
// nick NickServ, a message longer than the protocol's line, and a paste past the send cap.
#include "ProbeProcess.h"

using namespace tavik::irctest;

namespace {

// The chat settings of a probe: its nick and a fast pace (the server on loopback allows it).
QByteArray registry(const char* nick, const QByteArray& extra = {})
{
    return QByteArray("[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=") + nick +
           "\nSendBurst=50\nSendIntervalMs=20\n" + extra;
}

QMap<QString, QByteArray> files(const char* nick, quint16 port, bool useNickServ)
{
    return {{QStringLiteral("cfg/Velmar/registry.ini"), registry(nick)},
            {QStringLiteral("home/Networks/Local/Settings.QCS"),
             "Name\tLocal\r\nPorts\t" + QByteArray::number(port) + "\r\nUseNickServ\t" + (useNickServ ? "True" : "False") + "\r\n"}};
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
        a.expect([](const QString& l) { return l == t({"text", "0", "NickServ", "16", "<NickServ> done"}); }, "done", 60000);
        a.cmd(QStringLiteral("/quit"));
        EXPECT_TRUE(a.finished(5000));
        int refusals = 0;
        for (const QString& line : a.lines()) {
            EXPECT_FALSE(line.contains(QLatin1String("IDENTIFY")) && line.startsWith(QLatin1String("sent"))) << line.toStdString();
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
        const QString part = ns.expect([](const QString& l) { return l.startsWith(QLatin1String("text\t0\talice\t0\t<alice> ")); }, "a part",
                                       20000);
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
