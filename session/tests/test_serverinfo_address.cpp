// The public address from an address-echo service's page.
#include "session/net/PublicAddress.h"
#include "session/tests/NetTestLoop.h"

#include "platform/HttpGet.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <optional>

using namespace tavik;
namespace pa = tavik::session::net::PublicAddress;

namespace {

// Checks how a public address is cut out of a service's page, first with parse on fixed pages and
// then with lookup over real HTTP on loopback. EchoStub serves the page for lookup, which hands
// its Result to a callback, so the test waits until an optional is filled. A page or request that
// yields no address still yields a Result, with the bare label as text and an empty address.
TEST(PublicAddress, TakesThePartAfterTheColonUpToTheNextTag)
{
    const QString site = QStringLiteral("http://127.0.0.1:1/");
    struct Case {
        const char* page;
        const char* text;
        const char* address;
    } cases[] = {
        {"<html><body>Current IP Address: 203.0.113.7</body></html>", "Public IP: 203.0.113.7", "203.0.113.7"},
        {"Current IP Address: 198.51.100.2\r\n", "Public IP: 198.51.100.2\r\n", "198.51.100.2"},
        {"no colon here", "Public IP:", ""},
        {"", "Public IP:", ""},
        {"IP:</body>", "Public IP:", ""},
        // A page that would smuggle a field separator into the server information file.
        {"IP: 203.0.113.7\tfake\t1</body>", "Public IP: 203.0.113.7\tfake\t1", ""},
    };
    // Text and address are checked apart because they can differ. The page ending in a line break
    // keeps it in the text but not in the address, and the page with tabs keeps its whole tail in
    // the text while the address stays empty.
    for (const Case& c : cases) {
        const pa::Result r = pa::parse(QByteArray(c.page), site);
        EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.page;
        EXPECT_EQ(r.address, QString::fromLatin1(c.address)) << c.page;
    }
}

TEST(PublicAddress, TheAlternativeServicePutsOneMoreColonFirst)
{
    const QByteArray page("<p>Address: IPv4: 192.0.2.44</p>");
    EXPECT_EQ(pa::parse(page, pa::kAlternativeSite).address, QStringLiteral("192.0.2.44"));
    EXPECT_EQ(pa::parse(page, QStringLiteral("http://other.example/")).address, QString());
}

// One HTTP answer on loopback, or none at all (a silent server).
class EchoStub {
public:
    explicit EchoStub(QByteArray body, bool answer = true) : body_(std::move(body)), answer_(answer)
    {
        // Port 0 lets the system choose a free port, which url() reads back afterwards.
        server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                if (!answer_)
                    return;
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                         + QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                // Qt sends the bytes still waiting to be written before it closes, so the body is
                // not cut off.
                s->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

private:
    QTcpServer server_;
    QByteArray body_;
    bool answer_;
};

TEST(PublicAddress, LookupReadsTheStubAndAFailedOneGivesNoAddress)
{
    session::tests::ensureCoreApp();
    platform::HttpGet http;
    EchoStub stub("<html><body>Current IP Address: 203.0.113.7</body></html>");
    std::optional<pa::Result> got;
    pa::lookup(http, stub.url(), [&](const pa::Result& r) { got = r; });
    ASSERT_TRUE(session::tests::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->address, QStringLiteral("203.0.113.7"));

    // Without this the second wait would end at once on the first lookup's result.
    got.reset();
    QTcpServer closed;
    closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const quint16 port = closed.serverPort();
    // Opening and closing a listener gives a port number on which nobody listens now, so the
    // request fails.
    closed.close();
    pa::lookup(http, QStringLiteral("http://127.0.0.1:%1/").arg(port), [&](const pa::Result& r) { got = r; });
    ASSERT_TRUE(session::tests::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->text, QStringLiteral("Public IP:"));
    EXPECT_TRUE(got->address.isEmpty());
}

} // namespace
