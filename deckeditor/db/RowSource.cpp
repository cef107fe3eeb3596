#include "deckeditor/db/RowSource.h"

#include "foundation/grids/FlexGrid.h"

#include "foundation/db/SqliteStatement.h"

#include <string_view>

namespace tavik::deckeditor::db {

namespace {
// Cells at least this long are compared with the row's earlier cells before a string is made.
constexpr size_t kSharedCellBytes = 64;
} // namespace

QString RowSource::sql() const
{
    QString out = m_template;
    for (const QString& clause : m_clauses)
        out += QLatin1Char('\n') + clause;
    return out;
}

foundation::db::SqlResult<int> RowSource::refresh(QSqlDatabase db, foundation::grids::FlexGrid& grid) const
{
    return FillGrid(db, sql(), m_binds, grid);
}

foundation::db::SqlResult<int> FillGrid(QSqlDatabase db, const QString& sql, const QVariantList& binds,
                                        foundation::grids::FlexGrid& grid)
{
    // SQLite's own interface on the connection's handle: a card grid holds tens of thousands of
    // rows, and a QVariant or a string per cell cost several times the query. The cells' bytes go
    // straight into the grid's one block.
    foundation::db::SqlResult<int> result;
    foundation::db::SqliteStatement q(db, sql);
    const auto failed = [&result, &q] {
        result.info = q.error();
        result.error = result.info.description.isEmpty() ? QStringLiteral("The query failed") : result.info.description;
        return result;
    };
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds.at(i);
        if (v.isNull())
            q.bindNull(i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt
                 || v.typeId() == QMetaType::Bool)
            q.bind(i + 1, v.toLongLong());
        else
            q.bind(i + 1, v.toString());
    }
    if (!q.ok())
        return failed();
    const int cols = q.columnCount();
    foundation::grids::GridCells cells(cols);
    const int header = cells.appendRow();
    for (int c = 0; c < cols; ++c)
        cells.set(header, c, q.columnName(c));
    int rc;
    while ((rc = q.step()) == foundation::db::SqliteStatement::kRow) {
        const int row = cells.appendRow();
        for (int c = 0; c < cols; ++c) {
            if (q.isReal(c)) {
                cells.set(row, c, q.text(c));
                continue;
            }
            // A long text that repeats an earlier cell of its row (the oracle text is the rules
            // text for most cards) shares that cell's bytes.
            const std::string_view bytes = q.bytes(c);
            int same = -1;
            if (bytes.size() >= kSharedCellBytes) {
                for (int e = 0; e < c && same < 0; ++e)
                    if (cells.bytes(row, e) == bytes)
                        same = e;
            }
            if (same >= 0)
                cells.share(row, c, same);
            else
                cells.set(row, c, bytes);
        }
    }
    if (rc != foundation::db::SqliteStatement::kDone)
        return failed();
    result.value = cells.rows() - 1;
    grid.fill(std::move(cells));
    return result;
}

} // namespace tavik::deckeditor::db
