/*
 * Checks the text, download and open helpers without leaving the machine. The text rules run over
 * tables of input and expected result. Downloads go to a small server on the loopback address that
 * lives in the same thread, so the fetch helper has to keep processing events for either side to
 * advance. The opener gets a launcher that only records its calls, and messages go to prompts that
 * record their text.
 */
#include "foundation/Texts.h"
#include "foundation/log/Log.h"
#include "foundation/winhelpers/HttpDownload.h"
#include "foundation/winhelpers/ReportError.h"
#include "foundation/winhelpers/ShellOpen.h"
#include "foundation/winhelpers/WinText.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation::WinTools;

TEST(WinText, TrimCrLf)
{
    // Outer spaces go first, then line breaks, with no second pass for spaces. So " \r\n " becomes
    // empty, while "\r\n word \r\n" has no outer space to lose and ends as " word ".
    const std::pair<const char*, const char*> cases[] = {
        {"  \r\nword\r\n  ", "word"},
        {"\r\n word \r\n", " word "},
        {"\r\n word", " word"}, // spaces go first; those after the line breaks stay
        {"\n\nword\r", "word"},
        {"word", "word"},
        {" \r\n ", ""},
        {"", ""},
        {"a\r\nb", "a\r\nb"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimCrLf(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(WinText, HttpBodyUsableRule)
{
    // The error text matches in any letter case and anywhere in the body, so "error 4040" is
    // refused because it contains "error 404", while "error404" lacks the space and passes. The
    // last entry gives its length because it contains zero bytes, which would otherwise cut it
    // short.
    const std::pair<QByteArray, bool> cases[] = {
        {"", false},
        {"<html>page</html>", false},
        {"\n<html>", false},
        {"\r\n<html>", true}, // only LF directly before "<" marks a page
        {" <html>", true},
        {"203.0.113.7", true},
        {"Not found: Error 404", false},
        {"eRRoR 404", false},
        {"error 4040", false},
        {"error404", true},
        {QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11), true},
    };
    for (const auto& [body, usable] : cases)
        EXPECT_EQ(HttpBodyUsable(body), usable) << body.toStdString();
}

namespace {

// Answers every request on 127.0.0.1 with the body set for it, or not at all.
class TinyHttpServer {
public:
    TinyHttpServer()
    {
        // Port 0 lets the system pick a free port, which url() then reads back.
        EXPECT_TRUE(m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop takes them all.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces; they are collected until the blank line that
                    // ends the headers. A silent server returns without closing, which leaves the
                    // client nothing but its timeout.
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n") || m_silent)
                        return;
                    s->write("HTTP/1.1 " + m_status + "\r\nContent-Length: " + QByteArray::number(m_body.size())
                             + "\r\nConnection: close\r\n\r\n" + m_body);
                    // Closes only after the pending bytes have been written.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/ip").arg(m_server.serverPort())); }
    void set(QByteArray status, QByteArray body, bool silent = false)
    {
        m_status = std::move(status);
        m_body = std::move(body);
        m_silent = silent;
        // Cleared so that request() holds only what came in after the latest call.
        m_request.clear();
    }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_status = "200 OK";
    QByteArray m_body;
    QByteArray m_request;
    bool m_silent = false;
};

// One application for the whole run, gone before the program's static objects are.
struct AppEnvironment : ::testing::Environment {
    // QCoreApplication keeps references to argc and argv, so they are members that outlive it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    void SetUp() override { app = std::make_unique<QCoreApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
};
// The framework takes ownership of the environment. The variable exists so that the registration
// runs during static initialisation, before the tests start.
[[maybe_unused]] ::testing::Environment* const appEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

struct HttpTest : ::testing::Test {

    // Returns the usable flag and the body, or nothing if the callback never came.
    std::optional<std::pair<bool, QByteArray>> fetch(const QUrl& url, std::chrono::milliseconds timeout)
    {
        platform::HttpGet http;
        std::optional<std::pair<bool, QByteArray>> result;
        GetUsableBody(http, url, [&](const QByteArray& body, bool usable) { result = {usable, body}; }, timeout);
        // Longer than the timeouts the tests pass, 5000 and 300 ms, so an empty result means a
        // missing callback and not a slow one.
        QDeadlineTimer deadline(10000);
        while (!result && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return result;
    }
};

} // namespace

TEST_F(HttpTest, DownloadsFromLoopback)
{
    using namespace std::chrono_literals;
    TinyHttpServer server;
    // The explicit length keeps the bytes after the first zero, so the test shows that binary data
    // arrives whole.
    const QByteArray jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x02\xff\xd9", 15);
    const std::tuple<QByteArray, QByteArray, bool> cases[] = {
        {"200 OK", "198.51.100.4", true},
        {"200 OK", jpeg, true},
        {"200 OK", "<html><body>hello</body></html>", false},
        {"200 OK", "Page says ERROR 404", false},
        {"404 Not Found", "gone", false},
    };
    // The text "gone" would pass the body rule by itself; it is the 404 status that makes that
    // case unusable.
    for (const auto& [status, body, usable] : cases) {
        server.set(status, body);
        const auto result = fetch(server.url(), 5000ms);
        ASSERT_TRUE(result.has_value()) << body.toStdString();
        EXPECT_EQ(result->first, usable) << body.toStdString();
        if (usable) {
            EXPECT_EQ(result->second, body);
        }
    }
    EXPECT_TRUE(server.request().contains("User-Agent: Tavik"));
}

TEST_F(HttpTest, SilentServerFailsAfterTimeout)
{
    using namespace std::chrono_literals;
    TinyHttpServer server;
    server.set("200 OK", "never sent", true);
    QElapsedTimer timer;
    timer.start();
    const auto result = fetch(server.url(), 300ms);
    // A timeout must still call back, with the flag false.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->first);
    // Slightly under 300 ms, because timers may fire a little early.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 5000);
}

namespace {

// Notes the text, then leaves the answer to the base class.
struct RecordingPrompts : platform::NullPrompts {
    QStringList shown;
    Answer message(const QString& text, Buttons b, Icon i, const QString& title) override
    {
        shown << text;
        return NullPrompts::message(text, b, i, title);
    }
};

// The order of members matters: errors uses log and prompts, and shell uses errors and texts.
struct ShellTest : ::testing::Test {
    QTemporaryDir dir;
    foundation::Log log{dir.filePath(QStringLiteral("Logs"))};
    RecordingPrompts prompts;
    foundation::ErrorReporter errors{log, prompts};
    foundation::PlainTexts texts;
    struct Call {
        QString program;
        QStringList args;
        QString folder;
    };
    QList<Call> calls;
    // The launcher reads this on each call, so a test can change it after shell has been built.
    bool accept = true;
    ShellOpener shell{[this](const QString& p, const QStringList& a, const QString& f) {
                          calls.append({p, a, f});
                          return accept;
                      },
                      errors, texts};
};

} // namespace

TEST_F(ShellTest, ProgramsStartDirectlyEverythingElseThroughXdgOpen)
{
    const QString program = dir.filePath(QStringLiteral("tool.sh"));
    {
        // The inner block closes the file before it is opened as a program.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        // The execute permission is needed for the file to count as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // The relative name is resolved against the folder, and the quotes keep "two words" together
    // as one argument.
    EXPECT_TRUE(shell.ShellOpen(QStringLiteral("tool.sh"), QStringLiteral("-a \"two words\""), dir.path()));
    // The address must arrive as a single unchanged argument, with its question mark and
    // semicolon.
    EXPECT_TRUE(shell.ShellOpen(QStringLiteral("https://example.org/a?b=c;d"), QString(), QString()));
    EXPECT_TRUE(shell.ShellOpen(QStringLiteral("Readme.txt"), QString(), dir.path()));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].program, program);
    EXPECT_EQ(calls[0].args, (QStringList{QStringLiteral("-a"), QStringLiteral("two words")}));
    EXPECT_EQ(calls[0].folder, dir.path());
    EXPECT_EQ(calls[1].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(calls[1].args, QStringList{QStringLiteral("https://example.org/a?b=c;d")});
    EXPECT_EQ(calls[2].args, QStringList{QStringLiteral("Readme.txt")});
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ShellTest, FailureReportsText8094UnlessToldNot)
{
    accept = false;
    EXPECT_FALSE(shell.ShellOpen(QStringLiteral("doc.pdf"), QStringLiteral("p"), QString()));
    // The message consists of the text number, the file and its parameters.
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("8094 doc.pdf p")});
    EXPECT_FALSE(shell.ShellOpen(QStringLiteral("doc.pdf"), QString(), QString(), false));
    // The count stays at 1, so the call with false as its last argument failed without a message.
    EXPECT_EQ(prompts.shown.size(), 1);
}
