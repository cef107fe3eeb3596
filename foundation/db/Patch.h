#pragma once

#include <QHash>
#include <QString>

namespace tavik::platform {
class ProgressReporter;
}

namespace tavik::foundation {
class TableServices;
}

namespace tavik::foundation::db {

class Database;

// Reads a patch version as the decimal number it starts with (an empty text, or one without a
// number, is 0): "1.10" is 1.1 and so less than "1.9".
double PatchVersionNumber(const QString& text);

// Applies database patch files: a header "Tavik database patch v<version>", then pieces
// separated by lines holding only ";", each with "--" description lines, prefixes and one
// statement. Table-log lines go to the table; each file runs in one transaction committed at its
// end, where a failed statement undoes only itself.
class PatchEngine {
public:
    struct Result {
        bool opened = false;   // the file was read and its header accepted
        bool applied = false;  // the version check let the patch run
        int failures = 0;
        int statementsRun = 0;
    };

    PatchEngine(Database& database, TableServices& table, platform::ProgressReporter* progress = nullptr);

    Result ApplyPatch(const QString& path, bool checkVersion);
    // The menu action: asks for a *.Tavik file in the program's db folder and applies it
    // without the version check. False when the user cancelled or chose nothing usable.
    bool LoadDatabasePatch();

    void ClearPatchVariables() { m_variables.clear(); }
    void SetPatchVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }
    // Reports text 8092 with the name when it is not defined.
    bool GetPatchVariable(const QString& name, QString& value);
    // Replaces each "{VAR:name}" by the value with every "'" doubled; an inserted value is never
    // expanded again. Stops and returns false at the first name that is not defined.
    bool SubstitutePatchVariables(QString& statement);

private:
    void report(const QString& message, bool silent);
    void tableLog(const QString& text);

    Database& m_database;
    TableServices& m_table;
    platform::ProgressReporter* m_progress;
    QHash<QString, QString> m_variables;
};

} // namespace tavik::foundation::db
