// Feeds a recorded busy-channel log (busy_channel.log, made by capture.py against ngircd on
// loopback) N times through ChatCore::ChatExecute in 4 KiB chunks with a null sink, and prints
// lines, seconds, lines per second and the peak resident size.
//   bench_irc_parse [N] [log]
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace tavik;
using namespace tavik::chat;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 20;
    const QString path = args.size() > 2 ? args.at(2) : QStringLiteral(TAVIK_IRC_LOG);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray log = f.readAll();
    const qsizetype linesPerRound = log.count('\n');

    QTemporaryDir dir;
    platform::DataFolder data(dir.path());
    platform::SettingsStore store(dir.filePath(QStringLiteral("registry.ini")), dir.filePath(QStringLiteral("machine.ini")));
    platform::Protect protect(dir.filePath(QStringLiteral("protect.key")));
    foundation::RegKeys reg(store, protect);
    platform::NullPrompts prompts;
    ChatContext ctx(data, reg, prompts);
    ctx.networks.add(std::make_unique<IrcNetwork>());
    ctx.CurrentNicks = {QStringLiteral("recorder")};
    NullChatSink sink;
    ChatCore core(ctx, sink);
    qsizetype sent = 0;
    core.setSendSeam([&sent](int, const QString&) { ++sent; });

    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rounds; ++r)
        for (qsizetype at = 0; at < log.size(); at += 4096)
            core.ChatExecute(0, log.mid(at, 4096));
    const double seconds = double(t.nsecsElapsed()) / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const qint64 lines = qint64(linesPerRound) * rounds;
    std::printf("lines %lld\nseconds %.3f\nlines/s %.0f\npeak RSS %ld KiB\nsent %lld\n", static_cast<long long>(lines), seconds,
                seconds > 0 ? double(lines) / seconds : 0.0, usage.ru_maxrss, static_cast<long long>(sent));
    return 0;
}
