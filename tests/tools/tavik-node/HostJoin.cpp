// The join subcommand of tavik-node: a client that joins a host by its own handshake and seat
// request, without the table timer, so that a refusal ends the run (visit is the form that goes
// through the session control and reconnects).
//
//   join --name N --host ADDR --port P [--data DIR] [--password PW] [--spectator] [--res W]
//        [--ver X.Y.Z] [--script FILE] [--wire-log FILE] [--log FILE] [--dump FILE] [--raw] [--debug]
//
// Script steps, one a line: "send TEXT" (written to the host as it stands), "expect WORD
// [KEY=VALUE]... [TIMEOUT-MS]", "idle MS", "dump FILE", "type LINE" (a typed "/" command; needs --data), "close". An expect that times out ends the
// run with exit code 3. --raw skips the handshake and dispatches nothing it receives.

#include "HostJoin.h"

#include "Node.h"

#include <QElapsedTimer>

#include <cstdio>

namespace tavik::tools {

int runJoin(const QStringList& args)
{
    const Options o = parseOptions(args, {QStringLiteral("spectator"), QStringLiteral("raw"), QStringLiteral("debug")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node join: %s\n", qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    m.logClientWire();
    Script script;
    const bool raw = o.flag("raw");
    recordReceived(m, script, raw);
    m.net.own.password = o.value("password");
    m.net.own.spectator = o.flag("spectator");
    if (o.has("ver"))
        m.net.ownVersion = o.value("ver");
    bool left = false;
    m.net.onLeft = [&] { left = true; };
    watchSignals();

    m.net.join(o.value("host", QStringLiteral("127.0.0.1")), static_cast<quint16>(o.number("port", 1001)));
    QElapsedTimer t;
    t.start();
    while (m.net.client().state() != 7 && t.elapsed() < 5000 && !stopRequested())
        runEventsFor(10);
    if (m.net.client().state() != 7) {
        m.logLine(QStringLiteral("tavik-node join: no connection"));
        return 1;
    }
    if (!raw) {
        t.restart();
        while (m.net.playerSeatReply == -3 && m.net.spectatorSeatReply == -3 && t.elapsed() < 10000 && !left
               && m.net.client().state() == 7)
            runEventsFor(10);
        const int reply = m.net.own.spectator ? m.net.spectatorSeatReply : m.net.playerSeatReply;
        if (reply < 0) {
            m.logLine(QStringLiteral("tavik-node join: no seat"));
            return 1;
        }
    }

    script.send = [&](const QString& text) { m.net.client().send(text); };
    if (const int rc = runScript(m, script, o.value("script"), QStringLiteral("tavik-node join")); rc != 0)
        return rc;
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    runEventsFor(100);
    m.net.client().stop();
    return 0;
}

} // namespace tavik::tools
