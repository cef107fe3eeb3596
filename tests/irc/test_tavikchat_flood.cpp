// TavikChat itself under floods from a scripted server on loopback, while the test asks its
// automation socket every 200 ms: 100,000 JOINs then 100,000 PARTs into one channel, 200,000
// numerics, and 2,000 private messages from distinct nicks; then the close.
#include "AutomationClient.h"
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonObject>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tavik::irctest;

namespace {

// One client, served from a thread of its own with blocking writes, so the test's own waits on
// the automation socket never hold the flood up. It welcomes the login, reads and drops what
// the client sends, and writes what the test hands it.
class ScriptedServer {
public:
    ScriptedServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 1) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~ScriptedServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    void send(QByteArray bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_out += bytes;
    }
    bool loggedIn() const { return m_loggedIn; }
    quint16 port = 0;

private:
    void run()
    {
        pollfd p{m_listen, POLLIN, 0};
        while (!m_stop && ::poll(&p, 1, 100) <= 0) {}
        if (m_stop)
            return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        QByteArray in;
        while (!m_stop) {
            pollfd c{fd, POLLIN, 0};
            if (::poll(&c, 1, 5) > 0) {
                char buf[65536];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                in.append(buf, n);
                if (!m_loggedIn && in.contains("USER ")) {
                    m_loggedIn = true;
                    send(":srv.example 001 alice :Welcome alice!~tavikchat@127.0.0.1\r\n:srv.example 376 alice :End of "
                         "MOTD\r\n");
                }
                in = in.right(64);
            }
            QByteArray out;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                out.swap(m_out);
            }
            for (qsizetype at = 0; at < out.size() && !m_stop;) {
                const ssize_t n = ::send(fd, out.constData() + at, size_t(out.size() - at), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                at += n;
            }
        }
        ::close(fd);
    }
    int m_listen = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_loggedIn{false};
    std::mutex m_mutex;
    QByteArray m_out;
};

// The participant count of a window, or -1 when it is not listed.
int nicksOf(const QJsonObject& windows, const QString& channel)
{
    for (const QJsonValue& w : windows.value(QStringLiteral("windows")).toArray())
        if (w[QStringLiteral("Channel")].toString() == channel)
            return w[QStringLiteral("nicks")].toInt();
    return -1;
}

// Runnable processes a core over the last minute, at least 1.
double machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const double load = f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0.0;
    return qMax(1.0, load / qMax(1u, std::thread::hardware_concurrency()));
}

struct Flood {
    qint64 handledMs = -1; // from the hand-over until the condition held
    qint64 longestAnswerMs = 0;
};

// Hands bytes to the server and asks the automation socket every 200 ms until done holds.
Flood measure(ScriptedServer& server, const QString& sock, const QByteArray& bytes,
              const std::function<bool(const QJsonObject&)>& done, int ms = 30000)
{
    Flood f;
    QElapsedTimer t;
    t.start();
    server.send(bytes);
    while (t.elapsed() < ms) {
        QElapsedTimer ask;
        ask.start();
        const QJsonObject reply = request(sock, QStringLiteral("windows"));
        f.longestAnswerMs = qMax(f.longestAnswerMs, ask.elapsed());
        if (done(reply)) {
            f.handledMs = t.elapsed();
            break;
        }
        QThread::msleep(200);
    }
    return f;
}

} // namespace

TEST(TavikChatFlood, JoinsPartsNumericsAndStrangers)
{
    ScriptedServer server;
    ASSERT_NE(server.port, 0);
    QTemporaryDir dir;
    const QString T = dir.path();
    ASSERT_TRUE(runChatEnv(T, server.port, {QStringLiteral("connect")}));
    QProcessEnvironment e = chatEnvironment(T);
    const QString sock = T + QStringLiteral("/a.sock");
    e.insert(QStringLiteral("TAVIK_AUTOMATION"), sock);
    QProcess chat;
    chat.setProcessEnvironment(e);
    chat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    chat.start(TAVIK_BIN_DIR + QStringLiteral("/TavikChat"), {});
    ASSERT_TRUE(chat.waitForStarted(5000));

    for (int i = 0; i < 150 && !server.loggedIn(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(server.loggedIn());
    server.send(":alice!~tavikchat@127.0.0.1 JOIN :#huge\r\n:srv.example 353 alice = #huge :@alice\r\n"
                ":srv.example 366 alice #huge :End\r\n");
    const int base = nicksOf(waitFor(
                                 sock, QStringLiteral("windows"), {},
                                 [](const QJsonObject& r) { return nicksOf(r, QStringLiteral("#huge")) > 0; }, 15000),
                             QStringLiteral("#huge"));
    ASSERT_GT(base, 0);

    const double load = machineLoad();
    constexpr int kN = 100000;
    QByteArray joins;
    QByteArray parts;
    for (int i = 0; i < kN; ++i) {
        const QByteArray who = ":g" + QByteArray::number(i) + "!~g@h" + QByteArray::number(i % 997) + ".example ";
        joins += who + "JOIN :#huge\r\n";
        parts += who + "PART #huge :bye\r\n";
    }
    const auto nicks = [](int n) {
        return [n](const QJsonObject& r) { return nicksOf(r, QStringLiteral("#huge")) == n; };
    };
    const Flood j = measure(server, sock, joins, nicks(base + kN));
    const Flood p = measure(server, sock, parts, nicks(base));
    QByteArray numerics;
    for (int i = 0; i < 2 * kN; ++i)
        numerics += ":srv.example 372 alice :- line " + QByteArray::number(i) + " of the message of the day\r\n";
    numerics += ":marker!~m@h JOIN :#huge\r\n";
    const Flood m = measure(server, sock, numerics, nicks(base + 1));
    QByteArray strangers;
    for (int i = 0; i < 2000; ++i)
        strangers +=
            ":s" + QByteArray::number(i) + "!~s@h.example PRIVMSG alice :hello " + QByteArray::number(i) + "\r\n";
    strangers += ":marker!~m@h PART #huge\r\n";
    const Flood s = measure(server, sock, strangers, nicks(base));
    std::printf("joins %d: %lld ms, longest answer %lld ms; parts: %lld ms, %lld ms; numerics %d: %lld ms, %lld ms; "
                "strangers 2000: %lld ms, %lld ms\n",
                kN, static_cast<long long>(j.handledMs), static_cast<long long>(j.longestAnswerMs),
                static_cast<long long>(p.handledMs), static_cast<long long>(p.longestAnswerMs), 2 * kN,
                static_cast<long long>(m.handledMs), static_cast<long long>(m.longestAnswerMs),
                static_cast<long long>(s.handledMs), static_cast<long long>(s.longestAnswerMs));
    // The limits hold on a quiet machine; on a busy one (other builds, a parallel test run) every
    // process gets only its share of the cores, and the limits grow by that share.
    const double busy = qMax(load, machineLoad());
    std::printf("machine load: %.1f processes a core\n", busy);
    for (const Flood& f : {j, p, m, s}) {
        EXPECT_GE(f.handledMs, 0);
        EXPECT_LT(f.longestAnswerMs, 250 * busy);
    }
    // How fast a flood is worked off is bench/chat_flood's figure; here it only has to end: a
    // pass that stops draining, or work that grows with the square of the lines, would not.
    for (const Flood& f : {j, p, m})
        EXPECT_LT(f.handledMs, 30000 * busy);

    int queries = 0;
    for (const QJsonValue& w : request(sock, QStringLiteral("windows")).value(QStringLiteral("windows")).toArray())
        queries += w[QStringLiteral("kind")].toString() == QLatin1String("query");
    EXPECT_LE(queries, 10);

    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(request(sock, QStringLiteral("close"), {QStringLiteral("frmMDIMain")})[QStringLiteral("ok")].toBool());
    ASSERT_TRUE(chat.waitForFinished(10000));
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_EQ(chat.exitCode(), 0);
}
