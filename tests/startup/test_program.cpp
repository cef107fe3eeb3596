// Tavik as a program: fresh data folders and settings, answers from a file, the automation
// socket to read its state and close its window.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <functional>

#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const QString kBin = QStringLiteral(TAVIK_BIN_DIR);

QString Md5(const char* text)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Md5).toHex());
}

// One user: a data folder, settings and an automation socket of its own.
struct User {
    QTemporaryDir dir;
    // Offscreen, but for a user whose screen a scenario photographs under Xvfb.
    QString platform = QStringLiteral("offscreen");
    QString home() const { return dir.path(); }
    QString socket() const { return dir.filePath(QStringLiteral("a.sock")); }
    QString answers() const { return dir.filePath(QStringLiteral("answers")); }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TAVIK_HOME"), home());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
        e.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("sys")));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        e.insert(QStringLiteral("TAVIK_PROMPTS"), answers());
        e.insert(QStringLiteral("TAVIK_AUTOMATION"), socket());
        return e;
    }

    void setAnswers(const QStringList& lines) const
    {
        QFile f(answers());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(u'\n').toUtf8() + "\n");
    }

    QString file(const QString& relative) const
    {
        QFile f(dir.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // tavikctl's reply line; status receives its exit status.
    QByteArray ctl(const QStringList& args, int* status = nullptr) const
    {
        QProcess p;
        p.start(kBin + QStringLiteral("/tavikctl"),
                QStringList{QStringLiteral("--socket"), socket(), QStringLiteral("--timeout"), QStringLiteral("5")}
                    + args);
        p.waitForFinished(10000);
        if (status)
            *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput().trimmed();
    }

    // Starts Tavik and waits until its socket answers or it has ended.
    void start(QProcess& tavik, const QStringList& args) const
    {
        tavik.setProcessEnvironment(env());
        tavik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavik.start(kBin + QStringLiteral("/Tavik"), args);
        ASSERT_TRUE(tavik.waitForStarted(10000));
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && tavik.state() == QProcess::Running) {
            int status = 0;
            ctl({QStringLiteral("ping")}, &status);
            if (status == 0)
                return;
            tavik.waitForFinished(100);
        }
    }

    // Closing while seated at another program's table keeps the seat without the closing question
    // (DisconnectSetting 5), unless the settings already hold a DisconnectSetting.
    void keepSeatWhenClosing() const
    {
        QDir().mkpath(dir.filePath(QStringLiteral("cfg/Velmar")));
        QFile ini(dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
        const bool fresh = !ini.exists();
        if (!file(QStringLiteral("cfg/Velmar/registry.ini")).contains(QStringLiteral("DisconnectSetting="))
            && ini.open(QIODevice::Append))
            ini.write(QByteArray(fresh ? "[Software\\Velmar\\Tavik\\Settings]\n" : "") + "DisconnectSetting=5\n");
    }

    // Closes the front window and returns Tavik's exit status.
    int close(QProcess& tavik) const
    {
        int status = 0;
        const QByteArray reply = ctl({QStringLiteral("close")}, &status);
        EXPECT_EQ(status, 0) << reply.constData();
        EXPECT_TRUE(tavik.waitForFinished(20000));
        return tavik.exitStatus() == QProcess::NormalExit ? tavik.exitCode() : -1;
    }

    // A start that is closed again as soon as it is up; returns the exit status.
    int startAndClose(const QStringList& args) const
    {
        QProcess tavik;
        start(tavik, args);
        return close(tavik);
    }

    QString query(const QString& sql) const
    {
        const QString name = QUuid::createUuid().toString();
        QString out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(QStringLiteral("db/Cards.mdb")));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    out = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }
};

struct ProgramTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "startup_test_program";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

} // namespace

TEST_F(ProgramTest, DeckEditorAloneWithHostingOptions)
{
    User u;
    u.setAnswers({QStringLiteral("2")});
    QProcess tavik;
    u.start(tavik, {QStringLiteral("-PLAY"), QStringLiteral("4"), QStringLiteral("-SPEC"), QStringLiteral("8"),
                    QStringLiteral("-Res"), QStringLiteral("1024"), QStringLiteral("-Serve"), QStringLiteral("tpw"),
                    QStringLiteral("-Admin"), QStringLiteral("apw"), QStringLiteral("-DE")});
    int status = 0;
    const QJsonObject state = QJsonDocument::fromJson(u.ctl({QStringLiteral("state")}, &status)).object();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(state.value(QStringLiteral("StartAtLoad")).toBool());
    EXPECT_TRUE(state.value(QStringLiteral("AllowCommands")).toBool());
    EXPECT_TRUE(state.value(QStringLiteral("DeckEditorOnly")).toBool());
    EXPECT_FALSE(state.value(QStringLiteral("TableWindowStarted")).toBool());
    EXPECT_EQ(state.value(QStringLiteral("Password")).toString(), Md5("tpw"));
    EXPECT_EQ(state.value(QStringLiteral("ServerPass")).toString(), Md5("apw"));
    EXPECT_EQ(u.close(tavik), 0);

    const QString log = u.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_FALSE(log.contains(QStringLiteral("tpw")));
    EXPECT_FALSE(log.contains(QStringLiteral("apw")));
    for (const char* line : {"-MaxPlayer: 3", "-MaxSpectator: 8", "Command Line Parameters: ", "Language: Deutsch ID: 2",
                             "Database Provider: "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(log.contains(QStringLiteral("{PASSWORD}")));
    EXPECT_TRUE(u.file(QStringLiteral("answers.log")).contains(QStringLiteral("Choose Language:")));
    const QString registry = u.file(QStringLiteral("cfg/Velmar/registry.ini"));
    EXPECT_TRUE(registry.contains(QStringLiteral("\nLanguageID=2"), Qt::CaseInsensitive));
    EXPECT_TRUE(registry.contains(QStringLiteral("\nVersion=1.3.533"), Qt::CaseInsensitive));
}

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
    EXPECT_EQ(u.query(QStringLiteral("select Description from tlkpVersions where Version='Tavik'")),
              QStringLiteral("1.0"));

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
    tavik.setProcessEnvironment(u.env());
    tavik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavik.start(kBin + QStringLiteral("/Tavik"), {QStringLiteral("-FOO")});
    ASSERT_TRUE(tavik.waitForFinished(30000));
    EXPECT_EQ(tavik.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(tavik.exitCode(), 0);
    const QString asked = u.file(QStringLiteral("answers.log"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Unknown command line option")));
    EXPECT_EQ(asked.count(u'\n') + (asked.endsWith(u'\n') ? 0 : 1), 2); // the chooser and the message
}

TEST_F(ProgramTest, CardSetFilesAreImported)
{
    User u;
    u.setAnswers({QStringLiteral("1"), QStringLiteral("Yes")});
    const QString set = u.dir.filePath(QStringLiteral("Samples/Sample Cards.TavikSet"));
    EXPECT_EQ(u.startAndClose({set}), 0);
    EXPECT_NE(u.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));

    User v;
    v.setAnswers({QStringLiteral("1"), QStringLiteral("Yes")});
    EXPECT_EQ(v.startAndClose({QStringLiteral("-ADD"), set, QStringLiteral("-Connect"), QStringLiteral("127.0.0.1:1001")}),
              0);
    EXPECT_NE(v.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));
    EXPECT_FALSE(v.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Connect requested: ")));

    // Without "-ADD" the connect request is made, without its password.
    User w;
    w.setAnswers({QStringLiteral("1")});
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
        QFile mine(u.dir.filePath(QStringLiteral("Tavik.htm")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mine.write("mine");
        QFile junk(u.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < 2048; ++i)
            junk.putChar(char((i * 37 + 11) % 256 == '[' ? 'y' : (i * 37 + 11) % 256));
    }
    const QByteArray junkBytes = u.file(QStringLiteral("cfg/Velmar/registry.ini")).toLatin1();
    u.setAnswers({QStringLiteral("1")});
    EXPECT_EQ(u.startAndClose({}), 0);
    EXPECT_TRUE(QFile::exists(u.dir.filePath(QStringLiteral("db/Language.dat"))));
    EXPECT_EQ(u.file(QStringLiteral("Tavik.htm")), QStringLiteral("mine"));
    EXPECT_EQ(u.file(QStringLiteral("cfg/Velmar/registry.ini.bad")).toLatin1(), junkBytes);
    EXPECT_TRUE(u.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("kept as")));

    User v;
    const QString lone = v.dir.filePath(QStringLiteral("x/Sample.TavikSet"));
    QDir().mkpath(QFileInfo(lone).path());
    v.setAnswers({QStringLiteral("1")}); // the first start fills the data folder with the sample set
    EXPECT_EQ(v.startAndClose({}), 0);
    ASSERT_TRUE(QFile::copy(v.dir.filePath(QStringLiteral("Samples/Sample Cards.TavikSet")), lone));
    v.setAnswers({QStringLiteral("Yes")});
    EXPECT_EQ(v.startAndClose({lone}), 0);
    EXPECT_NE(v.query(QStringLiteral("select count(*) from tblCards where CardID between 60615001 and 60615999")),
              QStringLiteral("0"));

    User w;
    {
        QFile plain(w.dir.filePath(QStringLiteral("plainfile")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    w.setAnswers({QStringLiteral("OK")});
    QProcessEnvironment env = w.env();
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
    EXPECT_FALSE(asked.contains(QStringLiteral("Language File"))) << asked.toStdString();
}

TEST_F(ProgramTest, KitWindowsAndThemesOverTheSocket)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    QProcess tavik;
    u.start(tavik, {});
    const auto json = [&u](const QStringList& args) {
        int status = 0;
        const QJsonObject reply = QJsonDocument::fromJson(u.ctl(args, &status)).object();
        EXPECT_EQ(status, 0) << args.join(u' ').toStdString();
        return reply;
    };
    const auto windows = [&u] { return QString::fromUtf8(u.ctl({QStringLiteral("view")})); };
    const auto waitFor = [&windows](const QString& name, bool shown) {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && windows().contains(u'"' + name + u'"') != shown)
            QThread::msleep(20);
        return windows().contains(u'"' + name + u'"') == shown;
    };

    QJsonObject theme = json({QStringLiteral("theme")});
    EXPECT_FALSE(theme.value(QStringLiteral("ThemeLoaded")).toBool());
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
    EXPECT_TRUE(u.ctl({QStringLiteral("view"), QStringLiteral("FrmProgressBar")}).contains("\"25.00%\""));
    const QString shot = u.dir.filePath(QStringLiteral("progress.png"));
    json({QStringLiteral("grab"), QStringLiteral("FrmProgressBar"), shot});
    EXPECT_TRUE(QFile::exists(shot));

    json({QStringLiteral("close"), QStringLiteral("table")});
    EXPECT_TRUE(tavik.waitForFinished(20000));
    EXPECT_EQ(tavik.exitCode(), 0);
}

namespace {

QJsonObject reply(const User& u, const QStringList& args)
{
    return QJsonDocument::fromJson(u.ctl(args)).object();
}

QJsonObject tableState(const User& u)
{
    return reply(u, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state").toObject();
}

QJsonObject seatOf(const QJsonObject& state, int seat)
{
    for (const QJsonValue& s : state.value("seats").toArray()) {
        if (s.toObject().value("seat").toInt() == seat)
            return s.toObject();
    }
    return {};
}

QStringList sharedDump(const User& u)
{
    QStringList shared;
    bool in = false;
    for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray()) {
        const QString line = v.toString();
        if (line.startsWith(u'['))
            in = line == QLatin1String("[shared]");
        else if (in)
            shared.append(line);
    }
    return shared;
}

bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace

// Gives a user a card database made by carddb-gen from the installed schema and lookups and the
// test cards of tests/data/db (1001 to 1003), before the first start seeds the rest of the folder.
static bool seedTestCards(const User& u)
{
    const QString dataDb = QStringLiteral(TAVIK_SOURCE_DIR "/data/db");
    const QString testDb = QStringLiteral(TAVIK_SOURCE_DIR "/tests/data/db");
    QFile seed(dataDb + QStringLiteral("/seed.sql"));
    QFile lookups(u.dir.filePath(QStringLiteral("lookups.sql")));
    if (!seed.open(QIODevice::ReadOnly) || !lookups.open(QIODevice::WriteOnly))
        return false;
    while (!seed.atEnd()) {
        const QByteArray line = seed.readLine();
        if (line.startsWith("INSERT INTO tlkp"))
            lookups.write(line);
    }
    lookups.close();
    if (!QDir().mkpath(u.dir.filePath(QStringLiteral("db"))))
        return false;
    QProcess gen;
    gen.start(QStringLiteral(TAVIK_CARDDB_GEN),
              {QStringLiteral("db"), QStringLiteral("--out"), u.dir.filePath(QStringLiteral("db/Cards.mdb")),
               QStringLiteral("--password"), QStringLiteral("k5?z27wq_?"), QStringLiteral("--schema"),
               dataDb + QStringLiteral("/schema.sql"), QStringLiteral("--seed"), lookups.fileName(),
               QStringLiteral("--seed"), testDb + QStringLiteral("/cards.sql"), QStringLiteral("--seed"),
               testDb + QStringLiteral("/card1003.sql")});
    return gen.waitForFinished(30000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

// The line of the user's dump that begins with the prefix; empty when none does.
static QString dumpLine(const User& u, const QString& prefix)
{
    for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
        if (v.toString().startsWith(prefix))
            return v.toString();
    return QString();
}

// A new card of that number and card id on top of the seat's library, by the user's own messages.
static void intoLibrary(const User& u, int seat, int number, int id)
{
    u.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=%3").arg(id).arg(number).arg(seat)});
    u.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(number)});
    u.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=%1;F=PLAY;T=LIBRARY;P=%1;S=%2").arg(seat).arg(number)});
}

// A hosts on a port from the system with password "pw" and B joins it; both on a 1024x768 screen.
// Returns the port once B holds seat 1 on A, else 0.
static int hostAndJoin(const User& a, QProcess& alice, const User& b, QProcess& bob)
{
    a.setAnswers({QStringLiteral("1")});
    b.setAnswers({QStringLiteral("1")});
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    a.start(alice, QStringList{QStringLiteral("-NAME"), QStringLiteral("Alice")} + screen
                       + QStringList{QStringLiteral("-SERVE"), QStringLiteral("pw"), QStringLiteral("-STARTPORT"),
                                     QStringLiteral("0")});
    const int port = tableState(a).value("port").toInt();
    EXPECT_GT(port, 0) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    if (port <= 0)
        return 0;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), QStringLiteral("Bob")} + screen
                     + QStringList{QStringLiteral("-CONNECT"), QStringLiteral("127.0.0.1:%1:pw").arg(port)});
    const bool seated = waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == QLatin1String("Bob"); });
    EXPECT_TRUE(seated) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    return seated ? port : 0;
}

// Two programs at one table: A hosts on a port the system picks, B joins; each window shows both
// seats, a life set on B shows on A, both keep the same shared state, and A's window modes and
// closing work from the automation socket.
TEST_F(ProgramTest, TwoProgramsShareATable)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    const QString log = a.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("PlayArea: 1024x768, left=315")));
    EXPECT_TRUE(log.contains(QStringLiteral("Background: ")));
    EXPECT_FALSE(log.contains(QStringLiteral("MD5 not working")));
    const QJsonObject state = tableState(a);
    EXPECT_EQ(seatOf(state, 0).value("name").toString(), "Alice");
    EXPECT_EQ(seatOf(state, 0).value("rect").toArray().at(0).toInt(), 315);
    EXPECT_EQ(seatOf(state, 0).value("rect").toArray().at(1).toInt(), 0);
    EXPECT_EQ(seatOf(state, 1).value("rect").toArray().at(0).toInt(), 315);
    EXPECT_EQ(seatOf(state, 1).value("rect").toArray().at(1).toInt(), 548);

    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETLIFE;I=1;VALUE=17")});
    EXPECT_TRUE(waitFor([&] {
        return reply(a, {QStringLiteral("view"), QStringLiteral("table/lblLife:1")})
                   .value("window").toObject().value("text").toString() == QLatin1String("17");
    })) << a.ctl({QStringLiteral("view"), QStringLiteral("table/lblLife:1")}).constData();
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    EXPECT_FALSE(sharedDump(a).isEmpty());

    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuMainWindowed"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return tableState(a).value("mode").toInt() == 4; }));
    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuMainFullscreen"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        return tableState(a).value("geometry").toArray() == QJsonArray{0, 0, 1024, 768};
    })) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();

    EXPECT_EQ(reply(a, {QStringLiteral("close"), QStringLiteral("table")}).value("ok").toBool(), true);
    EXPECT_TRUE(alice.waitForFinished(20000));
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Program Closes: ")));
    const QString bobLog = b.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_TRUE(bobLog.contains(QStringLiteral("Connect requested: 127.0.0.1 port %1").arg(port)));
    EXPECT_FALSE(bobLog.contains(QStringLiteral("pw")));
    b.close(bob);
}

// Hosting and joining through the dialogs: A hosts from the host dialog, B joins from the
// connect dialog, which shows its password masked and remembers the server in its list.
TEST_F(ProgramTest, HostAndConnectDialogsJoinTwoPrograms)
{
    User a;
    User b;
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    const auto ui = [](const User& u, const QString& path, const QString& action, const QString& value = QString()) {
        QStringList args{QStringLiteral("ui"), path, action};
        if (!value.isEmpty())
            args.append(value);
        return reply(u, args).value("ok").toBool();
    };
    QProcess alice;
    a.start(alice, QStringList{QStringLiteral("-NAME"), QStringLiteral("Alice")} + screen);
    ASSERT_TRUE(ui(a, QStringLiteral("table/mnuMainServe"), QStringLiteral("trigger")));
    ASSERT_TRUE(waitFor([&] { return reply(a, {QStringLiteral("view"), QStringLiteral("frmServer")}).value("ok").toBool(); }));
    ui(a, QStringLiteral("frmServer/txtPassword"), QStringLiteral("set"), QStringLiteral("pw"));
    ui(a, QStringLiteral("frmServer/txtPort"), QStringLiteral("set"), QStringLiteral("17101"));
    ui(a, QStringLiteral("frmServer/cmdOK"), QStringLiteral("click"));
    // 17101, or the next free port when another program holds it.
    ASSERT_TRUE(waitFor([&] { return tableState(a).value("port").toInt() > 0; }));
    const QString port = QString::number(tableState(a).value("port").toInt());
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("127.0.0.1:") + port); }))
        << a.file(QStringLiteral("Logs/Tavik.log")).toStdString();

    QProcess bob;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), QStringLiteral("Bob")} + screen);
    ASSERT_TRUE(ui(b, QStringLiteral("table/mnuMainConnect"), QStringLiteral("trigger")));
    ASSERT_TRUE(waitFor([&] { return reply(b, {QStringLiteral("view"), QStringLiteral("frmConnect")}).value("ok").toBool(); }));
    ui(b, QStringLiteral("frmConnect/cboServer"), QStringLiteral("set"), QStringLiteral("127.0.0.1"));
    ui(b, QStringLiteral("frmConnect/txtPort"), QStringLiteral("set"), port);
    ui(b, QStringLiteral("frmConnect/txtPassword"), QStringLiteral("set"), QStringLiteral("pw"));
    ui(b, QStringLiteral("frmConnect/txtNotes"), QStringLiteral("set"), QStringLiteral("club night"));
    const QByteArray shown = b.ctl({QStringLiteral("view"), QStringLiteral("frmConnect")});
    EXPECT_TRUE(shown.contains("\"***\"")) << shown.constData();
    EXPECT_TRUE(shown.contains("club night")) << shown.constData();
    EXPECT_FALSE(shown.contains("\"pw\"")) << shown.constData();
    ui(b, QStringLiteral("frmConnect/cmdOK"), QStringLiteral("click"));
    EXPECT_TRUE(waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == QLatin1String("Bob"); }))
        << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_EQ(b.file(QStringLiteral("ServerList.svl")), QStringLiteral("127.0.0.1\t") + port + QStringLiteral("\tpw\t\tclub night\r\n"));
    EXPECT_FALSE(b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("\tpw")));
    b.close(bob);
    a.close(alice);
}

// Chat between two programs: a line typed at B reaches A's log and box whole; with A's chat
// colours on, B's next line shows in B's seat colour; B's predefined sentence arrives unbroken.
TEST_F(ProgramTest, TwoProgramsChat)
{
    User a;
    User b;
    a.setAnswers({QStringLiteral("1")});
    b.setAnswers({QStringLiteral("1")});
    {
        QDir().mkpath(b.dir.filePath(QStringLiteral("cfg/Velmar")));
        QFile ini(b.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Software\\Velmar\\Tavik\\Settings]\nSentence1=gg; well=played\nPlayerColor=33023\n");
    }
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    QProcess alice;
    a.start(alice, QStringList{QStringLiteral("-NAME"), QStringLiteral("Alice")} + screen
                       + QStringList{QStringLiteral("-SERVE"), QStringLiteral("pw"), QStringLiteral("-STARTPORT"),
                                     QStringLiteral("0")});
    const int port = tableState(a).value("port").toInt();
    ASSERT_GT(port, 0);
    QProcess bob;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), QStringLiteral("Bob")} + screen
                     + QStringList{QStringLiteral("-CONNECT"), QStringLiteral("127.0.0.1:%1:pw").arg(port)});
    ASSERT_TRUE(waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == QLatin1String("Bob"); }));

    // The fragments of A's last chat line: "text=#colour".
    const auto lastLine = [&a] {
        const QJsonArray lines = tableState(a).value("chat").toArray();
        QStringList out;
        for (const QJsonValue f : lines.last().toArray())
            out.append(f.toObject().value("text").toString() + u'=' + f.toObject().value("colour").toString());
        return out.join(u'|');
    };
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("hello;x=1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return lastLine() == QLatin1String("Bob: hello;x=1=#ffffff"); })) << lastLine().toStdString();
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("@Bob: hello;x=1\r\n")));

    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuChatShowColors"), QStringLiteral("trigger")});
    const QString bobColour = QStringLiteral("#ff8000"); // PlayerColor 33023, 0x00BBGGRR
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("again")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return lastLine() == QStringLiteral("Bob: again=") + bobColour; }))
        << lastLine().toStdString() << " " << bobColour.toStdString();

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuSentence1"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("gg; well=played")); }));

    a.close(alice);
    b.close(bob);
}

// B's zone menu from the automation socket: a mulligan of seven cards leaves A with B's announced
// order, and B's library made visible to seat 0 shows on A with the log line on both.
TEST_F(ProgramTest, ZoneMenuMulliganAndVisibilityBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    // Ten cards of the card database into B's library, seven of them drawn.
    for (int n = 101; n <= 110; ++n) {
        b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=1").arg(50615000 + n - 100).arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=PLAY;T=LIBRARY;P=1;S=%1").arg(n)});
    }
    b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=7")});
    const auto zoneLine = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray()) {
            if (v.toString().startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' ')))
                return v.toString().section(QStringLiteral("cards="), 1);
        }
        return QString();
    };
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, "HAND").count(QLatin1Char(',')) == 6; }));

    // The mulligan through B's zone menu, its question answered ahead.
    b.ctl({QStringLiteral("answer"), QStringLiteral("Yes")});
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("HAND")});
    EXPECT_TRUE(menu.value("shown").toBool());
    EXPECT_EQ(menu.value("default").toString(), "mnuDeckShowCard");
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckMull"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        return zoneLine(a, "HAND").count(QLatin1Char(',')) == 5 && zoneLine(a, "LIBRARY").count(QLatin1Char(',')) == 3;
    })) << zoneLine(a, "HAND").toStdString();
    // A holds B's announced order.
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob shuffles")));

    // B's library made visible to seat 0.
    reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckVisibleTo:0"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray()) {
            if (v.toString().startsWith(QStringLiteral("zone 1 LIBRARY ")))
                return v.toString().contains(QStringLiteral(" visible=0 "));
        }
        return false;
    }));
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob has set his Library visible to Alice")); }));
    EXPECT_TRUE(waitFor([&] {
        return b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob has set his Library visible to Alice"));
    }));

    b.close(bob);
    a.close(alice);
}

// Drags from B's automation socket: B's library grabbed 10,20 pixels in and dropped on the table
// puts its top card in play with its corner 10,20 pixels up-left of the point, at the same place
// on A; that card dropped on B's graveyard goes there on A; on A's graveyard it sends nothing.
TEST_F(ProgramTest, DragAndDropBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    for (int n = 101; n <= 103; ++n) {
        b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=1").arg(1000 + n - 100).arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=PLAY;T=LIBRARY;P=1;S=%1").arg(n)});
    }
    // "card N ... inplay=1 left=L top=T" of the dump, and the cards of a zone.
    const auto dumpLine = [](const User& u, const QString& start) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(start))
                return v.toString();
        return QString();
    };
    const auto zoneCards = [&](const User& u, const char* zone) {
        const QString cards =
            dumpLine(u, QStringLiteral("zone 1 ") + QLatin1String(zone) + u' ').section(QStringLiteral("cards=["), 1).section(u']', 0, 0);
        return cards.isEmpty() ? QStringList() : cards.split(u',');
    };
    ASSERT_TRUE(waitFor([&] { return zoneCards(a, "LIBRARY").size() == 3; })) << dumpLine(a, QStringLiteral("zone 1 LIBRARY")).toStdString();

    const QJsonObject dropped = reply(b, {QStringLiteral("drop"), QStringLiteral("library:1"), QStringLiteral("background"),
                                          QStringLiteral("400,300"), QStringLiteral("--grab"), QStringLiteral("10,20")});
    const QJsonArray messages = dropped.value("messages").toArray();
    ASSERT_EQ(messages.size(), 1) << QJsonDocument(dropped).toJson().constData();
    const QString m = messages.at(0).toString();
    EXPECT_TRUE(m.startsWith(QStringLiteral("=M;SP=1;P=1;F=LIBRARY;T=PLAY;S=1;X="))) << m.toStdString();
    const int x = m.section(QStringLiteral(";X="), 1).section(u';', 0, 0).toInt();
    const int y = m.section(QStringLiteral(";Y="), 1).section(u';', 0, 0).toInt();
    ASSERT_TRUE(waitFor([&] { return zoneCards(a, "LIBRARY").size() == 2; }));
    QJsonObject inPlay;
    for (const QJsonValue& v : tableState(b).value("cards").toArray())
        inPlay = v.toObject();
    const int number = inPlay.value("number").toInt();
    ASSERT_GE(number, 101) << QJsonDocument(tableState(b)).toJson().constData();
    // The play area starts at the left panel's 315 pixels; the card's corner is the point less the grab.
    const QJsonArray rect = inPlay.value("rect").toArray();
    EXPECT_NEAR(rect.at(0).toInt(), 315 + 400 - 10, 1);
    EXPECT_NEAR(rect.at(1).toInt(), 300 - 20, 1);
    // Both machines hold it at the message's centre less half a card (15 units a pixel here).
    const QString card = QStringLiteral("card %1 ").arg(number);
    ASSERT_TRUE(waitFor([&] { return dumpLine(a, card).contains(QStringLiteral("inplay=1")); }));
    EXPECT_EQ(dumpLine(a, card), dumpLine(b, card));
    const int left = dumpLine(a, card).section(QStringLiteral(" left="), 1).section(u' ', 0, 0).toInt();
    const int top = dumpLine(a, card).section(QStringLiteral(" top="), 1).section(u' ', 0, 0).toInt();
    EXPECT_NEAR(x - left, rect.at(2).toInt() * 15 / 2.0, 15);
    EXPECT_NEAR(y - top, rect.at(3).toInt() * 15 / 2.0, 15);
    EXPECT_FALSE(zoneCards(b, "LIBRARY").contains(QString::number(number)));

    // Onto A's graveyard: a card goes only to its owner's zones. Onto B's: there on A.
    const QString source = QStringLiteral("card:%1").arg(number);
    const QJsonObject refused = reply(b, {QStringLiteral("drop"), source, QStringLiteral("graveyard:0"), QStringLiteral("5,5")});
    EXPECT_TRUE(refused.value("ok").toBool());
    EXPECT_TRUE(refused.value("messages").toArray().isEmpty()) << QJsonDocument(refused).toJson().constData();
    const QJsonObject moved = reply(b, {QStringLiteral("drop"), source, QStringLiteral("graveyard:1"), QStringLiteral("5,5")});
    EXPECT_EQ(moved.value("messages").toArray(),
              QJsonArray{QStringLiteral("=M;SP=1;F=PLAY;T=GRAVEYARD;P=1;S=%1;B=0").arg(number)});
    EXPECT_TRUE(waitFor([&] { return zoneCards(a, "GRAVEYARD") == QStringList{QString::number(number)}; }))
        << dumpLine(a, QStringLiteral("zone 1 GRAVEYARD")).toStdString();
    b.close(bob);
    a.close(alice);
}

// Cards in play between two programs on the test cards: a card B puts into play shows on A where B shows it; B's
// middle click targets it (a white action border on A) and B's double click taps it (tapped on A,
// the same top-left).
TEST_F(ProgramTest, CardsInPlayShowOnBothMachines)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const QString title = QStringLiteral("SELECT CardTitle FROM tblCards WHERE CardID = 1001");
    EXPECT_FALSE(a.query(title).isEmpty());
    EXPECT_EQ(a.query(title), b.query(title));
    const auto card = [](const User& u) {
        for (const QJsonValue& v : tableState(u).value("cards").toArray())
            if (v.toObject().value("number").toInt() == 5)
                return v.toObject();
        return QJsonObject();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    ASSERT_TRUE(waitFor([&] { return !card(a).isEmpty(); })) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    const QJsonArray placed = card(a).value("rect").toArray();
    EXPECT_EQ(placed, card(b).value("rect").toArray());
    // The message names the card's centre in virtual units: 400, 200 pixels on this screen.
    EXPECT_NEAR(placed.at(0).toInt() + placed.at(2).toInt() / 2.0, 400, 1.5);
    EXPECT_NEAR(placed.at(1).toInt() + placed.at(3).toInt() / 2.0, 200, 1.5);

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("mclick")});
    EXPECT_TRUE(waitFor([&] { return card(a).value("action").toString() == QLatin1String("#ffffff"); }))
        << QJsonDocument(card(a)).toJson().constData();
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("dblclick")});
    EXPECT_TRUE(waitFor([&] { return card(a).value("tapped").toBool(); })) << QJsonDocument(card(a)).toJson().constData();
    const QJsonArray tapped = card(a).value("rect").toArray();
    EXPECT_EQ(tapped.at(0), placed.at(0));
    EXPECT_EQ(tapped.at(1), placed.at(1));
    EXPECT_EQ(tapped.at(2), placed.at(3));
    b.close(bob);
    a.close(alice);
}

// The card menu between two programs: B opens the menu on its card 5 through the socket, sets its
// counter with a scripted answer, clones it and buries it; A's dump follows each step.
TEST_F(ProgramTest, CardMenuActionsReachTheOtherProgram)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto dumpLine = [](const User& u, const QString& prefix) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(prefix))
                return v.toString();
        return QString();
    };
    const auto cardRect = [](const User& u, int number) {
        for (const QJsonValue& v : tableState(u).value("cards").toArray())
            if (v.toObject().value("number").toInt() == number)
                return v.toObject().value("rect").toArray();
        return QJsonArray();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    ASSERT_TRUE(waitFor([&] { return !cardRect(a, 5).isEmpty(); }));

    // B's own card: the full set of entries.
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("card"), QStringLiteral("5")});
    ASSERT_TRUE(menu.value("ok").toBool()) << QJsonDocument(menu).toJson().constData();
    QStringList shown;
    for (const QJsonValue& v : menu.value("items").toArray())
        if (v.toObject().value("visible").toBool())
            shown.append(v.toObject().value("name").toString());
    for (const char* name : {"mnuCardTap", "mnuCardAttack", "mnuCardBlock", "mnuCardSetCounter", "mnuCardSetText",
                             "mnuCardUnsummon", "mnuCardBury", "mnuCardRemove", "mnuCardGiveControlTo", "mnuCardClone",
                             "mnuCardInfo"})
        EXPECT_TRUE(shown.contains(QLatin1String(name))) << name << " in " << shown.join(u' ').toStdString();

    b.ctl({QStringLiteral("answer"), QStringLiteral("2;x")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardSetCounter"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return dumpLine(a, QStringLiteral("card 5 ")).contains(QStringLiteral("counter=\"2;x\"")); }))
        << dumpLine(a, QStringLiteral("card 5 ")).toStdString();

    // The clone: a token of seat 1 with the text "-Clone- ", touching card 5 on its right.
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardClone"), QStringLiteral("trigger")});
    QString clone;
    EXPECT_TRUE(waitFor([&] {
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(QStringLiteral("card ")) && v.toString().contains(QStringLiteral("text=\"-Clone- \"")))
                clone = v.toString();
        return !clone.isEmpty();
    }));
    EXPECT_TRUE(clone.contains(QStringLiteral(" id=1001 owner=1 controller=1 token=1 "))) << clone.toStdString();
    EXPECT_TRUE(clone.contains(QStringLiteral("counter=\"2;x\""))) << clone.toStdString();
    const int cloneNumber = clone.section(u' ', 1, 1).toInt();
    const QJsonArray original = cardRect(a, 5);
    const QJsonArray copy = cardRect(a, cloneNumber);
    ASSERT_EQ(copy.size(), 4);
    EXPECT_NEAR(copy.at(0).toInt(), original.at(0).toInt() + original.at(2).toInt(), 1);
    EXPECT_NEAR(copy.at(1).toInt(), original.at(1).toInt(), 1);

    // Bury: card 5 goes to its owner's graveyard.
    reply(b, {QStringLiteral("menu"), QStringLiteral("card"), QStringLiteral("5")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardBury"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return dumpLine(a, QStringLiteral("zone 1 GRAVEYARD ")).contains(QStringLiteral("cards=[5]")); }))
        << dumpLine(a, QStringLiteral("zone 1 GRAVEYARD ")).toStdString();
    b.close(bob);
    a.close(alice);
}

// Pile and hand events between two programs: B's double click on its library pile draws the top
// card into seat 1's hand on A; a click on the hand row shows that card in B's big card view.
TEST_F(ProgramTest, LibraryDoubleClickDrawsOnBothMachines)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto zoneLine = dumpLine;
    for (int n = 101; n <= 102; ++n)
        intoLibrary(b, 1, n, 1000 + n - 100);
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).contains(QStringLiteral("cards=[102,101]")); }))
        << zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).toStdString();
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgLibrary:1"), QStringLiteral("dblclick")});
    EXPECT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[102]")); }))
        << zoneLine(a, QStringLiteral("zone 1 HAND ")).toStdString();
    // Seat 0's library is not B's to draw from.
    a.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1003;I=201;P=0")});
    a.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=201;X=100;Y=100")});
    a.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=0;F=PLAY;T=LIBRARY;P=0;S=201")});
    ASSERT_TRUE(waitFor([&] { return zoneLine(b, QStringLiteral("zone 0 LIBRARY ")).contains(QStringLiteral("cards=[201]")); }));
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgLibrary:0"), QStringLiteral("dblclick")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/lstHand:1"), QStringLiteral("click"), QStringLiteral("0")});
    EXPECT_TRUE(waitFor([&] {
        return reply(b, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state").toObject()
                   .value("bigCard").toString() == QLatin1String("id:1002");
    })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_TRUE(zoneLine(a, QStringLiteral("zone 0 LIBRARY ")).contains(QStringLiteral("cards=[201]")));
    EXPECT_TRUE(zoneLine(a, QStringLiteral("zone 0 HAND ")).contains(QStringLiteral("cards=[]")));
    b.close(bob);
    a.close(alice);
}

// The player menu's reset between two programs: B changes who sees and controls its zones, then
// resets its seat through the menu (the question answered ahead); A's dump shows seat 1's zones
// with the default codes again and B's life at 20.
TEST_F(ProgramTest, PlayerMenuResetRestoresTheDefaultZoneCodes)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto zoneLine = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' ')))
                return v.toString().section(QStringLiteral(" visible="), 1).section(QStringLiteral(" cards="), 0, 0);
        return QString();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=VISIBLE;P=1;T=LIBRARY;F=-1")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETCONTROL;I=1;D=GRAVEYARD;C=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETLIFE;I=1;VALUE=7")});
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, "LIBRARY").startsWith(QStringLiteral("-1 ")); }));

    b.ctl({QStringLiteral("answer"), QStringLiteral("OK")});
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    EXPECT_TRUE(menu.value("shown").toBool());
    EXPECT_EQ(menu.value("tag").toString(), "1");
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerReset"), QStringLiteral("trigger")});
    // Visibility, reveal and control per zone: the defaults with 0 read as the seat.
    struct Codes {
        const char* zone;
        const char* codes;
    };
    for (const Codes& c : {Codes{"GRAVEYARD", "-1 reveal=-1 control=1"}, Codes{"LIBRARY", "-2 reveal=1 control=1"},
                           Codes{"HAND", "1 reveal=1 control=1"}, Codes{"TEMPSTACK", "1 reveal=1 control=1"},
                           Codes{"REMOVED", "-1 reveal=-1 control=1"}, Codes{"SIDEBOARD", "-2 reveal=1 control=1"}})
        EXPECT_TRUE(waitFor([&] { return zoneLine(a, c.zone).startsWith(QLatin1String(c.codes)); }))
            << c.zone << ": " << zoneLine(a, c.zone).toStdString();
    EXPECT_TRUE(waitFor([&] {
        return reply(a, {QStringLiteral("view"), QStringLiteral("table/lblLife:1")}).value("window").toObject().value("text").toString()
            == QLatin1String("20");
    }));
    b.close(bob);
    a.close(alice);
}

// The zone viewer between two programs: B looks at the top three cards of its library (A logs the
// viewing), draws the selected card with the viewer's button, closes the viewer (A logs the end of
// the viewing); a full view closed the same way is followed on A by B's shuffle.
TEST_F(ProgramTest, ZoneViewerBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    b.platform = qEnvironmentVariable("TAVIK_SHOT_PLATFORM", QStringLiteral("offscreen"));
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto zoneLine = dumpLine;
    for (int n = 101; n <= 110; ++n)
        intoLibrary(b, 1, n, 1001 + n % 2);
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).count(QLatin1Char(',')) == 9; }))
        << zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).toStdString();
    const auto viewer = [](const User& u) { return tableState(u).value("viewer").toObject(); };
    const auto log = [](const User& u) { return u.file(QStringLiteral("Logs/Tavik.log")); };

    // The top three of B's library.
    b.ctl({QStringLiteral("answer"), QStringLiteral("3")});
    EXPECT_TRUE(reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")})
                    .value("shown")
                    .toBool());
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckShow"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 3; })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_TRUE(viewer(b).value("caption").toString().endsWith(QStringLiteral(" (top 3)")));
    EXPECT_EQ(viewer(b).value("deckCount").toInt(), 3);
    EXPECT_EQ(viewer(b).value("selected").toInt(), 0);
    EXPECT_TRUE(viewer(b).value("buttons").toArray().contains(QStringLiteral("cmdDraw")));
    EXPECT_TRUE(waitFor([&] { return log(a).contains(QStringLiteral("top 3 cards")); })) << log(a).right(600).toStdString();
    // The find box selects the first title that begins with the typed text.
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/txtCardFind"), QStringLiteral("type"), QStringLiteral("em")});
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("selected").toInt() == 1; })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_EQ(viewer(b).value("find").toString(), QStringLiteral("em"));
    // With TAVIK_SHOTS (and B on Xvfb through TAVIK_SHOT_PLATFORM=xcb): B's screen with the viewer.
    if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        b.ctl({QStringLiteral("grab"), QStringLiteral("screen"), QDir(shots).filePath(QStringLiteral("zone-viewer.png"))});
    }
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/lstLibrary"), QStringLiteral("click"), QStringLiteral("0")});
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("selected").toInt() == 0; }));

    // Drawing through the viewer: the card is in seat 1's hand on A; the viewer keeps two rows.
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdDraw"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[110]")); }))
        << zoneLine(a, QStringLiteral("zone 1 HAND ")).toStdString();
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 2; }));

    // Closing: the end of the viewing on A; a partial view is not shuffled.
    const qsizetype before = log(a).size();
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdCancelButton"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return log(a).mid(before).contains(QStringLiteral("top 3 cards")); })) << log(a).right(600).toStdString();
    EXPECT_FALSE(viewer(b).value("open").toBool());
    EXPECT_FALSE(log(a).mid(before).contains(QStringLiteral("shuffle"), Qt::CaseInsensitive));

    // A full view of the nine left, closed the same way: B's library is shuffled, A logs it.
    b.ctl({QStringLiteral("answer"), QStringLiteral("9")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckShow"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 9; }));
    EXPECT_EQ(viewer(b).value("deckCount").toInt(), -1);
    const qsizetype full = log(a).size();
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdCancelButton"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return log(a).mid(full).contains(QStringLiteral("Bob shuffles")); })) << log(a).right(600).toStdString();
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    b.close(bob);
    a.close(alice);
}

// The player controls between two programs: B's dice roll shows in A's log; B's tokens, made
// from the installed token list through the table's right-click menu, lie on A 400 units apart.
TEST_F(ProgramTest, DiceAndTokensBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/cmdDiceRoll"), QStringLiteral("click")});
    const QRegularExpression rolled(QStringLiteral("Bob rolled\\s*#?([1-6])\\b"));
    EXPECT_TRUE(waitFor([&] { return rolled.match(a.file(QStringLiteral("Logs/Tavik.log"))).hasMatch(); }))
        << a.file(QStringLiteral("Logs/Tavik.log")).right(600).toStdString();

    b.ctl({QStringLiteral("answer"), QStringLiteral("3")});
    b.ctl({QStringLiteral("answer"), QStringLiteral("2/2 green wolf")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgBackground"), QStringLiteral("rclick"), QStringLiteral("500,400")});
    const QByteArray item = b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuFormTokenCardGreen:0"), QStringLiteral("trigger")});
    const auto tokens = [&a] {
        QList<int> lefts;
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray()) {
            const QString line = v.toString();
            if (line.startsWith(QStringLiteral("card ")) && line.contains(QStringLiteral(" owner=1 "))
                && line.contains(QStringLiteral(" token=1 ")) && line.contains(QStringLiteral("text=\"2/2 green wolf\"")))
                lefts.append(line.section(QStringLiteral(" left="), 1).section(u' ', 0, 0).toInt());
        }
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    };
    ASSERT_TRUE(waitFor([&] { return tokens().size() == 3; }))
        << item.constData() << "\n" << b.file(QStringLiteral("Logs/Tavik.log")).right(800).toStdString();
    const QList<int> lefts = tokens();
    EXPECT_EQ(lefts[1] - lefts[0], 400);
    EXPECT_EQ(lefts[2] - lefts[1], 400);
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("creates 3 tokens")); }));

    b.close(bob);
    a.close(alice);
}

// Decks between two programs on the starter database: B loads its forty-card deck with five in the
// sideboard through loaddeck; both logs hold B's legality report and A's dump shows the cards in
// seat 1. B saves the seat from the player menu as "Kept" (45 rows); saving again as "kept" is
// refused and adds no deck.
TEST_F(ProgramTest, DeckLoadAndSaveBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const QString deckId = b.query(QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = 'Ember and Thorn'"));
    ASSERT_FALSE(deckId.isEmpty());
    int status = -1;
    const QByteArray loaded = b.ctl({QStringLiteral("loaddeck"), deckId}, &status);
    ASSERT_EQ(status, 0) << loaded.constData();
    const auto zoneCount = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray()) {
            const QString line = v.toString();
            if (line.startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' '))) {
                const QString cards = line.section(QStringLiteral("cards=["), 1).section(u']', 0, 0);
                return cards.isEmpty() ? 0 : int(cards.count(u',')) + 1;
            }
        }
        return -1;
    };
    EXPECT_TRUE(waitFor([&] { return zoneCount(a, "LIBRARY") == 40 && zoneCount(a, "SIDEBOARD") == 5; }))
        << zoneCount(a, "LIBRARY") << " " << zoneCount(a, "SIDEBOARD");
    for (const User* u : {&a, &b}) {
        EXPECT_TRUE(waitFor([&] {
            const QString log = u->file(QStringLiteral("Logs/Tavik.log"));
            const QString report = log.section(QStringLiteral("Bob's Legality:"), 1);
            int formats = 0;
            for (const char* format : {"Classic: ", "Standard: ", "Legacy: ", "Extended: ", "Block: "})
                formats += report.contains(QLatin1String(format)) ? 1 : 0;
            return formats == 5;
        })) << u->file(QStringLiteral("Logs/Tavik.log")).right(2000).toStdString();
    }

    const QString kept = QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards c JOIN tblDecks d ON d.DeckID = c.DeckID "
                                        "WHERE d.DeckTitle = 'Kept'");
    b.ctl({QStringLiteral("answer"), QStringLiteral("Kept")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerSaveDeck"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return b.query(kept) == QLatin1String("45"); })) << b.query(kept).toStdString();
    const QString decks = b.query(QStringLiteral("SELECT COUNT(*) FROM tblDecks"));
    b.ctl({QStringLiteral("answer"), QStringLiteral("kept")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerSaveDeck"), QStringLiteral("trigger")});
    // The trigger runs after its reply; the next request finds the save done.
    b.ctl({QStringLiteral("ping")});
    QThread::msleep(300);
    EXPECT_EQ(b.query(QStringLiteral("SELECT COUNT(*) FROM tblDecks")), decks);
    EXPECT_EQ(b.query(kept), QStringLiteral("45"));
    // The saved and refused boxes are still up in front: the table window is closed by name.
    EXPECT_TRUE(reply(b, {QStringLiteral("close"), QStringLiteral("table")}).value("ok").toBool());
    EXPECT_TRUE(bob.waitForFinished(20000));
    a.close(alice);
}

// The keyboard between two programs: B hovers its card 5 and F3 makes it attack and tap on A,
// Ctrl+D draws into seat 1's hand, and "+" typed into the chat input is chat, not a life change.
TEST_F(ProgramTest, ShortcutsReachTheOtherProgram)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_TRUE(seedTestCards(a));
    ASSERT_TRUE(seedTestCards(b));
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto line = dumpLine;
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    intoLibrary(b, 1, 101, 1001);
    intoLibrary(b, 1, 102, 1002);
    ASSERT_TRUE(waitFor([&] { return line(a, QStringLiteral("zone 1 LIBRARY ")).contains(QStringLiteral("cards=[102,101]")); }));
    ASSERT_TRUE(waitFor([&] { return line(a, QStringLiteral("card 5 ")).contains(QStringLiteral("tapped=0")); }));

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("hover")});
    b.ctl({QStringLiteral("key"), QStringLiteral("F3")});
    EXPECT_TRUE(waitFor([&] {
        const QString card = line(a, QStringLiteral("card 5 "));
        return card.contains(QStringLiteral("tapped=1")) && card.contains(QStringLiteral("state=1 "));
    })) << line(a, QStringLiteral("card 5 ")).toStdString();

    b.ctl({QStringLiteral("key"), QStringLiteral("ctrl+d")});
    EXPECT_TRUE(waitFor([&] { return line(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[102]")); }))
        << line(a, QStringLiteral("zone 1 HAND ")).toStdString();

    const QString lifeBefore = line(a, QStringLiteral("player 1 ")).section(QStringLiteral(" life="), 1).section(u' ', 0, 0);
    ASSERT_FALSE(lifeBefore.isEmpty());
    // Typed into the chat input (which then has the focus, so the key goes there too).
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("+")});
    b.ctl({QStringLiteral("key"), QStringLiteral("plus")});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(line(a, QStringLiteral("player 1 ")).section(QStringLiteral(" life="), 1).section(u' ', 0, 0), lifeBefore);
    EXPECT_FALSE(reply(b, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state")
                     .toObject().value("gameMenu").toArray().isEmpty());
    b.close(bob);
    a.close(alice);
}

// B's closing as DisconnectSetting says: 3 gives the seat up (a spectator seat first, then seat
// 1 unloaded on A), 5 keeps it on A marked disconnected, and with A frozen B still ends in time.
namespace {

void storeDisconnectSetting(const User& u, int setting)
{
    QDir().mkpath(u.dir.filePath(QStringLiteral("cfg/Velmar")));
    QFile ini(u.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Software\\Velmar\\Tavik\\Settings]\nDisconnectSetting=" + QByteArray::number(setting) + "\n");
}

// B closes through the socket; the milliseconds until it ended, -1 when it did not within limitMs.
qint64 closeAndTime(const User& b, QProcess& bob, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    const QByteArray reply = b.ctl({QStringLiteral("close")}, &status);
    EXPECT_EQ(status, 0) << reply.constData();
    return bob.waitForFinished(limitMs) ? clock.elapsed() : -1;
}

// A hosting and B seated at it, B with the given DisconnectSetting.
struct SeatedPair {
    explicit SeatedPair(int disconnectSetting)
    {
        storeDisconnectSetting(b, disconnectSetting);
        port = hostAndJoin(a, alice, b, bob);
    }
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    int port = 0;
};

QString nameLabel(const User& u, int seat)
{
    return reply(u, {QStringLiteral("view"), QStringLiteral("table/lblPlayerName:%1").arg(seat)})
        .value("window").toObject().value("text").toString();
}

} // namespace

TEST_F(ProgramTest, ClosingGivesTheSeatUpOrKeepsItAsTheSettingSays)
{
    {
        SeatedPair t(3);
        ASSERT_GT(t.port, 0);
        const qint64 took = closeAndTime(t.b, t.bob, 15000);
        EXPECT_GE(took, 0) << "B did not end within 15 s";
        EXPECT_TRUE(t.b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Program Closes: ")));
        EXPECT_TRUE(waitFor([&] { return seatOf(tableState(t.a), 1).isEmpty(); }, 10000));
        const QString hostLog = t.a.file(QStringLiteral("Logs/Tavik.log"));
        // Bob sits down as a spectator before his player seat is unloaded.
        const qsizetype watches = hostLog.indexOf(QStringLiteral("Bob watches as a spectator."));
        const qsizetype left = hostLog.indexOf(QStringLiteral("Bob left the table."));
        EXPECT_GE(watches, 0) << hostLog.toStdString();
        EXPECT_GT(left, watches) << hostLog.toStdString();
        t.a.close(t.alice);
    }
    {
        SeatedPair t(5);
        ASSERT_GT(t.port, 0);
        EXPECT_GE(closeAndTime(t.b, t.bob, 15000), 0) << "B did not end within 15 s";
        EXPECT_TRUE(waitFor([&] { return nameLabel(t.a, 1) == QLatin1String("Bob (disconnected)"); }, 10000))
            << nameLabel(t.a, 1).toStdString();
        t.a.close(t.alice);
    }
    {
        // A frozen host keeps the connection open and answers nothing: both waits run out.
        SeatedPair t(3);
        ASSERT_GT(t.port, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(t.alice.processId()), SIGSTOP), 0);
        const qint64 took = closeAndTime(t.b, t.bob, 25000);
        ::kill(static_cast<pid_t>(t.alice.processId()), SIGCONT);
        EXPECT_GE(took, 0) << "B did not end within 25 s";
        t.a.close(t.alice);
    }
}

// A new resolution in the options dialog with Yes to the restart question: the program closes
// and a new one starts in the same data folder with the kept command line.
TEST_F(ProgramTest, ARestartStartsTheProgramAgainWithTheKeptCommandLine)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    const QStringList args{QStringLiteral("-NAME"), QStringLiteral("Carol"), QStringLiteral("-X"), QStringLiteral("1024"),
                           QStringLiteral("-Y"), QStringLiteral("768"), QStringLiteral("-RES"), QStringLiteral("1024")};
    QProcess first;
    u.start(first, args);
    const qint64 firstPid = reply(u, {QStringLiteral("ping")}).value("pid").toInteger();
    ASSERT_GT(firstPid, 0);

    u.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuOptions"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return reply(u, {QStringLiteral("view"), QStringLiteral("frmOptions")}).value("ok").toBool(); }, 10000));
    u.ctl({QStringLiteral("ui"), QStringLiteral("frmOptions/cmbVRes"), QStringLiteral("select"), QStringLiteral("2")});
    u.ctl({QStringLiteral("answer"), QStringLiteral("yes")});
    u.ctl({QStringLiteral("ui"), QStringLiteral("frmOptions/cmdSave"), QStringLiteral("click")});
    ASSERT_TRUE(first.waitForFinished(20000));

    qint64 secondPid = 0;
    EXPECT_TRUE(waitFor([&] {
        secondPid = reply(u, {QStringLiteral("ping")}).value("pid").toInteger();
        return secondPid > 0 && secondPid != firstPid;
    }, 30000));
    const QJsonObject state = reply(u, {QStringLiteral("state")});
    EXPECT_EQ(state.value("KeptCommandLine").toString(), args.join(u' ')) << QJsonDocument(state).toJson().constData();
    int status = 0;
    u.ctl({QStringLiteral("close")}, &status);
    EXPECT_TRUE(waitFor([&] { return reply(u, {QStringLiteral("ping")}).value("pid").toInteger() == 0; }, 20000));
    // Never leave the restarted program behind.
    if (secondPid > 0 && reply(u, {QStringLiteral("ping")}).value("pid").toInteger() == secondPid)
        ::kill(static_cast<pid_t>(secondPid), SIGKILL);
}
