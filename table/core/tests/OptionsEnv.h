/*
 * Gives option tests a ready OptionsModel whose surroundings live in a temporary environment.
 * Constructing OptionsEnv creates the databases, then locates and connects one; after that a test
 * changes the model and checks the in-force objects, the settings store or the files.
 */
#pragma once

// The options model over a temporary data folder, settings store and card database, with the
// in-force objects it writes into.

#include "table/core/OptionsModel.h"

#include "foundation/tests/test_db_env.h"

#include "foundation/ScreenScale.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/startup/AppSettings.h"

#include <QCryptographicHash>

namespace tavik::table::core::tests {

using namespace tavik::testdb;

inline QByteArray Sha256(const QString& path)
{
    return QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha256);
}

// Member order matters: database and language are built from env, inForce refers to the objects
// above it, and model is built from inForce.
struct OptionsEnv {
    DbEnv env;
    foundation::db::Database database{env.ctx};
    foundation::AppSettings app;
    TableDisplaySettings table;
    foundation::FeatureFlags flags;
    foundation::LanguageTexts language{env.folder, env.reg, env.prompts, env.table, flags,
                                       [](const QString&) {}};
    foundation::ScreenScale scale;
    session::net::SessionControl::Settings control;
    session::net::SessionTicker::Settings ticker;
    OptionsModel::InForce inForce{app, table, database, language, scale, &control, &ticker, {}};
    OptionsModel model{inForce};

    OptionsEnv()
    {
        // The files must exist before LocateDatabase looks for them. EXPECT is used because ASSERT
        // returns from the function, which a constructor doesn't allow.
        MakeDatabase(env.dbDir() + QStringLiteral("/Cards.mdb"), foundation::db::kPasswordADefault);
        MakeDatabase(env.dbDir() + QStringLiteral("/Empty.mdb"), foundation::db::kPasswordADefault);
        EXPECT_EQ(database.LocateDatabase(), foundation::db::DbStep::Ok);
        database.LocateImageDir();
        EXPECT_EQ(database.ConnectDatabase(), foundation::db::DbStep::Ok);
    }
    QString settingsFile() const { return env.tmp.path() + QStringLiteral("/cfg/registry.ini"); }
    QString dir(const QString& name) const
    {
        const QString path = env.home() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }
    // The fallback text lets a test tell a missing entry from one stored empty.
    QString stored(const QString& name) const { return env.reg.get(name, QStringLiteral("<none>")); }
};


} // namespace tavik::table::core::tests
