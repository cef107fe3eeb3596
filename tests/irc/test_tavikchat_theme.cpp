// The chat theme editor of TavikChat against ngircd on loopback, through its automation socket:
// File, Theme..., a text type's colour from the chooser, OK answered with a file. The file and
// the ThemePath setting follow, and a private message from a tavikchat-probe renders in the
// chosen colour.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavik::irctest;

namespace {

bool ok(const QJsonObject& reply)
{
    return reply[QStringLiteral("ok")].toBool();
}

} // namespace

TEST(TavikChatTheme, ATypeColourChosenInTheEditorIsSavedAndRendered)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port));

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
    EXPECT_TRUE(ok(request(sock, QStringLiteral("connect"), {QStringLiteral("0")})));

    // Normal text (type 0) in IRC colour 4; OK saves into the answered file.
    const QString file = T + QStringLiteral("/Themes/red.TavikCTheme");
    for (const QStringList& step : {QStringList{QStringLiteral("frmMDIMain/File/Theme..."), QStringLiteral("trigger")},
                                    QStringList{QStringLiteral("frmTheme/ChatText:0"), QStringLiteral("click")},
                                    QStringList{QStringLiteral("frmTheme/txtColor:4"), QStringLiteral("click")}})
        EXPECT_TRUE(ok(waitFor(sock, QStringLiteral("ui"), step, ok))) << step.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ok(request(sock, QStringLiteral("answer"), {file})));
    EXPECT_TRUE(ok(request(sock, QStringLiteral("ui"), {QStringLiteral("frmTheme/cmdOK"), QStringLiteral("click")})));
    waitFor(sock, QStringLiteral("state"), {}, [&](const QJsonObject&) { return QFileInfo::exists(file); });
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\r\n-ChatTextColor-0:4\r\n"));
    QFile registry(T + QStringLiteral("/cfg/Velmar/registry.ini"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registry.readAll()).contains(QStringLiteral("ThemePath=") + file));

    // A private message from obs renders in red.
    Probe obs(
        QStringLiteral("obs"), port,
        {{QStringLiteral("cfg/Velmar/registry.ini"), "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=obs\n"}});
    obs.cmd(QStringLiteral("/click 0"));
    obs.expectLine(t({"text", "0", "SERVERMESSAGES", "0", ""}) + QStringLiteral("End of MOTD command"));
    obs.cmd(QStringLiteral("PRIVMSG alice :hi"));
    const QStringList args{QStringLiteral("0"), QStringLiteral("obs"), QStringLiteral("--runs")};
    QJsonObject hi;
    waitFor(sock, QStringLiteral("text"), args, [&](const QJsonObject& r) {
        for (const QJsonValue& run : r[QStringLiteral("runs")].toArray()) {
            if (run[QStringLiteral("text")].toString().endsWith(QStringLiteral("<obs> hi")))
                hi = run.toObject();
        }
        return !hi.isEmpty();
    });
    EXPECT_EQ(hi[QStringLiteral("color")].toArray(), (QJsonArray{255, 0, 0}));

    request(sock, QStringLiteral("quit"));
    EXPECT_TRUE(chat.waitForFinished(15000));
}
