#pragma once

// A chat core over a throw-away program folder with a recording sink, for the IRC tests.

#include "chat/core/ChatCore.h"
#include "chat/core/TraceSink.h"
#include "chat/networks/IrcNetwork.h"
#include "test_chatsettings_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

struct CoreRig {
    ChatEnv env;
    ChatContext ctx{env.data, env.reg, env.prompts};
    QStringList events;
    TraceSink sink{[this](const QString& line) { events.append(line); }, QLatin1Char('|')};
    std::unique_ptr<ChatCore> core;

    explicit CoreRig(const QString& nick = QStringLiteral("ann"))
    {
        ensureApp();
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {nick};
        core = std::make_unique<ChatCore>(ctx, sink);
    }
    IrcNetwork& net(int i = 0) { return *ctx.networks.at(i); }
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

} // namespace tavik::chat::testing
