/*
 * Sets up a whole program context under one temporary directory, so a test can run a real import
 * and look at what it left behind. Constructing the struct makes the folders, copies the database
 * and the patch and opens the copy. A test then queues its answers, writes a set file, calls the
 * importer and reads the results through the transcript, the table lines, the log and SQL. Answers
 * must be queued before the import that asks for them.
 */
#pragma once
// A program context for card-set tests: a data folder with a copy of an installed card database
// and the installed start-up patch, scripted prompts whose transcript the tests read, a recording
// table and plain texts.

#include "foundation/cards/CardInfoCache.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/tests/test_db_env.h"
#include "platform/Cp1252.h"
#include "platform/Prompts.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace tavik::testcardsets {

using namespace tavik::foundation;
using testdb::EnsureApp;

inline QStringList ReadLines(const QString& path)
{
    QFile f(path);
    // A file that can't be opened gives an empty list, so a transcript without prompts has size 0.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct CardSetEnv {
    QTemporaryDir tmp;
    // The initialiser calls EnsureApp() through the comma operator, so it runs after tmp exists
    // but before folder and the members declared below it are built.
    platform::DataFolder folder;
    platform::SettingsStore store;
    platform::Protect protect;
    RegKeys reg;
    Log log;
    testdb::MapTexts texts;
    platform::ScriptedPrompts prompts;
    platform::Clock clock;
    ErrorReporter errors;
    WinTools::ShellOpener shell;
    platform::HttpGet http;
    AppContext ctx;
    testdb::RecordingTable table;
    // Members are initialised in declaration order, so this has to stay below ctx, and the
    // importer below both.
    db::Database database{ctx};
    CardInfoCache cache{table};
    platform::NullProgress progress;
    cardsets::CardSetImporter importer{ctx, database, cache, table, &progress};

    // database: the installed file to copy ("Empty.mdb" or "Cards.mdb").
    explicit CardSetEnv(const QString& database = QStringLiteral("Empty.mdb"))
        : folder((EnsureApp(), tmp.path() + QStringLiteral("/home")))
        , store(tmp.path() + QStringLiteral("/cfg/registry.ini"), tmp.path() + QStringLiteral("/machine/registry.ini"))
        , protect(tmp.path() + QStringLiteral("/cfg/protect.key"))
        , reg(store, protect)
        , log(tmp.path() + QStringLiteral("/home/Logs"))
        , prompts(tmp.path() + QStringLiteral("/prompts.txt"))
        , errors(log, prompts)
        , shell(processStarter(), errors, texts)
        , ctx{folder, store, protect, reg, log, texts, prompts, clock, errors, shell, http}
    {
        QDir().mkpath(dbDir());
        log.OpenLog();
        // The position in this list, counted from 1, is what the transcript records: "Overwrite
        // all" gives 3.
        texts.map.insert(10006, QStringLiteral("Overwrite;Keep;Overwrite all;Keep all"));
        texts.map.insert(10007, QStringLiteral("Copy;Move;Copy all;Move all"));
        const QString file = dbDir() + QStringLiteral("/Cards.mdb");
        QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/") + database, file);
        // QFile::copy carries the permissions over; a read-only installed file would give a copy
        // that no import can write.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/patch.Tavik"), dbDir() + QStringLiteral("/patch.Tavik"));
        // The parameter hides the member of the same name, hence this->.
        const auto opened = this->database.OpenConnectionString(
            QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2").arg(file, db::kPasswordADefault));
        // ASSERT_* can't be used in a constructor, so a failed open is recorded and the test runs
        // on.
        EXPECT_TRUE(opened) << "installed " << database.toStdString() << ": " << opened.error().text.toStdString();
        this->database.location().imageDir = home() + QStringLiteral("\\db");
    }

    QString home() const { return folder.root(); }
    QString dbDir() const { return home() + QStringLiteral("/db"); }
    QString outside() const { return tmp.path() + QStringLiteral("/outside"); }
    // The prompt transcript: one line per prompt with its answer.
    QStringList transcript() const { return ReadLines(prompts.logFile()); }
    void answer(const QStringList& answers)
    {
        for (const QString& a : answers)
            prompts.queueAnswer(a);
    }
    QStringList logLines() const
    {
        return QString::fromLatin1(testdb::FileBytes(home() + QStringLiteral("/Logs/Tavik.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QSqlDatabase db() const { return database.connection(); }
    QString scalar(const QString& sql, const QVariantList& binds = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    int count(const QString& sql, const QVariantList& binds = {}) const { return scalar(sql, binds).toInt(); }

    // Writes a card-set file (UTF-8 source text, CR LF added) into a folder of the temporary
    // folder and returns its path.
    QString writeSet(const QString& relative, const QString& text) const
    {
        const QString path = tmp.path() + u'/' + relative;
        QString crlf = text;
        // Goes down to LF first, so that a text which already has CR LF does not end up with CR CR
        // LF.
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        WriteBytes(path, platform::Cp1252::encode(crlf));
        return path;
    }
};

} // namespace tavik::testcardsets
