/*
 * Lets a test run the database code against a throwaway folder, with the user's answers and the
 * table's replies scripted in advance. A test builds a DbEnv, fills its folder with MakeDatabase,
 * queues answers in prompts and passes ctx to a Database; afterwards it reads what the prompts and
 * the log file recorded. The test and the code under test share the same settings, texts and
 * prompts objects, so values set after construction still take effect. StarterDb goes one step
 * further and opens a copy of the installed database.
 */
#pragma once
// A program context for card-database tests: a data folder, settings, log and prompts in a
// temporary folder, a recording table and texts that can be set per id.

#include "foundation/AppContext.h"
#include "foundation/TableServices.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/Database.h"
#include "foundation/db/SqlScript.h"
#include "foundation/db/Verifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tavik::testdb {

using namespace tavik::foundation;

inline void EnsureApp()
{
    // QCoreApplication refers to argc and argv for its whole life, so they are static. The object
    // is made once and stays alive to the end of the process; a later call finds it and does
    // nothing.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Texts by id; ids not set render as "<id> <args>".
class MapTexts final : public Texts {
public:
    QHash<int, QString> map;

protected:
    // With id 8073 unset and one argument "x" the result is "8073 x", so tests can check number
    // and arguments without real wording. Arguments are appended to a set text too; no placeholder
    // is filled in.
    QString textOf(int id, const QStringList& args) const override
    {
        QString out = map.contains(id) ? map.value(id) : QString::number(id);
        for (const QString& a : args)
            out += QLatin1Char(' ') + a;
        return out;
    }
};

// Records every prompt; message boxes and openFile answer from queues (a box OK when empty).
class RecordingPrompts final : public platform::Prompts {
public:
    QStringList messages;
    QStringList titles;
    std::deque<Answer> answers;
    std::deque<QString> files;
    // The answers of save dialogs, in order; none left: cancelled.
    std::deque<QString> saves;
    // The texts of input boxes, in order; none left: empty text (cancelled).
    std::deque<QString> inputs;
    int openFileCalls = 0;
    Answer message(const QString& text, Buttons, Icon, const QString& title) override
    {
        // Text and title are stored before the queue is looked at, so a box is recorded even with
        // no answer queued, and entry n of both lists belongs to the same box.
        messages << text;
        titles << title;
        if (answers.empty())
            return Answer::Ok;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString input(const QString&, const QString&, const QString&) override
    {
        if (inputs.empty())
            return {};
        QString answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    int question(const QString&, const QString&, const QString&) override { return -1; }
    int chooseItem(const QString&, const QStringList&, int preselected, const QString&) override { return preselected; }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override
    {
        ++openFileCalls;
        if (files.empty())
            return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override
    {
        if (saves.empty())
            return {};
        QString f = saves.front();
        saves.pop_front();
        return f;
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

class RecordingTable final : public TableServices {
public:
    QStringList lines;
    QStringList loads;
    std::function<void(const QString&, int)> onLoad;
    void execute(const QString&, std::optional<int>) override {}
    void serverSend(int, const QString&) override {}
    void clientSend(const QString&) override {}
    void addText(const QString& text, bool, std::optional<int>) override { lines << text; }
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    void loadCardInfo(const QString& idText, int seat) override
    {
        // The id is recorded before the hook runs, so a hook that empties the cache doesn't affect
        // the count. With no hook set nothing gets cached, which is how a failed load looks to the
        // cache.
        loads << idText;
        if (onLoad)
            onLoad(idText, seat);
    }
};

// Makes a card database file in WAL mode with the installed schema (and optional SQL) and a
// verifier for the password (none when password is null).
inline void MakeDatabase(const QString& path, const QString& password, const QString& extraSql = {})
{
    EnsureApp();
    QFile schemaFile(TAVIK_SOURCE_DIR + QStringLiteral("/data/db/schema.sql"));
    // A failed ASSERT_TRUE leaves only this function, not the calling test, and needs the void
    // return type.
    ASSERT_TRUE(schemaFile.open(QIODevice::ReadOnly));
    const QString schema = QString::fromUtf8(schemaFile.readAll());
    const QString name = QUuid::createUuid().toString();
    {
        // The inner block ends the life of db and wal before removeDatabase, which must not run
        // while a QSqlDatabase or a query still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        const auto made = db::RunSqlScript(db, schema);
        ASSERT_TRUE(made) << made.error().text.toStdString();
        if (!extraSql.isEmpty()) {
            const auto filled = db::RunSqlScript(db, extraSql);
            ASSERT_TRUE(filled) << filled.error().text.toStdString();
        }
        // An empty password that isn't null still gets a verifier, since only isNull is tested.
        if (!password.isNull()) {
            const auto stored = db::Verifier::StorePassword(db, password);
            ASSERT_TRUE(stored) << stored.error().text.toStdString();
        }
        QSqlQuery wal(db); // as the installed files are
        ASSERT_TRUE(wal.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // The query is finished so that no statement holds the connection at close. When the last
        // connection closes, SQLite folds the WAL back into the main file, so tests can compare
        // that file's bytes alone.
        wal.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DbEnv {
    // Members are built in this order and destroyed in reverse. tmp comes first because the paths
    // below need it, and goes last, after the log and settings whose files lie inside it. ctx
    // follows the objects it is built from.
    QTemporaryDir tmp;
    platform::DataFolder folder;
    platform::SettingsStore store;
    platform::Protect protect;
    RegKeys reg;
    Log log;
    MapTexts texts;
    RecordingPrompts prompts;
    platform::Clock clock;
    ErrorReporter errors;
    WinTools::ShellOpener shell;
    platform::HttpGet http;
    AppContext ctx;
    RecordingTable table;

    DbEnv()
        : folder((EnsureApp(), tmp.path() + QStringLiteral("/home")))
        , store(tmp.path() + QStringLiteral("/cfg/registry.ini"), tmp.path() + QStringLiteral("/machine/registry.ini"))
        , protect(tmp.path() + QStringLiteral("/cfg/protect.key"))
        , reg(store, protect)
        , log(tmp.path() + QStringLiteral("/home/Logs"))
        , errors(log, prompts)
        , shell(processStarter(), errors, texts)
        , ctx{folder, store, protect, reg, log, texts, prompts, clock, errors, shell, http}
    {
        QDir().mkpath(folder.root() + QStringLiteral("/db"));
        QDir().mkpath(tmp.path() + QStringLiteral("/machine"));
        log.OpenLog();
    }

    QString home() const { return folder.root(); }
    QString dbDir() const { return folder.root() + QStringLiteral("/db"); }
    // Program folder + "\DB", as the setting's default spells it.
    QString storedDbDir() const { return folder.root() + QStringLiteral("\\DB"); }
    QStringList logLines() const
    {
        return QString::fromLatin1(FileBytes(folder.root() + QStringLiteral("/Logs/Tavik.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Writes a value into the read-only machine-wide settings file.
    void setMachineValue(const QString& key, const QString& name, const QString& value)
    {
        // Writes to the CurrentUser hive go to the first path, so naming the machine file there
        // makes it writable, while the environment's own store has it in second place.
        platform::SettingsStore machineAsUser(tmp.path() + QStringLiteral("/machine/registry.ini"),
                                              tmp.path() + QStringLiteral("/none.ini"));
        machineAsUser.write(platform::SettingsStore::Hive::CurrentUser, key, name, value);
    }
};

// The installed starter database copied into a fresh folder and opened.
struct StarterDb {
    // Declared before database, so the context exists when database is built and the temporary
    // folder outlives the open connection.
    DbEnv env;
    db::Database database{env.ctx};
    QString path;
    StarterDb()
    {
        path = env.dbDir() + QStringLiteral("/Cards.mdb");
        QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Cards.mdb"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const auto opened = database.OpenConnectionString(
            QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2").arg(path, db::kPasswordADefault));
        EXPECT_TRUE(opened) << opened.error().text.toStdString();
    }
    QSqlDatabase db() const { return database.connection(); }
    int count(const QString& sql) const
    {
        QSqlQuery q(db());
        // A failed query or one without rows gives -1, which can't be mistaken for a count of 0.
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace tavik::testdb
