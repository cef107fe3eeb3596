#pragma once

#include "foundation/db/SqlUtil.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tavik::foundation::grids {
class FlexGrid;
}

namespace tavik::deckeditor::db {

// The row source of one grid: a prepared query text, the clauses its user appends (each on its
// own line) and the values bound to the "?" in them. refresh() runs it and fills the grid.
class RowSource {
public:
    RowSource() = default;
    explicit RowSource(QString templ) : m_template(std::move(templ)) {}

    void setTemplate(const QString& templ) { m_template = templ; }
    // Appended clauses; column names in them are qualified by their table, since the engine
    // resolves a bare name to a result column's alias first.
    void setClauses(QStringList clauses, QVariantList binds = {})
    {
        m_clauses = std::move(clauses);
        m_binds = std::move(binds);
    }
    QString sql() const;
    const QVariantList& binds() const { return m_binds; }

    // Runs the statement (forward only) into the grid: the result's column names as the header,
    // NULL as the empty text, no rows as one empty row. The value is the number of records read.
    // On failure the grid is left as it was.
    foundation::db::SqlResult<int> refresh(QSqlDatabase db, foundation::grids::FlexGrid& grid) const;

private:
    QString m_template;
    QStringList m_clauses;
    QVariantList m_binds;
};

// Runs any query into a grid as RowSource::refresh does.
foundation::db::SqlResult<int> FillGrid(QSqlDatabase db, const QString& sql, const QVariantList& binds,
                                        foundation::grids::FlexGrid& grid);

} // namespace tavik::deckeditor::db
