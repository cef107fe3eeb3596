// The client subcommands of tavik-node, join and visit: one client that connects through the
// session control and runs the table timer, as the table window does.
//
//   join|visit --name N --host ADDR --port P [--data DIR] [--password PW] [--spectator] [--res W]
//        [--ver X.Y.Z] [--script FILE] [--wire-log FILE] [--log FILE] [--dump FILE] [--tick-ms N]
//        [--disconnect-setting N] [--wait-ms N] [--raw] [--admin-only] [--debug] [--draft-auto]
//
// join ends with exit code 1 when it gets no seat (a refusal, a host that cannot be verified or
// that does not answer within --wait-ms, 15000 by default). visit waits as the table window does:
// a refusal for the resolution reconnects at the host's width, and the connect waits 30 s.
// --admin-only makes a command-only administration connection (no seat; typed "/" commands need
// --data). --raw skips the handshake and dispatches nothing it receives (a bot).
//
// Script steps, one a line: "send TEXT" (join: written to the host as it stands; visit: a local
// action of the own table), "expect WORD [KEY=VALUE]... [TIMEOUT-MS]", "await MS TEXT" (a message
// received since the last await holds TEXT), "expect-close [MS]" (the host closes the
// connection), "wait-file PATH [MS]", "idle MS", "dump FILE", "type LINE" (a typed "/" command),
// "leave", "close". A wait that times out ends the run with exit code 3.

#include "HostJoin.h"

#include "Node.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace tavik::tools {

namespace {

struct Flavor {
    const char* who;
    // A refusal for the resolution reconnects (the table timer's duty) instead of ending the run.
    bool reconnect;
    // "send" writes the text to the host as it stands; otherwise the own table applies it.
    bool sendAsIs;
    int waitMs;
};

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() >= ms || stopRequested())
            return condition();
        runEventsFor(10);
    }
    return true;
}

// Connects as the table window does; true once a seat (or the administration link) is held.
bool connectSession(Machine& m, const Options& o, const Flavor& flavor)
{
    const QString host = o.value("host", QStringLiteral("127.0.0.1"));
    m.control.seatReplyLimitMs = o.number("wait-ms", flavor.waitMs);
    std::optional<bool> result;
    auto done = [&](bool ok) { result = ok; };
    if (flavor.reconnect)
        m.ticker.start();
    if (o.flag("admin-only"))
        m.control.connectAdmin(host, o.value("port", QStringLiteral("1001")), o.value("password"), done);
    else
        m.control.connectTo(host, static_cast<quint16>(o.number("port", 1001)), o.value("password"),
                            m.control.settings.spectatorMode, done);
    const int limit = m.control.seatReplyLimitMs + 5000;
    if (!flavor.reconnect) {
        waitFor([&] { return result.has_value(); }, limit);
        if (result.value_or(false))
            m.ticker.start();
        return result.value_or(false);
    }
    // A refusal for the resolution makes the timer connect again; the run waits until no attempt
    // is under way or pending any more.
    QElapsedTimer t;
    t.start();
    int settled = 0;
    bool joined = false;
    while (!stopRequested() && !joined && settled < 20 && t.elapsed() < 2 * limit) {
        runEventsFor(10);
        const session::net::SeatReplies& replies = m.net.seats().replies;
        const int reply = m.control.settings.spectatorMode != 0 ? replies.spectatorSeatReply : replies.playerSeatReply;
        if (reply >= 0 && !m.control.connecting())
            joined = true;
        settled = m.control.connecting() || replies.reconnectPending ? 0 : settled + 1;
    }
    return joined;
}

// The steps a client adds to the common script runner.
std::function<bool(const QString&, const QString&)> clientSteps(Machine& m, Script& script, const QString& who)
{
    auto awaited = std::make_shared<qsizetype>(0);
    auto timedOut = [&m, &script, who](const QString& step) {
        m.logLine(who + QStringLiteral(": wait timed out: ") + step);
        script.exitCode = 3;
        return true;
    };
    return [&m, &script, awaited, timedOut](const QString& verb, const QString& rest) {
        if (verb == u"leave") {
            std::optional<bool> left;
            m.control.leave([&](bool ok) { left = ok; });
            while (!left.has_value() && !stopRequested())
                runEventsFor(10);
            return true;
        }
        if (verb == u"await") {
            const int ms = rest.section(u' ', 0, 0).toInt();
            const QString text = rest.section(u' ', 1);
            const bool found = waitFor(
                [&] {
                    for (; *awaited < script.received.size(); ++*awaited) {
                        if (script.received.at(*awaited).contains(text)) {
                            ++*awaited;
                            return true;
                        }
                    }
                    return false;
                },
                ms);
            return found ? true : timedOut(verb + u' ' + text);
        }
        if (verb == u"expect-close") {
            const int ms = rest.isEmpty() ? 5000 : rest.toInt();
            return waitFor([&] { return m.net.client().state() == 0; }, ms) ? true : timedOut(verb);
        }
        if (verb == u"wait-file") {
            const QString path = rest.section(u' ', 0, 0);
            const QString ms = rest.section(u' ', 1, 1);
            return waitFor([&] { return QFileInfo::exists(path); }, ms.isEmpty() ? 20000 : ms.toInt())
                ? true
                : timedOut(verb + u' ' + path);
        }
        return false;
    };
}

int runClient(const QStringList& args, const Flavor& flavor)
{
    const QString who = QStringLiteral("tavik-node ") + QString::fromLatin1(flavor.who);
    const Options o = parseOptions(args, {QStringLiteral("spectator"), QStringLiteral("raw"), QStringLiteral("admin-only"),
                                          QStringLiteral("debug"), QStringLiteral("download-missing"), QStringLiteral("draft-auto")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(who), qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    m.logClientWire();
    Script script;
    const bool raw = o.flag("raw");
    recordReceived(m, script, raw);
    if (o.has("ver"))
        m.net.ownVersion = o.value("ver");
    watchSignals();

    if (raw) {
        m.net.client().connectTo(o.value("host", QStringLiteral("127.0.0.1")),
                                 static_cast<quint16>(o.number("port", 1001)));
        if (!waitFor([&] { return m.net.client().state() == 7; }, 5000)) {
            m.logLine(who + QStringLiteral(": no connection"));
            return 1;
        }
    } else if (!connectSession(m, o, flavor)) {
        m.logLine(who + QStringLiteral(": no seat"));
        return 1;
    }

    if (flavor.sendAsIs)
        script.send = [&](const QString& text) { m.net.client().send(text); };
    else
        script.send = [&](const QString& text) { m.stack.execute(text); };
    script.extra = clientSteps(m, script, who);
    if (const int rc = runScript(m, script, o.value("script"), who); rc != 0)
        return rc;
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    runEventsFor(100);
    m.net.client().stop();
    return 0;
}

} // namespace

int runJoin(const QStringList& args)
{
    return runClient(args, {"join", false, true, 15000});
}

int runVisit(const QStringList& args)
{
    return runClient(args, {"visit", true, false, session::net::SessionControl::kSeatReplyLimitMs});
}

} // namespace tavik::tools
