// The messages, the ignore list, notifications, shortcuts and the one-second timer of
// tavikchat-probe against ngircd on loopback: A connects on start, performs and joins paced by
// its timer; B watches and talks.
#include "ProbeProcess.h"

using namespace tavik::irctest;

namespace {

QByteArray registry(const char* nick)
{
    return QByteArray("[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=") + nick + "\n";
}

// An entry in extra whose path matches a base file replaces that file, because QMap::insert
// overwrites the value of an existing key. Other paths are added next to the two base files.
QMap<QString, QByteArray> aliceFiles(quint16 port, const QMap<QString, QByteArray>& extra)
{
    QMap<QString, QByteArray> f{
        {QStringLiteral("cfg/Velmar/registry.ini"), registry("alice")},
        {QStringLiteral("home/Networks/Local/Settings.QCS"),
         "Name\tLocal\r\nPorts\t" + QByteArray::number(port) + "\r\nConnectOnStart\tTrue\r\n"},
    };
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        f.insert(it.key(), it.value());
    return f;
}

} // namespace

TEST(NgircdMessages, TimerShortcutsNotificationAndIgnore)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    const QString sm = QStringLiteral("text\t0\tSERVERMESSAGES\t0\t");

    Probe b(QStringLiteral("B"), port, {{QStringLiteral("cfg/Velmar/registry.ini"), registry("obs")}});
    b.cmd(QStringLiteral("/click 0"));
    b.expectLine(sm + QStringLiteral("End of MOTD command"));
    // B has to be in all three channels before A starts. The pacing below is read from the join
    // lines B receives, and a join that came before B would not be shown to it.
    for (const char* c : {"#t", "#u", "#v"}) {
        b.cmd(QStringLiteral("JOIN ") + QLatin1String(c));
        b.expectLine(t({"nicks", "0", c, "1"}));
    }

    {
        Probe a(QStringLiteral("A"), port,
                aliceFiles(port, {{QStringLiteral("home/Networks/Local/AutoJoins.lst"), "#t\r\n#u\r\n#v"},
                                  {QStringLiteral("home/Networks/Local/Performs.lst"), "/privmsg obs p1"},
                                  {QStringLiteral("home/commandsc.lst"), "J\tjoin <C>\r\n"}}));
        // No /click: the first tick connects the network marked to connect on start.
        a.expectLine(t({"sent", "0", "NICK alice"}));
        a.expectLine(sm + QStringLiteral("End of MOTD command"));
        // This is the zero point of the pacing checks. It is subtracted from times taken by B, so
        // both probes must report on the same clock.
        const qint64 motd = a.lastTime();
        b.expectLine(t({"text", "0", "alice", "0", "<alice> p1"}));
        EXPECT_LE(b.lastTime() - motd, 2000);
        // The joins are due 1 s after the MOTD and then 10 s apart, in the order of AutoJoins.lst.
        // Each is measured from the MOTD, not from the join before it, so drift adds up: #u may
        // arrive between 9500 and 12500 ms.
        const qint64 due[] = {1000, 11000, 21000};
        int k = 0;
        for (const char* c : {"#t", "#u", "#v"}) {
            const QString joined = QStringLiteral("text\t0\t") + QLatin1String(c) + QStringLiteral("\t11\t*** alice has joined");
            b.expect([&](const QString& l) { return l.startsWith(joined); }, c, 15000);
            const qint64 after = b.lastTime() - motd;
            EXPECT_NEAR(double(after), double(due[k++]), 1500.0) << c;
        }

        a.cmd(QStringLiteral("/minimised 1"));
        a.cmd(QStringLiteral("/wait 300"));
        // The nick is matched without regard to case: ALICE in the text notifies alice. A must
        // already count as minimised when this line arrives.
        b.cmd(QStringLiteral("PRIVMSG #t :hey ALICE"));
        a.expectLine(t({"notify", "0", "0|#t", "Message From User: obs", "hey ALICE"}));

        // The shortcut J from commandsc.lst is found as /j, and its <C> becomes the channel of the
        // window typed in, so "join <C>" leaves as JOIN #t.
        a.cmd(QStringLiteral("/type 0 #t /j"));
        a.expectLine(t({"sent", "0", "JOIN #t"}));
        a.cmd(QStringLiteral("/type 0 SERVERMESSAGES hello"));
        a.expectLine(QStringLiteral("text\t0\tSERVERMESSAGES\t19\t*** Text is only sent from channel and query windows"));
        a.cmd(QStringLiteral("/quit"));
        EXPECT_TRUE(a.finished(5000));
        for (const QString& line : a.lines())
            EXPECT_FALSE(line.startsWith(QLatin1String("sent\t0\thello"))) << line.toStdString();
    }

    // The first alice has quit by now, so her nick is free for this second run, which starts with
    // obs on the ignore list.
    Probe a2(QStringLiteral("A2"), port, aliceFiles(port, {{QStringLiteral("home/Ignore.lst"), "obs -1\r\n"}}));
    a2.expectLine(sm + QStringLiteral("End of MOTD command"));
    b.cmd(QStringLiteral("/send 0 PRIVMSG alice :hi"));
    a2.expectLine(t({"sent", "0", "SILENCE +obs"}));
    // The pause gives a message that slipped past the ignore list time to show up before the lines
    // are searched.
    a2.cmd(QStringLiteral("/wait 500"));
    a2.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(a2.finished(5000));
    for (const QString& line : a2.lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("text")) && line.contains(QLatin1String("<obs> hi"))) << line.toStdString();
    b.cmd(QStringLiteral("/quit"));
    EXPECT_TRUE(b.finished(5000));
}
