// Grid figures: bench-grid --db FILE (a database from bench-carddb --cards 30000 --out FILE)
// Prints the milliseconds of AllCardsQuery run and fetched into a FlexGrid, a FlexGridView's
// first offscreen paint, a sort by title, a sort by cost after the title, type-ahead to the last
// letter, and the peak resident memory.
#include "deckeditor/db/Columns.h"
#include "deckeditor/db/RowSource.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/Texts.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlDatabase>

#include <sys/resource.h>

#include <cstdio>

using namespace tavik;

namespace {

void header(foundation::grids::GridState& state, foundation::grids::FlexGrid& grid, int col)
{
    grid.setMouseCell(0, col);
    grid.setCol(col);
    foundation::grids::GridOps::PrepareGrid(state, grid);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--db")));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: bench-grid --db FILE\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(args.at(at + 1));
    if (!db.open()) {
        std::fprintf(stderr, "bench-grid: cannot open %s\n", qPrintable(args.at(at + 1)));
        return 1;
    }
    foundation::db::RegisterSqlCompat(db);
    foundation::PlainTexts texts;
    const auto templates = foundation::db::QueryTemplates::Prepare(texts);

    foundation::grids::GridState state;
    foundation::grids::FlexGrid grid(QStringLiteral("gridCards"));
    QElapsedTimer timer;
    timer.start();
    const auto read = deckeditor::db::RowSource(templates.AllCardsQuery).refresh(db, grid);
    const qint64 fetch = timer.elapsed();
    if (!read.ok()) {
        std::fprintf(stderr, "bench-grid: %s\n", qPrintable(read.error));
        return 1;
    }
    std::printf("AllCardsQuery into a FlexGrid (%d rows): %lld ms\n", read.value, fetch);

    deckeditor::FlexGridView view(grid, state);
    view.resize(1000, 700);
    timer.restart();
    view.show();
    const QPixmap first = view.grab();
    std::printf("FlexGridView first paint: %lld ms\n", timer.elapsed());

    timer.restart();
    header(state, grid, deckeditor::db::col(deckeditor::db::CardCol::CardTitle));
    std::printf("sort by title: %lld ms\n", timer.elapsed());
    timer.restart();
    header(state, grid, deckeditor::db::col(deckeditor::db::CardCol::CastingCost));
    std::printf("sort by cost after title: %lld ms\n", timer.elapsed());

    // Back to titles (descending, then ascending again); then the last letter in use, and a
    // letter after every title, which walks every row to the last one.
    header(state, grid, deckeditor::db::col(deckeditor::db::CardCol::CardTitle));
    header(state, grid, deckeditor::db::col(deckeditor::db::CardCol::CardTitle));
    const QString lastTitle = grid.textMatrix(grid.rows() - 1, 1);
    const QChar last = lastTitle.isEmpty() ? QLatin1Char('Z') : lastTitle.at(0).toUpper();
    for (const QChar typed : {last, QChar(QLatin1Char('z'))}) {
        grid.setRow(1);
        grid.setTopRow(1);
        timer.restart();
        foundation::grids::GridOps::GridTypeAhead(grid, typed, 1, false);
        std::printf("type-ahead '%s' from row 1 to row %d: %lld ms\n", qPrintable(QString(typed)), grid.row(),
                    timer.elapsed());
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld MB\n", usage.ru_maxrss / 1024);
    return first.isNull() ? 1 : 0;
}
