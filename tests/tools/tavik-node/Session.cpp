// The host (serve) and visit subcommands of tavik-node: a headless table driven by the session
// control and the table timer, as the table window drives them.
//
//   host|serve --name N [--data DIR] [--listen ADDR] [--port P] [--password PW] [--serverpass PW]
//         [--allow-commands] [--max-player N] [--max-spectator N] [--debug]
//         [--res W] [--tick-ms N] [--kick N] [--make-rsi] [--rsi-interval N] [--check-public-ip]
//         [--ip-site URL] [--wire-log FILE] [--log FILE] [--dump FILE]
//   visit --name N --host ADDR --port P [--data DIR] [--password PW] [--spectator] [--res W]
//         [--tick-ms N] [--disconnect-setting N] [--script FILE] [--wire-log FILE] [--log FILE]
//         [--dump FILE]
//
// host runs until SIGTERM; stdin lines are messages for its dispatcher, "/stop" to stop hosting,
// "/dump FILE", or other "/" commands as the chat box types them (with --data). visit's script steps, one a line: "send TEXT", "expect WORD
// [KEY=VALUE]... [TIMEOUT-MS]", "idle MS", "dump FILE", "type LINE", "leave", "close". An expect that times
// out ends the run with exit code 3; a failed connect with exit code 1.

#include "Session.h"

#include "Node.h"

#include <QElapsedTimer>

#include <cstdio>
#include <optional>

namespace tavik::tools {

int runServe(const QStringList& args)
{
    const Options o = parseOptions(args, {QStringLiteral("make-rsi"), QStringLiteral("check-public-ip"),
                                          QStringLiteral("allow-commands"), QStringLiteral("debug")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node host: %s\n", qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    m.logHostWire();
    const bool listening = m.control.startHosting();
    m.ticker.start();
    if (!listening) {
        m.logLine(QStringLiteral("tavik-node host: not listening"));
        runEventsFor(50);
        return 1;
    }
    m.logLine(QStringLiteral("Listening on port ") + QString::number(m.control.listeningPort()));
    serveUntilStopped(m);
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    if (m.control.hosting())
        m.control.stopHosting();
    return 0;
}

int runVisit(const QStringList& args)
{
    const Options o = parseOptions(args, {QStringLiteral("spectator"), QStringLiteral("debug")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node visit: %s\n", qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    m.logClientWire();
    Script script;
    recordReceived(m, script, false);
    m.net.onLeft = [&] { m.control.tcpClientClose(); };
    watchSignals();
    m.ticker.start();

    bool joined = false;
    m.control.connectTo(o.value("host", QStringLiteral("127.0.0.1")), static_cast<quint16>(o.number("port", 1001)),
                        o.value("password"), m.control.settings.spectatorMode, [&](bool ok) { joined = ok; });
    // A refusal for the resolution makes the timer connect again; the run waits until no attempt
    // is under way or pending any more.
    QElapsedTimer t;
    t.start();
    int settled = 0;
    while (!stopRequested() && !joined && settled < 20 && t.elapsed() < 70000) {
        runEventsFor(10);
        const int reply = m.control.settings.spectatorMode != 0 ? m.net.spectatorSeatReply : m.net.playerSeatReply;
        if (reply >= 0 && !m.control.connecting())
            joined = true;
        settled = m.control.connecting() || m.net.reconnectPending ? 0 : settled + 1;
    }
    if (!joined) {
        m.logLine(QStringLiteral("tavik-node visit: no seat"));
        return 1;
    }

    script.send = [&](const QString& text) { m.stack.execute(text); };
    script.extra = [&](const QString& verb, const QString&) {
        if (verb != u"leave")
            return false;
        std::optional<bool> left;
        m.control.leave([&](bool ok) { left = ok; });
        while (!left.has_value() && !stopRequested())
            runEventsFor(10);
        return true;
    };
    if (const int rc = runScript(m, script, o.value("script"), QStringLiteral("tavik-node visit")); rc != 0)
        return rc;
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    runEventsFor(100);
    m.net.client().stop();
    return 0;
}

} // namespace tavik::tools
