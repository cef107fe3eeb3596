#pragma once

// Tavik's objects in the order the program builds them, each group over the ones before it. The
// groups live in main() in this order and end in the reverse one: the table window's program side
// before the deck editor, the deck editor before the game session, the session before the data
// and the basics.

#include "apps/Tavik/ProgramDealer.h"
#include "apps/Tavik/ProgramSession.h"
#include "apps/Tavik/ProgramWindows.h"
#include "dealer/messages/DealerEngine.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/tools/CardTools.h"
#include "foundation/AppContext.h"
#include "foundation/DeckSelection.h"
#include "foundation/ScreenScale.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/crypto/Security.h"
#include "foundation/db/Database.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/grids/GridOps.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/log/Log.h"
#include "foundation/random/Mt19937.h"
#include "foundation/random/SecondaryRandom.h"
#include "foundation/startup/AppSettings.h"
#include "lookfeel/PlayWave.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"
#include "session/apply/TableTexts.h"
#include "session/assembly/SessionAssembly.h"
#include "session/model/Rng.h"
#include "session/view/NullView.h"
#include "table/core/ViewRelay.h"

#include <memory>

namespace tavik::lookfeel {
class WidgetPrompts;
}

namespace tavik::app {

// The program folder (seeded from the installed data and made the working folder), the settings
// and keys, the prompts (from a file or the automation socket under tests, dialogs otherwise), the
// log, the language texts and the error reports.
struct ProgramBasics {
    ProgramBasics();

    platform::DataFolder dataFolder;
    platform::DataFolder::SeedResult seeded;
    platform::SettingsStore settings;
    platform::Protect protect;
    foundation::RegKeys regKeys;
    platform::Clock clock;
    platform::HttpGet http;
    // The automation socket's path; empty without TAVIK_AUTOMATION.
    QString socketPath;
    std::unique_ptr<platform::Prompts> prompts;
    std::unique_ptr<platform::ProgressReporter> progress;
    // The dialog prompts, which take the kit once the windows exist; null when headless.
    lookfeel::WidgetPrompts* widgetPrompts = nullptr;
    foundation::Log log;
    foundation::LogLine logLine;
    foundation::FeatureFlags flags;
    // The table services start-up and the language texts use before any session exists.
    foundation::NullTableServices noTable;
    foundation::LanguageTexts language;
    foundation::ErrorReporter errors;
};

// What start-up fills once the folder is there: the program context, the features, the card
// database, the random generators, the screen, the card records, the tokens and the settings.
struct ProgramData {
    explicit ProgramData(ProgramBasics& b);

    foundation::WinTools::ShellOpener shell;
    foundation::AppContext context;
    foundation::Features features;
    foundation::db::Database database;
    foundation::Mt19937 mersenne;
    foundation::SecondaryRandom secondaryRandom;
    foundation::ScreenScale scale;
    foundation::CardInfoCache cardCache;
    foundation::cardsets::CardTable tokenCards;
    foundation::AppSettings appSettings;
};

// The game session, built once with the null view until the table window exists (the window takes
// the relay over when it opens), the dealer with the program's side attached, the card and picture
// exchange, and the program's windows the session's duties go to.
struct ProgramGame {
    ProgramGame(ProgramBasics& b, ProgramData& d);

    session::view::NullView nullView;
    dealer::DealerEngine dealer;
    session::apply::LanguageTableTexts tableTexts;
    session::model::Mt19937Rng tableRng;
    const foundation::Security security;
    table::core::ViewRelay viewRelay;
    ProgramWindows windows;
    ProgramSession sessionDuties;
    session::assembly::SessionAssembly session;
    ProgramDealer programDealer;
    const foundation::db::QueryTemplates sessionQueries;
    session::assembly::ExchangeParts& exchange;
    // The table's sounds (chat, slap, phase ...) follow the theme's sounds switch.
    lookfeel::QtSoundBackend soundBackend;
    lookfeel::WavePlayer sounds;
};

// The deck editor and its stand-alone tools (SQL console, card id checker, deck chooser), with
// card pictures from the picture folders and the theme's card back and editor.
struct ProgramEditor {
    ProgramEditor(ProgramBasics& b, ProgramData& d, ProgramGame& g);

    foundation::grids::GridState gridState;
    foundation::DeckSelection deckSelection;
    deckeditor::tools::CardToolsHost cardToolsHost;
    deckeditor::DeckEditorParts deckEditorParts;
    deckeditor::DeckEditorHost deckEditor;
    deckeditor::CardTools cardTools;
};

} // namespace tavik::app
