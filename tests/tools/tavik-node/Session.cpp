// The serve and visit subcommands of tavik-node: a headless table driven by the session control
// and the table timer, as the table window drives them.
//
//   serve --name N [--data DIR] [--listen ADDR] [--port P] [--password PW] [--serverpass PW]
//         [--res W] [--tick-ms N] [--kick N] [--make-rsi] [--rsi-interval N] [--check-public-ip]
//         [--ip-site URL] [--wire-log FILE] [--log FILE] [--dump FILE]
//   visit --name N --host ADDR --port P [--data DIR] [--password PW] [--spectator] [--res W]
//         [--tick-ms N] [--disconnect-setting N] [--script FILE] [--wire-log FILE] [--log FILE]
//         [--dump FILE]
//
// serve runs until SIGTERM; stdin lines are messages for its dispatcher, or "/stop" to stop
// hosting and "/dump FILE". visit's script steps, one a line: "send TEXT", "expect WORD
// [KEY=VALUE]... [TIMEOUT-MS]", "idle MS", "dump FILE", "leave", "close". An expect that times
// out ends the run with exit code 3; a failed connect with exit code 1.

#include "Session.h"

#include "session/apply/Reconnect.h"
#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/dump/TableDump.h"
#include "session/links/RecordingDealer.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/net/MaskRules.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"
#include "session/net/SessionTicker.h"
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

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace tavik::tools {

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int)
{
    g_stop = true;
}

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
        if (flagNames.contains(key))
            o.flags.append(key);
        else if (i + 1 < args.size())
            o.values.insert(key, args[++i]);
        else {
            o.error = QStringLiteral("missing value of ") + a;
            return o;
        }
    }
    return o;
}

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

// One headless machine with its session control and timer.
struct Machine {
    explicit Machine(const Options& o)
        : logFile(o.value("log"))
    {
        flags.extendTo(32);
        for (int f : {1, 2, 4})
            flags.set(f, true);
        session::net::addSessionMaskRules(mask);
        net.bind(stack.dispatcher, stack.core, nullptr, flags);
        takeBack.install();
        net.own.name = o.value("name", QStringLiteral("Player"));
        net.own.id = foundation::Security::NewChallenge();
        net.virtualWidth = o.number("res", 1152);
        ticker.setTickMs(o.number("tick-ms", session::net::SessionTicker::kTickMs));
        ticker.settings.kickInactiveInX = o.number("kick", 4);
        ticker.settings.makeServerInfoFile = o.flag("make-rsi");
        ticker.settings.serverInfoInterval = o.number("rsi-interval", 2);
        control.settings.dataFolder = o.value("data");
        control.settings.localIp = o.value("listen");
        control.settings.localPort = o.value("port", QStringLiteral("1001"));
        control.settings.gamePassword = o.value("password");
        control.settings.serverPass = o.value("serverpass");
        control.settings.checkPublicIP = o.flag("check-public-ip");
        control.settings.ipAddressSite = o.value("ip-site");
        control.settings.disconnectSetting = o.number("disconnect-setting", 4);
        control.settings.spectatorMode = o.flag("spectator") ? 1 : 0;
    }

    void logLine(const QString& l)
    {
        const QString masked = mask.apply(l);
        logFile.line(masked);
        std::fprintf(stderr, "%s\n", qPrintable(masked));
    }
    void dump(const QString& path)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            f.write(session::dump::dumpTable(table, &stack.core).join(u'\n').toUtf8() + '\n');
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
    session::apply::TakeBackExchange takeBack{net, stack.core, nullptr};
    session::net::SessionTicker ticker{stack.core, net.links(), clock, &net.timerSuspend()};
    session::net::SessionControl control{net, stack.core, ticker, nullptr, &view};
};

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool matches(const QString& message, const QString& word, const QStringList& pairs)
{
    const QStringList fields = message.split(u';');
    const QString command = fields.value(0).section(u'=', 1);
    if (command.compare(word, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& p : pairs) {
        if (!fields.contains(p))
            return false;
    }
    return true;
}

} // namespace

int runServe(const QStringList& args)
{
    const Options o = parse(args, {QStringLiteral("make-rsi"), QStringLiteral("check-public-ip")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node serve: %s\n", qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    LineFile wire(o.value("wire-log"));
    m.net.host().hooks.wire = [&wire](int c, bool out, const QString& text) {
        wire.line((out ? QStringLiteral("> ") : QStringLiteral("< ")) + QString::number(c) + u' ' + text);
    };
    const bool listening = m.control.startHosting();
    m.ticker.start();
    if (!listening) {
        m.logLine(QStringLiteral("tavik-node serve: not listening"));
        runEventsFor(50);
        return 1;
    }
    m.logLine(QStringLiteral("Listening on port ") + QString::number(m.control.listeningPort()));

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
        if (line == u"/stop")
            m.control.stopHosting();
        else if (line.startsWith(QStringLiteral("/dump ")))
            m.dump(line.mid(6));
        else if (!line.isEmpty())
            m.stack.execute(line);
    });
    while (!g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    if (m.control.hosting())
        m.control.stopHosting();
    return 0;
}

int runVisit(const QStringList& args)
{
    const Options o = parse(args, {QStringLiteral("spectator")});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "tavik-node visit: %s\n", qPrintable(o.error));
        return 2;
    }
    Machine m(o);
    LineFile wire(o.value("wire-log"));
    m.net.client().hooks.wire = [&wire](bool out, const QString& text) {
        wire.line((out ? QStringLiteral("> 0 ") : QStringLiteral("< 0 ")) + text);
    };
    QStringList received;
    auto dispatch = m.net.client().hooks.dispatch;
    m.net.client().hooks.dispatch = [&](const QString& text) {
        received.append(text);
        return dispatch(text);
    };
    m.net.onLeft = [&] { m.control.tcpClientClose(); };
    std::signal(SIGTERM, onSignal);
    m.ticker.start();

    bool joined = false;
    m.control.connectTo(o.value("host", QStringLiteral("127.0.0.1")), static_cast<quint16>(o.number("port", 1001)),
                        o.value("password"), m.control.settings.spectatorMode, [&](bool ok) { joined = ok; });
    // A refusal for the resolution makes the timer connect again; the run waits until no attempt
    // is under way or pending any more.
    QElapsedTimer t;
    t.start();
    int settled = 0;
    while (!g_stop && !joined && settled < 20 && t.elapsed() < 70000) {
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

    QStringList steps;
    if (const QString script = o.value("script"); !script.isEmpty()) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m.logLine(QStringLiteral("tavik-node visit: cannot read the script"));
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
            m.stack.execute(rest);
        } else if (verb == u"idle") {
            runEventsFor(rest.toInt());
        } else if (verb == u"dump") {
            m.dump(rest);
        } else if (verb == u"close") {
            m.net.client().stop();
        } else if (verb == u"leave") {
            std::optional<bool> left;
            m.control.leave([&](bool ok) { left = ok; });
            while (!left.has_value() && !g_stop)
                runEventsFor(10);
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
                m.logLine(QStringLiteral("tavik-node visit: expect timed out: ") + rest);
                return 3;
            }
        } else {
            m.logLine(QStringLiteral("tavik-node visit: unknown step: ") + step);
            return 2;
        }
    }
    if (const QString d = o.value("dump"); !d.isEmpty())
        m.dump(d);
    runEventsFor(100);
    m.net.client().stop();
    return 0;
}

} // namespace tavik::tools
