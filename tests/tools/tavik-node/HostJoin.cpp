// The host and join subcommands of tavik-node: both sides of a table over loopback, headless.
//
//   host --name N [--data DIR] [--listen ADDR] [--port P] [--password PW] [--serverpass PW]
//        [--allow-commands] [--max-player N] [--max-spectator N] [--res W] [--wire-log FILE]
//        [--dump FILE] [--debug]
//   join --name N --host ADDR --port P [--data DIR] [--password PW] [--spectator] [--res W]
//        [--ver X.Y.Z] [--script FILE] [--wire-log FILE] [--dump FILE] [--raw]
//
// Script steps, one a line: "send TEXT", "expect WORD [KEY=VALUE]... [TIMEOUT-MS]", "idle MS",
// "dump FILE", "close". An expect that times out ends the run with exit code 3.

#include "HostJoin.h"

#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/links/RecordingDealer.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/net/MaskRules.h"
#include "session/net/SessionNet.h"
#include "session/view/NullView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tavik::tools {

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int)
{
    g_stop = true;
}

// Options: "--key value" pairs and bare flags.
struct Options {
    QHash<QString, QString> values;
    QStringList flags;
    QString error;

    QString value(const char* key, const QString& fallback = QString()) const
    {
        return values.value(QString::fromLatin1(key), fallback);
    }
    bool flag(const char* key) const { return flags.contains(QString::fromLatin1(key)); }
    int number(const char* key, int fallback) const
    {
        bool ok = false;
        const int v = values.value(QString::fromLatin1(key)).toInt(&ok);
        return ok ? v : fallback;
    }
};

Options parse(const QStringList& args, const QStringList& flagNames)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            o.error = QStringLiteral("unexpected argument: ") + a;
            return o;
        }
        const QString key = a.mid(2);
        if (flagNames.contains(key)) {
            o.flags.append(key);
        } else if (i + 1 < args.size()) {
            o.values.insert(key, args[++i]);
        } else {
            o.error = QStringLiteral("missing value of ") + a;
            return o;
        }
    }
    return o;
}

// A file written line by line, flushed at once; none when the path is empty.
class LineFile {
public:
    explicit LineFile(const QString& path)
    {
        if (path.isEmpty())
            return;
        file_ = std::make_unique<QFile>(path);
        if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file_.reset();
    }
    void line(const QString& text)
    {
        if (!file_)
            return;
        file_->write(text.toUtf8() + '\n');
        file_->flush();
    }

private:
    std::unique_ptr<QFile> file_;
};

// One headless machine.
struct Node {
    explicit Node(int maxPlayer, int maxSpectator, const QString& logPath)
        : logFile(logPath)
    {
        flags.extendTo(32);
        for (int f : {1, 2, 4})
            flags.set(f, true);
        session::net::addSessionMaskRules(mask);
        table.SetMaxPlayerIndex(maxPlayer);
        table.SetMaxSpectatorIndex(maxSpectator);
        net.bind(stack.dispatcher, stack.core, nullptr, flags);
    }

    LineFile logFile;
    foundation::ScreenScale screen;
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng;
    session::model::TableState table{screen, traits, rng};
    session::view::NullView view{[this](const QString& l) { logLine(l); }};
    session::links::RecordingDealer dealer;
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::SecretMask mask;
    foundation::Security security{foundation::Security::defaultSharedKey()};
    session::net::SessionNet net{security, mask, clock, [this](const QString& l) { logLine(l); }};
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    session::dispatch::TableStack stack{{table, view, view, net.links(), dealer, texts, plain, flags, clock,
                                         [this](const QString& l) { logLine(l); }, &records, nullptr}};

    void logLine(const QString& l)
    {
        const QString masked = mask.apply(l);
        logFile.line(masked);
        std::fprintf(stderr, "%s\n", qPrintable(masked));
    }
};

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

bool matches(const QString& message, const QString& word, const QStringList& pairs)
{
    const QStringList fields = message.split(u';');
    if (fields.isEmpty())
        return false;
    const QString first = fields.first();
    const QString command = first.section(u'=', 1);
    if (command.compare(word, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& p : pairs) {
        if (!fields.contains(p))
            return false;
    }
    return true;
}

} // namespace

int runHost(const QStringList& args)
{
    const Options o = parse(args, {QStringLiteral("allow-commands"), QStringLiteral("debug")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node host: %s\n", qPrintable(o.error));
        return 2;
    }
    Node node(o.number("max-player", 5), o.number("max-spectator", 15), o.value("log"));
    LineFile wire(o.value("wire-log"));
    node.net.host().hooks.wire = [&wire](int c, bool out, const QString& m) {
        wire.line((out ? QStringLiteral("> ") : QStringLiteral("< ")) + QString::number(c) + u' ' + m);
    };
    node.net.own.name = o.value("name", QStringLiteral("Host"));
    node.net.own.id = foundation::Security::NewChallenge();
    node.net.hostSettings.localIp = o.value("listen");
    node.net.hostSettings.password = o.value("password");
    node.net.virtualWidth = o.number("res", 1152);
    node.net.debug = o.flag("debug");
    if (!node.net.startHosting(static_cast<quint16>(o.number("port", 1001)))) {
        node.logLine(QStringLiteral("tavik-node host: cannot listen"));
        return 1;
    }
    node.logLine(QStringLiteral("Listening on port ") + QString::number(node.net.host().port()));

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = in.readLine();
        if (line.isNull()) {
            input.setEnabled(false);
            return;
        }
        if (!line.isEmpty())
            node.stack.execute(line);
    });
    while (!g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(2);
    }
    node.net.stopHosting();
    return 0;
}

int runJoin(const QStringList& args)
{
    const Options o = parse(args, {QStringLiteral("spectator"), QStringLiteral("raw"), QStringLiteral("debug")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node join: %s\n", qPrintable(o.error));
        return 2;
    }
    Node node(5, 15, o.value("log"));
    LineFile wire(o.value("wire-log"));
    node.net.client().hooks.wire = [&wire](bool out, const QString& m) {
        wire.line((out ? QStringLiteral("> 0 ") : QStringLiteral("< 0 ")) + m);
    };
    QStringList received;
    auto dispatch = node.net.client().hooks.dispatch;
    const bool raw = o.flag("raw");
    node.net.client().hooks.dispatch = [&](const QString& m) {
        received.append(m);
        return raw ? false : dispatch(m);
    };
    node.net.own.name = o.value("name", QStringLiteral("Player"));
    node.net.own.id = foundation::Security::NewChallenge();
    node.net.own.password = o.value("password");
    node.net.own.spectator = o.flag("spectator");
    node.net.virtualWidth = o.number("res", 1152);
    if (o.values.contains(QStringLiteral("ver")))
        node.net.ownVersion = o.value("ver");
    bool left = false;
    node.net.onLeft = [&] { left = true; };
    std::signal(SIGTERM, onSignal);

    node.net.join(o.value("host", QStringLiteral("127.0.0.1")), static_cast<quint16>(o.number("port", 1001)));
    QElapsedTimer t;
    t.start();
    while (node.net.client().state() != 7 && t.elapsed() < 5000 && !g_stop)
        runEventsFor(10);
    if (node.net.client().state() != 7) {
        node.logLine(QStringLiteral("tavik-node join: no connection"));
        return 1;
    }
    if (!raw) {
        t.restart();
        while (node.net.playerSeatReply == -3 && node.net.spectatorSeatReply == -3 && t.elapsed() < 10000 && !left
               && node.net.client().state() == 7)
            runEventsFor(10);
        const int reply = o.flag("spectator") ? node.net.spectatorSeatReply : node.net.playerSeatReply;
        if (reply < 0) {
            node.logLine(QStringLiteral("tavik-node join: no seat"));
            return 1;
        }
    }

    QStringList steps;
    if (const QString script = o.value("script"); !script.isEmpty()) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            node.logLine(QStringLiteral("tavik-node join: cannot read the script"));
            return 2;
        }
        steps = QString::fromUtf8(f.readAll()).split(u'\n');
    }
    qsizetype seen = 0;
    for (const QString& rawStep : steps) {
        const QString step = rawStep.trimmed();
        if (step.isEmpty() || step.startsWith(u'#'))
            continue;
        const QString verb = step.section(u' ', 0, 0);
        const QString rest = step.section(u' ', 1);
        if (verb == u"send") {
            node.net.client().send(rest);
        } else if (verb == u"idle") {
            runEventsFor(rest.toInt());
        } else if (verb == u"close") {
            node.net.client().stop();
        } else if (verb == u"expect") {
            QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
            int timeout = 5000;
            if (parts.size() > 1 && !parts.last().contains(u'=')) {
                bool ok = false;
                const int v = parts.last().toInt(&ok);
                if (ok) {
                    timeout = v;
                    parts.removeLast();
                }
            }
            const QString word = parts.value(0);
            const QStringList pairs = parts.mid(1);
            QElapsedTimer w;
            w.start();
            bool found = false;
            while (!found && w.elapsed() < timeout && !g_stop) {
                for (; seen < received.size() && !found; ++seen)
                    found = matches(received[seen], word, pairs);
                if (!found)
                    runEventsFor(10);
            }
            if (!found) {
                node.logLine(QStringLiteral("tavik-node join: expect timed out: ") + rest);
                return 3;
            }
        } else {
            node.logLine(QStringLiteral("tavik-node join: unknown step: ") + step);
            return 2;
        }
    }
    runEventsFor(100);
    node.net.client().stop();
    return 0;
}

} // namespace tavik::tools
