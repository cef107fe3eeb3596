// Card database figures: bench-carddb --cards N [--out FILE]
// Makes a seeded synthetic card database from the installed Empty.mdb (N cards in 120 sets, 300
// spell types, 400 creature classes, texts of about 250 characters, 1,000 decks of 75 cards),
// then prints the milliseconds of making it, opening it (probing and password check), the
// grid queries for 1 and 60 card ids, one deck's cards, the deck list and every card; then the
// card list with and without the long texts against the same SELECT through SQLite's C interface,
// and the deck editor's card grid filled with every card.
#include "deckeditor/db/RowSource.h"
#include "foundation/AppContext.h"
#include "foundation/Texts.h"
#include "foundation/db/CardList.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/db/Database.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqliteStatement.h"
#include "foundation/grids/FlexGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

using namespace tavik;
using namespace tavik::foundation;

namespace {

// Cards refer to sets, spell types and classes by ids from 1 up to these counts, and Fill inserts
// as many rows in each table, so the loops and the references must go on using the same constants.
constexpr int kSets = 120;
constexpr int kSpellTypes = 300;
constexpr int kClasses = 400;
constexpr int kDecks = 1000;
constexpr int kDeckSize = 75;

// Appends random words until the text is long enough, then cuts it to exactly length characters,
// so the last word may be broken off. A length of 0 gives an empty string. Each call advances the
// shared generator, so adding or reordering calls changes all the data drawn after it.
QString Words(QRandomGenerator& rng, int length)
{
    static const char* const kWords[] = {"target", "creature", "gets", "until", "end", "of", "turn", "draw",
                                         "a", "card", "each", "player", "deals", "damage", "to", "flying",
                                         "when", "enters", "play", "you", "may", "return", "it", "tap"};
    QString out;
    while (out.size() < length) {
        if (!out.isEmpty())
            out += u' ';
        out += QLatin1String(kWords[rng.bounded(int(std::size(kWords)))]);
    }
    return out.left(length);
}

// Runs a prepared query with the values bound so far and prints the error on failure. Running it
// also starts positional binding over, which is why the loops in Fill can bind the next row
// without preparing again.
bool Exec(QSqlQuery& q)
{
    if (q.exec())
        return true;
    std::fprintf(stderr, "bench-carddb: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// Writes all rows through a connection of its own. The flag ok runs through every loop condition,
// so the first failing statement skips the rest, and the commit as well.
bool Fill(const QString& path, int cards)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        // The connection and its queries live in this inner block because removeDatabase below
        // needs them destroyed first; Qt otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        // The seed is fixed, so runs with the same card count draw the same sequence and their
        // figures can be compared.
        QRandomGenerator rng(20061216);
        // One transaction holds all inserts. Without it SQLite would commit each row separately,
        // and the 75,000 deck rows alone would dominate the time.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO tlkpCardSets (CardSetName, CommonBooster, UnCommonBooster, RareBooster) "
                                 "VALUES (?, 10, 3, 1)"));
        // The id is left to the database here and in the next two loops; the cards refer to these
        // rows as 1 to the count.
        for (int i = 1; ok && i <= kSets; ++i) {
            q.addBindValue(QStringLiteral("Set %1").arg(i));
            ok = Exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO tlkpSpellTypes (SpellTypeName) VALUES (?)"));
        for (int i = 1; ok && i <= kSpellTypes; ++i) {
            q.addBindValue(QStringLiteral("Spell Type %1").arg(i));
            ok = Exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO tlkpCreatureClasses (CreatureClassName) VALUES (?)"));
        for (int i = 1; ok && i <= kClasses; ++i) {
            q.addBindValue(QStringLiteral("Class %1").arg(i));
            ok = Exec(q);
        }
        // There are 21 columns but 20 placeholders, as CardVersion is a fixed empty text. The
        // values are bound by position, so the bind calls below must keep the order of this column
        // list.
        q.prepare(QStringLiteral(
            "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, Power, "
            "Toughness, RulesText, FlavorText, OracleText, SmallImagePath, LargeImagePath, RarityCode, SpellTypeID, "
            "CreatureClassID, TournTypeIID, TournType1_5ID, TournTypeExtendedID, TournTypeIIID, TournTypeLegacy) "
            "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const char* const colours[] = {"W", "U", "B", "R", "G", "Z", "X", "L", "A"};
        const char* const rarities[] = {"C", "U", "R", "L", "SP"};
        // Rounds up so that the set number never passes kSets: 30,000 cards give (30000 + 119) /
        // 120 = 250 a set. With fewer than 120 cards each set gets one card and the last sets stay
        // empty.
        const int perSet = (cards + kSets - 1) / kSets;
        for (int i = 0; ok && i < cards; ++i) {
            const int set = i / perSet + 1;
            // The set number leads the id and the place within the set ends it. With 250 cards a
            // set, card 0 gets 50001001, card 250 starts set 2 with 50002001, and card 29,999 gets
            // 50120250.
            const qint64 id = (50000 + set) * 1000LL + i % perSet + 1;
            const QString rules = Words(rng, 250);
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("Card %1 %2").arg(Words(rng, 12)).arg(i));
            q.addBindValue(set);
            // The bound 9 is the length of colours, as the 5 further down is that of rarities;
            // change them together, or entries are missed or read past the end.
            q.addBindValue(QLatin1String(colours[rng.bounded(9)]));
            q.addBindValue(QStringLiteral("%1RG").arg(rng.bounded(5)));
            q.addBindValue(QString::number(rng.bounded(8)));
            q.addBindValue(QString::number(rng.bounded(8)));
            q.addBindValue(rules);
            q.addBindValue(Words(rng, 80));
            q.addBindValue(rules);
            q.addBindValue(QStringLiteral("smalljpg\\%1XXX\\%2.jpg").arg(50000 + set).arg(id));
            q.addBindValue(QStringLiteral("largejpg\\%1XXX\\%2.jpg").arg(50000 + set).arg(id));
            q.addBindValue(QLatin1String(rarities[rng.bounded(5)]));
            // bounded(n) yields 0 to n - 1, so adding 1 gives ids from 1 to the count.
            q.addBindValue(rng.bounded(kSpellTypes) + 1);
            q.addBindValue(rng.bounded(kClasses) + 1);
            // Fills the last five placeholders, the TournType columns, with values from 1 to 4.
            for (int l = 0; l < 5; ++l)
                q.addBindValue(rng.bounded(4) + 1);
            ok = Exec(q);
        }
        QSqlQuery ids(db);
        // The decks draw from the ids read back from the table. The connection sees its own
        // uncommitted rows, so this works before the commit.
        QList<qint64> all;
        if (ok && ids.exec(QStringLiteral("SELECT CardID FROM tblCards")))
            while (ids.next())
                all << ids.value(0).toLongLong();
        QSqlQuery deck(db);
        // Decks have a query of their own because their inserts alternate with the card inserts;
        // sharing q would mean preparing both statements again for every deck.
        deck.prepare(QStringLiteral("INSERT INTO tblDecks (DeckTitle, DeckTypeID, Creator) VALUES (?, 1, 'bench')"));
        q.prepare(QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (?, ?, ?, 1)"));
        // An empty id list skips the decks, since there would be nothing for the random pick below
        // to index.
        for (int d = 1; ok && !all.isEmpty() && d <= kDecks; ++d) {
            deck.addBindValue(QStringLiteral("Deck %1").arg(d, 4, 10, QLatin1Char('0')));
            ok = Exec(deck);
            const qint64 deckId = deck.lastInsertId().toLongLong();
            for (int c = 0; ok && c < kDeckSize; ++c) {
                q.addBindValue(deckId);
                // The same card can be drawn more than once for a deck; each draw is a separate
                // row with quantity 1.
                q.addBindValue(all.at(rng.bounded(int(all.size()))));
                // Draws 0 to 59 form the main deck and 60 to 74 the sideboard, which makes 60 + 15
                // cards.
                q.addBindValue(c < 60 ? 0 : 1);
                ok = Exec(q);
            }
        }
        // After a failure nothing is committed, and SQLite rolls the open transaction back when
        // the connection closes.
        ok = ok && db.commit();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Runs a query and reads every row; the number of rows, or -1.
int FetchAll(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    // Has to be set before exec. Qt then need not keep the rows already passed, so the time is not
    // spent on caching them.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "bench-carddb: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        // Each value is converted to text and dropped, so the figure includes the cost of getting
        // the data out of SQLite and not just of stepping over rows.
        for (int c = 0; c < columns; ++c)
            q.value(c).toString();
        ++rows;
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int cards = 30000;
    QString out;
    // Stops one short of the end, so a flag without a value after it is ignored, as are unknown
    // arguments. If a flag is repeated, the last one counts.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--cards"))
            cards = qBound(1, args.at(i + 1).toInt(), 1000000);
        else if (args.at(i) == QLatin1String("--out"))
            out = args.at(i + 1);
    }
    // The directory is deleted when main returns, and the default database with it; only a file
    // named with --out stays. It is declared before the objects that use its paths, so it is
    // destroyed after them.
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    const QString home = tmp.path() + QStringLiteral("/home");
    // QFile::copy does not create directories, so the default target's folder must exist first.
    QDir().mkpath(home + QStringLiteral("/db"));
    if (out.isEmpty())
        out = home + QStringLiteral("/db/Cards.mdb");
    out = QFileInfo(out).absoluteFilePath();
    const QString empty = platform::DataFolder::installedDataDir() + QStringLiteral("/db/Empty.mdb");

    QElapsedTimer timer;
    timer.start();
    // QFile::copy refuses to overwrite an existing file. The -wal and -shm files of an earlier
    // database must go too, or SQLite could take them for part of the new one.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(out + suffix);
    // The copy takes over the permissions of the installed file, which may be read-only, while
    // Fill has to write to it.
    if (!QFile::copy(empty, out) || !QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner)
        || !Fill(out, cards)) {
        std::fprintf(stderr, "bench-carddb: cannot make %s from %s\n", qPrintable(out), qPrintable(empty));
        return 1;
    }
    const qint64 makeMs = timer.elapsed();

    // Settings, key and log paths all lie under the temporary directory, so the run does not work
    // on the user's own. The objects are declared in order of dependence, each after those it is
    // built from.
    platform::DataFolder folder(home);
    platform::SettingsStore store(tmp.path() + QStringLiteral("/cfg/registry.ini"), tmp.path() + QStringLiteral("/m.ini"));
    platform::Protect protect(tmp.path() + QStringLiteral("/cfg/protect.key"));
    RegKeys reg(store, protect);
    Log log(home + QStringLiteral("/Logs"));
    PlainTexts texts;
    platform::NullPrompts prompts;
    platform::Clock clock;
    ErrorReporter errors(log, prompts);
    WinTools::ShellOpener shell(processStarter(), errors, texts);
    platform::HttpGet http;
    AppContext ctx{folder, store, protect, reg, log, texts, prompts, clock, errors, shell, http};
    db::Database database(ctx);

    timer.restart();
    const bool opened = bool(database.OpenConnectionString(db::BuildConnectionString(
        db::Templates::Jet40, QFileInfo(out).absolutePath(), QFileInfo(out).fileName(), db::kPasswordADefault)));
    const qint64 openMs = timer.elapsed();
    if (!opened) {
        std::fprintf(stderr, "bench-carddb: cannot open %s\n", qPrintable(out));
        return 1;
    }
    QSqlDatabase db = database.connection();
    const db::QueryTemplates t = db::QueryTemplates::Prepare(texts);

    QList<qint64> ids;
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT CardID FROM tblCards ORDER BY CardID"));
        while (q.next())
            ids << q.value(0).toLongLong();
    }
    // Steps through the sorted ids in strides of 7919 and wraps around, so the picks lie scattered
    // over the table: with 30,000 ids the indexes are 0, 7919, 15838, 23757, 1676 and so on. With
    // fewer than 60 cards ids repeat.
    QList<qint64> sixty;
    for (int i = 0; i < 60 && !ids.isEmpty(); ++i)
        sixty << ids.at((i * 7919) % ids.size());

    // The SQL is built when the array is set up, so composing it is not timed; the loop below
    // fills in ms and rows.
    struct Figure {
        const char* name;
        QString sql;
        qint64 ms = 0;
        int rows = 0;
    };
    Figure figures[] = {
        {"CardsByIdQuery, 1 id", t.CardsByIdSql({ids.value(ids.size() / 2)})},
        {"CardsByIdQuery, 60 ids", t.CardsByIdSql(sixty)},
        {"DeckCardsQuery, 75-card deck", t.DeckCardsSql(kDecks / 2)},
        {"DeckListQuery, 1,000 decks", t.DeckListQuery},
        {"AllCardsQuery, every card", t.AllCardsQuery},
    };
    // Each query runs once, in this order, on one connection, so a later one may find pages that
    // an earlier one left in SQLite's cache. A failure ends the run before any figure is printed.
    for (Figure& f : figures) {
        timer.restart();
        f.rows = FetchAll(db, f.sql);
        f.ms = timer.elapsed();
        if (f.rows < 0)
            return 1;
    }
    std::printf("cards %d, file %s\n", cards, qPrintable(out));
    std::printf("make database: %lld ms\n", static_cast<long long>(makeMs));
    std::printf("open database (probe, verifier): %lld ms\n", static_cast<long long>(openMs));
    for (const Figure& f : figures)
        std::printf("%s: %lld ms (%d rows)\n", f.name, static_cast<long long>(f.ms), f.rows);

    // The card list: with the long texts (every column through Qt SQL), without them (ListCards),
    // and the same SELECT through SQLite's C interface alone, in one run.
    const auto seconds = [](QElapsedTimer& tm) { return double(tm.nsecsElapsed()) / 1e9; };
    timer.restart();
    const int withTexts = FetchAll(db, QStringLiteral("SELECT * FROM tblCards ORDER BY CardID"));
    const double withTextsS = seconds(timer);
    timer.restart();
    const auto list = db::ListCards(db);
    const double listS = seconds(timer);
    const QByteArray path = QFile::encodeName(out);
    sqlite3* raw = nullptr;
    double floorS = 0;
    long long floorRows = 0;
    // This is a second, read-only connection with a page cache of its own. The timer starts after
    // opening, so the figure covers preparing, stepping and reading.
    if (sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        timer.restart();
        if (sqlite3_prepare_v2(raw, db::kCardListSql, -1, &st, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Asks for UTF-16, the form QString holds, so the text conversion is counted but
                // no Qt object is made.
                for (int c = 0; c < columns; ++c)
                    (void)sqlite3_column_text16(st, c);
                ++floorRows;
            }
        }
        floorS = seconds(timer);
        // Must come before sqlite3_close, which refuses while a statement is open. If preparing
        // failed, st is null and this does nothing.
        sqlite3_finalize(st);
    }
    // Also needed when opening failed, as SQLite usually hands back a handle even then; closing
    // null does nothing.
    sqlite3_close(raw);
    std::printf("card list with long texts (Qt SQL): %8.1f ms (%d rows)\n", withTextsS * 1000, withTexts);
    std::printf("card list without long texts:       %8.1f ms (%zu rows)%s%s\n", listS * 1000,
                list ? list->size() : size_t(0), list ? "" : " error: ", list ? "" : qPrintable(list.error().text));
    std::printf("same SELECT, SQLite C interface:    %8.1f ms (%lld rows)\n", floorS * 1000, floorRows);
    std::printf("ratio without long texts / C floor: %8.2f\n", listS / floorS);
    std::printf("ratio with long texts / C floor:    %8.2f\n", withTextsS / floorS);

    // The deck editor's card grid: every card through AllCardsQuery into a FlexGrid, as the
    // editor's row source fills it.
    foundation::grids::FlexGrid grid(QStringLiteral("gridCards"));
    // The processor time beside the wall-clock time: on a machine shared with other work the
    // wall clock counts the waits for a processor too.
    const auto cpuSeconds = [] {
        // Counts only the calling thread, so work done on other threads would not show in this
        // figure.
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    // Both rounds fill the same grid: the first starts from a new one, the second has to replace
    // the rows already there.
    for (const char* when : {"first", "again"}) {
        timer.restart();
        const double cpuStart = cpuSeconds();
        const auto filled = deckeditor::db::RowSource(t.AllCardsQuery).refresh(db, grid);
        const double gridS = seconds(timer);
        const double gridCpuS = cpuSeconds() - cpuStart;
        std::printf("deck editor card grid filled (%s): %8.1f ms, processor %6.1f ms (%d rows)%s%s\n", when,
                    gridS * 1000, gridCpuS * 1000, filled.value,
                    filled.ok() ? "" : " error: ", qPrintable(filled.error));
    }
    {
        // The query alone, stepped through SQLite's C interface without reading a value.
        timer.restart();
        // Preparing the statement falls within the timed part. Set against the AllCardsQuery
        // figure above, this shows how much of that time goes into reading and converting values.
        db::SqliteStatement all(db, t.AllCardsQuery);
        int rows = 0;
        while (all.next())
            ++rows;
        std::printf("AllCardsQuery stepped (C interface):  %8.1f ms (%d rows)\n", seconds(timer) * 1000, rows);
    }
    return 0;
}
