// The harness of the program tests: users with their own data folders, settings and automation
// sockets, Tavik started and driven through tavikctl, and the helpers the two-program tests share.
#pragma once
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

#include "tests/support/TestPaths.h"

#include <chrono>
#include <thread>

namespace tavik::program_test {

inline const QString kBin = TAVIK_BIN_DIR;

inline QString Md5(const char* text)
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

inline QJsonObject reply(const User& u, const QStringList& args)
{
    return QJsonDocument::fromJson(u.ctl(args)).object();
}

inline QJsonObject tableState(const User& u)
{
    return reply(u, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state").toObject();
}

inline QJsonObject seatOf(const QJsonObject& state, int seat)
{
    for (const QJsonValue& s : state.value("seats").toArray()) {
        if (s.toObject().value("seat").toInt() == seat)
            return s.toObject();
    }
    return {};
}

inline QStringList sharedDump(const User& u)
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

inline bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}


// Gives a user a card database made by carddb-gen from the installed schema and lookups and the
// test cards of tests/data/db (1001 to 1003), before the first start seeds the rest of the folder.
inline bool seedTestCards(const User& u)
{
    const QString dataDb = TAVIK_SOURCE_DIR + QStringLiteral("/data/db");
    const QString testDb = TAVIK_SOURCE_DIR + QStringLiteral("/tests/data/db");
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
    gen.start(kBin + QStringLiteral("/carddb-gen"),
              {QStringLiteral("db"), QStringLiteral("--out"), u.dir.filePath(QStringLiteral("db/Cards.mdb")),
               QStringLiteral("--password"), QStringLiteral("k5?z27wq_?"), QStringLiteral("--schema"),
               dataDb + QStringLiteral("/schema.sql"), QStringLiteral("--seed"), lookups.fileName(),
               QStringLiteral("--seed"), testDb + QStringLiteral("/cards.sql"), QStringLiteral("--seed"),
               testDb + QStringLiteral("/card1003.sql")});
    return gen.waitForFinished(30000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

// The line of the user's dump that begins with the prefix; empty when none does.
inline QString dumpLine(const User& u, const QString& prefix)
{
    for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
        if (v.toString().startsWith(prefix))
            return v.toString();
    return QString();
}

// A new card of that number and card id on top of the seat's library, by the user's own messages.
inline void intoLibrary(const User& u, int seat, int number, int id)
{
    u.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=%3").arg(id).arg(number).arg(seat)});
    u.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(number)});
    u.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=%1;F=PLAY;T=LIBRARY;P=%1;S=%2").arg(seat).arg(number)});
}

// A hosts on a port from the system with password "pw" and B joins it; both on a 1024x768 screen.
// Returns the port once B holds seat 1 on A, else 0.
inline int hostAndJoin(const User& a, QProcess& alice, const User& b, QProcess& bob,
                       const QString& hostName = QStringLiteral("Alice"), const QString& joinName = QStringLiteral("Bob"))
{
    a.setAnswers({QStringLiteral("1")});
    b.setAnswers({QStringLiteral("1")});
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    a.start(alice, QStringList{QStringLiteral("-NAME"), hostName} + screen
                       + QStringList{QStringLiteral("-SERVE"), QStringLiteral("pw"), QStringLiteral("-STARTPORT"),
                                     QStringLiteral("0")});
    const int port = tableState(a).value("port").toInt();
    EXPECT_GT(port, 0) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    if (port <= 0)
        return 0;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), joinName} + screen
                     + QStringList{QStringLiteral("-CONNECT"), QStringLiteral("127.0.0.1:%1:pw").arg(port)});
    const bool seated = waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == joinName; });
    EXPECT_TRUE(seated) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    return seated ? port : 0;
}

// Both users on the test cards, A hosting and B seated at A's table; the port, 0 when B is not seated.
inline int seatOnTestCards(const User& a, QProcess& alice, const User& b, QProcess& bob)
{
    if (!seedTestCards(a) || !seedTestCards(b))
        return 0;
    return hostAndJoin(a, alice, b, bob);
}

} // namespace tavik::program_test
