#pragma once

// What the network subcommands of tavik-node share: options, line files, one headless machine with
// its session control and timer, the stdin loop of a host and the script runner of a client.

#include "session/admin/SessionAdmin.h"
#include "session/dispatch/SessionTableServices.h"
#include "session/apply/Reconnect.h"
#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"
#include "session/net/SessionTicker.h"
#include "session/exchange/CacheCardInfoProvider.h"
#include "session/view/NullView.h"

#include "NodeExchange.h"

#include "dealer/messages/DealerEngine.h"

#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavik::tools {

// "--key value" pairs and bare flags.
struct Options {
    QHash<QString, QString> values;
    QStringList flags;
    QString error;

    QString value(const char* key, const QString& fallback = QString()) const
    {
        return values.value(QString::fromLatin1(key), fallback);
    }
    bool has(const char* key) const { return values.contains(QString::fromLatin1(key)); }
    bool flag(const char* key) const { return flags.contains(QString::fromLatin1(key)); }
    int number(const char* key, int fallback) const;
};

Options parseOptions(const QStringList& args, const QStringList& flagNames);

// A file written line by line, flushed at once; none when the path is empty.
class LineFile {
public:
    explicit LineFile(const QString& path);
    void line(const QString& text);

private:
    std::unique_ptr<QFile> file_;
};

struct Machine;

// The program services a node with a data folder can add: the language texts for numbered
// table texts (SendText) and the version list of db\Version.dat and db\Feature.dat. Settings
// and the key file stay inside the data folder.
struct NodeServices {
    NodeServices(Machine& m, const platform::DataFolder& folder);

    platform::SettingsStore store;
    platform::Protect protect;
    foundation::RegKeys keys{store, protect};
    platform::NullPrompts prompts;
    session::dispatch::SessionTableServices table;
    foundation::LanguageTexts texts;
    // The version list's own flags: looking versions up changes nothing the table runs with.
    foundation::FeatureFlags versionFlags;
    foundation::Features versions;
};

// One headless machine with its session control and timer. The options it reads: --name, --data,
// --listen, --port, --password, --serverpass, --res, --max-player, --max-spectator, --debug,
// --spectator, --tick-ms, --kick, --make-rsi, --rsi-interval, --check-public-ip, --ip-site,
// --disconnect-setting, --allow-commands, --log, --wire-log, --exchange-wait-ms, --download-missing.
// With --data the machine has its
// administration (commands, ban list, saved games) in that folder; --numbered-texts then answers
// administrators and announces kicks as numbered texts (feature 4), and --version-list lets the
// folder's version list decide which client versions are banned.
struct Machine {
    explicit Machine(const Options& o);

    void logLine(const QString& l);
    void dump(const QString& path);
    // The wire log of the host side ("> " or "< ", the connection, the message) or of the client side.
    void logHostWire();
    void logClientWire();

    LineFile logFile;
    LineFile wireFile;
    foundation::ScreenScale screen;
    // The card records: the cache, loading a missing id from the card database or the other
    // machines through the session's services.
    LateServices lateServices;
    foundation::CardInfoCache records{lateServices};
    session::exchange::CacheCardInfoProvider traits{records};
    session::model::ScriptedRng rng;
    session::model::TableState table{screen, traits, rng};
    session::view::NullView view{[this](const QString& l) { logLine(l); }};
    tavik::dealer::DealerEngine dealer{{nullptr, nullptr, [this](const QString& l) { logLine(l); }}};
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::SecretMask mask;
    // The handshake key of the HandshakeKey setting in the data folder, as Tavik reads it.
    foundation::Security security;
    session::net::SessionNet net{security, mask, clock, [this](const QString& l) { logLine(l); }};
    session::dispatch::TableStack stack{{table, view, view, net.links(), dealer, texts, plain, flags, clock,
                                         [this](const QString& l) { logLine(l); }, &records, nullptr}};
    session::dispatch::SessionTableServices tableServices{stack.dispatcher, net.links(), table, view};
    session::apply::TakeBackExchange takeBack{net, stack.core, nullptr};
    session::net::SessionTicker ticker{stack.core, net.links(), clock, &net.timerSuspend()};
    session::net::SessionControl control{net, stack.core, ticker, nullptr, &view};
    std::unique_ptr<platform::DataFolder> folder;
    std::unique_ptr<NodeServices> services;
    std::unique_ptr<session::admin::SessionAdmin> admin;
    // The card, picture and avatar exchange (after everything it uses).
    std::unique_ptr<NodeExchange> exchange;

    // A line typed as the chat box hands it ("/" and the command) to the administration.
    void typeLine(const QString& line);

private:
    void attachAdmin(const Options& o);
};

// True once SIGTERM or SIGINT arrived (after watchSignals()).
bool stopRequested();
void watchSignals();
void runEventsFor(int ms);

// A host's run until a signal: stdin lines are messages for the dispatcher, "/stop" stops hosting,
// "/dump FILE" writes the dump; other "/" lines are typed commands for the administration.
void serveUntilStopped(Machine& m);

// A client's script, one step a line: "send TEXT", "expect WORD [KEY=VALUE]... [TIMEOUT-MS]",
// "idle MS", "dump FILE", "close", "type LINE" (a typed "/" command for the administration),
// "local TEXT" (a local action for the dispatcher), "numbers N" (a block of card numbers, asked from
// the host when joined), "cardinfo ID" (the card record, asked for when missing),
// "picture ID large|small [MS]" (looks a picture up as a view drawing the card would, fetching a
// missing one from the other players, and logs the outcome), and
// what `extra` takes (it returns false for a step it does
// not know). Returns 0, 2 for a bad script or 3 for an expect that timed out.
struct Script {
    QStringList received;
    // Set by an extra step that failed (3 for a wait that timed out): the script ends with it.
    int exitCode = 0;
    std::function<void(const QString&)> send;
    std::function<bool(const QString& verb, const QString& rest)> extra;
};
// Records every message the client receives into `script.received`, before `raw` decides whether
// it is dispatched too.
void recordReceived(Machine& m, Script& script, bool raw);
int runScript(Machine& m, Script& script, const QString& path, const QString& who);

} // namespace tavik::tools
