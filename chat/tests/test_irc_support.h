#pragma once

// A chat core over a throw-away program folder with a recording sink, for the IRC tests.

#include "chat/core/ChatCore.h"
#include "chat/core/TraceSink.h"
#include "chat/networks/IrcNetwork.h"
#include "test_chatsettings_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavik::chat::testing {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "chat_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Runs the event loop until cond holds or ms pass; the result is cond's last answer.
inline bool waitUntil(const std::function<bool()>& cond, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QTest::qWait(10);
    return cond();
}

// A send seam that hands every line to a function.
struct SendTo : SendSeam {
    std::function<void(int index, const QString& line)> to;
    void sendLine(int index, const QString& line) override { to(index, line); }
};

struct CoreRig {
    ChatEnv env;
    ChatContext ctx{env.data, env.reg, env.prompts};
    QStringList events;
    TraceSink sink{[this](const QString& line) { events.append(line); }, QLatin1Char('|')};
    SendTo wire;
    std::unique_ptr<ChatCore> core;

    explicit CoreRig(const QString& nick = QStringLiteral("ann"))
    {
        ensureApp();
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {nick};
        ChatHooks hooks;
        hooks.ctcpProcess = [this](int index, const QString& text, const QString& from, const QString& extra) {
            sink.ctcp(index, text, from, extra);
        };
        core = std::make_unique<ChatCore>(ctx, sink, hooks);
        // Tests call the one-second tick themselves, and typed lines leave at once.
        core->setTimersRunning(false);
        core->senders().setGapMs(0);
    }
    IrcNetwork& net(int i = 0) { return *ctx.networks.at(i); }
    // Lines leave through to instead of the sockets.
    void sendTo(std::function<void(int index, const QString& line)> to)
    {
        wire.to = std::move(to);
        core->setSendSeam(&wire);
    }
    // Index of the first event at or after from equal to line, -1 when none.
    int find(const QString& line, int from = 0) const
    {
        for (int i = from; i < events.size(); ++i)
            if (events.at(i) == line)
                return i;
        return -1;
    }
    bool has(const QString& line) const { return find(line) >= 0; }
    int count(const QString& line) const { return int(events.count(line)); }
};

// A loopback server that records what the client sends, with the time each piece arrived.
struct FakeServer {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    bool reading = true; // false: received bytes stay in the kernel (the server stops reading)
    QByteArray received;
    QList<QPair<qint64, QByteArray>> pieces;
    QElapsedTimer clock;
    int accepted = 0;
    bool closeOnAccept = false;

    FakeServer()
    {
        clock.start();
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++accepted;
                if (closeOnAccept) {
                    s->close();
                    s->deleteLater();
                    continue;
                }
                peer = s;
                if (!reading)
                    s->setReadBufferSize(1);
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    if (!reading)
                        return;
                    const QByteArray d = s->readAll();
                    received += d;
                    pieces.append({clock.elapsed(), d});
                });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    void send(const QByteArray& bytes)
    {
        ASSERT_TRUE(peer);
        peer->write(bytes);
        peer->flush();
    }
    bool waitFor(const QByteArray& text, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!received.contains(text) && t.elapsed() < ms)
            QTest::qWait(10);
        return received.contains(text);
    }
};

} // namespace tavik::chat::testing
