/*
 * Turns command-line options into one running table machine and drives it from standard input or a
 * script. The Machine constructor wires the session, its logs and the dealer, and adds
 * administration when a data folder is given. A hook in front of the dispatcher copies incoming
 * messages into the script's list, which the expect steps search. Waiting is done by running the
 * Qt event loop in short slices, so connections and timers go on working meanwhile. One stop flag,
 * set on a signal, cuts these waits short.
 */
#include "Node.h"

#include "session/dump/TableDump.h"
#include "session/net/MaskRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace tavik::tools {

namespace {

// Set from the signal handler, which can reach nothing else.
std::atomic<bool> g_stop{false};

void onSignal(int)
{
    g_stop = true;
}

// Compares the part after the first "=" of the first field, ignoring case, then wants each pair as
// a whole field, case included. "X=Join;Seat=2" matches the word "join" with the pair "Seat=2",
// but not with "Seat=20" or "seat=2".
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

// A missing key reads as an empty string, which fails to parse just as "12x" does, so both give
// the fallback without an error.
int Options::number(const char* key, int fallback) const
{
    bool ok = false;
    const int v = values.value(QString::fromLatin1(key)).toInt(&ok);
    return ok ? v : fallback;
}

// Stops at the first bad argument and leaves the reason in `error`, which the caller has to check.
// A key outside `flagNames` is taken as one that needs a value, so a new bare flag must be added
// to that list or it swallows the next argument.
Options parseOptions(const QStringList& args, const QStringList& flagNames)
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
            // The increment steps over the value so that the loop does not read it as a key. A
            // repeated key keeps its last value.
            o.values.insert(key, args[++i]);
        } else {
            o.error = QStringLiteral("missing value of ") + a;
            return o;
        }
    }
    return o;
}

// A path that cannot be opened ends up like an empty one: `file_` stays null and line() does
// nothing. Earlier content of the file is lost on opening.
LineFile::LineFile(const QString& path)
{
    if (path.isEmpty())
        return;
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file_.reset();
}

void LineFile::line(const QString& text)
{
    if (!file_)
        return;
    file_->write(text.toUtf8() + '\n');
    file_->flush();
}

namespace {

// The handshake key from the settings of the data folder (the built-in one without a folder).
foundation::Security nodeSecurity(const Options& o)
{
    if (!o.has("data"))
        return foundation::Security(foundation::Security::defaultSharedKey());
    // Opens its own store because it runs in the initializer list of Machine, before `folder` and
    // `services` are made.
    const QString root = platform::DataFolder(o.value("data")).root();
    platform::SettingsStore store(root + QStringLiteral("/registry.ini"), root + QStringLiteral("/machine.ini"));
    const platform::Protect protect(root + QStringLiteral("/protect.key"));
    return foundation::Security::fromSettings(foundation::RegKeys(store, protect));
}

// The generator's seed: --seed, else the clock's as the program seeds it.
qint64 nodeSeed(const Options& o, const platform::Clock& clock)
{
    bool ok = false;
    // A seed that is not a number counts as missing, and the clock is used.
    const qint64 seed = o.value("seed").toLongLong(&ok);
    return ok ? seed : clock.tick();
}

} // namespace

// Members are built in the order of their declaration, not of this list: the clock must stand
// before the generator it seeds, and the flags, mask and security before the session that receives
// them.
Machine::Machine(const Options& o)
    : logFile(o.value("log"))
    , wireFile(o.value("wire-log"))
    , generator(nodeSeed(o, clock))
    , security(nodeSecurity(o))
    , session({screen, records, rng, view, view, view, program, dealer, texts, plain, flags, clock, security, mask,
               [this](const QString& l) { logLine(l); }})
{
    flags.extendTo(32);
    // 6: avatars travel between the players.
    for (int f : {1, 2, 4, 6})
        flags.set(f, true);
    // Without the option the table keeps its own limit; the 5 here, like the 15 below, applies
    // only when the given value is not a number.
    if (o.has("max-player"))
        table.SetMaxPlayerIndex(o.number("max-player", 5));
    if (o.has("max-spectator"))
        table.SetMaxSpectatorIndex(o.number("max-spectator", 15));
    // The view gets a bare pointer; `questions` keeps the ownership and is declared before the
    // view, so it outlives it.
    view.questions = questions.get();
    dealerProgram = std::make_unique<NodeDealer>(*this, o);
    dealer.attachProgram(dealerProgram.get());
    net.own.name = o.value("name", QStringLiteral("Player"));
    net.own.id = foundation::Security::NewChallenge();
    net.virtualWidth = o.number("res", 1152);
    net.debug = o.flag("debug");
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
    // Has to come before the exchange is made, because the exchange borrows the folder that this
    // call creates.
    if (o.has("data"))
        attachAdmin(o);
    exchange = std::make_unique<NodeExchange>(*this, o);
    draft = std::make_unique<NodeDraft>(*this, o);
    dealer.attach(nullptr, draft.get());
}

// `dealerProgram` is declared last and so would be freed first, while the dealer still pointed to
// it; detaching it up front prevents that.
Machine::~Machine()
{
    // The dealer answers by itself from here; the draft's picks stop first; the exchange goes
    // before the card database and the folder it was lent.
    dealer.attachProgram(nullptr);
    draft.reset();
    exchange.reset();
}

// Needs a machine whose session is already built, since the texts and versions take its table
// services. The texts work with the table's flags, the versions with `versionFlags`, which is
// declared before them for that reason.
NodeServices::NodeServices(Machine& m, const platform::DataFolder& folder)
    : store(folder.root() + QStringLiteral("/registry.ini"), folder.root() + QStringLiteral("/machine.ini"))
    , protect(folder.root() + QStringLiteral("/protect.key"))
    , texts(folder, keys, prompts, m.session.tableServices, m.flags, [&m](const QString& l) { m.logLine(l); })
    , versions(folder, prompts, texts, m.session.tableServices, versionFlags, m.net.ownVersion,
               [&m](const QString& l) { m.logLine(l); })
{
    versionFlags.extendTo(32);
}

// The folder comes first because the services and the administration both refer to it. It is also
// declared before the services, so it is destroyed after them.
void Machine::attachAdmin(const Options& o)
{
    folder = std::make_unique<platform::DataFolder>(o.value("data"));
    services = std::make_unique<NodeServices>(*this, *folder);
    if (o.flag("version-list")) {
        services->versions.LoadFeatureFile();
        // An empty list has been shown as a message; the node runs on without versions.
        static_cast<void>(services->versions.LoadVersionFile());
        // Installed only with --version-list; otherwise the gate keeps the hook it has.
        net.seats().gate.hooks.isBannedVersion = [this](const QString& v) {
            return services->versions.IsBannedVersion(v);
        };
    }
    // Decides feature 4 in the test below. The table has 1, 2, 4 and 6 on, so 6 gives true and 5
    // gives false unless switched on later, while 4 gives true only when this is set.
    const bool numbered = o.flag("numbered-texts");
    using Mode = foundation::LanguageTexts::SendMode;
    session::assembly::AdminServices parts{
        *folder,
        {o.flag("allow-commands"), [this] { return control.settings.serverPass; }},
        // The table's features, with remote administration (3) and a settable game password (9) as
        // every host of this version has them; replies take the literal form (feature 4 off) unless
        // --numbered-texts asks for numbered texts.
        [this, numbered](int id) { return id == 3 || id == 9 || ((id != 4 || numbered) && flags.FeatureEnabled(id)); },
        [this](foundation::TextId id, int connection, const QStringList& args) {
            services->texts.SendText(id, Mode::Connection, connection, args);
        },
        [this](foundation::TextId id, const QStringList& args) {
            services->texts.SendText(id, Mode::Table, std::nullopt, args);
        }};
    // The session owns the administration; this pointer only borrows it, and its being null is how
    // typeLine() knows there is none.
    admin = &session.attachAdmin(std::move(parts));
}

// Without administration only the part before the first colon is logged: "/cmd:abc" appears as
// "/cmd", so the arguments stay out of the log.
void Machine::typeLine(const QString& line)
{
    if (admin)
        admin->commands.RunAdminCommand(line);
    else
        logLine(QStringLiteral("tavik-node: no administration without --data: ") + line.section(u':', 0, 0));
}

// The mask is applied once, before both outputs, so the log file and standard error get the same
// masked text.
void Machine::logLine(const QString& l)
{
    const QString masked = mask.apply(l);
    logFile.line(masked);
    std::fprintf(stderr, "%s\n", qPrintable(masked));
}

void Machine::viewLine(const QString& l)
{
    logLine(l);
    static const QString numbered = QStringLiteral("Table: ") + QChar(0x00B7);
    // Only the prefix is cut off: "Table: ·12" hands "12" to the texts. The line has been logged
    // as it came by then, so the rendered form follows it.
    if (services && l.startsWith(numbered))
        services->texts.ShowReceivedText(l.mid(numbered.size()), false);
}

void Machine::dump(const QString& path)
{
    QFile f(path);
    // The file is truncated, so a second dump to the same path replaces the first; a path that
    // cannot be opened is skipped silently.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        f.write(session::dump::dumpTable(table, &stack.core).join(u'\n').toUtf8() + '\n');
}

void Machine::logHostWire()
{
    net.host().hooks.wire = [this](int c, bool out, const QString& text) {
        wireFile.line((out ? QStringLiteral("> ") : QStringLiteral("< ")) + QString::number(c) + u' ' + text);
    };
}

// A client has a single link, so a fixed 0 fills the place of the connection number and both wire
// logs keep the same three-part form.
void Machine::logClientWire()
{
    net.client().hooks.wire = [this](bool out, const QString& text) {
        wireFile.line((out ? QStringLiteral("> 0 ") : QStringLiteral("< 0 ")) + text);
    };
}

bool stopRequested()
{
    return g_stop;
}

// Until this has run, both signals keep their default action and end the process at once, with no
// chance to finish the loops.
void watchSignals()
{
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

// With 0 or less it returns without handling an event. The short sleep keeps an idle wait from
// using a whole processor core.
void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void serveUntilStopped(Machine& m)
{
    watchSignals();
    QSocketNotifier input(0, QSocketNotifier::Read);
    // Standard input read straight from the descriptor: a buffered reader would keep lines that
    // arrived together until the next wake-up. Unfinished lines are capped.
    QByteArray pending;
    const auto handle = [&](const QString& line) {
        // The order of the tests matters: "/stop" and "/dump FILE" must be caught before the
        // general "/" case. "/stop" ends hosting only; the loop below runs on until a signal.
        if (line == u"/stop")
            m.session.stopHosting();
        else if (line.startsWith(QStringLiteral("/dump ")))
            m.dump(line.mid(6));
        else if (line.startsWith(u'/'))
            m.typeLine(line);
        else if (!line.isEmpty())
            m.stack.execute(line);
    };
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        // At end of input the descriptor stays readable and would wake the loop without pause, so
        // the notifier is switched off; the host itself keeps running.
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        qsizetype end;
        // One read may bring several lines or part of one: "a\nb\nc" handles a and b and keeps c.
        // Decoding whole lines only also keeps a character split between two reads intact.
        while ((end = pending.indexOf('\n')) >= 0) {
            QByteArray line = pending.left(end);
            // The line leaves the buffer before it is handled, so a handler that runs events and
            // gets back in here does not meet it twice.
            pending.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            handle(QString::fromUtf8(line));
        }
        // No newline is left at this point, so the cap of 1048576 bytes applies to a single
        // unfinished line.
        if (pending.size() > (1 << 20))
            pending.clear();
    });
    while (!g_stop) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

void recordReceived(Machine& m, Script& script, bool raw)
{
    // The old hook is copied before it is replaced, since the new one calls it. The session must
    // therefore have set its hook first, and a second call would record each message twice.
    auto dispatch = m.net.client().hooks.dispatch;
    m.net.client().hooks.dispatch = [&script, dispatch, raw](const QString& text) {
        script.received.append(text);
        return raw ? false : dispatch(text);
    };
}

// Built-in verbs are tested before `extra`, so a subcommand cannot redefine them. `send` must be
// set before a script uses it. An empty path means no steps and gives 0.
int runScript(Machine& m, Script& script, const QString& path, const QString& who)
{
    QStringList steps;
    if (!path.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m.logLine(who + QStringLiteral(": cannot read the script"));
            return 2;
        }
        steps = QString::fromUtf8(f.readAll()).split(u'\n');
    }
    // Shared by all expect steps, so a message once passed over is not looked at again. With A, B,
    // C received, "expect B" leaves this at 2, and a following "expect A" needs a new A.
    qsizetype seen = 0;
    for (const QString& rawStep : steps) {
        // Also removes a trailing carriage return, and any spaces at the end of a sent text.
        const QString step = rawStep.trimmed();
        if (step.isEmpty() || step.startsWith(u'#'))
            continue;
        const QString verb = step.section(u' ', 0, 0);
        const QString rest = step.section(u' ', 1);
        if (verb == u"send") {
            script.send(rest);
        } else if (verb == u"idle") {
            runEventsFor(rest.toInt());
        } else if (verb == u"dump") {
            m.dump(rest);
        } else if (verb == u"close") {
            m.net.client().stop();
        } else if (verb == u"type") {
            m.typeLine(rest);
        } else if (verb == u"local") {
            // A message handed to the dispatcher as a local action (applied here, sent on).
            m.stack.execute(rest);
        } else if (verb == u"numbers") {
            // numbers N: a block of N card numbers, allocated here or asked from the host.
            bool ok = false;
            const int n = rest.toInt(&ok);
            if (!ok) {
                m.logLine(who + QStringLiteral(": bad numbers step: ") + rest);
                return 2;
            }
            // The outer object exists in every finished Machine; the inner one may be null, and is
            // tested before use.
            if (!m.exchange->exchange) {
                m.logLine(who + QStringLiteral(": numbers needs a card database"));
                return 2;
            }
            const qint32 first = m.exchange->exchange->cards.GetNewCardNumbers(n);
            m.logLine(QStringLiteral("card numbers ") + rest + QStringLiteral(": ") + QString::number(first));
        } else if (verb == u"cardinfo") {
            // cardinfo ID: the card record of an id, read or asked for as a drawing view would.
            bool ok = false;
            const qint32 id = rest.toInt(&ok);
            // A failed parse yields 0, which would otherwise be looked up as if it were the wanted
            // id.
            if (!ok) {
                m.logLine(who + QStringLiteral(": bad cardinfo step: ") + rest);
                return 2;
            }
            const foundation::CardInfoPtr record = m.records.GetCardInfo(id);
            m.logLine(QStringLiteral("cardinfo ") + rest + QStringLiteral(": ")
                      + (record ? QStringLiteral("\"") + record->CardTitle + u'"' : QStringLiteral("none")));
        } else if (verb == u"picture") {
            // picture ID large|small [MS]
            const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
            bool ok = false;
            const qint32 id = parts.value(0).toInt(&ok);
            const QString size = parts.value(1);
            if (!ok || (size != u"large" && size != u"small")) {
                m.logLine(who + QStringLiteral(": bad picture step: ") + rest);
                return 2;
            }
            const int ms = parts.size() > 2 ? parts.value(2).toInt() : 5000;
            m.logLine(m.exchange->picture(id, size == u"large", ms));
        } else if (verb == u"expect") {
            QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
            int timeout = 5000;
            // The last part is a timeout only if it is a number and not the sole part: "Join
            // Seat=2 800" waits 800 ms for Join with Seat=2, while "800" alone is the word to wait
            // for.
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
                // The index still moves on after a match, so the next expect starts behind the
                // matched message.
                for (; seen < script.received.size() && !found; ++seen)
                    found = matches(script.received[seen], word, pairs);
                if (!found)
                    runEventsFor(10);
            }
            // A stop signal during the wait also ends here, with the same code as a timeout.
            if (!found) {
                m.logLine(who + QStringLiteral(": expect timed out: ") + rest);
                return 3;
            }
        } else if (!script.extra || !script.extra(verb, rest)) {
            m.logLine(who + QStringLiteral(": unknown step: ") + step);
            return 2;
        } else if (script.exitCode != 0) {
            // An extra step that fails still returns true, as it knew the verb; its failure shows
            // only in this code.
            return script.exitCode;
        }
    }
    return 0;
}

} // namespace tavik::tools
