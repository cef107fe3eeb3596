/*
 * Builds the program's long-lived objects in four stages and joins them. The stages keep
 * references, pointers and callbacks into earlier ones, so they are built as basics, data, game
 * and editor and must be destroyed in reverse. Inside a stage the order of the member declarations
 * decides what an initializer may already use. Links that need both sides finished, such as the
 * kit for the dialog prompts, are made in the constructor bodies.
 */
#include "apps/Tavik/ProgramParts.h"

#include "deckeditor/ui/DeckEditorWindow.h"
#include "foundation/cards/Pictures.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/WidgetPrompts.h"
#include "lookfeel/windows/ProgressBarWindow.h"
#include "platform/Automation.h"

#include <QDir>

namespace tavik::app {

namespace {

// The folder filled from the installed data becomes the working folder, filled or not.
platform::DataFolder::SeedResult seedAndEnter(const platform::DataFolder& folder)
{
    // Seeding comes before the change of folder, and its result is kept for the caller. From here
    // on relative paths start at the program folder.
    const platform::DataFolder::SeedResult seeded = folder.seed(platform::DataFolder::installedDataDir());
    QDir::setCurrent(folder.root());
    return seeded;
}

bool headless(const QString& socketPath)
{
    // Either sign is enough: a non-empty TAVIK_PROMPTS or a socket path. The kind of prompts and
    // the kind of progress reporter both follow from this one test, so they stay in step.
    return !qEnvironmentVariableIsEmpty("TAVIK_PROMPTS") || !socketPath.isEmpty();
}

std::unique_ptr<platform::Prompts> makePrompts(const QString& socketPath)
{
    if (headless(socketPath))
        return platform::makeHeadlessPrompts();
    return std::make_unique<lookfeel::WidgetPrompts>();
}

} // namespace

// The folder is seeded and entered before the settings are opened, and socketPath is read before
// the prompts that depend on it. The log callbacks capture this, so the object must stay at its
// address.
ProgramBasics::ProgramBasics()
    : dataFolder(platform::DataFolder::defaultRoot())
    , seeded(seedAndEnter(dataFolder))
    , settings(platform::SettingsStore::defaultUserFile(), platform::SettingsStore::defaultMachineFile())
    , protect(platform::Protect::defaultKeyFile())
    , regKeys(settings, protect)
    , socketPath(platform::Automation::pathFromEnvironment())
    , prompts(makePrompts(socketPath))
    , log(dataFolder.resolve(platform::Folder::Logs))
    , logLine([this](const QString& line) { log.WriteLog(line); })
    , noTable(logLine)
    , language(dataFolder, regKeys, *prompts, noTable, flags, logLine)
    , errors(log, *prompts)
{
    // The cast below is valid only because makePrompts asked the same question and made
    // WidgetPrompts when the answer was no. In that case progress stays null until ProgramGame has
    // a kit to build the window with.
    if (headless(socketPath))
        progress = std::make_unique<platform::NullProgress>();
    else
        widgetPrompts = static_cast<lookfeel::WidgetPrompts*>(prompts.get());
    log.setNow([this] { return clock.now(); });
}

ProgramData::ProgramData(ProgramBasics& b)
    : shell(foundation::processStarter(), b.errors, b.language)
    , context{b.dataFolder, b.settings, b.protect, b.regKeys, b.log, b.language,
              *b.prompts,   b.clock,    b.errors,  shell,     b.http}
    , features(b.dataFolder, *b.prompts, b.language, b.noTable, b.flags, foundation::Startup::AppVersion(), b.logLine)
    , database(context)
    , cardCache(b.noTable)
{
}

// The session needs its duties, and the duties need the windows, so the windows are built first
// and learn of the session in the body. ProgramDealer needs the finished session and comes after
// it. sessionQueries precedes exchange because its address is handed over there.
ProgramGame::ProgramGame(ProgramBasics& b, ProgramData& d)
    : nullView(b.logLine)
    , dealer({nullptr, nullptr, b.logLine})
    , tableTexts(b.language)
    , tableRng(d.mersenne)
    , security(foundation::Security::fromSettings(b.regKeys))
    , viewRelay(nullView)
    , windows(d.context, d.database, d.appSettings)
    , sessionDuties(b.regKeys, d.appSettings, windows, b.logLine)
    , session({d.scale, d.cardCache, tableRng, viewRelay.observer, viewRelay.prompts, viewRelay.metrics, sessionDuties,
               dealer, tableTexts, b.language, b.flags, b.clock, security, b.log.mask(), b.logLine, &d.features})
    , programDealer({dealer, b.dataFolder, d.features, b.language, security, session})
    , sessionQueries(foundation::db::QueryTemplates::Prepare(b.language))
    , exchange(session.attachExchange({b.dataFolder, QString(), QString(), b.regKeys, b.http,
                                       [&d] { return d.database.connection(); }, &sessionQueries}))
    , sounds(soundBackend)
{
    // The loader's questions go to the program's prompts until the table window answers them.
    nullView.questions = b.prompts.get();
    exchange.exchange.cards.referenceCards = &d.database.ReferenceCards();
    windows.setLanguage(&b.language);
    windows.setAppSettings(&d.appSettings);
    // Closes the circle: only now can the windows reach the session, the view relay and the screen
    // scale.
    windows.setSession(&session, &viewRelay, &d.scale);
    windows.setRandom([&d](int n) { return d.mersenne.randomNumber(n); });
    // The dialog prompts and the progress bar in the kit's look.
    if (b.widgetPrompts) {
        b.widgetPrompts->setKit(&windows.kit());
        // Replaces the null pointer left by ProgramBasics. It must happen before ProgramEditor is
        // built, which copies the raw pointer.
        b.progress = std::make_unique<lookfeel::ProgressWindow>(windows.kit());
    }
    windows.setThemeFollowers(&sounds, &exchange.pictures);
}

// The editor's factory captures this and uses deckEditorParts, which is filled only in the body.
// No editor may be created before the body has run, and the object must not move.
ProgramEditor::ProgramEditor(ProgramBasics& b, ProgramData& d, ProgramGame& g)
    : cardToolsHost{d.context,
                    [&d] { return d.database.connection(); },
                    [&g]() -> foundation::TableServices& { return g.session.tableServices; },
                    [&b](int feature) { return b.flags.FeatureEnabled(feature); },
                    [&b](foundation::TextId id, const QStringList& args) {
                        b.language.SendText(id, foundation::LanguageTexts::SendMode::Table, std::nullopt, args);
                    },
                    gridState,
                    deckSelection}
    , deckEditor([this, &d] {
        return new deckeditor::DeckEditorWindow(cardToolsHost, foundation::db::QueryTemplates::Prepare(d.context.texts),
                                                deckEditorParts);
    })
    , cardTools(cardToolsHost, g.windows.kit(), [&d] {
        return deckeditor::tools::CardIdCheck::FromReference(d.database.ReferenceSets(), d.database.ReferenceCards());
    })
{
    foundation::Pictures& pictures = g.exchange.pictures;
    deckEditorParts.screen = &d.scale;
    deckEditorParts.cards = &d.cardCache;
    deckEditorParts.cardPicture = [&pictures, &d](qint32 cardId, QSize size) {
        // The folders are set again for each picture, so a changed database location or CD folder
        // takes effect with the next one.
        pictures.setFolders(d.database.location().imageDir, d.appSettings.CDImageDir);
        return lookfeel::ShowCardPicture(pictures, cardId, size, false, false);
    };
    deckEditorParts.cardBack = [&windows = g.windows](QSize size) {
        return lookfeel::FitPicture(lookfeel::LoadPicture(windows.theme().CardBackPath), size, false);
    };
    deckEditorParts.themeEditor = [&windows = g.windows](QWidget* window) {
        // This host lives only for the call, so showThemeEditor must be done with it when it
        // returns.
        lookfeel::NullThemeEditorHost none;
        windows.themeWindows().showThemeEditor(window, none);
        windows.applyTheme(window);
    };
    // The card search window's theme and folder; the card-set file's picture copies.
    deckEditorParts.theme = [&windows = g.windows](QWidget* window) { windows.applyTheme(window); };
    deckEditorParts.searchFolder = [&d] { return d.appSettings.SearchDir; };
    deckEditorParts.pictureFolder = [&pictures] { return pictures.roots().imageDir(); };
    deckEditorParts.progress = b.progress.get();
    // The one-column layout's grid font; the table window whose place the editor takes.
    deckEditorParts.gridFontSize = [&windows = g.windows] {
        // A theme may have no grid font; the size is then 0.0.
        const auto& font = windows.theme().GridFont;
        return font ? font->size : 0.0;
    };
    deckEditorParts.tableWindow = [&windows = g.windows]() -> QWidget* { return windows.tableWindow(); };
    g.windows.setDeckEditor(&deckEditor);
}

} // namespace tavik::app
