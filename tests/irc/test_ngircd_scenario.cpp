// Two tavikchat-probe processes against ngircd on loopback: login with a nick in use, join,
// names, topic, modes, rename, part, kick, quit and disconnect.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kStepMs = 8000;

void pumpEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

class Probe {
public:
    Probe(const QString& name, quint16 port)
        : m_name(name)
    {
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/Networks/Local"));
        write(home + QStringLiteral("/Networks/Local/Servers.txt"), "127.0.0.1");
        write(home + QStringLiteral("/Networks/Local/Settings.QCS"), "Name\tLocal\r\nPorts\t" + QByteArray::number(port) + "\r\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVIK_HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("cfg")));
        m_proc.setProcessEnvironment(env);
        QObject::connect(&m_proc, &QProcess::readyReadStandardOutput, [this] {
            m_buffer += m_proc.readAllStandardOutput();
            qsizetype end;
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                m_lines.append(QString::fromUtf8(m_buffer.left(end)));
                m_buffer.remove(0, end + 1);
            }
        });
        m_proc.start(QStringLiteral(TAVIK_BIN_DIR "/tavikchat-probe"), {});
    }
    ~Probe()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
    void cmd(const QString& line) { m_proc.write(line.toUtf8() + '\n'); }
    // The first line from the cursor on that matches; the cursor moves past it.
    QString expect(const std::function<bool(const QString&)>& match, const char* what, int ms = kStepMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (int i = m_cursor; i < m_lines.size(); ++i) {
                if (match(m_lines.at(i))) {
                    m_cursor = i + 1;
                    return m_lines.at(i);
                }
            }
            if (t.elapsed() > ms) {
                ADD_FAILURE() << m_name.toStdString() << ": no " << what << " in:\n"
                              << m_lines.mid(m_cursor).join(QLatin1Char('\n')).toStdString();
                return {};
            }
            pumpEvents(20);
        }
    }
    QString expectLine(const QString& line) { return expect([&](const QString& l) { return l == line; }, qPrintable(line)); }
    QString expectPrefix(const QString& prefix)
    {
        return expect([&](const QString& l) { return l.startsWith(prefix); }, qPrintable(prefix));
    }
    bool finished(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (m_proc.state() != QProcess::NotRunning && t.elapsed() < ms)
            pumpEvents(20);
        return m_proc.state() == QProcess::NotRunning && m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString m_name;
    QTemporaryDir m_dir;
    QProcess m_proc;
    QByteArray m_buffer;
    QStringList m_lines;
    int m_cursor = 0;
};

QString t(std::initializer_list<const char*> fields)
{
    QStringList f;
    for (const char* s : fields)
        f.append(QString::fromUtf8(s));
    return f.join(QLatin1Char('\t'));
}

} // namespace

TEST(NgircdScenario, TwoProbesInOneChannel)
{
    if (!QFile::exists(QStringLiteral("/usr/sbin/ngircd")))
        GTEST_SKIP() << "ngircd is not installed";
    int argc = 1;
    char name[] = "scenario";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    quint16 port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        port = s.serverPort();
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("/bin/sh"), {QStringLiteral(NGIRCD_LOOPBACK), QString::number(port)});
    ASSERT_TRUE(server.waitForStarted(5000));
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        up = s.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    ASSERT_TRUE(up) << server.readAll().toStdString();

    const QString sm = QStringLiteral("text\t0\tSERVERMESSAGES\t0\t");
    Probe a(QStringLiteral("A"), port);
    a.cmd(QStringLiteral("/click 0"));
    a.expectLine(sm + QStringLiteral("Attempting Server:127.0.0.1:%1").arg(port));
    a.expectLine(t({"sent", "0", "NICK Player"}));
    a.expectLine(sm + QStringLiteral("End of MOTD command"));

    // B asks for the same nick and falls back to its first alternate.
    Probe b(QStringLiteral("B"), port);
    b.cmd(QStringLiteral("/click 0"));
    b.expectLine(t({"sent", "0", "NICK Player"}));
    const QString alt = b.expectPrefix(QStringLiteral("sent\t0\tNICK TavikChatUser")).section(QLatin1Char(' '), 1);
    ASSERT_FALSE(alt.isEmpty());
    b.expectLine(sm + QStringLiteral("End of MOTD command"));

    a.cmd(QStringLiteral("JOIN #cards"));
    a.expectLine(t({"open", "0", "channel", "#cards"}));
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** Player has joined #cards ("}));
    a.expectLine(t({"nicks", "0", "#cards", "1"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    b.expectLine(t({"open", "0", "channel", "#cards"}));
    b.expectLine(t({"nicks", "0", "#cards", "2"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(QStringLiteral("dump\t0\t#cards\tnicks=@Player ") + alt);
    // The join of another chat-program client asks it for its version (before the join shows).
    a.expectLine(QStringLiteral("sent\t0\tPRIVMSG ") + alt + QStringLiteral(" :\x01VERSION\x01"));
    a.expectPrefix(QStringLiteral("text\t0\t#cards\t11\t*** ") + alt + QStringLiteral(" has joined #cards (~tavikchat@"));

    a.cmd(QStringLiteral("TOPIC #cards :Deal me in"));
    b.expectLine(t({"topic", "0", "#cards", "Deal me in"}));
    b.expectLine(t({"text", "0", "#cards", "9", "** @Player Sets the Topic To: Deal me in"}));

    a.cmd(QStringLiteral("MODE #cards +v ") + alt);
    a.expectLine(QStringLiteral("text\t0\t#cards\t7\t*** @Player Sets ") + alt + QStringLiteral(" +v"));
    a.expectLine(t({"nicks", "0", "#cards", "2"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(QStringLiteral("dump\t0\t#cards\tnicks=@Player +") + alt);
    a.cmd(QStringLiteral("MODE #cards +l 5"));
    b.expectPrefix(t({"text", "0", "#cards", "7", "*** @Player Sets #cards mode +l 5"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(t({"dump", "0", "#cards", "limit=5"}));

    b.cmd(QStringLiteral("NICK bob2"));
    a.expectLine(QStringLiteral("text\t0\t#cards\t15\t* ") + alt + QStringLiteral(" is now known as bob2"));
    a.expectLine(t({"nicks", "0", "#cards", "2"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player +bob2"}));
    b.expectLine(QStringLiteral("text\t0\tSERVERMESSAGES\t15\t* ") + alt + QStringLiteral(" is now known as bob2"));

    b.cmd(QStringLiteral("PART #cards :later"));
    a.expectLine(t({"text", "0", "#cards", "12", "* bob2 Has left #cards: later"}));
    a.expectLine(t({"nicks", "0", "#cards", "1"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** bob2 has joined #cards"}));
    a.cmd(QStringLiteral("KICK #cards bob2 :out"));
    b.expectPrefix(t({"text", "0", "#cards", "14", "*** @Player Kicked bob2 #cards("}));
    b.expectLine(t({"hide", "0", "#cards"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(t({"dump", "0", "#cards", "joined=0"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    b.expectLine(t({"show", "0", "#cards"}));
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** bob2 has joined #cards"}));
    b.cmd(QStringLiteral("/quit"));
    b.expectLine(sm + QStringLiteral("*** Disconnecting..."));
    b.expectPrefix(t({"sent", "0", "QUIT :http://www.tavik.example/ :Tavik Chat : "}));
    b.expectLine(sm + QStringLiteral("*** Disconnected"));
    EXPECT_TRUE(b.finished(5000));
    a.expectPrefix(t({"text", "0", "#cards", "12", "* bob2 Has left IRC(#cards): "}));

    a.cmd(QStringLiteral("/quit"));
    a.expectLine(sm + QStringLiteral("*** Disconnecting..."));
    a.expectLine(sm + QStringLiteral("*** Disconnected"));
    EXPECT_TRUE(a.finished(5000));

    server.terminate();
    if (!server.waitForFinished(3000)) {
        server.kill();
        server.waitForFinished(2000);
    }
}
