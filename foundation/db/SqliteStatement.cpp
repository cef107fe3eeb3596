/*
 * Drives SQLite's C interface directly on a connection that Qt has opened. SqliteHandle borrows
 * the handle, SqliteStatement prepares one statement on it and then binds, steps and reads
 * columns, and RepeatedTexts lets rows share strings in columns whose values recur. Constructor
 * and bind calls return no error: the first failure is kept in m_code and m_message, step refuses
 * to run once ok() is false, and error() hands out the details.
 */
#include "foundation/db/SqliteStatement.h"

#include <QLocale>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <utility>

namespace tavik::foundation::db {

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The handle still belongs to Qt's connection: callers must not close it or use it after that
    // connection has closed.
    return *static_cast<sqlite3* const*>(v.constData());
}

SqliteStatement::SqliteStatement(sqlite3* handle, const QString& sql)
    : m_handle(handle)
{
    if (!handle) {
        m_code = SQLITE_MISUSE;
        m_message = QStringLiteral("The card database is not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // tail ends up behind the first statement, so a closing semicolon and blanks are accepted,
    // while a second statement or a comment after the semicolon is refused. On failure m_stmt
    // stays null.
    const int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
    } else if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        // One statement at a time, as Qt's driver has it: a second one would be dropped unseen.
        m_code = SQLITE_MISUSE;
        m_message = QStringLiteral("Unable to execute multiple statements at a time");
    }
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing null does nothing, so moved-from and failed objects need no check.
    sqlite3_finalize(m_stmt);
}

// Ownership moves with the pointers: the source is left with null ones, so the statement is
// finalized only once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_code(other.m_code)
    , m_message(std::move(other.m_message))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without this test a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_code = other.m_code;
        m_message = std::move(other.m_message);
    }
    return *this;
}

// Keeps the first failure and ignores later ones. Call it right after the failing SQLite call,
// because sqlite3_errmsg describes the connection's most recent one.
void SqliteStatement::noteFailure(int code)
{
    if (m_code != 0)
        return;
    m_code = code;
    m_message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

// Parameters count from 1, while the column readers count from 0. After a step, reset must come
// before the next bind, or SQLite answers with a misuse error.
void SqliteStatement::bind(int index, qint64 value)
{
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        noteFailure(rc);
}

void SqliteStatement::bind(int index, const QString& text)
{
    // A null QString becomes SQL NULL; one that is empty but not null is bound as ''.
    if (text.isNull()) {
        bindNull(index);
        return;
    }
    // bytes is gone when this method returns, so SQLITE_TRANSIENT makes SQLite take its own copy.
    const QByteArray bytes = text.toUtf8();
    if (const int rc = sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        noteFailure(rc);
}

void SqliteStatement::bindNull(int index)
{
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        noteFailure(rc);
}

int SqliteStatement::step()
{
    // When no code was noted, misuse stands in, so that a refused step never returns 0, which is
    // SQLITE_OK.
    if (!ok())
        return m_code != 0 ? m_code : SQLITE_MISUSE;
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        noteFailure(rc);
    return rc;
}

// Bindings survive a reset, and so does a failure already noted in m_code.
void SqliteStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

// SQLite counts for the connection's latest finished INSERT, UPDATE or DELETE, so read this before
// another statement runs there.
qint64 SqliteStatement::changes() const
{
    return m_handle ? sqlite3_changes64(m_handle) : 0;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::text(int column) const
{
    // Real numbers read as Qt's driver shows them (shortest form, "3" rather than "3.0").
    if (sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT)
        return QString::number(sqlite3_column_double(m_stmt, column), 'g', QLocale::FloatingPointShortest);
    // The text call comes first because it may convert the value, and the length asked for
    // afterwards is that of the converted form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

// The view points into SQLite's own memory and holds only until the next step, reset or finalize,
// so copy what must last longer.
std::string_view SqliteStatement::bytes(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string_view();
}

bool SqliteStatement::isReal(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT;
}

ErrInfo SqliteStatement::error() const
{
    ErrInfo info;
    if (m_code == 0)
        return info;
    // Extended result codes carry the primary code in their low byte.
    info.number = m_code & 0xff;
    info.description = m_message;
    return info;
}

QString RepeatedTexts::text(const SqliteStatement& row, int column)
{
    // Real numbers go through row.text, since their raw bytes would read 3.0 where text gives 3.
    if (column < 0 || size_t(column) >= m_columns.size() || row.isReal(column))
        return row.text(column);
    Column& c = m_columns[size_t(column)];
    const std::string_view bytes = row.bytes(column);
    if (bytes.empty())
        return row.isNull(column) ? QString() : QStringLiteral("");
    if (!c.shared)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // rows counts only rows with text, and the test runs once, when it reaches kProbeRows. If more
    // than kMostDistinct values were seen by then, sharing saves too little and the column is
    // converted directly from there on.
    if (++c.rows == kProbeRows && c.seen.size() > kMostDistinct) {
        c.shared = false;
        c.seen.clear();
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    // A hit returns a copy of the stored QString, which shares its characters instead of
    // converting the bytes again.
    const auto found = c.seen.find(bytes);
    if (found != c.seen.end())
        return found->second;
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // The key must own its bytes, as the view ends with the current row.
    c.seen.emplace(std::string(bytes), text);
    return text;
}

} // namespace tavik::foundation::db
