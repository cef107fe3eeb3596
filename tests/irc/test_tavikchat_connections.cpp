// TavikChat's Connections dialog against ngircd on loopback, driven through the automation socket:
// a network added with queued answers for its input boxes connects and joins its channel, is
// still there after a restart and leaves only its own folder when deleted; a new user's program
// folder without networks gets its first network the same way. A tavikchat-probe watches from
// the channel.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavik::irctest;

namespace {

// Polls ok about every 100 ms and asks once more after the deadline, so a change during the last
// pause still counts. The condition runs many times and must not change anything. The time ok
// itself takes comes on top, so the wait can last longer than ms.
bool waitUntil(const std::function<bool()>& ok, int ms = kStepMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (ok())
            return true;
        pumpEvents(100);
    }
    return ok();
}

// A file that cannot be opened reads as empty, just like an empty one. That suits polling for a
// file not yet written, but a comparison with empty bytes would not prove that the file exists.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One TavikChat on the folders chat-env made, with its automation socket.
class Chat {
public:
    // A failed ASSERT inside start() leaves only that function. The object is still constructed
    // and the test goes on, so the checks after it fail as well.
    explicit Chat(const QString& home) : m_home(home), m_socket(home + QStringLiteral("/a.sock")) { start(); }
    ~Chat()
    {
        // Matters when a test ends early. After a successful close() the process is no longer
        // running and nothing happens here.
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }

    QJsonObject ask(const QString& cmd, const QStringList& args = {}) const { return request(m_socket, cmd, args); }
    // A reply without an "ok" field, such as an error or an empty one, counts as false, so this
    // can be polled until a window or menu entry exists.
    bool ok(const QString& cmd, const QStringList& args = {}) const { return ask(cmd, args).value(QStringLiteral("ok")).toBool(); }
    // The networks "state" lists, as "index:name" with "+" when connected.
    QStringList networks() const
    {
        // A connected network named Test at index 1 becomes "1:Test+". A failed request gives an
        // empty list, the same as having no networks.
        QStringList out;
        for (const QJsonValue& n : ask(QStringLiteral("state"))[QStringLiteral("networks")].toArray())
            out << QString::number(n[QStringLiteral("index")].toInt()) + QLatin1Char(':') + n[QStringLiteral("name")].toString()
                    + (n[QStringLiteral("connected")].toBool() ? QStringLiteral("+") : QString());
        return out;
    }
    // File, Connections..., then Add Network, Add Server, the port box and Add Join, each box's
    // answer queued before its click, and Save.
    void addNetwork(const QString& name, quint16 port, const QString& channel) const
    {
        const QString dialog = QStringLiteral("frmConnections/");
        EXPECT_TRUE(ok(QStringLiteral("ui"), {QStringLiteral("frmMDIMain/File/Connections..."), QStringLiteral("trigger")}));
        // The dialog must answer "view" before its controls are used. If it never does, the ASSERT
        // leaves only this function and the caller continues.
        ASSERT_TRUE(waitUntil([&] { return ok(QStringLiteral("view"), {QStringLiteral("frmConnections")}); }));
        EXPECT_TRUE(ok(QStringLiteral("answer"), {name}));
        EXPECT_TRUE(ok(QStringLiteral("ui"), {dialog + QStringLiteral("cmdAddNetwork"), QStringLiteral("click")}));
        EXPECT_TRUE(ok(QStringLiteral("answer"), {QStringLiteral("127.0.0.1")}));
        EXPECT_TRUE(ok(QStringLiteral("ui"), {dialog + QStringLiteral("cmdAddServer"), QStringLiteral("click")}));
        EXPECT_TRUE(ok(QStringLiteral("ui"), {dialog + QStringLiteral("txtPort"), QStringLiteral("set"), QString::number(port)}));
        EXPECT_TRUE(ok(QStringLiteral("answer"), {channel}));
        EXPECT_TRUE(ok(QStringLiteral("ui"), {dialog + QStringLiteral("cmdAddJoin"), QStringLiteral("click")}));
        // Returns as soon as the click is acknowledged. Callers poll the files or the network list
        // to learn when the save has taken effect.
        EXPECT_TRUE(ok(QStringLiteral("ui"), {dialog + QStringLiteral("cmdOk"), QStringLiteral("click")}));
    }
    bool close()
    {
        // The reply is ignored, because what counts is how the process ends: within 8 s, without a
        // crash and with code 0. The exit status is tested before the code, since the code means
        // nothing after a crash.
        ok(QStringLiteral("close"), {QStringLiteral("frmMDIMain")});
        return m_proc.waitForFinished(8000) && m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
    }
    void start()
    {
        QProcessEnvironment e = chatEnvironment(m_home);
        e.insert(QStringLiteral("TAVIK_AUTOMATION"), m_socket);
        m_proc.setProcessEnvironment(e);
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {});
        ASSERT_TRUE(m_proc.waitForStarted(5000));
        // waitForStarted only tells that the process was launched. The program is ready for
        // requests once "state" carries its networks.
        ASSERT_TRUE(waitUntil([this] { return ask(QStringLiteral("state")).contains(QStringLiteral("networks")); }));
    }

private:
    QString m_home;
    QString m_socket;
    QProcess m_proc;
};

// obs, waiting in the channel.
void joinProbe(Probe& obs, const QString& channel)
{
    // Returns once the channel window is open, so a join by alice after this point is sure to
    // reach obs.
    obs.cmd(QStringLiteral("/click 0"));
    obs.expectLine(t({"text", "0", "SERVERMESSAGES", "0", "End of MOTD command"}));
    obs.cmd(QStringLiteral("JOIN ") + channel);
    obs.expectLine(t({"open", "0", "channel", ""}) + channel);
}

} // namespace

TEST(TavikChatConnections, AddedNetworkConnectsSurvivesARestartAndIsDeletedAlone)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port));
    Probe obs(QStringLiteral("obs"), port, {{QStringLiteral("cfg/Velmar/registry.ini"),
                                              "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=obs\n"}});
    joinProbe(obs, QStringLiteral("&tj"));

    {
        Chat chat(T);
        EXPECT_EQ(chat.networks(), QStringList{"0:Local"});
        chat.addNetwork(QStringLiteral("Test"), port, QStringLiteral("&tj"));
        // The comparison is exact: a single server is stored without a line end after it.
        EXPECT_TRUE(waitUntil([&] { return bytesOf(T + QStringLiteral("/Networks/Test/Servers.txt")) == "127.0.0.1"; }));
        EXPECT_EQ(bytesOf(T + QStringLiteral("/Networks/Test/AutoJoins.lst")), QByteArray("&tj"));

        EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmMDIMain/File/Connect/Test"), QStringLiteral("trigger")}));
        // The new network takes the index after Local, and only it gets the "+", so connecting one
        // network leaves the other offline.
        EXPECT_TRUE(waitUntil([&] { return chat.networks() == QStringList{"0:Local", "1:Test+"}; })) << chat.networks().join(' ').toStdString();
        obs.expectPrefix(t({"text", "0", "&tj", "11", "*** alice has joined &tj ("}));
        EXPECT_TRUE(chat.close());
    }
    {
        Chat chat(T);
        // Test is back from its folder and without the "+": the connection of the earlier run is
        // not resumed at start.
        EXPECT_EQ(chat.networks(), (QStringList{"0:Local", "1:Test"}));
        // Delete "Test" and save: only its folder goes.
        EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmMDIMain/File/Connections..."), QStringLiteral("trigger")}));
        ASSERT_TRUE(waitUntil([&] { return chat.ok(QStringLiteral("view"), {QStringLiteral("frmConnections")}); }));
        // The delete button works on the selected row, so the selection has to come first.
        EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmConnections/lvNetworks"), QStringLiteral("select"), QStringLiteral("Test")}));
        EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmConnections/cmdDeleteNetwork"), QStringLiteral("click")}));
        EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmConnections/cmdOk"), QStringLiteral("click")}));
        EXPECT_TRUE(waitUntil([&] { return chat.networks() == QStringList{"0:Local"}; }));
        EXPECT_EQ(QDir(T + QStringLiteral("/Networks")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Local"});
        EXPECT_TRUE(chat.close());
    }
    // Looked at again after the exit, because a program that saves its networks on closing could
    // have written the deleted folder back.
    EXPECT_EQ(QDir(T + QStringLiteral("/Networks")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Local"});
    // The folder name alone would not show that Local is whole, so its settings and its server are
    // checked too.
    EXPECT_TRUE(QFileInfo::exists(T + QStringLiteral("/Networks/Local/Settings.QCS")));
    EXPECT_EQ(bytesOf(T + QStringLiteral("/Networks/Local/Servers.txt")), QByteArray("127.0.0.1"));
}

TEST(TavikChatConnections, ANewUsersFirstNetworkIsMadeInTheDialog)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, port));
    // chat-env has made a network, so the folder is removed before the program starts to give it
    // the state of a new user.
    ASSERT_TRUE(QDir(T + QStringLiteral("/Networks")).removeRecursively());
    Probe obs(QStringLiteral("obs"), port, {{QStringLiteral("cfg/Velmar/registry.ini"),
                                              "[Software\\Velmar\\Tavik\\Chat\\Settings]\nPlayerName=obs\n"}});
    joinProbe(obs, QStringLiteral("&tj"));

    Chat chat(T);
    EXPECT_TRUE(chat.networks().isEmpty());
    // The menu entry must not exist yet. That way the same trigger succeeding below can only come
    // from the network added in between.
    EXPECT_FALSE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmMDIMain/File/Connect/Test"), QStringLiteral("trigger")}));
    chat.addNetwork(QStringLiteral("Test"), port, QStringLiteral("&tj"));
    // The connect entry is used only after the saved network appears in the list, here with index
    // 0 as there is no other.
    EXPECT_TRUE(waitUntil([&] { return chat.networks() == QStringList{"0:Test"}; }));
    EXPECT_TRUE(chat.ok(QStringLiteral("ui"), {QStringLiteral("frmMDIMain/File/Connect/Test"), QStringLiteral("trigger")}));
    obs.expectPrefix(t({"text", "0", "&tj", "11", "*** alice has joined &tj ("}));
    // No polling is needed here: obs has already seen alice join, so the connection is up.
    EXPECT_TRUE(chat.networks().contains(QStringLiteral("0:Test+")));
    EXPECT_TRUE(chat.close());
}
