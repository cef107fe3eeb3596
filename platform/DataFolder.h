#pragma once

#include <QString>
#include <QStringList>

namespace tavik::platform {

// Canonical spellings of the program folder's subfolders; each is named here once.
namespace Folder {
inline const QString Db = QStringLiteral("db");
inline const QString Games = QStringLiteral("Games");
inline const QString Decks = QStringLiteral("Decks");
inline const QString Layouts = QStringLiteral("Layouts");
inline const QString Themes = QStringLiteral("Themes");
inline const QString Images = QStringLiteral("Images");
inline const QString Sounds = QStringLiteral("Sounds");
inline const QString Avatars = QStringLiteral("Avatars");
inline const QString Logs = QStringLiteral("Logs");
inline const QString SavedGames = QStringLiteral("Saved Games");
inline const QString Buttons = QStringLiteral("Buttons");
inline const QString Networks = QStringLiteral("Networks");
inline const QString Scripts = QStringLiteral("Scripts");
inline const QString Tokens = QStringLiteral("tokens");
} // namespace Folder

// The program folder of the system: TAVIK_HOME, else $XDG_DATA_HOME/Velmar/Tavik
// (~/.local/share/Velmar/Tavik). Passed by reference to whoever needs it; no globals.
class DataFolder {
public:
    explicit DataFolder(QString root);
    static QString defaultRoot();          // from the environment
    static QString installedDataDir();     // <dir of executable>/../share/tavik

    const QString& root() const { return m_root; }

    // What seeding did: ok, or the path that could not be made or written and errno's reason.
    struct SeedResult {
        bool ok = true;
        QString failedPath;
        int systemError = 0;
    };
    // Copies each installed file missing here, at every start: a file the user deleted comes back
    // at the next start; a file that is here is never overwritten, whatever its content or the
    // stamp says. Files the program consumes on purpose (kFirstSeedOnly) are copied only while
    // the folder's stamp differs from the installed data's.
    // SQLite's side files (IsSqliteSideFile) are never copied.
    SeedResult seed(const QString& installedDir) const;
    bool seedFrom(const QString& installedDir) const { return seed(installedDir).ok; }
    static const QStringList kFirstSeedOnly;
    // A journal, write-ahead log or shared-memory file that SQLite keeps beside a database
    // ("Cards.mdb-wal", "-shm", "-journal"): it belongs to the database it was made with and must
    // never reach another copy of it.
    static bool IsSqliteSideFile(const QString& name);

    // Maps a stored relative path ("db\\Language.dat") to a file path under the root. "\" becomes
    // "/"; each component whose exact spelling is absent matches an existing entry without regard
    // to case. Paths that would leave the root ("..", absolute) give an empty string.
    QString resolve(const QString& relative) const;

    // resolve() of a folder, creating it (with its canonical spelling) when missing.
    QString ensureFolder(const QString& relative) const;

private:
    QString m_root;
};

} // namespace tavik::platform
