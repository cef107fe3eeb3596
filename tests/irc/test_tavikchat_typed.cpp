// Typed lines of TavikChat against ngircd on loopback, through its automation socket: the
// network's performs run through the server window (a command is sent, plain text is not), a
// MSG typed into the server window opens the query window, a services password never reaches a
// window or a file, and a 20-line paste arrives whole without the server dropping the sender.
// Two tavikchat-probes watch: obs in #p, and one holding the nick SERVERMESSAGES.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace tavik::irctest;

namespace {

QStringList textOf(const QString& sock, const QString& window)
{
    QStringList out;
    for (const QJsonValue& l :
         request(sock, QStringLiteral("text"), {QStringLiteral("0"), window})[QStringLiteral("lines")].toArray())
        out << l.toString();
    return out;
}

bool anyEndsWith(const QStringList& lines, const QString& tail)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.endsWith(tail); });
}

// The files under dir whose bytes hold text.
QStringList filesHolding(const QString& dir, const QByteArray& text)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            out << f.fileName();
    }
    return out;
}

Probe probe(const QString& nick, quint16 port)
{
    return Probe(nick, port,
                 {{QStringLiteral("cfg/Velmar/registry.ini"),
                   "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=" + nick.toUtf8() + "\n"}});
}

} // namespace

TEST(TavikChatTyped, PerformsQueriesSecretsAndPastes)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port));
    {
        QFile performs(T + QStringLiteral("/Networks/Local/Performs.lst"));
        ASSERT_TRUE(performs.open(QIODevice::WriteOnly));
        performs.write("/join #p\r\nhello\r\n");
    }

    const QString sm = t({"text", "0", "SERVERMESSAGES", "0", ""});
    Probe obs = probe(QStringLiteral("obs"), port);
    obs.cmd(QStringLiteral("/click 0"));
    obs.expectLine(sm + QStringLiteral("End of MOTD command"));
    obs.cmd(QStringLiteral("JOIN #p"));
    obs.expectLine(t({"open", "0", "channel", "#p"}));
    Probe servermessages = probe(QStringLiteral("SERVERMESSAGES"), port);
    servermessages.cmd(QStringLiteral("/click 0"));
    servermessages.expectLine(sm + QStringLiteral("End of MOTD command"));

    const QString sock = T + QStringLiteral("/a.sock");
    QProcessEnvironment e = chatEnvironment(T);
    e.insert(QStringLiteral("TAVIK_AUTOMATION"), sock);
    QProcess chat;
    chat.setProcessEnvironment(e);
    chat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    chat.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {});
    ASSERT_TRUE(chat.waitForStarted(5000));
    ASSERT_FALSE(
        waitFor(sock, QStringLiteral("state"), {}, [](const QJsonObject& r) { return !r.isEmpty(); }).isEmpty());
    EXPECT_FALSE(request(sock, QStringLiteral("connect"), {QStringLiteral("0")}).contains(QStringLiteral("error")));

    // The performs: "/join #p" is sent, "hello" only shown.
    obs.expectPrefix(t({"text", "0", "#p", "11", ""}) + QStringLiteral("*** alice has joined #p ("));
    const QString notSent = QStringLiteral("*** Text is only sent from channel and query windows");
    // The timer runs one perform every ten seconds.
    waitFor(
        sock, QStringLiteral("state"), {},
        [&](const QJsonObject&) { return anyEndsWith(textOf(sock, QStringLiteral("SERVERMESSAGES")), notSent); },
        15000);
    EXPECT_TRUE(anyEndsWith(textOf(sock, QStringLiteral("SERVERMESSAGES")), notSent));

    const auto type = [&](const QString& window, const QString& text) {
        const QString line = QStringLiteral("chat:0:") + window + QStringLiteral("/txtOutgoing");
        EXPECT_TRUE(
            request(sock, QStringLiteral("ui"), {line, QStringLiteral("type"), text})[QStringLiteral("ok")].toBool());
        EXPECT_TRUE(request(sock, QStringLiteral("ui"),
                            {line, QStringLiteral("key"), QStringLiteral("Return")})[QStringLiteral("ok")]
                        .toBool());
    };

    // A MSG typed into the server window reaches obs and opens its query window.
    type(QStringLiteral("SERVERMESSAGES"), QStringLiteral("/msg obs hi"));
    obs.expectLine(t({"text", "0", "alice", "0", "<alice> hi"}));
    const QJsonObject windows = waitFor(sock, QStringLiteral("windows"), {}, [](const QJsonObject& r) {
        for (const QJsonValue& w : r[QStringLiteral("windows")].toArray())
            if (w[QStringLiteral("Channel")].toString() == QStringLiteral("obs"))
                return true;
        return false;
    });
    bool queryListed = false;
    for (const QJsonValue& w : windows[QStringLiteral("windows")].toArray())
        queryListed = queryListed
                      || (w[QStringLiteral("Channel")].toString() == QStringLiteral("obs")
                          && w[QStringLiteral("kind")].toString() == QStringLiteral("query"));
    EXPECT_TRUE(queryListed);
    EXPECT_TRUE(anyEndsWith(textOf(sock, QStringLiteral("obs")), QStringLiteral("<alice> hi")));

    // A services password is sent as typed, shown and logged as "****".
    type(QStringLiteral("obs"), QStringLiteral("/msg NickServ identify s3cret"));
    waitFor(sock, QStringLiteral("text"), {QStringLiteral("0"), QStringLiteral("NickServ")},
            [](const QJsonObject& r) { return !r[QStringLiteral("lines")].toArray().isEmpty(); });
    EXPECT_TRUE(anyEndsWith(textOf(sock, QStringLiteral("NickServ")), QStringLiteral("<alice> identify ****")));

    // A 20-line paste arrives whole, in order, and alice stays on the server.
    QStringList pasted;
    for (int i = 1; i <= 20; ++i)
        pasted << QStringLiteral("line%1").arg(i);
    const QString input = QStringLiteral("chat:0:obs/txtOutgoing");
    EXPECT_TRUE(request(sock, QStringLiteral("ui"),
                        {input, QStringLiteral("paste"), pasted.join(QStringLiteral("\\n"))})[QStringLiteral("ok")]
                    .toBool());
    EXPECT_TRUE(request(sock, QStringLiteral("ui"),
                        {input, QStringLiteral("key"), QStringLiteral("Return")})[QStringLiteral("ok")]
                    .toBool());
    for (const QString& p : pasted)
        obs.expect(
            [&](const QString& l) {
                return l == t({"text", "0", "alice", "0", ""}) + QStringLiteral("<alice> ") + p;
            },
            qPrintable(p), 30000);
    const QJsonObject state = request(sock, QStringLiteral("state"));
    EXPECT_TRUE(state[QStringLiteral("networks")].toArray().at(0)[QStringLiteral("connected")].toBool());

    EXPECT_TRUE(request(sock, QStringLiteral("close"), {QStringLiteral("frmMDIMain")})[QStringLiteral("ok")].toBool());
    ASSERT_TRUE(chat.waitForFinished(8000));
    EXPECT_EQ(chat.exitCode(), 0);
    EXPECT_EQ(filesHolding(T, "s3cret"), QStringList());
    for (const QString& l : servermessages.lines())
        EXPECT_FALSE(l.contains(QLatin1String("<alice>"))) << l.toStdString();
}
