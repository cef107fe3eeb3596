#pragma once

#include "foundation/AppContext.h"
#include "foundation/Expected.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tavik::foundation::db {

// Defaults of the settings that hold the two database passwords the program ships with.
inline const QString kPasswordADefault = QStringLiteral("k5?z27wq_?");
inline const QString kPasswordBDefault = QStringLiteral("{3H6&RX-");

// Where the card database is: the values start-up keeps while the program runs. "-DIR" and
// "-IMGDIR" set mainDir and imageDir before location starts.
struct DbLocation {
    QString mainDir;  // the database folder, "\" separators, no trailing "\"
    QString dbName;   // the file name inside mainDir
    QString password;
    QString imageDir; // the card picture folder
};

// What start-up does after a step: go on, or end the program (the report has been shown).
enum class DbStep { Ok, EndProgram };

// The card database of one program context: its location, the one connection every SQL
// operation runs on (DbConnection), and the installed reference lists. Each object opens its own
// connection, so one process can hold several.
class Database {
public:
    explicit Database(AppContext& context);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Start-up, in this order.
    DbStep LocateDatabase();
    void LocateImageDir();
    DbStep ConnectDatabase();
    void LoadCardIdLists();

    // One attempt to open the file a connection string names (any of the three templates, or a
    // string saved from one): the file must exist, answer a read of its schema and accept the
    // password. Replaces the open connection on success; leaves it as it was otherwise.
    Expected<void> OpenConnectionString(const QString& connectionString);
    // SQLite's reason of the last failed OpenConnectionString (number 0 when it was not SQLite's,
    // such as a refused password).
    const ErrInfo& lastOpenError() const { return m_lastOpenError; }
    void Close();
    bool isOpen() const;
    QSqlDatabase connection() const;

    DbLocation& location() { return m_location; }
    const DbLocation& location() const { return m_location; }
    QString passwordA() const;
    QString passwordB() const;
    // The engine's version text.
    QString version() const;

    const QHash<qint32, QString>& ReferenceSets() const { return m_referenceSets; }
    const QHash<qint32, QString>& ReferenceCards() const { return m_referenceCards; }

    // Start-up sets it while the splash window is up; dialogs and fatal reports call it first.
    void setHideSplash(std::function<void()> hide) { m_hideSplash = std::move(hide); }

    AppContext& context() { return m_context; }

private:
    QString defaultMainDir() const;
    QString fileIn(const QString& folder, const QString& name) const;
    bool chooseFile();
    void report(const QString& message, bool silent = false, const ErrInfo& cause = {});
    void hideSplash();

    AppContext& m_context;
    QString m_connectionName;
    DbLocation m_location;
    QHash<qint32, QString> m_referenceSets;
    QHash<qint32, QString> m_referenceCards;
    std::function<void()> m_hideSplash;
    ErrInfo m_lastOpenError;
};

} // namespace tavik::foundation::db
