/*
 * Runs a script of several SQL statements as a unit. SplitSqlScript cuts the text in one forward
 * scan, and RunSqlScript hands the pieces in order to a QSqlQuery inside a transaction, because
 * Qt's SQLite driver takes one statement per call.
 */
#include "foundation/db/SqlScript.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavik::foundation::db {
namespace {

// True when the statement holds something besides blanks and comments.
bool HasCode(const QString& statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && statement.at(i + 1) == u'-') {
            while (i < n && statement.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && statement.at(i + 1) == u'*') {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList SplitSqlScript(const QString& script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        if (HasCode(current))
            out.append(current.trimmed());
        current.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n && script.at(j) != close)
                ++j;
            // An unclosed quote runs to the end of the script, and qMin keeps j within it. A
            // doubled quote needs no case of its own: 'it''s' is read as two quoted pieces side by
            // side.
            j = qMin(j + 1, n);
            current += script.mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            // The line feed is left for the next pass, which appends it; without it the comment
            // would swallow the rest of the statement.
            qsizetype j = script.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == u';') {
            flush();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack its semicolon.
    flush();
    return out;
}

Expected<void> RunSqlScript(QSqlDatabase& db, const QString& script)
{
    // The script must not open a transaction itself, as SQLite refuses BEGIN inside one. A script
    // without statements commits an empty transaction and succeeds.
    if (!db.transaction())
        return fail(db.lastError().text());
    for (const QString& statement : SplitSqlScript(script)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            // The message is read before finish and rollback, which can change the error state.
            const QString why = statement + QStringLiteral("\n") + query.lastError().text();
            query.finish();
            db.rollback();
            return fail(why);
        }
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return fail(why);
    }
    return {};
}

} // namespace tavik::foundation::db
