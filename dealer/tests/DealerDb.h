/*
 * Builds a throwaway card database for a test: the constructor opens a SQLite file in a temporary
 * folder and runs the schema and card scripts, and the destructor closes it before the folder is
 * deleted. Tests reach it through the connection or the file path.
 */
#pragma once

// The dealer test cards (tests/data/db/dealer.sql) in a fresh SQLite database of a temporary folder.

#include "session/tests/NetTestLoop.h"

#include "foundation/db/SqlScript.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace tavik::dealer::testing {

class DealerDb {
public:
    DealerDb()
    {
        tavik::session::tests::ensureCoreApp();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(dir_.filePath(QStringLiteral("Cards.mdb")));
        EXPECT_TRUE(db.open());
        // The schema runs first because the card script fills its tables.
        for (const char* script : {"/data/db/schema.sql", "/tests/data/db/dealer.sql"}) {
            const QString path = TAVIK_SOURCE_DIR + QString::fromUtf8(script);
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            const auto ran = tavik::foundation::db::RunSqlScript(db, QString::fromUtf8(f.readAll()));
            EXPECT_TRUE(ran) << ran.error().text.toStdString();
        }
    }
    ~DealerDb()
    {
        // The handle is a temporary, gone before removeDatabase, which must find no connection in
        // use.
        db().close();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    QString path() const { return dir_.filePath(QStringLiteral("Cards.mdb")); }

private:
    QTemporaryDir dir_;
    QString name_ = QUuid::createUuid().toString();
};

} // namespace tavik::dealer::testing
