// tavik-node: a headless table for checks from a shell.
//   tavik-node replay FILE [--data DIR] [--seats N] [--spectators M] [--local-seat K] [--local]
//                          [--cards FILE] [--dump FILE|-] [--log FILE|-]
//   tavik-node host ... (serve ... the same)                          (see Session.cpp)
//   tavik-node join ... / tavik-node visit ...                        (see HostJoin.cpp)
//   tavik-node eval [--seat N] [--local-seat K] [--stub] [--bind NAME=EXPR]... (see Eval.h)

#include "Eval.h"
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
    const QString command = args.value(0);
    if (command == QLatin1String("host") || command == QLatin1String("serve")) {
        args.removeFirst();
        return tavik::tools::runServe(args);
    }
    if (command == QLatin1String("visit")) {
        args.removeFirst();
        return tavik::tools::runVisit(args);
    }
    if (command == QLatin1String("eval")) {
        args.removeFirst();
        return tavik::tools::runEval(args);
    }
    if (command == QLatin1String("join")) {
        args.removeFirst();
        return tavik::tools::runJoin(args);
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
