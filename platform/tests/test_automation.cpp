/*
 * Drives Automation over a local socket, mostly by running the separate tavikctl program against
 * an instance that lives in this test process. The fixture opens a socket in a temporary folder
 * before each of its tests; runCtl starts the tool, turns the event loop so that the instance can
 * answer, and returns exit code and output. The tests expect exit code 0 for a good reply, 1 for
 * an error reply and 2 when there was no command, no connection or no reply. Malformed requests go
 * straight to handle(), and the line cap is tried with a raw client socket.
 */
#include "platform/Automation.h"
#include "platform/Prompts.h"

#include "support_app.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tavik::platform;

namespace {

struct CtlResult {
    // Stays -1 when the tool had to be killed after the time limit and becomes -2 when it crashed,
    // so neither can pass for one of its own codes 0, 1 and 2.
    int exitCode = -1;
    QJsonObject reply;
    QByteArray out;
};

// Runs bin/tavikctl while this process keeps serving its event loop.
CtlResult runCtl(const QStringList& args, const QString& envSocket = QString())
{
    QProcess ctl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A socket named in the environment of whoever runs the tests must not leak in: the case that
    // names no socket expects exit code 2.
    env.remove(QStringLiteral("TAVIK_AUTOMATION"));
    if (!envSocket.isEmpty())
        env.insert(QStringLiteral("TAVIK_AUTOMATION"), envSocket);
    ctl.setProcessEnvironment(env);
    ctl.start(TAVIK_BIN_DIR + QStringLiteral("/tavikctl"), args);
    // waitForFinished() would block here: the tool waits for a reply that the event loop of this
    // same process has to send.
    test::spinUntil([&] { return ctl.state() == QProcess::NotRunning; }, 20000);
    CtlResult r;
    if (ctl.state() != QProcess::NotRunning) {
        ctl.kill();
        ctl.waitForFinished();
        return r;
    }
    // After a crash exitCode() means nothing, hence the separate value.
    r.exitCode = ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -2;
    r.out = ctl.readAllStandardOutput();
    // Output that is no JSON object gives an empty object, so the checks on single values fail
    // without further handling.
    r.reply = QJsonDocument::fromJson(r.out).object();
    return r;
}

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::app();
        socketPath = dir.path() + QStringLiteral("/a.sock");
        automation = std::make_unique<Automation>(QStringLiteral("Tavik"), QStringLiteral("1.3.533"));
        // Counts the calls instead of ending the test program.
        automation->setQuitHook([this] { ++quits; });
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests can rely on a
        // listening socket.
        ASSERT_TRUE(automation->listen(socketPath));
    }

    // Declared before `automation` and therefore destroyed after it: the folder still exists while
    // the listening object is taken down.
    QTemporaryDir dir;
    QString socketPath;
    std::unique_ptr<Automation> automation;
    int quits = 0;
};

} // namespace

TEST_F(AutomationTest, SocketIsTheUsersAlone)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask leaves the permission bits: everything for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A stale socket file left by a crash does not stop the next start.
    automation.reset();
    Automation again(QStringLiteral("Tavik"), QStringLiteral("1"));
    EXPECT_TRUE(again.listen(socketPath));
    // A path naming an ordinary file is refused and the file kept.
    const QString file = dir.path() + QStringLiteral("/notes.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    Automation third(QStringLiteral("Tavik"), QStringLiteral("1"));
    EXPECT_FALSE(third.listen(file));
    // "keep me" is 7 bytes long, so the refused listen() has neither emptied nor replaced the
    // file.
    EXPECT_EQ(QFileInfo(file).size(), 7);
}

TEST_F(AutomationTest, BuiltInCommandsThroughTavikctl)
{
    CtlResult r = runCtl({QStringLiteral("--socket"), socketPath, QStringLiteral("ping")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.reply.value(QStringLiteral("ok")), true);
    EXPECT_EQ(r.reply.value(QStringLiteral("program")), QStringLiteral("Tavik"));
    EXPECT_EQ(r.reply.value(QStringLiteral("version")), QStringLiteral("1.3.533"));
    // The replying side runs in this process, so the pid is the test's own and not that of
    // tavikctl.
    EXPECT_EQ(r.reply.value(QStringLiteral("pid")).toInteger(), QCoreApplication::applicationPid());
    // The reply is ended by a line feed.
    EXPECT_TRUE(r.out.endsWith("}\n"));

    // The socket from the environment; answers go to the prompts object.
    EXPECT_EQ(runCtl({QStringLiteral("answer"), QStringLiteral("No")}, socketPath).exitCode, 1); // no prompts yet
    // With this prompts object set, the command is still expected to fail, just as with none.
    NullPrompts declining;
    automation->setPrompts(&declining);
    EXPECT_EQ(runCtl({QStringLiteral("answer"), QStringLiteral("No")}, socketPath).exitCode, 1);
    QTemporaryDir scriptDir;
    ScriptedPrompts scripted(scriptDir.path() + QStringLiteral("/none"));
    automation->setPrompts(&scripted);
    r = runCtl({QStringLiteral("answer"), QStringLiteral("Player"), QStringLiteral("Two")}, socketPath);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The words of the command line are joined with a space into one answer, which waits for the
    // next question: "Player" and "Two" give "Player Two".
    EXPECT_EQ(scripted.input(QStringLiteral("Name?"), {}, {}), QStringLiteral("Player Two"));

    // Shows that none of the commands before has set off the hook, so the count of 1 below comes
    // from "quit" alone.
    EXPECT_EQ(quits, 0);
    r = runCtl({QStringLiteral("--socket"), socketPath, QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0);
    // The hook may run after the reply has gone out, so the count is awaited and not read at once.
    EXPECT_TRUE(test::spinUntil([&] { return quits == 1; }, 2000));
}

TEST_F(AutomationTest, RegisteredCommandsAndErrorReplies)
{
    // A handler's returned object becomes the reply; the "ok" member checked below is not set by
    // this lambda. An object made by Automation::error() turns into exit code 1.
    automation->registerCommand(QStringLiteral("echo"), [](const QJsonObject& request) {
        const QStringList args = Automation::args(request);
        if (args.isEmpty())
            return Automation::error(QStringLiteral("nothing to echo"));
        return QJsonObject{{QStringLiteral("args"), QJsonArray::fromStringList(args)}};
    });
    // An argument with a space must arrive as one, and the accented letter must survive the way
    // through command line, socket and JSON in both directions.
    CtlResult r = runCtl({QStringLiteral("--socket"), socketPath, QStringLiteral("echo"), QStringLiteral("a b"), QStringLiteral("\u00E9")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.reply.value(QStringLiteral("ok")), true);
    EXPECT_EQ(r.reply.value(QStringLiteral("args")).toArray(), QJsonArray({QStringLiteral("a b"), QStringLiteral("\u00E9")}));
    r = runCtl({QStringLiteral("--socket"), socketPath, QStringLiteral("echo")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.reply.value(QStringLiteral("error")), QStringLiteral("nothing to echo"));
    r = runCtl({QStringLiteral("--socket"), socketPath, QStringLiteral("nosuch")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.reply.value(QStringLiteral("ok")), false);

    // Direct requests: malformed ones get an error; "id" travels back.
    const struct {
        QByteArray line;
        bool ok;
    } cases[] = {
        {"{\"cmd\":\"ping\",\"id\":7}", true},
        {"not json", false},
        {"[\"ping\"]", false},
        {"{\"args\":[]}", false},
        {"{\"cmd\":42}", false},
        {"{\"cmd\":\"ping\",\"args\":\"x\"}", false},
        {"{\"cmd\":\"answer\",\"args\":[\"two\\nlines\"]}", false},
    };
    for (const auto& c : cases) {
        // handle() takes the line without a socket, so broken input can be tried that the tool
        // might not send.
        const QJsonObject reply = automation->handle(c.line);
        EXPECT_EQ(reply.value(QStringLiteral("ok")).toBool(), c.ok) << c.line.toStdString();
        // The "error" member must be there exactly when "ok" is false.
        EXPECT_EQ(reply.contains(QStringLiteral("error")), !c.ok) << c.line.toStdString();
    }
    EXPECT_EQ(automation->handle("{\"cmd\":\"ping\",\"id\":7}").value(QStringLiteral("id")), 7);
}

TEST_F(AutomationTest, OverlongLineIsRefusedAndTheConnectionClosed)
{
    QLocalSocket client;
    client.connectToServer(socketPath);
    ASSERT_TRUE(test::spinUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    // A good request, then one line over the cap.
    client.write("{\"cmd\":\"ping\"}\r\n");
    // No line end follows, so the refusal has to come from the length alone and cannot wait for
    // the line to be complete.
    client.write(QByteArray(Automation::kMaxLine + 16, 'x'));
    QByteArray received;
    // Reading happens inside the condition, so replies are collected on every turn while the
    // connection is closing. The result is ignored because the state is checked below.
    test::spinUntil([&] {
        received += client.readAll();
        return client.state() == QLocalSocket::UnconnectedState;
    });
    received += client.readAll();
    EXPECT_EQ(client.state(), QLocalSocket::UnconnectedState);
    const QList<QByteArray> lines = received.split('\n');
    // Two replies, each with a line feed, split into three pieces, the last one empty. A third
    // reply would make four.
    ASSERT_EQ(lines.size(), 3) << received.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lines.at(0)).object().value(QStringLiteral("ok")), true);
    const QJsonObject refusal = QJsonDocument::fromJson(lines.at(1)).object();
    EXPECT_EQ(refusal.value(QStringLiteral("ok")), false);
    EXPECT_FALSE(refusal.value(QStringLiteral("error")).toString().isEmpty());
}

// Needs no Automation instance and so does without the fixture; the application object is made
// here instead.
TEST(Tavikctl, NoConnectionOrNoReplyExitsTwo)
{
    test::app();
    QTemporaryDir dir;
    EXPECT_EQ(runCtl({QStringLiteral("--socket"), dir.path() + QStringLiteral("/none"), QStringLiteral("ping")}).exitCode, 2);
    EXPECT_EQ(runCtl({QStringLiteral("ping")}).exitCode, 2);  // no socket named at all
    EXPECT_EQ(runCtl({QStringLiteral("--socket"), dir.path() + QStringLiteral("/none")}).exitCode, 2);  // no command

    // A server that accepts and never answers.
    QLocalServer silent;
    // Nothing takes connections from this server or writes to them, so the tool can connect but
    // gets no reply.
    ASSERT_TRUE(silent.listen(dir.path() + QStringLiteral("/silent")));
    // The tool's own timeout has to end the wait well before the 20 s limit of runCtl, which would
    // give -1 instead of 2.
    const CtlResult r = runCtl({QStringLiteral("--socket"), silent.fullServerName(), QStringLiteral("--timeout"),
                                QStringLiteral("0.5"), QStringLiteral("ping")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
}
