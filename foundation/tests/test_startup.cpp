// Start-up on a data folder seeded from the installed data, with faked windows and answers from
// a script.
#include "test_db_env.h"

#include "foundation/ScreenScale.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/random/Mt19937.h"
#include "foundation/random/SecondaryRandom.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/Startup.h"

#include <QSqlQuery>

using namespace tavik;
using namespace tavik::foundation;
using namespace tavik::foundation::Startup;

namespace {

// Keeps the connection requests and added texts for the tests to inspect, drops other commands,
// and reports a table that neither hosts nor is connected.
class FakeTable final : public TableServices {
public:
    QStringList connects;
    QStringList texts;
    void execute(const QString&, std::optional<int>) override {}
    void serverSend(int, const QString&) override {}
    void clientSend(const QString&) override {}
    void addText(const QString& text, bool, std::optional<int>) override { texts << text; }
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override
    {
        connects << host + u'|' + port + u'|' + password + u'|' + (spectator ? u'S' : u'P');
    }
};

// Writes each theme, splash and window request into one list, so a test can check which windows
// appeared and also in what order. The screen is fixed at 1280x1024 with 15 twips per pixel, which
// makes the scaling results repeatable.
class FakeWindows final : public StartupWindows {
public:
    QStringList calls;
    FakeTable table;
    QSize screenPixels() const override { return {1280, 1024}; }
    QSize twipsPerPixel() const override { return {15, 15}; }
    void loadTheme(const QString& path) override { calls << QStringLiteral("theme ") + path; }
    void showSplash(const QString& version, const QString& language, const QString& name) override
    {
        calls << QStringLiteral("splash ") + version + u' ' + language + u' ' + name;
    }
    void processEvents() override {}
    void showDeckEditor() override { calls << QStringLiteral("deck editor"); }
    TableServices& showTableWindow() override
    {
        calls << QStringLiteral("table");
        // The same table is handed out on each call and stays owned by this object, so its record
        // can be read after the start.
        return table;
    }
};

// One start of the program on the same data folder and settings as the starts before it.
struct Start {
    // The order of the members matters, because later ones are built from earlier ones: prompts
    // needs the answers file, context needs nearly everything before it, and parts ties the whole
    // together. The folder, settings and protect references belong to the fixture, so what one
    // start stores is there for the next.
    QString answersFile;
    platform::DataFolder& folder;
    platform::SettingsStore& settings;
    platform::Protect& protect;
    RegKeys regKeys{settings, protect};
    platform::Clock clock;
    platform::ScriptedPrompts prompts{answersFile};
    platform::HttpGet http;
    Log log{folder.root() + QStringLiteral("/Logs")};
    // The lambda holds this, and other members refer to each other, so a Start must never be
    // copied or moved. That is why the fixture hands it out by unique_ptr.
    LogLine logLine = [this](const QString& l) { log.WriteLog(l); };
    FeatureFlags flags;
    // Serves the parts that need a table before a window exists. The recording table inside
    // windows is reached only through showTableWindow.
    NullTableServices noTable{logLine};
    LanguageTexts language{folder, regKeys, prompts, noTable, flags, logLine};
    ErrorReporter errors{log, prompts};
    WinTools::ShellOpener shell{processStarter(), errors, language};
    AppContext context{folder, settings, protect, regKeys, log, language, prompts, clock, errors, shell, http};
    Features features{folder, prompts, language, noTable, flags, AppVersion(), logLine};
    db::Database database{context};
    Mt19937 mersenne;
    SecondaryRandom secondary;
    ScreenScale scale;
    CardInfoCache cache{noTable};
    cardsets::CardTable tokens;
    AppSettings appSettings;
    platform::NullProgress progress;
    FakeWindows windows;
    ProgramParts parts{context, appSettings, language, features, database, mersenne, secondary,
                       scale,   cache,       tokens,   progress, noTable};

    // Only the four outside inputs are set here; the default initializers build the rest in order
    // of declaration.
    Start(const QString& answers, platform::DataFolder& f, platform::SettingsStore& s, platform::Protect& p)
        : answersFile(answers), folder(f), settings(s), protect(p)
    {
    }

    // Joins the arguments into one command line and runs the sequence to its end. The sequence is
    // local, so the challenge has to be fetched after Main and before returning.
    StartupResult run(const QStringList& args, QString* challenge = nullptr)
    {
        StartupSequence sequence(parts, windows, JoinArguments(args), QStringLiteral("Tavik"));
        const StartupResult r = sequence.Main();
        if (challenge)
            *challenge = sequence.OwnChallenge();
        return r;
    }
    QString logText() const { return QString::fromLatin1(testdb::FileBytes(log.currentPath())); }
};

// Owns what outlives a single start: the data folder, the user and system settings files and the
// key file, all under one temporary directory. That directory is declared first and so is deleted
// last.
struct StartupTest : ::testing::Test {
    QTemporaryDir dir;
    platform::DataFolder folder{dir.filePath(QStringLiteral("home"))};
    platform::SettingsStore settings{dir.filePath(QStringLiteral("cfg/registry.ini")),
                                     dir.filePath(QStringLiteral("sys/registry.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("cfg/protect.key"))};
    QString answers = dir.filePath(QStringLiteral("answers"));

    void SetUp() override
    {
        testdb::EnsureApp();
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        // A fatal failure in SetUp keeps the test body from running on a folder without data.
        ASSERT_TRUE(folder.seedFrom(TAVIK_SHARE_DIR));
    }
    // Prepares the answers, one per line, before the prompts object that is given the file is
    // created. The log of the previous start is deleted too, so asked() shows just the questions
    // of the current one.
    std::unique_ptr<Start> start(const QStringList& answerLines)
    {
        QFile::remove(answers);
        QFile::remove(answers + QStringLiteral(".log"));
        QFile f(answers);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(answerLines.join(u'\n').toUtf8() + "\n");
        f.close();
        return std::make_unique<Start>(answers, folder, settings, protect);
    }
    QString asked() const { return QString::fromUtf8(testdb::FileBytes(answers + QStringLiteral(".log"))); }
    QString stored(const QString& name) const
    {
        // The marker keeps a value that was never written distinct from one stored as empty text.
        return settings.read(Hive::CurrentUser, kTavikSettingsKey, name).value_or(QStringLiteral("(missing)"));
    }
};

} // namespace

TEST_F(StartupTest, FirstPlainStartThenASecond)
{
    // An outdated theme file in the root of the data folder; the first start has to delete it.
    QFile stale(folder.root() + QStringLiteral("/default.rgb"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    // The single answer goes to the language chooser, where 2 selects Deutsch.
    auto s = start({QStringLiteral("2")});
    QString challenge;
    const StartupResult r = s->run({}, &challenge);
    EXPECT_TRUE(r.runEventLoop);
    EXPECT_TRUE(asked().contains(QStringLiteral("Choose Language:")));
    EXPECT_EQ(stored(QStringLiteral("Corvath_Upgrade")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("UseThemes")), QStringLiteral("False"));
    EXPECT_FALSE(QFile::exists(folder.root() + QStringLiteral("/default.rgb")));
    EXPECT_EQ(stored(QStringLiteral("Version")), AppVersion());
    // The whole list is compared, so an extra window or a changed order fails. The splash already
    // shows "Deutsch", which means the language has to be settled before it appears.
    EXPECT_EQ(s->windows.calls,
              (QStringList{QStringLiteral("theme ") + folder.root() + QStringLiteral("\\Themes\\default.rgb"),
                           QStringLiteral("splash ") + AppVersion() + QStringLiteral(" Deutsch Player1"),
                           QStringLiteral("table")}));
    EXPECT_TRUE(s->appSettings.TableWindowStarted);
    EXPECT_EQ(challenge.size(), 32);
    // With no -RES option, a screen 1280 pixels wide gets a virtual width of 1152, while the real
    // width is kept beside it.
    EXPECT_EQ(s->scale.virtualWidth, 1152);
    EXPECT_EQ(s->scale.screenWidthPx, 1280);

    const QString log = s->logText();
    for (const char* line : {"Resolution: 1280x1024", "TwipsPerPixel: 15x15", "Language: Deutsch ID: 2",
                             "-MaxPlayer: 5", "-MaxSpectator: 15", "Database Provider: "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    EXPECT_FALSE(log.contains(QStringLiteral("Command Line Parameters")));
    EXPECT_LT(log.indexOf(QStringLiteral("Resolution: ")), log.indexOf(QStringLiteral("Language: ")));
    // Ends the first start, with its log and database, before another one is built on the same
    // folder.
    s.reset();

    // The version is known now: no splash and no chooser, unless the splash is asked for.
    auto again = start({});
    EXPECT_TRUE(again->run({}).runEventLoop);
    EXPECT_EQ(again->windows.calls.filter(QStringLiteral("splash")).size(), 0);
    // An empty log means that not a single question was put, which matters since this start has no
    // answer to give.
    EXPECT_EQ(asked(), QString());
    again.reset();
    settings.write(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("ShowSplash"), QStringLiteral("True"));
    auto third = start({});
    third->run({});
    EXPECT_EQ(third->windows.calls.filter(QStringLiteral("splash")).size(), 1);
}

TEST_F(StartupTest, CommandLineDecidesTheWindowAndTheRequests)
{
    // A stored language keeps the chooser away, so the starts below need no answer for it.
    settings.write(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("LanguageID"), QStringLiteral("1"));
    {
        // Each start has its own block, so it is destroyed before the next opens the same files.
        auto s = start({});
        EXPECT_TRUE(s->run({QStringLiteral("-PLAY"), QStringLiteral("4"), QStringLiteral("-Serve"),
                            QStringLiteral("tpw"), QStringLiteral("-DE")})
                        .runEventLoop);
        // -DE opens the deck editor in place of the table, even next to the hosting options.
        EXPECT_EQ(s->windows.calls.last(), QStringLiteral("deck editor"));
        EXPECT_FALSE(s->windows.calls.contains(QStringLiteral("table")));
        EXPECT_FALSE(s->appSettings.TableWindowStarted);
        EXPECT_EQ(s->appSettings.Password, QStringLiteral("tpw"));
        const QString log = s->logText();
        // The password after -Serve reaches the settings unchanged but is logged as "***"; the
        // check on "tpw" below covers the entire log.
        EXPECT_TRUE(log.contains(QStringLiteral("Command Line Parameters: -PLAY 4 -Serve *** -DE")));
        // The logged limit is one lower than the argument: -PLAY 4 gives 3.
        EXPECT_TRUE(log.contains(QStringLiteral("-MaxPlayer: 3")));
        EXPECT_FALSE(log.contains(QStringLiteral("tpw")));
    }
    {
        auto s = start({});
        // The connect argument splits at its colons into host, port and password. Although
        // -spectate follows -Connect, the request is still made as a spectator, so connecting has
        // to wait until the later options are read. -LANG 2 overrides the stored language 1.
        s->run({QStringLiteral("-RES"), QStringLiteral("1024"), QStringLiteral("-Connect"),
                QStringLiteral("127.0.0.1:1001:pw"), QStringLiteral("-spectate"), QStringLiteral("-LANG"),
                QStringLiteral("2")});
        EXPECT_EQ(s->windows.table.connects, QStringList{QStringLiteral("127.0.0.1|1001|pw|S")});
        EXPECT_TRUE(s->appSettings.StartAsSpec);
        EXPECT_EQ(s->scale.virtualWidth, 1024);
        EXPECT_TRUE(s->logText().contains(QStringLiteral("Language Changed: Deutsch ID: 2")));
    }
    {
        auto s = start({});
        // An unknown option ends the start with a message, a nonzero exit code and no table
        // window.
        const StartupResult r = s->run({QStringLiteral("-FOO")});
        EXPECT_FALSE(r.runEventLoop);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(s->windows.calls.filter(QStringLiteral("table")).isEmpty());
        EXPECT_TRUE(asked().contains(QStringLiteral("Unknown command line option")));
    }
}

TEST_F(StartupTest, ThirdPassImportsACardSetInsteadOfConnecting)
{
    settings.write(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("LanguageID"), QStringLiteral("1"));
    const QString set = folder.resolve(QStringLiteral("Samples\\Sample Cards.TavikSet"));
    ASSERT_TRUE(QFile::exists(set));
    // Answers the question that the import puts.
    auto s = start({QStringLiteral("Yes")});
    s->run({QStringLiteral("-ADD"), set, QStringLiteral("-Connect"), QStringLiteral("127.0.0.1:1001")});
    // With both -ADD and -Connect given, the import wins and no connection is requested, yet the
    // table window still opens.
    EXPECT_TRUE(s->windows.table.connects.isEmpty());
    EXPECT_TRUE(s->windows.calls.contains(QStringLiteral("table")));
    // The sample set was released on June 15, 2006: its cards are 60615001 up.
    QSqlQuery q(s->database.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM tblCards WHERE CardID BETWEEN 60615001 AND 60615999")));
    ASSERT_TRUE(q.next());
    // Asks for at least one imported card, so the test does not depend on the size of the sample
    // set.
    EXPECT_GT(q.value(0).toInt(), 0);
}
