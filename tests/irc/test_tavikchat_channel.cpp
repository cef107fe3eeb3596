// TavikChat's channel window against ngircd on loopback, through its automation socket: the nick
// list in rank order, the nick-list menu's Voice, Half Op and Kick reaching the participant, and
// one PART when the window closes. Two tavikchat-probes: bob (the channel's operator) and carol.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavik::irctest;

namespace {

Probe probe(const QString& nick, quint16 port)
{
    return Probe(nick, port,
                 {{QStringLiteral("cfg/Velmar/registry.ini"),
                   "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=" + nick.toUtf8() + "\n"}});
}

// ngircd holds a client's commands back by its flood penalty: alice's answers to the probes'
// VERSION requests come first.
constexpr int kPenaltyMs = 30000;

// Waits up to kPenaltyMs for a line that begins with start and returns the whole line, so a caller
// can go on to check the part after the prefix.
QString expectStart(Probe& p, const QString& start)
{
    return p.expect([&](const QString& l) { return l.startsWith(start); }, qPrintable(start), kPenaltyMs);
}

// Keeps the rows in the order of the reply, so comparing the result with a list also checks the
// sorting. A reply without "nicks" gives an empty list and simply fails to match while polling.
QStringList nickTexts(const QJsonObject& reply)
{
    QStringList out;
    for (const QJsonValue& row : reply[QStringLiteral("nicks")].toArray())
        out << row[QStringLiteral("text")].toString();
    return out;
}

} // namespace

TEST(TavikChatChannel, NickListMenuAndPart)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    // Declared before the chat process and therefore destroyed after it: if a check ends the test
    // early, QProcess kills the program before its folder is removed.
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port));

    const QString sm = t({"text", "0", "SERVERMESSAGES", "0", ""});
    // bob must be the first to join. Creating the channel makes him operator, and without that
    // rank his MODE +o for alice below would be refused.
    Probe bob = probe(QStringLiteral("bob"), port);
    bob.cmd(QStringLiteral("/click 0"));
    bob.expectLine(sm + QStringLiteral("End of MOTD command"));
    bob.cmd(QStringLiteral("JOIN #tavik"));
    bob.expectLine(t({"open", "0", "channel", "#tavik"}));
    Probe carol = probe(QStringLiteral("carol"), port);
    carol.cmd(QStringLiteral("/click 0"));
    carol.expectLine(sm + QStringLiteral("End of MOTD command"));
    carol.cmd(QStringLiteral("JOIN #tavik"));
    carol.expectLine(t({"open", "0", "channel", "#tavik"}));

    const QString sock = T + QStringLiteral("/a.sock");
    QProcessEnvironment e = chatEnvironment(T);
    e.insert(QStringLiteral("TAVIK_AUTOMATION"), sock);
    QProcess chat;
    chat.setProcessEnvironment(e);
    chat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    chat.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {});
    ASSERT_TRUE(chat.waitForStarted(5000));
    // A started process does not yet answer on its socket, so "state" is polled until a reply with
    // content comes back.
    ASSERT_FALSE(
        waitFor(sock, QStringLiteral("state"), {}, [](const QJsonObject& r) { return !r.isEmpty(); }).isEmpty());
    EXPECT_FALSE(request(sock, QStringLiteral("connect"), {QStringLiteral("0")}).contains(QStringLiteral("error")));
    const auto ui = [&](const QStringList& args) {
        const QJsonObject r = request(sock, QStringLiteral("ui"), args);
        EXPECT_TRUE(r[QStringLiteral("ok")].toBool()) << args.join(QLatin1Char(' ')).toStdString();
    };
    const QString serverInput = QStringLiteral("chat:0:SERVERMESSAGES/txtOutgoing");
    // The input box used next belongs to the server window, so typing waits until that window's
    // text can be read without an error.
    waitFor(sock, QStringLiteral("text"), {QStringLiteral("0"), QStringLiteral("SERVERMESSAGES")},
            [](const QJsonObject& r) { return !r.contains(QStringLiteral("error")); });
    ui({serverInput, QStringLiteral("type"), QStringLiteral("/join #tavik")});
    ui({serverInput, QStringLiteral("key"), QStringLiteral("Return")});
    // bob has to see alice in the channel before he makes her operator, since the server rejects
    // the mode for a nick that is not there.
    expectStart(bob, t({"text", "0", "#tavik", "11", ""}) + QStringLiteral("*** alice has joined #tavik ("));
    bob.cmd(QStringLiteral("MODE #tavik +o alice"));

    const QStringList args{QStringLiteral("0"), QStringLiteral("#tavik")};
    // bob joined first and alice last, so this order cannot come from the joins: operators stand
    // before carol, and the two operators are in alphabetical order. Waiting for it also ensures
    // that alice holds the rank the menu commands need.
    const QStringList ranked{QStringLiteral("@alice"), QStringLiteral("@bob"), QStringLiteral("carol")};
    EXPECT_EQ(nickTexts(waitFor(sock, QStringLiteral("nicks"), args,
                                [&](const QJsonObject& r) { return nickTexts(r) == ranked; })),
              ranked);

    const QString list = QStringLiteral("chat:0:#tavik/lstNameList");
    // The entry is the text as the list shows it, rank sign included. The right-click picks the
    // participant, and the menu item triggered after it acts on that choice.
    const auto menuItem = [&](const QString& entry, const QString& item) {
        ui({list, QStringLiteral("rclick"), entry});
        ui({QStringLiteral("frmMDIMain/NameList Menu/Chat Commands/") + item, QStringLiteral("trigger")});
    };
    menuItem(QStringLiteral("carol"), QStringLiteral("Voice"));
    expectStart(carol, t({"text", "0", "#tavik", "7", "*** @alice Sets carol +v"}));
    // The server's line to carol does not prove that TavikChat's own list has changed. The next
    // right-click looks for "+carol", so that entry must exist first.
    waitFor(sock, QStringLiteral("nicks"), args,
            [](const QJsonObject& r) { return nickTexts(r).contains(QStringLiteral("+carol")); });
    menuItem(QStringLiteral("+carol"), QStringLiteral("Half Op"));
    expectStart(carol, t({"text", "0", "#tavik", "7", "*** @alice Sets carol +h"}));
    // carol now holds both voice and half op, and the list shows only the higher sign: %carol, not
    // +carol.
    waitFor(sock, QStringLiteral("nicks"), args,
            [](const QJsonObject& r) { return nickTexts(r).contains(QStringLiteral("%carol")); });
    menuItem(QStringLiteral("%carol"), QStringLiteral("Kick"));
    expectStart(carol, t({"text", "0", "#tavik", "14", "*** @alice Kicked carol #tavik("}));

    // Closing the joined channel's window leaves it once, with the program's signature.
    EXPECT_TRUE(
        request(sock, QStringLiteral("close"), {QStringLiteral("chat:0:#tavik")})[QStringLiteral("ok")].toBool());
    const QString left = t({"text", "0", "#tavik", "12", ""}) + QStringLiteral("* alice Has left #tavik: ");
    const QString part = expectStart(bob, left);
    EXPECT_TRUE(part.startsWith(left + QStringLiteral("http://www.tavik.example/ :Tavik Chat : ")))
        << part.toStdString();
    EXPECT_TRUE(part.endsWith(QStringLiteral(":WIN32"))) << part.toStdString();
    // A second PART would arrive a little later, so bob goes on listening for half a second before
    // his lines are counted.
    pumpEvents(500);
    EXPECT_EQ(bob.lines().filter(left).size(), 1);

    EXPECT_TRUE(request(sock, QStringLiteral("close"), {QStringLiteral("frmMDIMain")})[QStringLiteral("ok")].toBool());
    ASSERT_TRUE(chat.waitForFinished(8000));
    EXPECT_EQ(chat.exitCode(), 0);
}
