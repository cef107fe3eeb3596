// The table window as start-up uses it until the real one exists.
#include "foundation/AppContext.h"
#include "foundation/db/Database.h"
#include "table/TableWindowPlaceholder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// Runs the placeholder window against services that live in a temporary directory. The fixture
// builds settings, log, prompts, clock and the rest as members and gathers them into one
// AppContext, so declaration order is also wiring order: a service stands after those it is built
// from. SetUp then makes the folders, fixes the clock and opens the log before a test creates its
// window. The tests compare what the window returns with what reached the log file.
struct TableWindowTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    // Declared first, so it is destroyed last and the folder outlasts the services that were given
    // paths into it.
    QTemporaryDir dir;
    platform::DataFolder folder{dir.path()};
    platform::SettingsStore settings{dir.filePath(QStringLiteral("cfg/registry.ini")),
                                     dir.filePath(QStringLiteral("sys/registry.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("cfg/protect.key"))};
    foundation::RegKeys regKeys{settings, protect};
    foundation::Log log{dir.filePath(QStringLiteral("Logs"))};
    foundation::PlainTexts texts;
    platform::NullPrompts prompts;
    platform::Clock clock;
    foundation::ErrorReporter errors{log, prompts};
    foundation::WinTools::ShellOpener shell{foundation::processStarter(), errors, texts};
    platform::HttpGet http;
    foundation::AppContext context{folder, settings, protect, regKeys, log, texts, prompts, clock, errors, shell, http};
    foundation::db::Database database{context};

    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        QDir().mkpath(dir.filePath(QStringLiteral("Logs")));
        // Month 1, day 2, hour 3, minute 4 and second 5 all differ, so a swapped field would show
        // in the closing line.
        clock.freeze(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ASSERT_TRUE(log.OpenLog());
    }
    QString logText() const
    {
        // An unreadable file gives an empty string, which would satisfy a check that some text is
        // absent; the tests pair such checks with one for text that must be there.
        QFile f(log.currentPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(TableWindowTest, TextIsPlainAndLoggedAsTableLines)
{
    table::TableWindowPlaceholder window(context, database);
    window.addText(QStringLiteral("<b>bold</b> & <i>x</i>"), false);
    window.addText(QStringLiteral(".Applying the database patch"), false);
    // The leading dot is cut from the window's text but stays in the log line.
    EXPECT_EQ(window.logText(), QStringLiteral("<b>bold</b> & <i>x</i>\nApplying the database patch"));
    const QString logged = logText();
    EXPECT_TRUE(logged.contains(QStringLiteral("<b>bold</b> & <i>x</i>")));
    EXPECT_TRUE(logged.contains(QStringLiteral(".Applying the database patch")));
}

TEST_F(TableWindowTest, ConnectIsLoggedWithoutThePasswordAndTheRestDeclines)
{
    table::TableWindowPlaceholder window(context, database);
    foundation::TableServices& services = window;
    services.connect(QStringLiteral("10.0.0.7"), QStringLiteral("1001"), QStringLiteral("sesame"), true);
    services.execute(QStringLiteral("=M;P=1"));
    EXPECT_FALSE(services.isHosting());
    EXPECT_FALSE(services.isConnectedClient());
    const QString logged = logText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Connect requested: 10.0.0.7 port 1001 spectator True")));
    EXPECT_FALSE(logged.contains(QStringLiteral("sesame")));
    EXPECT_TRUE(logged.contains(QStringLiteral("not applied: =M;P=1")));
}

TEST_F(TableWindowTest, LoadChecksTheDigestAndClosingEndsTheProgram)
{
    table::TableWindowPlaceholder window(context, database);
    window.load(); // no database open: the patch is reported, the digest check passes
    int closed = 0;
    window.setClosedHook([&closed] { ++closed; });
    window.show();
    window.close();
    // A second close must add neither a hook call nor a log line.
    window.close();
    EXPECT_EQ(closed, 1);
    const QString logged = logText();
    EXPECT_FALSE(logged.contains(QStringLiteral("MD5 not working")));
    EXPECT_EQ(logged.count(QStringLiteral("Program Closes: 1/2/2026 3:04:05 AM")), 1);
}
