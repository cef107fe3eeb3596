#pragma once

#include <QString>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation::db {

// The three connection-string templates the program knows, in the order the attempts use them.
// Each holds "{FOLDER}", "{DBNAME}" and "{PASSWORD}".
namespace Templates {
inline const QString Odbc = QStringLiteral(
    "driver={Microsoft Access Driver (*.mdb)};UID=Administrator;PWD={PASSWORD};"
    "database={FOLDER}\\{DBNAME};Initial Catalog={FOLDER}\\magic;");
inline const QString Jet40 = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={FOLDER}\\{DBNAME};Mode=ReadWrite;"
    "Persist Security Info=False;Jet OLEDB:Database Password={PASSWORD}");
inline const QString Jet351 = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.3.51;Data Source={FOLDER}\\{DBNAME};Mode=ReadWrite;"
    "Persist Security Info=False;Jet OLEDB:Database Password={PASSWORD}");
} // namespace Templates

// Replaces, in this order, every "{FOLDER}", "{DBNAME}" and "{PASSWORD}" (exact case).
QString BuildConnectionString(const QString& templ, const QString& folder, const QString& dbName,
                              const QString& password);

// What a connection string names: the database file (as written, "\" or "/") and the password.
struct ConnectionTarget {
    QString file;
    QString password;
    bool valid = false; // a file was named
};

// Reads "key=value" fields separated by ";". Keys match without regard to case and outer
// spaces; a value that starts with "{" runs to the "}" that ends the field (a "{" without such
// a "}" is taken as text). The file is the value of "Data Source", "database" or "DBQ"; the
// password that of "Jet OLEDB:Database Password", "PWD" or "Password".
ConnectionTarget ParseConnectionString(const QString& text);

// A stored path ("\" separators; absolute, relative to the program folder, or inside it) as a
// path of this machine. Each component that is absent in its exact spelling matches an existing
// entry without regard to case. Empty when the path would leave the program folder.
QString LocalPath(const platform::DataFolder& folder, const QString& stored);

// The file `name` in the folder `storedFolder`, found without regard to case; empty when absent.
QString FindFileIn(const platform::DataFolder& folder, const QString& storedFolder, const QString& name);
bool FolderExists(const platform::DataFolder& folder, const QString& storedFolder);

} // namespace tavik::foundation::db
