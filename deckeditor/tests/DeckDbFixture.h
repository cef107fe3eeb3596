/*
 * Builds an SQLite card database in a temporary folder and hands tests a connection to it. The
 * constructor makes sure of the application object, opens the database, registers the
 * compatibility functions and only then runs the schema and the extra SQL. Its checks are gtest
 * expectations, so a failure marks the test and the constructor goes on.
 */
#pragma once
// A card database with the installed schema in a temporary file, and the application object the
// SQL driver needs.

#include "foundation/db/SqlCompat.h"
#include "foundation/db/SqlScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

namespace tavik::deckeditor::testing {

inline void EnsureCoreApp()
{
    // Static because QCoreApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

class DeckDb {
public:
    // The schema, then the extra SQL (one statement per line ending in ";").
    explicit DeckDb(const QString& extraSql = {})
    {
        EnsureCoreApp();
        // A unique connection name lets several databases be open in one process.
        m_name = QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("Cards.mdb")));
        EXPECT_TRUE(db.open());
        foundation::db::RegisterSqlCompat(db);
        QFile schema(TAVIK_SOURCE_DIR + QStringLiteral("/data/db/schema.sql"));
        EXPECT_TRUE(schema.open(QIODevice::ReadOnly));
        const auto made = foundation::db::RunSqlScript(db, QString::fromUtf8(schema.readAll()));
        EXPECT_TRUE(made) << made.error().text.toStdString();
        if (!extraSql.isEmpty()) {
            const auto filled = foundation::db::RunSqlScript(db, extraSql);
            EXPECT_TRUE(filled) << filled.error().text.toStdString();
        }
    }
    ~DeckDb()
    {
        // The handle from db() ends with this statement, so none is left here when the connection
        // is removed. The temporary folder goes afterwards, with the members.
        db().close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    QString path() const { return m_dir.filePath(QStringLiteral("Cards.mdb")); }
    QString dir() const { return m_dir.path(); }

    QString scalar(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
};

} // namespace tavik::deckeditor::testing
