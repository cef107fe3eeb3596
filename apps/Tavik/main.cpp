// Tavik: the data folder, the program's objects, then Startup.Main; the windows it opens run the
// program from there. With TAVIK_AUTOMATION set the program also serves its automation socket.
#include "apps/Tavik/ProgramAutomation.h"
#include "apps/Tavik/ProgramDealerTable.h"
#include "apps/Tavik/ProgramParts.h"
#include "apps/Tavik/ProgramTable.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/theme/SoundSet.h"
#include "platform/Automation.h"
#include "platform/TerminationSignals.h"
#include "session/admin/SessionAdmin.h"
#include "table/GameMenu.h"
#include "table/TableWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QScopeGuard>

using namespace tavik;

namespace {

// The table window places itself on the screen, which Wayland does not allow: X11 there.
void preferX11OnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void setUpApplication(QApplication& app)
{
    lookfeel::initKitStyle(app);
    app.setApplicationName(QStringLiteral("Tavik"));
    app.setApplicationVersion(foundation::Startup::AppVersion());
    // The windows end the program themselves (Program Closes, the deck editor alone).
    app.setQuitOnLastWindowClosed(false);
}

// Before the language file (which may be what is missing): the folder and the reason.
int reportUnfilledFolder(app::ProgramBasics& b)
{
    QString message =
        QStringLiteral("Tavik cannot fill its program folder %1: %2 could not be written.")
            .arg(QDir::toNativeSeparators(b.dataFolder.root()), QDir::toNativeSeparators(b.seeded.failedPath));
    foundation::ErrInfo cause;
    cause.systemError = b.seeded.systemError;
    b.errors.ReportError(message, false, cause);
    return foundation::Startup::kExitDataFolder;
}

// The program's side of the table window: pictures, sounds, theme, decks, tokens, typed commands
// and the server options in force.
app::ProgramTable::Parts tableSide(app::ProgramBasics& b, app::ProgramData& d, app::ProgramGame& g,
                                   app::ProgramEditor& e)
{
    return {d.context,    g.windows,           g.session, b.language,  d.appSettings, d.database,     d.cardCache,
            d.tokenCards, g.exchange.pictures, g.sounds,  e.cardTools, e.deckEditor,  e.deckSelection};
}

// The automation socket (TAVIK_AUTOMATION) and its commands: the settings' state, the windows'
// ui, view, grab, open, close, key and theme, the card tools and the deck editor.
struct AutomationSocket {
    std::unique_ptr<platform::Automation> automation;
    std::unique_ptr<app::ProgramAutomation> windowCommands;
};

AutomationSocket openAutomation(app::ProgramBasics& b, app::ProgramData& d, app::ProgramGame& g, app::ProgramEditor& e)
{
    AutomationSocket out;
    if (b.socketPath.isEmpty())
        return out;
    out.automation = std::make_unique<platform::Automation>(QStringLiteral("Tavik"), foundation::Startup::AppVersion());
    out.automation->setPrompts(b.prompts.get());
    out.automation->setQuitHook([] { QCoreApplication::quit(); });
    out.automation->registerCommand(QStringLiteral("state"),
                                    [&settings = d.appSettings](const QJsonObject&) { return settings.toJson(); });
    out.windowCommands = std::make_unique<app::ProgramAutomation>(*out.automation, g.windows);
    const auto localSeat = [&g] { return g.session.tableServices.localSeat(); };
    e.cardTools.registerAutomation(out.windowCommands->ui(), localSeat);
    deckeditor::RegisterDeckEditorAutomation(out.windowCommands->ui(), e.deckEditor, localSeat);
    return out;
}

// What start-up reads, fills and measures: settings, language, features, database, random
// generators, screen, card records and tokens.
foundation::Startup::ProgramParts startupParts(app::ProgramBasics& b, app::ProgramData& d)
{
    return {d.context,         d.appSettings, b.language,  d.features,   d.database,  d.mersenne,
            d.secondaryRandom, d.scale,       d.cardCache, d.tokenCards, *b.progress, b.noTable};
}

// The administration of the program folder, with the settings start-up read.
void attachAdministration(app::ProgramBasics& b, app::ProgramData& d, app::ProgramGame& g)
{
    using SendMode = foundation::LanguageTexts::SendMode;
    g.session.attachAdmin({b.dataFolder,
                           {d.appSettings.AllowCommands, [&settings = d.appSettings] { return settings.ServerPass; }},
                           [&b](int id) { return b.flags.FeatureEnabled(id); },
                           [&b](foundation::TextId id, int connection, const QStringList& args) {
                               b.language.SendText(id, SendMode::Connection, connection, args);
                           },
                           [&b](foundation::TextId id, const QStringList& args) {
                               b.language.SendText(id, SendMode::Table, std::nullopt, args);
                           }});
}

// The server options in force from start-up (the options dialog's OK puts them in force again).
// Closing asks or decides by DisconnectSetting; extra copies start with the kept command line in
// the program folder, which also holds the server information files.
void putStartupSettingsInForce(app::ProgramBasics& b, app::ProgramData& d, app::ProgramGame& g)
{
    // The picture folders as start-up read them.
    g.exchange.pictures.setFolders(d.database.location().imageDir, d.appSettings.CDImageDir);
    g.session.ticker.settings.kickInactiveInX = d.appSettings.KickInactiveInX;
    g.session.control.settings.serverPass = d.appSettings.ServerPass;
    g.session.control.settings.disconnectSetting = d.appSettings.DisconnectSetting;
    g.session.control.settings.keptCommandLine = d.appSettings.KeptCommandLine;
    g.session.control.settings.dataFolder = b.dataFolder.root();
}

// The database submenu's tools, owned by the table window.
void addDatabaseTools(app::ProgramWindows& windows, deckeditor::CardTools& cardTools)
{
    table::TableWindow* table = windows.tableWindow();
    if (!table)
        return;
    table->gameMenu().setHandler(QStringLiteral("mnuMainQuery"), [&cardTools, table] { cardTools.openQuery(table); });
    table->gameMenu().setHandler(QStringLiteral("mnuMainCardIDChecker"),
                                 [&cardTools, table] { cardTools.openCardIds(table); });
}

} // namespace

int main(int argc, char* argv[])
{
    preferX11OnWayland();
    QApplication app(argc, argv);
    const tavik::platform::TerminationSignals quitOnSignal; // SIGTERM, SIGINT: exec() returns 0
    setUpApplication(app);
    const QString commandLine = foundation::Startup::ProgramCommandLine(app.arguments().mid(1));

    app::ProgramBasics basics;
    if (!basics.seeded.ok)
        return reportUnfilledFolder(basics);
    app::ProgramData data(basics);
    app::ProgramGame game(basics, data);
    app::ProgramEditor editor(basics, data, game);
    app::ProgramTable programTable(tableSide(basics, data, game, editor));
    game.windows.setTableProgram(&programTable);
    app::ProgramDealerTable dealerTable({game.dealer, game.session, [&game] { return game.programDealer.gamesFolder(); },
                                         [&programTable] { programTable.playSound(lookfeel::SoundKind::Shuffle); },
                                         basics.logLine,
                                         {game.windows.kit(), data.context.regKeys,
                                          [&data] { return data.database.connection(); }}});
    game.windows.setDealerTable(&dealerTable);
    // The table window goes before what it shows and uses (the session, the program's side).
    const auto closeTable = qScopeGuard([&game] { game.windows.closeTableWindow(); });
    basics.errors.setCloseSplash([&game] { game.windows.closeSplash(); });
    data.database.setHideSplash([&game] { game.windows.closeSplash(); });
    const AutomationSocket automation = openAutomation(basics, data, game, editor);

    foundation::Startup::StartupSequence startup(startupParts(basics, data), game.windows, commandLine,
                                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const foundation::Startup::StartupResult result = startup.Main();
    if (!result.runEventLoop)
        return result.exitCode;
    putStartupSettingsInForce(basics, data, game);
    attachAdministration(basics, data, game);
    addDatabaseTools(game.windows, editor.cardTools);
    // The socket answers once start-up is done, so a client that reaches it finds the windows.
    if (automation.automation && !automation.automation->listen(basics.socketPath)) {
        basics.log.WriteLog(QStringLiteral("Automation socket failed: ") + basics.socketPath);
        return 1;
    }
    return app.exec();
}
