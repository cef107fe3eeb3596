#pragma once

#include "foundation/AppContext.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/CommandLine.h"

#include <QSize>
#include <QString>

namespace tavik::platform {
class ProgressReporter;
}

namespace tavik::foundation {

class Features;
class LanguageTexts;
class Mt19937;
class SecondaryRandom;
struct ScreenScale;
namespace db {
class Database;
}

namespace Startup {

// What start-up needs of the windows. The program implements it with its windows; tests fake it.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // The primary screen: its size in pixels and its twips per pixel.
    virtual QSize screenPixels() const = 0;
    virtual QSize twipsPerPixel() const = 0;
    // Loads the theme file (failures are ignored).
    virtual void loadTheme(const QString& themePath) = 0;
    // Shows the splash window without waiting.
    virtual void showSplash(const QString& version, const QString& language, const QString& playerName) = 0;
    // Handles pending window events once.
    virtual void processEvents() = 0;
    // Shows the deck editor alone.
    virtual void showDeckEditor() = 0;
    // Shows the table window and runs its load; its services are those of the table from then on.
    virtual TableServices& showTableWindow() = 0;
};

// The objects of the program that start-up fills; the program owns them.
struct ProgramParts {
    AppContext& context;
    AppSettings& settings;
    LanguageTexts& language;
    Features& features;
    db::Database& database;
    Mt19937& mersenne;
    SecondaryRandom& secondaryRandom;
    ScreenScale& scale;
    CardInfoCache& cardCache;
    cardsets::CardTable& tokenCards;
    platform::ProgressReporter& progress;
    TableServices& noTable; // the services used until the table window exists
};

// How start-up ended: run the event loop, or end the program with a status.
// Exit statuses of a start that ends early (README, "Exit statuses").
inline constexpr int kExitLanguage = 1;
inline constexpr int kExitCommandLine = 2;
inline constexpr int kExitDatabase = 3;
inline constexpr int kExitFeatures = 4;
inline constexpr int kExitDataFolder = 5;

struct StartupResult {
    bool runEventLoop = false;
    int exitCode = 0;
};

// Starts Tavik (Startup.Main): the upgrade from the predecessor, then the steps of the start-up
// in order, ending with the deck editor alone or the table window. A step that fails leaves its
// values as they were and the next one runs; only a missing language file, an unknown command
// line option, a card database that cannot be found or opened and an empty version file end the
// program.
class StartupSequence {
public:
    // commandLine: the raw line (JoinArguments of the arguments); exeName: the program file's name.
    StartupSequence(ProgramParts parts, StartupWindows& windows, QString commandLine, QString exeName);

    StartupResult Main();

    const QString& OwnChallenge() const { return m_ownChallenge; }
    const db::QueryTemplates& queryTemplates() const { return m_queries; }
    // The table's services once the table window is open, else the ones without a table.
    TableServices& table() { return *m_table; }

private:
    bool loadLanguageAndLog(std::optional<int> id, const QString& prefix);
    void readDisplaySettings();
    void readTableSettings();
    void seedGenerators();
    void loadTokens();
    void runPass3();
    void log(const QString& text);

    ProgramParts m_p;
    StartupWindows& m_windows;
    QString m_commandLine;
    QString m_exeName;
    Pass2Result m_pass2;
    QString m_ownChallenge;
    db::QueryTemplates m_queries;
    TableServices* m_table;
};

// Starts another copy of this program (or the given program) with the kept command line split
// word by word with NextToken, in the given working folder, never through a shell.
bool StartProgramCopy(const QString& keptCommandLine, const QString& workingFolder = QString(),
                      const QString& program = QString());

} // namespace Startup
} // namespace tavik::foundation
