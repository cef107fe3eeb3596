// bench-import --cards N [--keep DIR]
//
// Writes a card-set file of N invented cards, imports it into a fresh copy of the installed
// Empty.mdb answering Yes, then imports it again answering "overwrite all", and prints cards per
// second for both runs. Then, as the floor, the same N rows (read back from the import) go into
// another fresh copy of Empty.mdb with one prepared INSERT inside one transaction, through the same
// SQLite library, and the ratio of the first import to that floor is printed. The data folder is a temporary folder, or DIR when --keep names one (it
// then stays, with db/Cards.mdb holding the imported cards).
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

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
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--cards") && i + 1 < args.size())
            cards = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--keep") && i + 1 < args.size())
            keep = args.at(++i);
        else
            return Fail("usage: bench-import --cards N [--keep DIR]");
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
    QString error;
    if (!database.OpenConnectionString(
            QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2").arg(dbFile, foundation::db::kPasswordADefault),
            &error))
        return Fail(qPrintable(QStringLiteral("cannot open the database: ") + error));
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

    // The floor: a bare bulk insert of the very rows the import stored.
    QList<QVariantList> rows;
    QString columns;
    {
        QSqlQuery read(database.connection());
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT * FROM tblCards")))
            return Fail("cannot read the imported rows");
        const QSqlRecord record = read.record();
        QStringList names;
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c);
        columns = names.join(QStringLiteral(", "));
        while (read.next()) {
            QVariantList row;
            for (int c = 0; c < record.count(); ++c)
                row << read.value(c);
            rows << row;
        }
    }
    database.Close();
    const QString bareFile = root + QStringLiteral("/db/Bare.mdb");
    QFile::remove(bareFile);
    if (!QFile::copy(installed + QStringLiteral("/db/Empty.mdb"), bareFile))
        return Fail("cannot copy the installed Empty.mdb");
    QFile::setPermissions(bareFile, QFile::ReadOwner | QFile::WriteOwner);
    double bare = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(bareFile);
        if (!db.open())
            return Fail("cannot open the bare copy");
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.finish();
        const int width = rows.isEmpty() ? 0 : int(rows.first().size());
        QStringList marks;
        for (int c = 0; c < width; ++c)
            marks << QStringLiteral("?");
        timer.restart();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO tblCards (%1) VALUES (%2)").arg(columns, marks.join(u',')));
        for (const QVariantList& row : rows) {
            for (int c = 0; c < width; ++c)
                insert.bindValue(c, row.at(c));
            if (!insert.exec())
                return Fail("the bare insert failed");
        }
        db.commit();
        bare = double(timer.nsecsElapsed()) / 1e9;
        insert.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    std::printf("bare SQLite bulk insert:      %8.3f s  %10.0f rows/s  (%lld rows, one transaction)\n", bare,
                double(rows.size()) / bare, static_cast<long long>(rows.size()));
    std::printf("ratio import / bare insert:   %8.2f\n", first / bare);
    return 0;
}
