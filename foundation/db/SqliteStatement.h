#pragma once

#include "foundation/ErrInfo.h"

#include <QSqlDatabase>
#include <QString>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tavik::foundation::db {

// SQLite's own interface on the handle of an open Qt connection, for the bulk paths (the card
// list, the card grids, the card-set import) where a QVariant per value costs more than the query
// itself. The statements run on the same connection, inside the same transactions, as the
// connection's Qt queries. Null when the connection is not an open SQLite one.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// One prepared statement: bind, step, read, reset. Texts cross as UTF-8; a null QString binds
// NULL. Move-only; finalised when destroyed.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* handle, const QString& sql);
    SqliteStatement(const QSqlDatabase& db, const QString& sql)
        : SqliteStatement(SqliteHandle(db), sql)
    {
    }
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepared and not failed since.
    bool ok() const { return m_stmt && m_code == 0; }

    void bind(int index, qint64 value); // index from 1, as SQLite counts
    void bind(int index, const QString& text);
    void bindNull(int index);

    // SQLITE_ROW (100) while rows come, SQLITE_DONE (101) at the end, an error code otherwise
    // (kept for error()).
    int step();
    bool next() { return step() == kRow; }
    // Ready to run again with new values; the bindings stay.
    void reset();

    // The rows the last completed INSERT, UPDATE or DELETE of the connection changed.
    qint64 changes() const;

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    // The value as text (a whole number in decimal, a real one in its shortest form), the empty
    // text for NULL.
    QString text(int column) const;
    // The value's UTF-8 bytes, valid until the next step or reset; isReal tells a real number,
    // whose bytes are SQLite's form (text() gives the shown one).
    std::string_view bytes(int column) const;
    bool isReal(int column) const;

    // SQLite's primary result code and message of the last failure, for the error report.
    ErrInfo error() const;

    static constexpr int kRow = 100;
    static constexpr int kDone = 101;

private:
    void noteFailure(int code);

    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_code = 0;
    QString m_message;
};

// The texts of a result read row by row, sharing the texts of columns whose values repeat (sets,
// types, costs, legality), so tens of thousands of rows make one string per distinct value there
// instead of one per cell. A column whose first kProbeRows rows hold more than half distinct
// values (ids, titles, long texts) is read plainly from then on.
class RepeatedTexts {
public:
    explicit RepeatedTexts(int columns)
        : m_columns(size_t(std::max(0, columns)))
    {
    }
    QString text(const SqliteStatement& row, int column);

    static constexpr int kProbeRows = 1024;
    static constexpr size_t kMostDistinct = kProbeRows / 2;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    struct Column {
        std::unordered_map<std::string, QString, Hash, std::equal_to<>> seen;
        int rows = 0;
        bool shared = true;
    };
    std::vector<Column> m_columns;
};

} // namespace tavik::foundation::db
