// tavik-node: a headless table for checks from a shell.
//   tavik-node replay FILE [--data DIR] [--seats N] [--spectators M] [--local-seat K] [--local]
//                          [--cards FILE] [--dump FILE|-] [--log FILE|-]
//   tavik-node host ... / tavik-node join ...   (see HostJoin.cpp)
//   tavik-node serve ... / tavik-node visit ... (see Session.cpp)

#include "HostJoin.h"
#include "Replay.h"
#include "Session.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (!args.isEmpty() && (args.first() == QLatin1String("serve") || args.first() == QLatin1String("visit"))) {
        const bool serve = args.takeFirst() == QLatin1String("serve");
        return serve ? tavik::tools::runServe(args) : tavik::tools::runVisit(args);
    }
    if (!args.isEmpty() && (args.first() == QLatin1String("host") || args.first() == QLatin1String("join"))) {
        const bool host = args.takeFirst() == QLatin1String("host");
        return host ? tavik::tools::runHost(args) : tavik::tools::runJoin(args);
    }
    if (args.isEmpty() || args.first() != QLatin1String("replay")) {
        std::fputs("usage: tavik-node replay FILE [--data DIR] [--seats N] [--spectators M] [--local-seat K] "
                   "[--local] [--cards FILE] [--dump FILE|-] [--log FILE|-]\n",
                   stderr);
        return 2;
    }
    args.removeFirst();
    tavik::tools::ReplayOptions options;
    const QString error = tavik::tools::parseReplayOptions(args, options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tavik-node: %s\n", qPrintable(error));
        return 2;
    }
    return tavik::tools::runReplay(options);
}
