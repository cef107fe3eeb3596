// The host (serve) subcommand of tavik-node: a headless table driven by the session control and
// the table timer, as the table window drives them.
//
//   host|serve --name N [--data DIR] [--listen ADDR] [--port P] [--password PW] [--serverpass PW]
//         [--allow-commands] [--numbered-texts] [--version-list] [--max-player N] [--max-spectator N]
//         [--debug] [--res W] [--tick-ms N] [--kick N] [--make-rsi] [--rsi-interval N] [--check-public-ip]
//         [--ip-site URL] [--wire-log FILE] [--log FILE] [--dump FILE] [--draft-boosters LIST] [--draft-auto]
//
// host runs until SIGTERM; stdin lines are messages for its dispatcher, "/stop" to stop hosting,
// "/dump FILE", or other "/" commands as the chat box types them (with --data). The clients are
// in HostJoin.cpp (join and visit).

#include "Session.h"

#include "Node.h"


#include <cstdio>

namespace tavik::tools {

int runServe(const QStringList& args)
{
    const Options o = parseOptions(args, {QStringLiteral("make-rsi"), QStringLiteral("check-public-ip"),
                                          QStringLiteral("allow-commands"), QStringLiteral("debug"), QStringLiteral("download-missing"),
                                          QStringLiteral("numbered-texts"), QStringLiteral("version-list"), QStringLiteral("draft-auto")});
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

} // namespace tavik::tools
