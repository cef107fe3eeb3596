// Card search figures: bench-search --db FILE [--runs N]
// Three searches of the deck editor's search window on a card database (as bench-carddb makes
// one): keywords over title and rules text, a colour with a rarity and a legality, and a
// converted cost. For each: the milliseconds of the same statement in the sqlite3 program
// (values inlined, rows to /dev/null, its own timer after a first statement), of our run and fetch (prepare, bind, step,
// every value read), and of run, fetch and the card grid's fill, with the ratios to sqlite3;
// medians of the runs. The database is read from a copy; a copy whose cost columns are all 0
// (bench-carddb leaves them) gets them from the casting cost first, as the import would.
#include "deckeditor/db/RowSource.h"
#include "deckeditor/search/SearchBuilder.h"
#include "deckeditor/search/SearchForm.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/grids/FlexGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavik;
using namespace tavik::deckeditor::search;

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The statement with its values written in: texts quoted, numbers as they are.
QString Inlined(QString sql, const QVariantList& binds)
{
    qsizetype at = 0;
    for (const QVariant& v : binds) {
        at = sql.indexOf(u'?', at);
        if (at < 0)
            break;
        const QString value = v.typeId() == QMetaType::QString ? foundation::db::SqlQuote(v.toString()) : v.toString();
        sql.replace(at, 1, value);
        at += value.size();
    }
    return sql;
}

// The sqlite3 program's own time for the statement (real seconds of its timer), in ms; -1 when
// it gave none.
double SqliteMs(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
    if (!p.waitForStarted(10000))
        return -1;
    // A first statement opens the file and reads the schema, as our connection has done before.
    p.write((QStringLiteral(".output /dev/null\nSELECT count(*) FROM tblCards;\n.timer on\n") + sql + QStringLiteral(";\n"))
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(120000);
    static const QRegularExpression kReal(QStringLiteral("Run Time: real ([0-9.]+)"));
    const auto m = kReal.match(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    return m.hasMatch() ? m.captured(1).toDouble() * 1000.0 : -1;
}

// Our run and fetch: every value of every row read as the grid's fill reads it.
int RunAndFetch(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "bench-search: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    const int cols = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            q.value(c).toString();
        ++rows;
    }
    return rows;
}

double TimeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

void Choose(SearchForm& form, const QString& tag, const QString& text)
{
    ChooseComboText(form.combos[tag], *ControlOfTag(tag), text);
}

// bench-carddb leaves the cost columns at 0: they are taken from the casting cost ("nRG").
void DeriveCosts(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM tblCards WHERE CastCostTotal <> 0")) || !q.next() || q.value(0).toInt() > 0)
        return;
    q.exec(QStringLiteral("UPDATE tblCards SET CastCostGray = substr(CastingCost, 1, length(CastingCost) - 2), "
                          "CastCostRed = 1, CastCostGreen = 1, "
                          "CastCostTotal = CAST(substr(CastingCost, 1, length(CastingCost) - 2) AS INTEGER) + 2 "
                          "WHERE CastingCost LIKE '%RG'"));
    std::printf("(cost columns derived from the casting cost on the copy)\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString source;
    int runs = 5;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--db"))
            source = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--runs"))
            runs = qBound(1, args.at(i + 1).toInt(), 101);
    }
    if (source.isEmpty() || !QFile::exists(source)) {
        std::fprintf(stderr, "usage: bench-search --db FILE [--runs N]\n");
        return 2;
    }
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/Cards.mdb");
    if (!tmp.isValid() || !QFile::copy(source, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "bench-search: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open() || !foundation::db::RegisterSqlCompat(db)) {
        std::fprintf(stderr, "bench-search: cannot open %s\n", qPrintable(path));
        return 1;
    }
    DeriveCosts(db);

    struct Search {
        const char* name;
        SearchForm form;
    };
    std::vector<Search> searches;
    {
        SearchForm f = NewSearchForm();
        f.texts[QStringLiteral("Keyword")] = QStringLiteral("target draw");
        f.ticks[QStringLiteral("Text")] = 1;
        searches.push_back({"keywords 'target draw' in title or rules text", f});
    }
    {
        SearchForm f = NewSearchForm();
        f.ticks[QStringLiteral("Red")] = 1;
        Choose(f, QStringLiteral("Rarity"), QStringLiteral("Common"));
        Choose(f, QStringLiteral("ClassicS"), QStringLiteral("="));
        Choose(f, QStringLiteral("ClassicV"), QStringLiteral("Legal"));
        searches.push_back({"red, common, legal in Classic", f});
    }
    {
        SearchForm f = NewSearchForm();
        Choose(f, QStringLiteral("ConvertedS"), QStringLiteral(">="));
        Choose(f, QStringLiteral("ConvertedV"), QStringLiteral("4"));
        searches.push_back({"converted cost >= 4", f});
    }

    const QString cards = foundation::db::QueryTemplates::Raw().AllCardsQuery;
    std::printf("%-46s %6s %10s %14s %8s %14s %8s\n", "search", "rows", "sqlite3 ms", "run+fetch ms", "ratio",
                "+grid fill ms", "ratio");
    for (const Search& s : searches) {
        const SearchQuery q = BuildSearch(s.form);
        const QString sql = SearchSql(cards, q);
        const QString inlined = Inlined(sql, q.binds);
        std::vector<double> lite, fetch, fill;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            lite.push_back(SqliteMs(path, inlined));
            fetch.push_back(TimeMs([&] { rows = RunAndFetch(db, sql, q.binds); }));
            foundation::grids::FlexGrid grid(QStringLiteral("gridCards"));
            fill.push_back(TimeMs([&] { (void)deckeditor::db::FillGrid(db, sql, q.binds, grid); }));
        }
        const double l = Median(lite), f = Median(fetch), g = Median(fill);
        std::printf("%-46s %6d %10.1f %14.1f %8.2f %14.1f %8.2f\n", s.name, rows, l, f, l > 0 ? f / l : 0.0, g,
                    l > 0 ? g / l : 0.0);
    }
    db.close();
    return 0;
}
