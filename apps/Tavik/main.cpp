// Tavik: the data folder, the program's objects, then Startup.Main; the windows it opens run the
// program from there. With TAVIK_AUTOMATION set the program also serves its automation socket.
#include "apps/Tavik/ProgramAutomation.h"
#include "apps/Tavik/ProgramDealer.h"
#include "apps/Tavik/ProgramSession.h"
#include "apps/Tavik/ProgramTable.h"
#include "apps/Tavik/ProgramWindows.h"
#include "dealer/messages/DealerEngine.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "foundation/db/QueryTemplates.h"
#include "deckeditor/ui/tools/CardTools.h"
#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Pictures.h"
#include "foundation/crypto/Security.h"
#include "foundation/db/Database.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/random/Mt19937.h"
#include "foundation/random/SecondaryRandom.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/CommandLine.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/PlayWave.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/WidgetPrompts.h"
#include "lookfeel/windows/ProgressBarWindow.h"
#include "platform/Automation.h"
#include "session/assembly/SessionAssembly.h"
#include "session/decks/LegalityChecker.h"
#include "session/view/NullView.h"
#include "session/admin/SessionAdmin.h"
#include "table/TableWindow.h"
#include "table/GameMenu.h"
#include "table/core/ViewRelay.h"
#include "table/dialogs/ServerMenu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTimer>

using namespace tavik;

int main(int argc, char* argv[])
{
    // The table window places itself on the screen, which Wayland does not allow: X11 there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    lookfeel::initKitStyle(app);
    app.setApplicationName(QStringLiteral("Tavik"));
    app.setApplicationVersion(foundation::Startup::AppVersion());
    // The windows end the program themselves (Program Closes, the deck editor alone).
    app.setQuitOnLastWindowClosed(false);
    const QString commandLine = foundation::Startup::ProgramCommandLine(app.arguments().mid(1));

    // 1. The working folder becomes the program folder, filled from the installed data.
    platform::DataFolder dataFolder(platform::DataFolder::defaultRoot());
    const platform::DataFolder::SeedResult seeded = dataFolder.seed(platform::DataFolder::installedDataDir());
    QDir::setCurrent(dataFolder.root());

    platform::SettingsStore settings(platform::SettingsStore::defaultUserFile(),
                                     platform::SettingsStore::defaultMachineFile());
    platform::Protect protect(platform::Protect::defaultKeyFile());
    foundation::RegKeys regKeys(settings, protect);
    platform::Clock clock;
    platform::HttpGet http;

    // Answers from a file or the automation socket under tests; dialogs otherwise.
    const QString socketPath = platform::Automation::pathFromEnvironment();
    const bool headless = !qEnvironmentVariableIsEmpty("TAVIK_PROMPTS") || !socketPath.isEmpty();
    std::unique_ptr<platform::Prompts> prompts;
    std::unique_ptr<platform::ProgressReporter> progress;
    lookfeel::WidgetPrompts* widgetPrompts = nullptr;
    if (headless) {
        prompts = platform::makeHeadlessPrompts();
        progress = std::make_unique<platform::NullProgress>();
    } else {
        prompts = std::make_unique<lookfeel::WidgetPrompts>();
        widgetPrompts = static_cast<lookfeel::WidgetPrompts*>(prompts.get());
    }

    foundation::Log log(dataFolder.resolve(platform::Folder::Logs));
    log.setNow([&clock] { return clock.now(); });
    const foundation::LogLine logLine = [&log](const QString& line) { log.WriteLog(line); };

    foundation::FeatureFlags flags;
    foundation::NullTableServices noTable(logLine);
    foundation::LanguageTexts language(dataFolder, regKeys, *prompts, noTable, flags, logLine);
    foundation::ErrorReporter errors(log, *prompts);
    if (!seeded.ok) {
        // Before the language file (which may be what is missing): the folder and the reason.
        QString message = QStringLiteral("Tavik cannot fill its program folder %1: %2 could not be written.")
                              .arg(QDir::toNativeSeparators(dataFolder.root()), QDir::toNativeSeparators(seeded.failedPath));
        foundation::ErrInfo cause;
        cause.systemError = seeded.systemError;
        errors.ReportError(message, false, cause);
        return foundation::Startup::kExitDataFolder;
    }
    foundation::WinTools::ShellOpener shell(foundation::processStarter(), errors, language);
    foundation::AppContext context{dataFolder, settings, protect, regKeys, log, language, *prompts,
                                   clock,      errors,   shell,   http};
    foundation::Features features(dataFolder, *prompts, language, noTable, flags, foundation::Startup::AppVersion(),
                                  logLine);
    foundation::db::Database database(context);
    foundation::Mt19937 mersenne;
    foundation::SecondaryRandom secondaryRandom;
    foundation::ScreenScale scale;
    foundation::CardInfoCache cardCache(noTable);
    foundation::cardsets::CardTable tokenCards;
    foundation::AppSettings appSettings;

    // The game session, built once with the null view until the table window exists; the card
    // records load what they miss through it (the card database, then the other players).
    session::view::NullView nullView(logLine);
    dealer::DealerEngine dealer({nullptr, nullptr, logLine});
    session::apply::LanguageTableTexts tableTexts(language);
    session::model::Mt19937Rng tableRng(mersenne);
    const foundation::Security security = foundation::Security::fromSettings(regKeys);
    // The table window takes the view over when it opens.
    table::core::ViewRelay viewRelay(nullView);
    app::ProgramWindows windows(context, database, appSettings);
    app::ProgramSession sessionDuties(regKeys, appSettings, windows, logLine);
    session::assembly::SessionAssembly gameSession({scale, cardCache, tableRng, viewRelay, viewRelay, viewRelay,
                                                    sessionDuties, dealer, tableTexts, language, flags, clock, security,
                                                    log.mask(), logLine, &features});
    // The loader's questions go to the program's prompts until the table window answers them.
    nullView.questions = prompts.get();
    app::ProgramDealer programDealer({dealer, dataFolder, features, language, security, gameSession});
    const foundation::db::QueryTemplates sessionQueries = foundation::db::QueryTemplates::Prepare(language);
    session::assembly::ExchangeParts& exchange = gameSession.attachExchange(
        {dataFolder, QString(), QString(), regKeys, http, [&database] { return database.connection(); }, &sessionQueries});
    exchange.exchange.cards.referenceCards = &database.ReferenceCards();

    windows.setLanguage(&language);
    windows.setAppSettings(&appSettings);
    windows.setSession(&gameSession, &viewRelay, &scale);
    windows.setRandom([&mersenne](int n) { return mersenne.randomNumber(n); });
    if (widgetPrompts) {
        widgetPrompts->setKit(&windows.kit());
        progress = std::make_unique<lookfeel::ProgressWindow>(windows.kit());
    }
    // The deck editor's stand-alone tools: SQL console, card id checker, deck chooser.
    foundation::grids::GridState gridState;
    foundation::DeckSelection deckSelection;
    deckeditor::tools::CardToolsHost cardToolsHost{
        context,
        [&database] { return database.connection(); },
        [&gameSession]() -> foundation::TableServices& { return gameSession.tableServices; },
        [&flags](int feature) { return flags.FeatureEnabled(feature); },
        [&language](foundation::TextId id, const QStringList& args) {
            language.SendText(id, foundation::LanguageTexts::SendMode::Table, std::nullopt, args);
        },
        gridState,
        deckSelection};
    // The deck editor: card pictures from the picture folders, the theme's card back and editor.
    foundation::Pictures& pictures = exchange.pictures;
    // The table's sounds (chat, slap, phase ...) follow the theme's sounds switch.
    lookfeel::QtSoundBackend soundBackend;
    lookfeel::WavePlayer sounds(soundBackend);
    windows.setThemeFollowers(&sounds, &pictures);
    deckeditor::DeckEditorParts deckEditorParts;
    deckEditorParts.screen = &scale;
    deckEditorParts.cards = &cardCache;
    deckEditorParts.cardPicture = [&pictures, &database, &appSettings](qint32 cardId, QSize size) {
        pictures.setFolders(database.location().imageDir, appSettings.CDImageDir);
        return lookfeel::ShowCardPicture(pictures, cardId, size, false, false);
    };
    deckEditorParts.cardBack = [&windows](QSize size) {
        return lookfeel::FitPicture(lookfeel::LoadPicture(windows.theme().CardBackPath), size, false);
    };
    deckEditorParts.themeEditor = [&windows](QWidget* window) {
        lookfeel::NullThemeEditorHost none;
        windows.themeWindows().showThemeEditor(window, none);
        windows.applyTheme(window);
    };
    // The card search window's theme and folder; the card-set file's picture copies.
    deckEditorParts.theme = [&windows](QWidget* window) { windows.applyTheme(window); };
    deckEditorParts.searchFolder = [&appSettings] { return appSettings.SearchDir; };
    deckEditorParts.pictureFolder = [&pictures] { return pictures.roots().imageDir(); };
    deckEditorParts.progress = progress.get();
    deckeditor::DeckEditorHost deckEditor([&cardToolsHost, &context, &deckEditorParts] {
        return new deckeditor::DeckEditorWindow(cardToolsHost, foundation::db::QueryTemplates::Prepare(context.texts),
                                                deckEditorParts);
    });
    windows.setDeckEditor(&deckEditor);
    deckeditor::CardTools cardTools(cardToolsHost, windows.kit(), [&database] {
        return deckeditor::tools::CardIdCheck::FromReference(database.ReferenceSets(), database.ReferenceCards());
    });
    // The program's side of the table window: pictures, sounds, theme, decks, tokens, typed
    // commands and the server options in force.
    app::ProgramTable programTable({context, windows, gameSession, language, appSettings, database, cardCache,
                                    tokenCards, pictures, sounds, cardTools, deckEditor, deckSelection});
    windows.setTableProgram(&programTable);
    // The table window goes before what it shows and uses (the session, the program's side).
    const auto closeTable = qScopeGuard([&windows] { windows.closeTableWindow(); });
    errors.setCloseSplash([&windows] { windows.closeSplash(); });
    database.setHideSplash([&windows] { windows.closeSplash(); });

    std::unique_ptr<platform::Automation> automation;
    std::unique_ptr<app::ProgramAutomation> windowCommands;
    if (!socketPath.isEmpty()) {
        automation = std::make_unique<platform::Automation>(QStringLiteral("Tavik"), foundation::Startup::AppVersion());
        automation->setPrompts(prompts.get());
        automation->setQuitHook([] { QCoreApplication::quit(); });
        automation->registerCommand(QStringLiteral("state"), [&appSettings](const QJsonObject&) {
            return appSettings.toJson();
        });
        // ui, view, grab, open, close, key and theme.
        windowCommands = std::make_unique<app::ProgramAutomation>(*automation, windows);
        const auto localSeat = [&gameSession] { return gameSession.tableServices.localSeat(); };
        cardTools.registerAutomation(windowCommands->ui(), localSeat);
        deckeditor::RegisterDeckEditorAutomation(windowCommands->ui(), deckEditor, localSeat);
    }

    foundation::Startup::ProgramParts parts{context,  appSettings, language,  features,   database,
                                            mersenne, secondaryRandom, scale, cardCache,  tokenCards,
                                            *progress, noTable};
    foundation::Startup::StartupSequence startup(parts, windows, commandLine,
                                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const foundation::Startup::StartupResult result = startup.Main();
    if (!result.runEventLoop)
        return result.exitCode;
    // The picture folders as start-up read them.
    exchange.pictures.setFolders(database.location().imageDir, appSettings.CDImageDir);
    // The administration of the program folder, with the settings start-up read.
    using SendMode = foundation::LanguageTexts::SendMode;
    gameSession.attachAdmin(
        {dataFolder,
         {appSettings.AllowCommands, [&appSettings] { return appSettings.ServerPass; }},
         [&flags](int id) { return flags.FeatureEnabled(id); },
         [&language](foundation::TextId id, int connection, const QStringList& args) {
             language.SendText(id, SendMode::Connection, connection, args);
         },
         [&language](foundation::TextId id, const QStringList& args) {
             language.SendText(id, SendMode::Table, std::nullopt, args);
         }});
    // The server options in force from start-up (the options dialog's OK puts them in force again).
    gameSession.ticker.settings.kickInactiveInX = appSettings.KickInactiveInX;
    gameSession.control.settings.serverPass = appSettings.ServerPass;
    // Closing asks or decides by DisconnectSetting; extra copies start with the kept command line
    // in the program folder, which also holds the server information files.
    gameSession.control.settings.disconnectSetting = appSettings.DisconnectSetting;
    gameSession.control.settings.keptCommandLine = appSettings.KeptCommandLine;
    gameSession.control.settings.dataFolder = dataFolder.root();
    if (table::TableWindow* table = windows.tableWindow()) {
        // The database submenu's tools, owned by the table window.
        table->gameMenu().setHandler(QStringLiteral("mnuMainQuery"), [&cardTools, table] { cardTools.openQuery(table); });
        table->gameMenu().setHandler(QStringLiteral("mnuMainCardIDChecker"),
                                     [&cardTools, table] { cardTools.openCardIds(table); });
    }
    // The socket answers once start-up is done, so a client that reaches it finds the windows.
    if (automation && !automation->listen(socketPath)) {
        log.WriteLog(QStringLiteral("Automation socket failed: ") + socketPath);
        return 1;
    }
    return app.exec();
}
