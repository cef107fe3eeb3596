#include "deckeditor/db/RowSource.h"

#include "foundation/grids/FlexGrid.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace tavik::deckeditor::db {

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
    foundation::db::SqlResult<int> result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        result.error = q.lastError().text();
        return result;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        result.error = q.lastError().text();
        return result;
    }
    const QSqlRecord record = q.record();
    const int cols = record.count();
    QStringList header;
    for (int c = 0; c < cols; ++c)
        header << record.fieldName(c);
    std::vector<QStringList> rows;
    // size() is -1 on this engine: records are counted as they come.
    while (q.next()) {
        QStringList cells;
        cells.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            const QVariant v = q.value(c);
            cells << (v.isNull() ? QString() : v.toString());
        }
        rows.push_back(std::move(cells));
    }
    if (q.lastError().isValid()) {
        result.error = q.lastError().text();
        return result;
    }
    q.finish();
    result.value = int(rows.size());
    grid.fill(header, std::move(rows));
    return result;
}

} // namespace tavik::deckeditor::db
