// bench-import --cards N [--keep DIR] [--schema FILE]
//
// Writes a card-set file of N invented cards, imports it into a fresh copy of the installed
// Empty.mdb answering Yes, then imports it again answering "overwrite all", and prints cards per
// second for both runs. Then two floors of the same rows (read back from the first import) and the
// ratio of the first import to each: SQLite's C interface on a fresh copy of Empty.mdb, and
// python3's sqlite3 executemany on a database made from FILE (default: data/db/schema.sql of the
// source tree beside the build folder). The data folder is a temporary folder, or DIR when --keep
// names one (it then stays, with db/Cards.mdb holding the imported cards).
#include "foundation/AppContext.h"
#include "foundation/TableServices.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/db/Database.h"
#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include <vector>

namespace {

using namespace tavik;

// Answers every box with Yes (or OK) and every question with the answer it was given.
class BenchPrompts final : public platform::NullPrompts {
public:
    int questionAnswer = 3;
    int questions = 0;
    Answer message(const QString&, Buttons buttons, Icon, const QString&) override
    {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    int question(const QString&, const QString&, const QString&) override
    {
        ++questions;
        return questionAnswer;
    }
};

QString SetText(int cards)
{
    static const char* const kColours[] = {"W", "U", "B", "R", "G", "Z", "Artifact", ""};
    static const char* const kCosts[] = {"1W", "2U", "BB", "XRR", "3GG", "1WU", "4", ""};
    static const char* const kTypes[] = {"Creature \u2014 Elf Warrior", "Instant", "Sorcery", "Enchant Creature",
                                         "Artifact", "Legendary Creature Dragon", "Summon Goblins", "Land"};
    QString text = QStringLiteral("Bench Set Spoiler\r\nTavik Generated Card Patch\r\n(Released March 12, 2004)\r\n\r\n"
                                  "%1 Cards Total\r\n\r\n")
                       .arg(cards);
    for (int i = 1; i <= cards; ++i) {
        const int k = i % 8;
        text += QStringLiteral("Card Name:\tBench Card %1\r\n").arg(i);
        text += QStringLiteral("Card Color:\t%1\r\n").arg(QString::fromUtf8(kColours[k]));
        text += QStringLiteral("Mana Cost:\t%1\r\n").arg(QString::fromUtf8(kCosts[k]));
        text += QStringLiteral("Type & Class:\t%1\r\n").arg(QString::fromUtf8(kTypes[k]));
        text += QStringLiteral("Pow/Tou:\t%1/%2\r\n").arg(i % 5).arg(i % 7);
        text += QStringLiteral("Card Text:\tWhen Bench Card %1 enters, draw a card.\r\n\t\tThen discard a card.\r\n").arg(i);
        text += QStringLiteral("Flavor Text:\tNumber %1 of many.\r\n").arg(i);
        text += QStringLiteral("Artist:\t\tArtist %1\r\n").arg(i % 40);
        text += QStringLiteral("Rarity:\t\t%1\r\n\r\n").arg(i % 3 == 0 ? QStringLiteral("R") : QStringLiteral("C"));
    }
    return text;
}

// The tables an import fills.
const char* const kTables[] = {"tlkpCardSets", "tlkpSpellTypes", "tlkpCreatureClasses", "tlkpArtists", "tblCards"};

struct Floor {
    double seconds = 0;
    long long rows = 0;
};

bool Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "bench-import: %s: %s\n", sql, message ? message : "?");
    sqlite3_free(message);
    return false;
}

// Reads the rows the import added (those the empty database lacks) of each table, then inserts
// them into `target` and times only the inserting.
Floor CFloor(const QString& imported, const QString& empty, const QString& target)
{
    Floor floor;
    sqlite3* source = nullptr;
    sqlite3* out = nullptr;
    const auto close = [&] {
        sqlite3_close(source);
        sqlite3_close(out);
    };
    if (sqlite3_open_v2(QFile::encodeName(imported).constData(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(target).constData(), &out, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Exec(source, QStringLiteral("ATTACH DATABASE '%1' AS empty")
                             .arg(QString(empty).replace(u'\'', QStringLiteral("''")))
                             .toUtf8()
                             .constData())
        || !Exec(out, "PRAGMA journal_mode=WAL") || !Exec(out, "PRAGMA synchronous=NORMAL")) {
        close();
        return floor;
    }
    struct Table {
        QByteArray insert;
        int columns = 0;
        std::vector<std::vector<sqlite3_value*>> rows;
    };
    std::vector<Table> tables;
    for (const char* name : kTables) {
        Table table;
        sqlite3_stmt* read = nullptr;
        const QByteArray sql =
            QByteArray("SELECT * FROM main.") + name + " WHERE rowid NOT IN (SELECT rowid FROM empty." + name + ")";
        if (sqlite3_prepare_v2(source, sql.constData(), -1, &read, nullptr) != SQLITE_OK) {
            close();
            return floor;
        }
        table.columns = sqlite3_column_count(read);
        QByteArray names;
        QByteArray marks;
        for (int c = 0; c < table.columns; ++c) {
            names += QByteArray(c ? ", " : "") + sqlite3_column_name(read, c);
            marks += c ? ", ?" : "?";
        }
        table.insert = QByteArray("INSERT INTO ") + name + " (" + names + ") VALUES (" + marks + ")";
        while (sqlite3_step(read) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row(size_t(table.columns));
            for (int c = 0; c < table.columns; ++c)
                row[size_t(c)] = sqlite3_value_dup(sqlite3_column_value(read, c));
            table.rows.push_back(std::move(row));
        }
        sqlite3_finalize(read);
        tables.push_back(std::move(table));
    }
    QElapsedTimer timer;
    timer.start();
    bool ok = Exec(out, "BEGIN");
    for (Table& table : tables) {
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(out, table.insert.constData(), -1, &insert, nullptr) == SQLITE_OK;
        for (const auto& row : table.rows) {
            if (!ok)
                break;
            for (int c = 0; c < table.columns; ++c)
                sqlite3_bind_value(insert, c + 1, row[size_t(c)]);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            ++floor.rows;
        }
        sqlite3_finalize(insert);
    }
    ok = ok && Exec(out, "COMMIT");
    floor.seconds = ok ? double(timer.nsecsElapsed()) / 1e9 : 0;
    for (Table& table : tables)
        for (auto& row : table.rows)
            for (sqlite3_value* v : row)
                sqlite3_value_free(v);
    close();
    return floor;
}

// The same rows through python3's sqlite3 module: executemany per table in one transaction (WAL,
// synchronous=NORMAL) into a fresh database made from the schema script. Seconds of the inserting,
// or 0 when python3 or the schema is not there.
double PythonFloor(const QString& imported, const QString& empty, const QString& schema, const QString& target)
{
    static const char* const kScript = R"PY(
import sqlite3, sys, time
imported, empty, schema, target = sys.argv[1:5]
tables = ["tlkpCardSets", "tlkpSpellTypes", "tlkpCreatureClasses", "tlkpArtists", "tblCards"]
src = sqlite3.connect(imported)
src.execute("ATTACH DATABASE ? AS empty", (empty,))
data = []
for t in tables:
    cur = src.execute(f"SELECT * FROM main.{t} WHERE rowid NOT IN (SELECT rowid FROM empty.{t})")
    cols = [d[0] for d in cur.description]
    data.append((f"INSERT INTO {t} ({', '.join(cols)}) VALUES ({', '.join('?' * len(cols))})", cur.fetchall()))
src.close()
out = sqlite3.connect(target, isolation_level=None)
out.executescript(open(schema, encoding="utf-8").read())
out.execute("PRAGMA journal_mode=WAL")
out.execute("PRAGMA synchronous=NORMAL")
start = time.perf_counter()
out.execute("BEGIN")
for sql, rows in data:
    out.executemany(sql, rows)
out.execute("COMMIT")
print(time.perf_counter() - start)
)PY";
    if (!QFileInfo(schema).isFile())
        return 0;
    for (const char* side : {"", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(side));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), imported, empty, schema, target});
    if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "bench-import: python floor: %s\n", python.readAllStandardError().constData());
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}

int Fail(const char* message)
{
    std::fprintf(stderr, "bench-import: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int cards = 30000;
    QString keep;
    // The schema script of the python floor: beside the build folder in a source tree.
    QString schema = QCoreApplication::applicationDirPath() + QStringLiteral("/../../data/db/schema.sql");
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--cards") && i + 1 < args.size())
            cards = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--keep") && i + 1 < args.size())
            keep = args.at(++i);
        else if (args.at(i) == QLatin1String("--schema") && i + 1 < args.size())
            schema = args.at(++i);
        else
            return Fail("usage: bench-import --cards N [--keep DIR] [--schema data/db/schema.sql]");
    }
    if (cards < 1 || cards > 999999)
        return Fail("--cards must be 1 to 999999");

    QTemporaryDir tmp;
    const QString root = keep.isEmpty() ? tmp.path() : QDir(keep).absolutePath();
    const QString installed = platform::DataFolder::installedDataDir();
    if (!QDir().mkpath(root + QStringLiteral("/db")) || !QDir().mkpath(root + QStringLiteral("/cfg")))
        return Fail("cannot make the data folder");
    const QString dbFile = root + QStringLiteral("/db/Cards.mdb");
    QFile::remove(dbFile);
    QFile::remove(dbFile + QStringLiteral("-wal"));
    QFile::remove(dbFile + QStringLiteral("-shm"));
    if (!QFile::copy(installed + QStringLiteral("/db/Empty.mdb"), dbFile))
        return Fail("cannot copy the installed Empty.mdb");
    QFile::setPermissions(dbFile, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(root + QStringLiteral("/db/patch.Tavik"));
    QFile::copy(installed + QStringLiteral("/db/patch.Tavik"), root + QStringLiteral("/db/patch.Tavik"));

    const QString setFile = root + QStringLiteral("/bench/Bench Set.TavikSet");
    QDir().mkpath(root + QStringLiteral("/bench"));
    {
        QFile out(setFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(platform::Cp1252::encode(SetText(cards))) < 0)
            return Fail("cannot write the set file");
    }

    platform::DataFolder folder(root);
    platform::SettingsStore store(root + QStringLiteral("/cfg/registry.ini"), root + QStringLiteral("/cfg/machine.ini"));
    platform::Protect protect(root + QStringLiteral("/cfg/protect.key"));
    foundation::RegKeys reg(store, protect);
    foundation::Log log(root + QStringLiteral("/Logs"));
    foundation::PlainTexts texts;
    BenchPrompts prompts;
    platform::Clock clock;
    foundation::ErrorReporter errors(log, prompts);
    foundation::WinTools::ShellOpener shell(foundation::processStarter(), errors, texts);
    platform::HttpGet http;
    foundation::AppContext ctx{folder, store, protect, reg, log, texts, prompts, clock, errors, shell, http};
    log.OpenLog();

    foundation::NullTableServices table{foundation::LogLine()};
    foundation::db::Database database(ctx);
    if (const auto opened =
            database.OpenConnectionString(QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2")
                                              .arg(dbFile, foundation::db::kPasswordADefault));
        !opened)
        return Fail(qPrintable(QStringLiteral("cannot open the database: ") + opened.error().text));
    database.location().imageDir = root + QStringLiteral("\\db");
    foundation::CardInfoCache cache(table);
    foundation::cardsets::CardSetImporter importer(ctx, database, cache, table);

    std::printf("bench-import: %d cards, data folder %s\n", cards, qPrintable(root));
    QElapsedTimer timer;
    timer.start();
    importer.ImportCardSet(setFile);
    const double first = double(timer.nsecsElapsed()) / 1e9;
    std::printf("import (new cards):           %8.3f s  %10.0f cards/s\n", first, cards / first);

    prompts.questionAnswer = 3; // overwrite all
    timer.restart();
    importer.ImportCardSet(setFile);
    const double second = double(timer.nsecsElapsed()) / 1e9;
    std::printf("import again (overwrite all): %8.3f s  %10.0f cards/s  (%d question)\n", second, cards / second,
                prompts.questions);

    database.Close();

    // The floors: the very rows the import added (cards and the lookup rows it made), inserted into
    // a fresh copy of Empty.mdb through SQLite's C interface alone (one prepared INSERT per table,
    // bind, step, reset, one transaction, WAL, synchronous=NORMAL), and the same rows through
    // python3's sqlite3 executemany into a database made from the schema, timed side by side.
    const QString bareFile = root + QStringLiteral("/db/Bare.mdb");
    for (const char* side : {"", "-wal", "-shm"})
        QFile::remove(bareFile + QLatin1String(side));
    if (!QFile::copy(installed + QStringLiteral("/db/Empty.mdb"), bareFile))
        return Fail("cannot copy the installed Empty.mdb");
    QFile::setPermissions(bareFile, QFile::ReadOwner | QFile::WriteOwner);
    const Floor floor = CFloor(dbFile, installed + QStringLiteral("/db/Empty.mdb"), bareFile);
    if (floor.seconds <= 0)
        return Fail("the C floor failed");
    std::printf("C floor (sqlite3 prepare/bind/step/reset): %8.3f s  %10.0f rows/s  (%lld rows, one transaction)\n",
                floor.seconds, double(floor.rows) / floor.seconds, floor.rows);
    std::printf("ratio import / C floor:                    %8.2f\n", first / floor.seconds);
    const double python = PythonFloor(dbFile, installed + QStringLiteral("/db/Empty.mdb"), schema,
                                      root + QStringLiteral("/db/Python.mdb"));
    if (python > 0) {
        std::printf("python3 sqlite3 executemany floor:         %8.3f s\n", python);
        std::printf("ratio import / python floor:               %8.2f\n", first / python);
    } else {
        std::printf("python3 sqlite3 executemany floor:         not run (python3 or %s missing)\n", qPrintable(schema));
    }
    return 0;
}
