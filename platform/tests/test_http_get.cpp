/*
 * Runs HttpGet against small servers on the loopback address and checks what its callback is
 * given. TinyServer stores the request and sends one fixed response or none; fetch() starts a
 * request and turns the event loop until the callback has come. Client and server share this
 * thread, so neither gets on unless the loop runs. The second test goes through the failures: a
 * bad status, silence, a refused connection, a body over the cap and unusable addresses, as well
 * as a client destroyed while it waits.
 */
#include "platform/HttpGet.h"

#include "support_app.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

using namespace tavik::platform;
using namespace std::chrono_literals;

namespace {

struct Result {
    QByteArray body;
    bool ok = false;
};

// A loopback HTTP server that answers every request with the given bytes (or stays silent).
class TinyServer {
public:
    // Without a response the server still accepts and stores the request, but leaves the
    // connection open and silent.
    explicit TinyServer(std::optional<QByteArray> response)
        : m_response(std::move(response))
    {
        // The application object has to exist before listen(), since the server's socket is
        // watched through the event loop.
        test::app();
        // Port 0 lets the system choose a free one, which url() then asks for; a fixed number
        // could be in use.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in several pieces, so they are gathered until the blank
                    // line that ends the headers.
                    m_request += s->readAll();
                    if (m_request.contains("\r\n\r\n") && m_response) {
                        s->write(*m_response);
                        // Closes the connection after the pending bytes have been written, so the
                        // response is not cut off.
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    QUrl url(const QString& path = QStringLiteral("/x")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    std::optional<QByteArray> m_response;
    QByteArray m_request;
};

QByteArray response(const QByteArray& status, const QByteArray& type, const QByteArray& body)
{
    // The length is taken from the body, so an empty body is announced as 0 and counts as
    // complete.
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// The default timeout of 5 s lies below the 10 s spent waiting, so a timeout is still reported in
// time. The result is empty when no callback came, which is why callers check it before using it.
std::optional<Result> fetch(HttpGet& http, const QUrl& url, std::chrono::milliseconds timeout = 5s)
{
    std::optional<Result> result;
    int calls = 0;
    http.get(url, [&](const QByteArray& body, bool ok) {
        ++calls;
        result = Result{body, ok};
    }, timeout);
    test::spinUntil([&] { return result.has_value(); }, 10000);
    test::spinUntil([] { return false; }, 50); // a second call would come now
    EXPECT_LE(calls, 1);
    return result;
}

} // namespace

TEST(HttpGet, DeliversBodiesWithTheAgentAndNoProxy)
{
    // A client that went by this setting would send its request to port 9 and not to the test
    // server.
    qputenv("http_proxy", "http://127.0.0.1:9"); // must be ignored
    QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    // 7 and 256 have no common factor, so the bytes run through all 256 values, zero and line ends
    // included. With both markers the body has 70006 bytes.
    for (int i = 0; i < 70000; ++i)
        jpeg.append(char(i * 7 % 256));
    jpeg.append("\xFF\xD9", 2);
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray type;
    };
    // The second body speaks of an error under status 200: success must follow the status and not
    // the text. An empty body is a success as well.
    const Case cases[] = {
        {"html", "<html><body>page</body></html>", "text/html"},
        {"text", "ERROR 404 in the text", "text/plain"},
        {"jpeg", jpeg, "image/jpeg"},
        {"empty", QByteArray(), "text/plain"},
    };
    test::app();
    HttpGet http;
    for (const Case& c : cases) {
        TinyServer server(response("200 OK", c.type, c.body));
        const auto r = fetch(http, server.url());
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_TRUE(r->ok) << c.name;
        EXPECT_EQ(r->body, c.body) << c.name;
        EXPECT_TRUE(server.request().startsWith("GET /x HTTP/1.1\r\n")) << c.name;
        EXPECT_TRUE(server.request().contains("\r\nUser-Agent: Tavik\r\n")) << server.request().toStdString();
    }
    qunsetenv("http_proxy");
}

TEST(HttpGet, FailuresAreReportedNotBlocked)
{
    test::app();
    HttpGet http;
    {
        TinyServer server(response("404 Not Found", "text/html", "<h1>Error 404</h1>"));
        const auto r = fetch(http, server.url());
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->ok);
    }
    {
        // Accepts and never answers: gives up after the timeout passed in.
        TinyServer silent(std::nullopt);
        QElapsedTimer timer;
        timer.start();
        bool returnedAtOnce = false;
        std::optional<Result> result;
        http.get(silent.url(), [&](const QByteArray& body, bool ok) { result = Result{body, ok}; }, 300ms);
        // Taken before the event loop has turned again: a get() that waited for the reply would
        // use up its 300 ms and miss the 200 ms limit.
        returnedAtOnce = !result.has_value() && timer.elapsed() < 200;
        EXPECT_TRUE(returnedAtOnce);
        ASSERT_TRUE(test::spinUntil([&] { return result.has_value(); }, 5000));
        EXPECT_FALSE(result->ok);
        // The lower limit leaves some room below 300 ms, as timers may fire slightly early.
        EXPECT_GE(timer.elapsed(), 250);
        EXPECT_LT(timer.elapsed(), 3000);
    }
    {
        // Destroyed while waiting: the callback never comes.
        TinyServer silent(std::nullopt);
        auto doomed = std::make_unique<HttpGet>();
        bool called = false;
        doomed->get(silent.url(), [&](const QByteArray&, bool) { called = true; }, 200ms);
        test::spinUntil([] { return false; }, 50);
        doomed.reset();
        // Runs well past the 200 ms timeout, at which a request still alive would have reported
        // its failure.
        test::spinUntil([] { return false; }, 400);
        EXPECT_FALSE(called);
    }
    {
        // Nobody listens.
        quint16 port = 0;
        {
            // Borrows a free port and gives it back at the end of the block, so the connection
            // below meets a closed one.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        const auto r = fetch(http, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->ok);
    }
    {
        // Over the body cap.
        TinyServer server(response("200 OK", "application/octet-stream", QByteArray(5000, 'z')));
        // 5000 bytes against a cap of 1000. The default is put back afterwards because the same
        // client serves the cases below.
        http.setMaxBody(1000);
        const auto r = fetch(http, server.url());
        http.setMaxBody(HttpGet::kDefaultMaxBody);
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->ok);
    }
    // Even an address that cannot be fetched is answered through the callback, so callers have one
    // place to handle failure.
    for (const char* bad : {"", "file:///etc/passwd", "not a url"}) {
        const auto r = fetch(http, QUrl(QString::fromLatin1(bad)));
        ASSERT_TRUE(r.has_value()) << bad;
        EXPECT_FALSE(r->ok) << bad;
    }
}
