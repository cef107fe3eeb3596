// TavikChat itself against ngircd on loopback, driven through its automation socket: the start
// with a network that connects on start, a link handed over by a second start, and the close with
// its QUIT line, stored placements and the version step's auto-join list. A tavikchat-probe
// watches from the channel.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavik::irctest;

namespace {

QString registryValue(const QString& file, const QString& name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString l = QString::fromUtf8(line).trimmed();
        if (l.startsWith(name + QLatin1Char('=')))
            return l.mid(name.size() + 1);
    }
    return {};
}

} // namespace

TEST(TavikChatShell, StartLinkAndClose)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);

    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port, {QStringLiteral("connect")}));

    QProcessEnvironment e = chatEnvironment(T);
    const QString sock = T + QStringLiteral("/a.sock");
    QProcessEnvironment withSocket = e;
    withSocket.insert(QStringLiteral("TAVIK_AUTOMATION"), sock);
    QProcess chat;
    chat.setProcessEnvironment(withSocket);
    chat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    chat.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {});
    ASSERT_TRUE(chat.waitForStarted(5000));

    // Network 0 connects on start and joins #tavik.
    const QJsonObject windows = waitFor(sock, QStringLiteral("windows"), {}, [](const QJsonObject& r) {
        return r.value(QStringLiteral("windows")).toArray().size() >= 2;
    });
    QStringList listed;
    for (const QJsonValue& w : windows.value(QStringLiteral("windows")).toArray())
        listed << QString::number(w[QStringLiteral("net")].toInt()) + QLatin1Char(':') + w[QStringLiteral("Channel")].toString();
    EXPECT_EQ(listed, (QStringList{"0:SERVERMESSAGES", "0:#tavik"}));
    const QJsonArray lines =
        request(sock, QStringLiteral("text"), {QStringLiteral("0"), QStringLiteral("SERVERMESSAGES")})[QStringLiteral("lines")].toArray();
    bool connected = false;
    for (const QJsonValue& l : lines)
        connected = connected || l.toString().contains(QLatin1String("Tavik Chat Connected..."));
    EXPECT_TRUE(connected);
    const QJsonObject state = request(sock, QStringLiteral("state"));
    const QJsonObject net0 = state[QStringLiteral("networks")].toArray().at(0).toObject();
    EXPECT_TRUE(net0[QStringLiteral("connected")].toBool());
    EXPECT_EQ(net0[QStringLiteral("nick")].toString(), QStringLiteral("alice"));
    // Every hook of the assembled core and main window is set but the one whose duty does not
    // exist yet (the card request queues); any other one left out is named here.
    QStringList unset;
    for (const QJsonValue& h : state[QStringLiteral("unsetHooks")].toArray())
        unset << h.toString();
    EXPECT_EQ(unset, (QStringList{"ChatHooks.connectionClosed"}));

    // obs waits in #cards.
    Probe obs(QStringLiteral("obs"), port, {{QStringLiteral("cfg/Velmar/registry.ini"),
                                              "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=obs\n"}});
    obs.cmd(QStringLiteral("/click 0"));
    obs.expectLine(t({"text", "0", "SERVERMESSAGES", "0", "End of MOTD command"}));
    obs.cmd(QStringLiteral("JOIN #cards"));
    obs.expectLine(t({"open", "0", "channel", "#cards"}));

    // A second start hands its link over and ends.
    const QString link = QStringLiteral("irc://127.0.0.1:%1/cards").arg(port);
    QProcess second;
    second.setProcessEnvironment(e);
    second.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {link});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    const QJsonObject linked = waitFor(sock, QStringLiteral("state"), {}, [&](const QJsonObject& r) {
        for (const QJsonValue& n : r[QStringLiteral("networks")].toArray()) {
            if (n[QStringLiteral("name")].toString() == QStringLiteral("Link: ") + link && n[QStringLiteral("connected")].toBool())
                return true;
        }
        return false;
    });
    const QJsonArray nets = linked[QStringLiteral("networks")].toArray();
    ASSERT_EQ(nets.size(), 2);
    // alice is taken on this server by network 0: the link's network has its own nick.
    const QString nick = nets.at(1)[QStringLiteral("nick")].toString();
    ASSERT_FALSE(nick.isEmpty());
    obs.expectPrefix(t({"text", "0", "#cards", "11", ""}) + QStringLiteral("*** ") + nick + QStringLiteral(" has joined #cards ("));

    // Closing: QUIT with the chat program's own version, exit 0, placements stored.
    EXPECT_TRUE(request(sock, QStringLiteral("close"), {QStringLiteral("frmMDIMain")})[QStringLiteral("ok")].toBool());
    obs.expect([&](const QString& l) { return l.contains(nick) && l.contains(QLatin1String("\"http://www.tavik.example/ :Tavik Chat : 1.0.31:WIN32\"")); },
               "the QUIT");
    ASSERT_TRUE(chat.waitForFinished(5000));
    EXPECT_EQ(chat.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chat.exitCode(), 0);
    const QString registry = T + QStringLiteral("/cfg/Velmar/registry.ini");
    EXPECT_EQ(registryValue(registry, QStringLiteral("Tavik Chat_Position")).split(QLatin1Char(';')).size(), 5);
    EXPECT_EQ(registryValue(registry, QStringLiteral("Local:SERVERMESSAGES_Position")).split(QLatin1Char(';')).size(), 5);
    // A first start (no Version stored) lists the lobby.
    QFile joins(T + QStringLiteral("/db/AutoJoins.lst"));
    ASSERT_TRUE(joins.open(QIODevice::ReadOnly));
    EXPECT_EQ(joins.readAll(), QByteArray("#Tavik\r\n"));
}
