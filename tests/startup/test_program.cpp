// Tavik as a program: fresh data folders and settings, answers from a file, the automation
// socket to read its state and close its window.
#include "ProgramHarness.h"

using namespace tavik::program_test;

// The hosting options are parsed and kept even though -DE opens the deck editor without a table
// window. The test reads the live state over the socket first, then closes the program and checks
// what it left on disk.
TEST_F(ProgramTest, DeckEditorAloneWithHostingOptions)
{
    User u;
    u.setAnswers({QStringLiteral("2")});
    QProcess tavik;
    u.start(tavik, {QStringLiteral("-PLAY"), QStringLiteral("4"), QStringLiteral("-SPEC"), QStringLiteral("8"),
                    QStringLiteral("-Res"), QStringLiteral("1024"), QStringLiteral("-Serve"), QStringLiteral("tpw"),
                    QStringLiteral("-Admin"), QStringLiteral("apw"), QStringLiteral("-DE")});
    // u.start also returns when the program has ended early, without failing the test, so this
    // status is what shows that the socket really answered.
    int status = 0;
    const QJsonObject state = QJsonDocument::fromJson(u.ctl({QStringLiteral("state")}, &status)).object();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(state.value(QStringLiteral("StartAtLoad")).toBool());
    EXPECT_TRUE(state.value(QStringLiteral("AllowCommands")).toBool());
    EXPECT_TRUE(state.value(QStringLiteral("DeckEditorOnly")).toBool());
    EXPECT_FALSE(state.value(QStringLiteral("TableWindowStarted")).toBool());
    // The state holds the hex MD5 of each password rather than the typed text, so the expected
    // values are hashed the same way.
    EXPECT_EQ(state.value(QStringLiteral("Password")).toString(), Md5("tpw"));
    EXPECT_EQ(state.value(QStringLiteral("ServerPass")).toString(), Md5("apw"));
    // The program has to end before the log, the answers log and the settings are read, so that
    // they are complete.
    EXPECT_EQ(u.close(tavik), 0);

    const QString log = u.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_FALSE(log.contains(QStringLiteral("tpw")));
    EXPECT_FALSE(log.contains(QStringLiteral("apw")));
    // -PLAY 4 is logged as a MaxPlayer of 3, one less than given, while -SPEC 8 is logged
    // unchanged. The language line follows from the answer "2".
    for (const char* line : {"-MaxPlayer: 3", "-MaxSpectator: 8", "Command Line Parameters: ", "Language: Deutsch ID: 2",
                             "Database Provider: "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(log.contains(QStringLiteral("{PASSWORD}")));
    EXPECT_TRUE(u.file(QStringLiteral("answers.log")).contains(QStringLiteral("Choose Language:")));
    const QString registry = u.file(QStringLiteral("cfg/Velmar/registry.ini"));
    // The leading line break makes the key start its line, so a longer key that merely ends in the
    // same name does not match.
    EXPECT_TRUE(registry.contains(QStringLiteral("\nLanguageID=2"), Qt::CaseInsensitive));
    EXPECT_TRUE(registry.contains(QStringLiteral("\nVersion=1.3.533"), Qt::CaseInsensitive));
}

// Two runs share one data folder: the first patches the database and records the version, the
// second must find that record and leave the database alone.
TEST_F(ProgramTest, TableWindowAppliesThePatchOnce)
{
    User u;
    u.setAnswers({QStringLiteral("2")});
    EXPECT_EQ(u.startAndClose({QStringLiteral("-PLAY"), QStringLiteral("4"), QStringLiteral("-Serve"),
                               QStringLiteral("tpw")}),
              0);
    const QString log = u.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_EQ(log.count(QStringLiteral(".The database patch was applied.")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Program Closes: ")));
    // The database is opened directly once the program has closed. query returns an empty string
    // on failure, so an unreadable database fails this comparison too.
    EXPECT_EQ(u.query(QStringLiteral("select Description from tlkpVersions where Version='Tavik'")),
              QStringLiteral("1.0"));

    // The same user starts again, keeping folder, settings and patched database. The checks below
    // hold only if a start begins a new log, since the first run's log contained the patch
    // message.
    EXPECT_EQ(u.startAndClose({}), 0);
    const QString second = u.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_FALSE(second.contains(QStringLiteral(".Applying the database patch")));
    EXPECT_FALSE(second.contains(QStringLiteral(".The database patch was applied.")));
    EXPECT_TRUE(second.contains(QStringLiteral("Program Starts: ")));
}

TEST_F(ProgramTest, UnknownOptionEndsWithAMessage)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    QProcess tavik;
    // Started by hand rather than with u.start, because here the program is expected to end by
    // itself and not to answer on its socket.
    tavik.setProcessEnvironment(u.env());
    tavik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavik.start(kBin + QStringLiteral("/Tavik"), {QStringLiteral("-FOO")});
    ASSERT_TRUE(tavik.waitForFinished(30000));
    EXPECT_EQ(tavik.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(tavik.exitCode(), 0);
    const QString asked = u.file(QStringLiteral("answers.log"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Unknown command line option")));
    // Counts lines whether or not the last one is terminated: "a\nb" gives 1 + 1 and "a\nb\n"
    // gives 2 + 0, both 2.
    EXPECT_EQ(asked.count(u'\n') + (asked.endsWith(u'\n') ? 0 : 1), 2); // the chooser and the message
}

TEST_F(ProgramTest, CardSetFilesAreImported)
{
    User u;
    u.setAnswers({QStringLiteral("1"), QStringLiteral("Yes")});
    // This path lies in the user's own data folder and does not exist yet; the start itself puts
    // the sample set there before importing it.
    const QString set = u.dir.filePath(QStringLiteral("Samples/Sample Cards.TavikSet"));
    EXPECT_EQ(u.startAndClose({set}), 0);
    EXPECT_NE(u.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));

    User v;
    v.setAnswers({QStringLiteral("1"), QStringLiteral("Yes")});
    // The set still comes from u's folder, so u has to outlive this start. With -ADD present the
    // import is done and the -Connect beside it is dropped, which the log check below confirms.
    EXPECT_EQ(v.startAndClose({QStringLiteral("-ADD"), set, QStringLiteral("-Connect"), QStringLiteral("127.0.0.1:1001")}),
              0);
    EXPECT_NE(v.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));
    EXPECT_FALSE(v.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Connect requested: ")));

    // Without "-ADD" the connect request is made, without its password.
    User w;
    w.setAnswers({QStringLiteral("1")});
    // The argument splits at the colons into address, port and password. The test starts no host
    // on that port, so the logged request is checked, not a connection.
    EXPECT_EQ(w.startAndClose({QStringLiteral("-Connect"), QStringLiteral("127.0.0.1:1001:sesame"),
                               QStringLiteral("-spectate")}),
              0);
    const QString log = w.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Connect requested: 127.0.0.1 port 1001 spectator True")));
    EXPECT_FALSE(log.contains(QStringLiteral("sesame")));
}

// Installed files deleted from the data folder come back at the next start, files the user changed
// stay; a settings file of which nothing can be read is kept as registry.ini.bad; a lone card-set
// path without quotes and without a blank is imported; a data folder that cannot be filled ends
// the start with its own status and names the folder.
TEST_F(ProgramTest, DataFolderSettingsAndLonePathsRecover)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    EXPECT_EQ(u.startAndClose({}), 0);
    ASSERT_TRUE(QFile::remove(u.dir.filePath(QStringLiteral("db/Language.dat"))));
    {
        // The block closes both files at its end, which flushes them before they are read back and
        // before the next start.
        QFile mine(u.dir.filePath(QStringLiteral("Tavik.htm")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mine.write("mine");
        QFile junk(u.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 37 is odd, so the values run through all 256 bytes before repeating, 8 times in 2048
        // steps: 11, 48, 85 and so on. At i = 16 the value is 91, '[', and 'y' is written instead,
        // so no section header can appear.
        for (int i = 0; i < 2048; ++i)
            junk.putChar(char((i * 37 + 11) % 256 == '[' ? 'y' : (i * 37 + 11) % 256));
    }
    // Taken before the start moves the file away. Latin-1 maps each byte to one character and
    // back, so the comparison with the .bad copy is byte for byte.
    const QByteArray junkBytes = u.file(QStringLiteral("cfg/Velmar/registry.ini")).toLatin1();
    u.setAnswers({QStringLiteral("1")});
    EXPECT_EQ(u.startAndClose({}), 0);
    EXPECT_TRUE(QFile::exists(u.dir.filePath(QStringLiteral("db/Language.dat"))));
    EXPECT_EQ(u.file(QStringLiteral("Tavik.htm")), QStringLiteral("mine"));
    EXPECT_EQ(u.file(QStringLiteral("cfg/Velmar/registry.ini.bad")).toLatin1(), junkBytes);
    EXPECT_TRUE(u.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("kept as")));

    User v;
    // The shipped set has a blank in its name, so it is copied to a path without one. QFile::copy
    // makes no folders, hence the mkpath first.
    const QString lone = v.dir.filePath(QStringLiteral("x/Sample.TavikSet"));
    QDir().mkpath(QFileInfo(lone).path());
    v.setAnswers({QStringLiteral("1")}); // the first start fills the data folder with the sample set
    EXPECT_EQ(v.startAndClose({}), 0);
    ASSERT_TRUE(QFile::copy(v.dir.filePath(QStringLiteral("Samples/Sample Cards.TavikSet")), lone));
    // Only the import question is left to answer, as the first start already settled the language.
    v.setAnswers({QStringLiteral("Yes")});
    EXPECT_EQ(v.startAndClose({lone}), 0);
    EXPECT_NE(v.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));

    User w;
    {
        // Opening for writing creates an empty regular file. No folder can be made beneath a
        // regular file, so filling "plainfile/home" fails whatever the permissions are.
        QFile plain(w.dir.filePath(QStringLiteral("plainfile")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    w.setAnswers({QStringLiteral("OK")});
    QProcessEnvironment env = w.env();
    // Only the data folder moves to the impossible path. The answers file stays in w's own folder,
    // so answers.log can still be read there afterwards.
    env.insert(QStringLiteral("TAVIK_HOME"), w.dir.filePath(QStringLiteral("plainfile/home")));
    env.remove(QStringLiteral("TAVIK_AUTOMATION"));
    QProcess tavik;
    tavik.setProcessEnvironment(env);
    tavik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavik.start(kBin + QStringLiteral("/Tavik"), {});
    ASSERT_TRUE(tavik.waitForFinished(30000));
    EXPECT_EQ(tavik.exitCode(), 5);
    const QString asked = w.file(QStringLiteral("answers.log"));
    EXPECT_TRUE(asked.contains(QStringLiteral("cannot fill its program folder"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(w.dir.filePath(QStringLiteral("plainfile/home")))) << asked.toStdString();
    // The folder failure has to be reported before the program gets as far as complaining about a
    // language file.
    EXPECT_FALSE(asked.contains(QStringLiteral("Language File"))) << asked.toStdString();
}

// One running program is driven through its windows and themes by socket commands alone, each
// window being waited for before it is used.
TEST_F(ProgramTest, KitWindowsAndThemesOverTheSocket)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    QProcess tavik;
    u.start(tavik, {});
    // Runs a command, parses its reply and reports the command's text if tavikctl fails, so a
    // broken step is named where it happens.
    const auto json = [&u](const QStringList& args) {
        int status = 0;
        const QJsonObject reply = QJsonDocument::fromJson(u.ctl(args, &status)).object();
        EXPECT_EQ(status, 0) << args.join(u' ').toStdString();
        return reply;
    };
    const auto windows = [&u] { return QString::fromUtf8(u.ctl({QStringLiteral("view")})); };
    // Hides the harness's waitFor inside this test. It polls the window list until the name is
    // present or absent as asked, for up to 10 seconds, then looks once more for the result. The
    // quotes around the name keep it from matching part of a longer one.
    const auto waitFor = [&windows](const QString& name, bool shown) {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && windows().contains(u'"' + name + u'"') != shown)
            QThread::msleep(20);
        return windows().contains(u'"' + name + u'"') == shown;
    };

    QJsonObject theme = json({QStringLiteral("theme")});
    EXPECT_FALSE(theme.value(QStringLiteral("ThemeLoaded")).toBool());
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(theme.value(QStringLiteral("Back")).toArray(), (QJsonArray{183, 183, 174}));

    json({QStringLiteral("open"), QStringLiteral("frmAsk"), QStringLiteral("Tavik"), QStringLiteral("Keep?"),
          QStringLiteral("Yes;No")});
    EXPECT_TRUE(waitFor(QStringLiteral("frmAsk"), true));
    json({QStringLiteral("ui"), QStringLiteral("frmAsk/cmdButton:1"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor(QStringLiteral("frmAsk"), false));

    theme = json({QStringLiteral("theme"), QStringLiteral("load"), u.dir.filePath(QStringLiteral("Themes/Harbour.rgb"))});
    EXPECT_TRUE(theme.value(QStringLiteral("ThemeLoaded")).toBool());
    EXPECT_TRUE(theme.value(QStringLiteral("UseThemes")).toBool());
    EXPECT_EQ(theme.value(QStringLiteral("Back")).toArray(), (QJsonArray{226, 234, 244}));

    json({QStringLiteral("open"), QStringLiteral("FrmProgressBar"), QStringLiteral("Importing"), QStringLiteral("200"),
          QStringLiteral("50")});
    EXPECT_TRUE(waitFor(QStringLiteral("FrmProgressBar"), true));
    // 50 of 200 is a quarter, shown with two decimals.
    EXPECT_TRUE(u.ctl({QStringLiteral("view"), QStringLiteral("FrmProgressBar")}).contains("\"25.00%\""));
    const QString shot = u.dir.filePath(QStringLiteral("progress.png"));
    json({QStringLiteral("grab"), QStringLiteral("FrmProgressBar"), shot});
    EXPECT_TRUE(QFile::exists(shot));

    // Names the table because the progress window is still open, and a plain close goes to the
    // front window. Closing the table must end the program even so.
    json({QStringLiteral("close"), QStringLiteral("table")});
    EXPECT_TRUE(tavik.waitForFinished(20000));
    EXPECT_EQ(tavik.exitCode(), 0);
}
