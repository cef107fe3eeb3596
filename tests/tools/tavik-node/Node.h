#pragma once

// What the network subcommands of tavik-node share: options, line files, one headless machine with
// its session control and timer, the stdin loop of a host and the script runner of a client.

#include "session/assembly/SessionAssembly.h"
#include "session/view/NullView.h"

#include "NodeDealer.h"
#include "NodeDraft.h"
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
#include "foundation/random/Mt19937.h"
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
    foundation::LanguageTexts texts;
    // The version list's own flags: looking versions up changes nothing the table runs with.
    foundation::FeatureFlags versionFlags;
    foundation::Features versions;
};

// One headless machine with its session control and timer. The options it reads: --name, --data,
// --listen, --port, --password, --serverpass, --res, --max-player, --max-spectator, --debug,
// --spectator, --tick-ms, --kick, --make-rsi, --rsi-interval, --check-public-ip, --ip-site,
// --disconnect-setting, --allow-commands, --log, --wire-log, --exchange-wait-ms, --download-missing,
// --seed (of the random generator; the clock's by default), --draft-boosters LIST (the draft set
// chooser's answer), --draft-auto (picks in the draft as the draft editor would).
// With --data the machine has its
// administration (commands, ban list, saved games) in that folder; --numbered-texts then answers
// administrators and announces kicks as numbered texts (feature 4), and --version-list lets the
// folder's version list decide which client versions are banned.
struct Machine {
    explicit Machine(const Options& o);
    ~Machine();

    void logLine(const QString& l);
    // A line of the view: logged; a table-log line holding a numbered text as it came ("·" and
    // the id) is then also shown rendered with the data folder's texts, as the table log shows it.
    void viewLine(const QString& l);
    void dump(const QString& path);
    // The wire log of the host side ("> " or "< ", the connection, the message) or of the client side.
    void logHostWire();
    void logClientWire();

    LineFile logFile;
    LineFile wireFile;
    foundation::ScreenScale screen;
    platform::Clock clock;
    // The card records: loaded through the session's services once the session exists.
    foundation::NullTableServices noTable{[this](const QString& l) { logLine(l); }};
    foundation::CardInfoCache records{noTable};
    foundation::Mt19937 generator;
    session::model::Mt19937Rng rng{generator};
    std::unique_ptr<platform::Prompts> questions = platform::makeHeadlessPrompts();
    session::view::NullView view{[this](const QString& l) { viewLine(l); }};
    session::assembly::HeadlessProgram program{[this](const QString& l) { logLine(l); }};
    tavik::dealer::DealerEngine dealer{{nullptr, nullptr, [this](const QString& l) { logLine(l); }, &clock}};
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags;
    foundation::SecretMask mask;
    // The handshake key of the HandshakeKey setting in the data folder, as Tavik reads it.
    foundation::Security security;
    session::assembly::SessionAssembly session;
    // The session's parts under the names the subcommands use.
    session::model::TableState& table = session.table;
    session::net::SessionNet& net = session.net;
    session::dispatch::TableStack& stack = session.stack;
    session::net::SessionTicker& ticker = session.ticker;
    session::net::SessionControl& control = session.control;
    std::unique_ptr<platform::DataFolder> folder;
    std::unique_ptr<NodeServices> services;
    // None without --data.
    session::admin::SessionAdmin* admin = nullptr;
    // The card, picture and avatar exchange (after everything it uses).
    std::unique_ptr<NodeExchange> exchange;
    // The dealer's windows: the draft set chooser and, with --draft-auto, the draft editor's picks.
    std::unique_ptr<NodeDraft> draft;
    // The dealer's program: texts, card attacks, waits, the version, the games and the shared key.
    std::unique_ptr<NodeDealer> dealerProgram;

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
