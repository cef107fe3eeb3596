/*
 * Takes the program from its raw command line to an open window. Main runs one fixed chain in
 * which stored settings, command line passes, language and database build on each other, largely
 * through the shared settings object, and it returns early with an exit status when a required
 * step fails. The services pointer begins at the object used without a table and moves to the real
 * table once that window exists, so the importers can use it at either time. StartProgramCopy
 * stands apart from the chain and launches a separate process.
 */
#include "foundation/startup/Startup.h"

#include "foundation/ScreenScale.h"
#include "foundation/TextId.h"
#include "foundation/crypto/Security.h"
#include "foundation/db/Database.h"
#include "foundation/features/Features.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/random/Mt19937.h"
#include "foundation/random/SecondaryRandom.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/SettingValue.h"
#include "foundation/startup/StartLines.h"
#include "foundation/startup/Upgrade.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

namespace tavik::foundation::Startup {

namespace {
// Stands for a missing UseThemes setting.
const QString kMissing = QStringLiteral("123");
} // namespace

// parts is a by-value parameter, but its noTable member is a reference, so m_table holds the
// address of the caller's object and stays valid after the constructor returns.
StartupSequence::StartupSequence(ProgramParts parts, StartupWindows& windows, QString commandLine, QString exeName)
    : m_p(parts)
    , m_windows(windows)
    , m_commandLine(std::move(commandLine))
    , m_exeName(std::move(exeName))
    , m_table(&parts.noTable)
{
}

void StartupSequence::log(const QString& text)
{
    m_p.context.log.WriteLog(text);
}

// False means that no language was loaded, and both places that call this then end the program
// with kExitLanguage. Text 2 is fetched after the load, so the log line shows it in the language
// just loaded.
bool StartupSequence::loadLanguageAndLog(std::optional<int> id, const QString& prefix)
{
    if (!m_p.language.LoadLanguage(id))
        return false;
    log(prefix + m_p.language.GetText(TextId(2)) + QStringLiteral(" ID: ") + QString::number(m_p.language.LanguageID()));
    return true;
}

StartupResult StartupSequence::Main()
{
    AppContext& c = m_p.context;
    AppSettings& s = m_p.settings;
    RegKeys& reg = c.regKeys;
    const QString folder = c.dataFolder.root();

    // 2. The predecessor's installation.
    const QSize twips = m_windows.twipsPerPixel();
    // The upgrade comes before the settings are read because it writes many of the values that the
    // later steps pick up. A twips width of 0 or less is replaced by 15, as it becomes a column
    // width in the grid defaults.
    Upgrade upgrade(reg, c.dataFolder, c.prompts, m_p.progress, twips.width() > 0 ? twips.width() : 15);
    // This is true not only in the run that upgrades but in each later one whose marker says
    // "True", so the database name and password are set again every time. It has to happen before
    // LocateDatabase and ConnectDatabase.
    if (upgrade.UpgradeOldInstall()) {
        m_p.database.location().dbName = QStringLiteral("Magic.mdb");
        m_p.database.location().password = m_p.database.passwordB();
    }

    // 3. The log.
    ReadBool(reg, QStringLiteral("UseAdvancedLog"), false, s.UseAdvancedLog);
    ReadNumber(reg, QStringLiteral("MakeLog"), 1, s.MakeLog);
    // The log's settings are copied, changed and put back, so that the fields not touched here
    // keep their values.
    LogSettings logSettings = c.log.settings();
    logSettings.useAdvancedLog = s.UseAdvancedLog;
    logSettings.makeLog = s.MakeLog;
    c.log.setSettings(logSettings);
    // The mask rules must be in place before step 11 writes the command line to the log, or its
    // passwords would appear there in full.
    AddCommandLineMaskRules(c.log.mask());
    c.log.OpenLog();
    // Nothing of the settings file could be read (the reads above found it so): kept beside.
    if (!c.settings.keptBadFile().isEmpty())
        log(QStringLiteral("The settings file could not be read; it is kept as ") + c.settings.keptBadFile());

    // 4, 5.
    s.MaxPlayerIndex = 5;
    // These two limits come from the code rather than from stored settings. Step 16 logs what they
    // hold after the first command line pass.
    s.MaxSpectatorIndex = 15;
    WriteStartLines(c.log, folder, m_exeName, c.clock.now());

    // 6. The screen.
    const QSize screen = m_windows.screenPixels();
    s.ScreenWidthPx = screen.width();
    s.ScreenHeightPx = screen.height();
    log(QStringLiteral("Resolution: ") + QString::number(s.ScreenWidthPx) + u'x' + QString::number(s.ScreenHeightPx));
    log(QStringLiteral("TwipsPerPixel: ") + QString::number(twips.width()) + u'x' + QString::number(twips.height()));

    // 7. The language (the chooser on the first start).
    if (!loadLanguageAndLog(std::nullopt, QStringLiteral("Language: ")))
        return {false, kExitLanguage};

    // 8. Themes are off until the user turns them on.
    const QString useThemes = reg.get(QStringLiteral("UseThemes"), kMissing);
    // The marker text tells a setting that was never stored from one stored as False. The block
    // removes a default.rgb left in the data folder and then stores False, so later starts take
    // the other branch.
    if (useThemes == kMissing) {
        const QString stale = c.dataFolder.resolve(QStringLiteral("default.rgb"));
        if (!stale.isEmpty() && QFile::exists(stale))
            QFile::remove(stale);
        s.UseThemes = false;
        reg.SetRegValue(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("UseThemes"), false);
    } else {
        ReadBool(reg, QStringLiteral("UseThemes"), false, s.UseThemes);
    }

    // 9. Name, theme and splash.
    ReadText(reg, QStringLiteral("PlayerName"), QStringLiteral("Player1"), s.PlayerName);
    // This copy is taken before the command line passes are given the settings, and it is the name
    // the splash shows.
    s.StoredPlayerName = s.PlayerName;
    ReadText(reg, QStringLiteral("ThemePath"), folder + QStringLiteral("\\Themes\\default.rgb"), s.ThemePath);
    ReadBool(reg, QStringLiteral("ShowSplash"), false, s.ShowSplash);
    m_windows.loadTheme(s.ThemePath);

    // 10.
    readDisplaySettings();

    // 11, 12. The command line and its first pass.
    if (!m_commandLine.isEmpty())
        log(QStringLiteral("Command Line Parameters: ") + m_commandLine);
    // The kept line starts as the whole line. The second pass may shorten it and the third pass
    // reads it, while m_commandLine stays as received.
    s.KeptCommandLine = m_commandLine;
    const Pass1Result pass1 = CommandLinePass1(m_commandLine, s);
    // The languages are loaded one after the other, so with several "-LANG" options the last one
    // stays in force, and a single failed load ends the program.
    for (int id : pass1.languageLoads) {
        if (!loadLanguageAndLog(id, QStringLiteral("Language Changed: ")))
            return {false, kExitLanguage};
    }
    // Checked only after the language loads, so the message appears in the language that the same
    // command line asked for.
    if (pass1.unknownOption) {
        log(QStringLiteral("Unknown command line option: ") + pass1.unknownWord);
        c.prompts.message(c.texts.text(TextId(8071)), platform::Prompts::Buttons::Ok,
                          platform::Prompts::Icon::Critical, QStringLiteral("Tavik"));
        return {false, kExitCommandLine};
    }

    // 13. The query templates with localised column names.
    m_queries = db::QueryTemplates::Prepare(m_p.language);

    // 14, 15. The splash on a plain start after a new version, or when asked for.
    ReadText(reg, QStringLiteral("Version"), QString(), s.Version);
    // s.Version still holds the version of the previous run, so this comparison has to come before
    // the new version is stored below. That store happens whether or not a splash was shown.
    if (m_commandLine.isEmpty() && (s.Version != AppVersion() || s.ShowSplash)) {
        m_windows.showSplash(AppVersion(), m_p.language.GetText(TextId(2)), s.StoredPlayerName);
        m_windows.processEvents();
    }
    reg.set(QStringLiteral("Version"), AppVersion());

    // 16. The seat tables themselves come with the session; their sizes are kept here.
    log(QStringLiteral("-MaxPlayer: ") + QString::number(s.MaxPlayerIndex));
    log(QStringLiteral("-MaxSpectator: ") + QString::number(s.MaxSpectatorIndex));

    // 17. The database and picture folders.
    if (!s.DatabaseDir.isEmpty())
        m_p.database.location().mainDir = s.DatabaseDir;
    // Like the database folder above, an empty value leaves the location that the database object
    // already holds.
    if (!s.ImageDir.isEmpty())
        m_p.database.location().imageDir = s.ImageDir;
    // The folders given on the command line or in the settings must be in the location before the
    // search starts. Only a failed search for the database ends the program; the picture folder
    // has no such check.
    if (m_p.database.LocateDatabase() == db::DbStep::EndProgram)
        return {false, kExitDatabase};
    m_p.database.LocateImageDir();

    // 18.
    if (!s.SearchDirGiven)
        ReadText(reg, QStringLiteral("SearchDir"), folder + QStringLiteral("\\search"), s.SearchDir);
    ReadText(reg, QStringLiteral("CDImageDir"), QString(), s.CDImageDir);
    ReadText(reg, QStringLiteral("DecksPath"), folder + QStringLiteral("\\decks"), s.DecksPath);

    // 19.
    if (m_p.database.ConnectDatabase() == db::DbStep::EndProgram)
        return {false, kExitDatabase};

    // 20, 21.
    seedGenerators();
    // compute() needs both inputs: the virtual width read in step 10, after which the first pass
    // had the settings, and the screen width measured in step 6.
    m_p.scale.virtualWidth = s.ResoutionWidth;
    m_p.scale.screenWidthPx = s.ScreenWidthPx;
    m_p.scale.compute();

    // 22, 23.
    readTableSettings();
    // The second pass follows readTableSettings so that options on the line are applied over the
    // stored values; in the other order the stored values would overwrite them. It gets the full
    // line, not the kept one that it may shorten.
    m_pass2 = CommandLinePass2(m_commandLine, s);

    // 24. Reference lists, features and versions, token cards.
    m_p.database.LoadCardIdLists();
    if (!m_p.features.LoadFeatures())
        return {false, kExitFeatures};
    // No table window exists yet, so the token import works with the noTable services.
    loadTokens();

    // 25.
    if (s.DeckEditorOnly) {
        // In this branch m_table stays on noTable and the third pass does not run, so connect and
        // import requests on the line are not carried out.
        s.TableWindowStarted = false;
        m_windows.showDeckEditor();
    } else {
        s.TableWindowStarted = true;
        // The pointer must be switched before anything below uses it: language and features are
        // handed the real table here, and runPass3 connects and imports through it.
        m_table = &m_windows.showTableWindow();
        m_p.language.setTableServices(*m_table);
        m_p.features.setTableServices(*m_table);
        runPass3();
    }
    return {true, 0};
}

// Runs before the first command line pass, so that an option there can replace a value read here.
// The language object and the log receive their share at once, as they keep their own copies of
// these settings.
void StartupSequence::readDisplaySettings()
{
    const RegKeys& reg = m_p.context.regKeys;
    AppSettings& s = m_p.settings;
    ReadBool(reg, QStringLiteral("AutoSave"), false, s.AutoSave);
    ReadNumber(reg, QStringLiteral("ResoutionWidth"), 1152, s.ResoutionWidth);
    ReadNumber(reg, QStringLiteral("Male"), 1, s.Male);
    ReadNumber(reg, QStringLiteral("MessageLevel"), 3, s.MessageLevel);
    ReadBool(reg, QStringLiteral("TimeStampChat"), false, s.TimeStampChat);
    ReadBool(reg, QStringLiteral("CheckPublicIP"), false, s.CheckPublicIP);
    ReadText(reg, QStringLiteral("IPAddressSite"), AppSettings::kDefaultIPAddressSite, s.IPAddressSite);
    ReadText(reg, QStringLiteral("SquelchList"), QString(), s.SquelchList);
    m_p.language.setSquelchList(s.SquelchList);
    ReadNumber(reg, QStringLiteral("KickInactiveInX"), 4, s.KickInactiveInX);

    LogSettings logSettings = m_p.context.log.settings();
    logSettings.messageLevel = s.MessageLevel;
    m_p.context.log.setSettings(logSettings);
}

// Runs once the database is connected and just before the second command line pass.
void StartupSequence::readTableSettings()
{
    const RegKeys& reg = m_p.context.regKeys;
    AppSettings& s = m_p.settings;
    ReadBool(reg, QStringLiteral("AvatarsEnabled"), true, s.AvatarsEnabled);
    ReadBool(reg, QStringLiteral("AllowCommands"), false, s.AllowCommands);
    ReadBool(reg, QStringLiteral("StartAsSpec"), false, s.StartAsSpec);
    ReadText(reg, QStringLiteral("ServerPass"), AppSettings::kDefaultServerPass, s.ServerPass);
    ReadBool(reg, QStringLiteral("StartMinimized"), false, s.StartMinimized);
    ReadBool(reg, QStringLiteral("StartAtLoad"), false, s.StartAtLoad);
    ReadBool(reg, QStringLiteral("MinimizeToTray"), false, s.MinimizeToTray);
    ReadNumber(reg, QStringLiteral("DisconnectSetting"), 4, s.DisconnectSetting);
    ReadText(reg, QStringLiteral("Password"), QString(), s.Password);
    // A password made only of blanks becomes empty.
    s.Password = s.Password.trimmed();
    ReadText(reg, QStringLiteral("LocalIP"), QString(), s.LocalIP);
    ReadText(reg, QStringLiteral("LocalPort"), QString(), s.LocalPort);
    ReadBool(reg, QStringLiteral("MakeServerInfoFile"), false, s.MakeServerInfoFile);
    ReadNumber(reg, QStringLiteral("ServerInfomationInterval"), 2, s.ServerInfomationInterval);
}

void StartupSequence::seedGenerators()
{
    const platform::Clock& clock = m_p.context.clock;
    // The seed is the tick count plus the seconds since midnight, rounded: a tick of 50000 at
    // 43200 seconds gives 93200. Each generator reads the clock for itself, so the two seeds can
    // be equal or slightly apart.
    m_p.secondaryRandom.seed(
        static_cast<qint64>(std::nearbyint(static_cast<double>(clock.tick()) + clock.secondsSinceMidnight())));
    m_p.mersenne.seed(
        static_cast<qint64>(std::nearbyint(static_cast<double>(clock.tick()) + clock.secondsSinceMidnight())));
    m_ownChallenge = Security::NewChallenge();
    // Three numbers are drawn and dropped after seeding. Changing the count shifts every number
    // that later code gets from the same seed.
    for (int i = 0; i < 3; ++i)
        m_p.mersenne.randomNumber(100);
}

void StartupSequence::loadTokens()
{
    cardsets::CardSetImporter importer(m_p.context, m_p.database, m_p.cardCache, *m_table, &m_p.progress);
    importer.LoadTokens(m_p.tokenCards);
}

void StartupSequence::runPass3()
{
    // The actions run in line order, and each import gets an importer of its own built on the
    // table's services. Main must therefore have set m_table to the real table first.
    for (const Pass3Action& a : CommandLinePass3(m_pass2, m_p.settings)) {
        if (a.kind == Pass3Action::Kind::Connect) {
            m_table->connect(a.host, a.port, a.password, a.spectator);
        } else {
            cardsets::CardSetImporter importer(m_p.context, m_p.database, m_p.cardCache, *m_table, &m_p.progress);
            importer.ImportCardSet(a.path);
        }
    }
}

// The process takes a list of arguments, so the line is split again: "a b" in double quotes
// followed by c gives two arguments. An empty program name means the running executable.
bool StartProgramCopy(const QString& keptCommandLine, const QString& workingFolder, const QString& program)
{
    return platform::Process::startDetached(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
                                            SplitCommandLine(keptCommandLine), workingFolder);
}

} // namespace tavik::foundation::Startup
