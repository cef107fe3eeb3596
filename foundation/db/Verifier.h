#pragma once

#include "foundation/Expected.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavik::foundation::db {

// The password check stored in a card database: one row of tblDbVerifier holding a random salt
// and the SHA-256 (hex) of the salt followed by the password, both UTF-8. A file without the
// table or without a row accepts any password.
namespace Verifier {

QString Digest(const QString& salt, const QString& password);
QString NewSalt();

enum class Check { Accepted, Refused, Unreadable };
Check CheckPassword(QSqlDatabase& db, const QString& password);

// Replaces the stored row with one for this password.
Expected<void> StorePassword(QSqlDatabase& db, const QString& password);

// What is wrong with the file's contents, one text per finding (empty: sound): SQLite's own
// integrity check, and card rows whose set id has no set row.
QStringList CheckContents(QSqlDatabase& db);

} // namespace Verifier
} // namespace tavik::foundation::db
