/*
 * Finds the card database and the image folder, opens the database as a named Qt connection and
 * loads two lists of reference ids. LocateDatabase fills m_location from the settings, then from
 * other installations, then by asking the user. ConnectDatabase goes back to it when the file is
 * not where the settings say, then tries passwords and templates through OpenConnectionString,
 * which tests a file under a temporary name before it replaces the live connection. Results are
 * written back to the settings, where the next start looks first.
 */
#include "foundation/db/Database.h"

#include "foundation/TextId.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/db/Verifier.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <unistd.h>

namespace tavik::foundation::db {
namespace {

const QString kMainDir = QStringLiteral("MainDir");
const QString kDbName = QStringLiteral("DBName");
const QString kDbPassword = QStringLiteral("DBPassword");
const QString kProvider = QStringLiteral("MagicProvider");
const QString kImageDir = QStringLiteral("ImageDir");
const QString kPasswordA = QStringLiteral("DBPasswordA");
const QString kPasswordB = QStringLiteral("DBPasswordB");

const QString kCards = QStringLiteral("Cards.mdb");
const QString kMagic = QStringLiteral("Magic.mdb");
const QString kEmpty = QStringLiteral("empty.mdb");

// The predecessor installation and the outside game installation.
const QString kPredecessorKey = QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Settings\\");
const QString kOutsideKey = QStringLiteral("SOFTWARE\\Wizards of the Coast\\Magic - Full Install");

// Stored paths use "\" and local ones "/", so the later of the two separators ends the folder. A
// bare file name gives an empty folder.
QString FolderOf(const QString& path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut);
}

QString NameOf(const QString& path)
{
    // Without a separator cut is -1, and mid(0) returns the whole text.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Every piece before the last CR LF is a line; a last piece without a line end is not read.
QStringList CrLfLines(const QString& text)
{
    QStringList pieces = text.split(QStringLiteral("\r\n"));
    // split returns at least one piece, even for an empty text, so there is one to remove. After a
    // final CR LF that piece is empty and nothing is lost.
    pieces.removeLast();
    return pieces;
}

// Leaves id unchanged when the text is not a whole number that fits an int; outer spaces are
// allowed.
bool ToId(const QString& text, qint32& id)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        id = value;
    return ok;
}

// Both programs write the same file: WAL, a busy timeout, and the settings every open makes.
// Compatibility functions that later SQL needs are registered here too.
bool PrepareConnection(QSqlDatabase& db, QString& why)
{
    for (const char* pragma : {"PRAGMA busy_timeout = 5000", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        QSqlQuery p(db);
        if (!p.exec(QString::fromLatin1(pragma))) {
            why = p.lastError().text();
            return false;
        }
    }
    // ISNUMERIC and VAL for the statements of the program and of its SQL console.
    RegisterSqlCompat(db);
    return true;
}

bool IsWritable(const QString& path)
{
    // access() answers for the effective user, read-only mounts included.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

// Qt keeps connection names for the whole process; the UUID keeps two Database objects from taking
// over each other's connection.
Database::Database(AppContext& context)
    : m_context(context)
    , m_connectionName(QStringLiteral("tavik-db-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    Close();
}

QString Database::passwordA() const
{
    return m_context.regKeys.get(kPasswordA, kPasswordADefault);
}

QString Database::passwordB() const
{
    return m_context.regKeys.get(kPasswordB, kPasswordBDefault);
}

// Built in the stored form, with a backslash, so it has to pass through LocalPath or fileIn before
// the file system can use it.
QString Database::defaultMainDir() const
{
    return m_context.dataFolder.root() + QStringLiteral("\\DB");
}

QString Database::fileIn(const QString& folder, const QString& name) const
{
    return FindFileIn(m_context.dataFolder, folder, name);
}

void Database::report(const QString& message, bool silent, const ErrInfo& cause)
{
    QString text = message;
    m_context.errors.ReportError(text, silent, cause);
}

void Database::hideSplash()
{
    if (m_hideSplash)
        m_hideSplash();
}

// Lets the user pick the file and saves the folder, name and password that follow from it. When
// the dialog is cancelled or the choice is not a file, m_location and the settings stay as they
// were.
bool Database::chooseFile()
{
    hideSplash();
    const QString initial = LocalPath(m_context.dataFolder, m_context.dataFolder.root() + QStringLiteral("\\db"));
    const QString chosen = m_context.prompts.openFile(m_context.texts.text(TextId(11010)), initial,
                                                      QStringLiteral(".mdb"),
                                                      QStringLiteral("Cards.mdb|Magic.mdb;Cards.mdb;Empty.mdb"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return false;
    RegKeys& reg = m_context.regKeys;
    m_location.mainDir = FolderOf(chosen);
    m_location.dbName = NameOf(chosen);
    // The password is chosen by name: one that contains "Magic.mdb" in any case takes password B,
    // any other takes A.
    m_location.password = m_location.dbName.contains(kMagic, Qt::CaseInsensitive) ? passwordB() : passwordA();
    // empty.mdb serves as a blank to copy from: the location is switched to Cards.mdb beside it,
    // and a Cards.mdb that is already there is kept.
    if (m_location.dbName.compare(kEmpty, Qt::CaseInsensitive) == 0) {
        if (fileIn(m_location.mainDir, kCards).isEmpty())
            QFile::copy(chosen, LocalPath(m_context.dataFolder, m_location.mainDir + u'\\' + kCards));
        m_location.dbName = kCards;
        m_location.password = passwordA();
    }
    reg.set(kMainDir, m_location.mainDir);
    // A folder with a LargeJpg subfolder holds the images as well, so it becomes the image folder
    // too; otherwise the image setting is left alone.
    if (FolderExists(m_context.dataFolder, m_location.mainDir + QStringLiteral("\\LargeJpg"))) {
        m_location.imageDir = m_location.mainDir;
        reg.set(kImageDir, m_location.imageDir);
    }
    reg.set(kDbName, m_location.dbName);
    reg.set(kDbPassword, m_location.password);
    return true;
}

DbStep Database::LocateDatabase()
{
    RegKeys& reg = m_context.regKeys;
    DbLocation& loc = m_location;
    // A folder that is already set skips the whole search, so a caller that wants a new search
    // must clear mainDir first. Each later stage runs just while mainDir is still empty, so the
    // first hit wins.
    if (loc.mainDir.isEmpty()) {
        loc.mainDir = reg.get(kMainDir, defaultMainDir());
        loc.dbName = reg.get(kDbName);
        if (!loc.mainDir.isEmpty()) {
            // The stored name comes first, then Cards.mdb with password A, then Magic.mdb with
            // password B.
            if (!loc.dbName.isEmpty() && !fileIn(loc.mainDir, loc.dbName).isEmpty()) {
                // Found; the stored password is read when connecting.
            } else if (!fileIn(loc.mainDir, kCards).isEmpty()) {
                loc.dbName = kCards;
                loc.password = passwordA();
                reg.set(kDbName, loc.dbName);
                reg.set(kDbPassword, loc.password);
            } else if (!fileIn(loc.mainDir, kMagic).isEmpty()) {
                loc.dbName = kMagic;
                loc.password = passwordB();
                reg.set(kDbName, loc.dbName);
                reg.set(kDbPassword, loc.password);
            } else {
                // Clearing the folder is what sends the search on to the next stages.
                loc.mainDir.clear();
            }
        }
        if (loc.mainDir.isEmpty()) {
            const QString old = reg.GetRegValue(Hive::CurrentUser, kPredecessorKey, kMainDir);
            if (!old.isEmpty() && !fileIn(old, kMagic).isEmpty()) {
                m_context.prompts.message(QStringLiteral("Old Corvath Database Found, Using ") + old
                                              + QStringLiteral("\\Magic.mdb for Database & Image Path"),
                                          platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information,
                                          QStringLiteral("Corvath DB found"));
                loc.mainDir = old;
                // The folder is saved but not the file name. If ConnectDatabase then finds no file
                // of the stored name there, it calls this method again; the saved folder is now
                // the first place looked at, and the Magic.mdb branch above stores the name and
                // password B.
                reg.set(kMainDir, loc.mainDir);
                loc.imageDir = reg.GetRegValue(Hive::CurrentUser, kPredecessorKey, kImageDir);
                reg.set(kImageDir, loc.imageDir);
            }
        }
        if (loc.mainDir.isEmpty()) {
            const QString outside = reg.GetRegValue(Hive::LocalMachine, kOutsideKey, kMainDir);
            if (!outside.isEmpty() && !fileIn(outside, kMagic).isEmpty()) {
                loc.mainDir = outside;
                reg.set(kMainDir, loc.mainDir);
            }
        }
        if (loc.mainDir.isEmpty())
            chooseFile();
        // chooseFile sets mainDir when it succeeds, so this one test covers a cancelled dialog
        // too.
        if (loc.mainDir.isEmpty()) {
            report(m_context.texts.text(TextId(8072)));
            return DbStep::EndProgram;
        }
    }
    m_context.log.WriteLog(QStringLiteral("Main Database Directory: ") + loc.mainDir);
    return DbStep::Ok;
}

// Unlike the database, a missing image folder does not end the program, so there is no step to
// return.
void Database::LocateImageDir()
{
    RegKeys& reg = m_context.regKeys;
    DbLocation& loc = m_location;
    if (loc.imageDir.isEmpty()) {
        loc.imageDir = reg.get(kImageDir);
        // An empty setting fails this test as well, since LocalPath gives an empty path for it.
        if (!FolderExists(m_context.dataFolder, loc.imageDir))
            loc.imageDir.clear();
        if (loc.imageDir.isEmpty()) {
            const QString outside = reg.GetRegValue(Hive::LocalMachine, kOutsideKey, kMainDir);
            if (!outside.isEmpty()) {
                const QString candidate = outside + QStringLiteral("\\Images");
                if (FolderExists(m_context.dataFolder, candidate)) {
                    loc.imageDir = candidate;
                    reg.set(kImageDir, loc.imageDir);
                }
            }
        }
        if (loc.imageDir.isEmpty()) {
            // The last resort is taken without a check that the folder exists, so imageDir is set
            // whatever was found.
            loc.imageDir = m_context.dataFolder.root() + QStringLiteral("\\db");
            reg.set(kImageDir, loc.imageDir);
        }
    }
    m_context.log.WriteLog(QStringLiteral("Image Directory: ") + loc.imageDir);
}

DbStep Database::ConnectDatabase()
{
    RegKeys& reg = m_context.regKeys;
    DbLocation& loc = m_location;
    // The setting holds a whole template with its placeholders, not just a provider name.
    QString current = reg.get(kProvider, Templates::Odbc);
    loc.dbName = reg.get(kDbName, kCards);

    if (fileIn(loc.mainDir, loc.dbName).isEmpty()) {
        m_context.log.WriteLog(QStringLiteral("Cannot Find ") + loc.mainDir + u'\\' + loc.dbName);
        // mainDir has to be empty here, or LocateDatabase would take the folder as found and
        // return at once.
        loc.dbName.clear();
        loc.mainDir.clear();
        if (LocateDatabase() == DbStep::EndProgram)
            return DbStep::EndProgram;
    }
    if (loc.dbName.compare(kEmpty, Qt::CaseInsensitive) == 0) {
        if (fileIn(loc.mainDir, kCards).isEmpty()) {
            const QString from = fileIn(loc.mainDir, loc.dbName);
            if (!from.isEmpty())
                QFile::copy(from, LocalPath(m_context.dataFolder, loc.mainDir + u'\\' + kCards));
        }
        loc.dbName = kCards;
    }
    // Read after the search above, because LocateDatabase may just have stored another password.
    const QString stored = reg.get(kDbPassword, passwordA());

    // Two series of three attempts: the stored password, then the other one. A failed attempt
    // moves the current template on to Jet 4.0, then Jet 3.51, so the second series starts with
    // the template the first one left current.
    const QString other = stored != passwordA() ? passwordA() : passwordB();
    QString opened;
    QString openedWith;
    for (const QString& password : {stored, other}) {
        for (int attempt = 0; attempt < 3 && opened.isEmpty(); ++attempt) {
            if (attempt == 1)
                current = Templates::Jet40;
            else if (attempt == 2)
                current = Templates::Jet351;
            // The driver and provider fields of a template do not select a driver:
            // OpenConnectionString takes just the file and the password from the text and opens
            // the file with SQLite.
            if (OpenConnectionString(BuildConnectionString(current, loc.mainDir, loc.dbName, password))) {
                opened = current;
                openedWith = password;
            }
        }
        if (!opened.isEmpty())
            break;
    }
    if (opened.isEmpty()) {
        hideSplash();
        // Each attempt clears m_lastOpenError first, so the cause reported is that of the last
        // attempt.
        report(m_context.texts.text(TextId(8073), {loc.mainDir + u'\\' + loc.dbName}), false, m_lastOpenError);
        return DbStep::EndProgram;
    }
    // Saved after a successful open, so failed attempts leave the provider setting unchanged and
    // the next start begins with the template that worked.
    reg.set(kProvider, opened);
    loc.password = openedWith;
    reg.set(kDbName, loc.dbName);
    reg.set(kDbPassword, loc.password);
    m_context.log.WriteLog(QStringLiteral("ADO Version: ") + version());
    // The placeholder is replaced by itself, which keeps the password out of the log.
    m_context.log.WriteLog(QStringLiteral("Database Provider: ")
                           + BuildConnectionString(opened, loc.mainDir, loc.dbName, QStringLiteral("{PASSWORD}")));
    return DbStep::Ok;
}

// Works in two phases: the file is opened and its password checked on a trial connection, then it
// is opened again as the program's own. A failure in the first phase leaves an open connection
// untouched; one in the second leaves none open.
Expected<void> Database::OpenConnectionString(const QString& connectionString)
{
    m_lastOpenError = {};
    auto fail = [this](const QString& why) -> Expected<void> {
        // An error already recorded from SQLite is kept; the plain text fills in when there is
        // none, as for a refused password.
        if (m_lastOpenError.number == 0 && m_lastOpenError.description.isEmpty())
            m_lastOpenError.description = why;
        // Qualified because the lambda's own name hides the function.
        return foundation::fail(why, int(m_lastOpenError.number));
    };
    const ConnectionTarget target = ParseConnectionString(connectionString);
    if (!target.valid)
        return fail(QStringLiteral("The connection string names no database file"));
    const QString path = LocalPath(m_context.dataFolder, target.file);
    // SQLite would make a new empty file; a missing database is a failed attempt.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("No database file ") + target.file);

    // addDatabase replaces a connection of the same name, so a trial under m_connectionName would
    // drop the live one.
    const QString name = m_connectionName + QStringLiteral("-try");
    bool ok = false;
    QString why;
    {
        // The block ends the life of db and its queries before removeDatabase is called; Qt warns
        // about a connection still in use and leaves its queries unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            why = db.lastError().text();
            m_lastOpenError = SqlErrInfo(db.lastError());
        } else {
            QSqlQuery q(db);
            // SQLite does not read the file's content on opening, so a file that is not a database
            // is first noticed by this query.
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next()) {
                why = QStringLiteral("Not a database: ") + q.lastError().text();
                m_lastOpenError = SqlErrInfo(q.lastError());
            } else {
                // Ends the read before the password check and the close, since an active statement
                // would hold on to the database.
                q.finish();
                switch (Verifier::CheckPassword(db, target.password)) {
                case Verifier::Check::Accepted:
                    ok = true;
                    break;
                case Verifier::Check::Refused:
                    why = QStringLiteral("Not a valid password");
                    break;
                case Verifier::Check::Unreadable: {
                    why = QStringLiteral("The password check cannot be read");
                    // SQLite's own reason, such as a cut file's "database disk image is malformed".
                    QSqlQuery probe(db);
                    // If this query succeeds, no SQLite error is recorded and the text in why is
                    // reported instead.
                    if (!probe.exec(QStringLiteral("SELECT * FROM tblDbVerifier")))
                        m_lastOpenError = SqlErrInfo(probe.lastError());
                    break;
                }
                }
            }
            db.close();
        }
    }
    // A folder the program may not write (WAL needs its side files there) reads as "unable to
    // open database file"; the report says that it is read-only.
    const auto explained = [&path](const ErrInfo& info) {
        return ExplainReadOnly(info, path, IsWritable(QFileInfo(path).absolutePath()), IsWritable(path));
    };
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        // fail takes the number it returns from m_lastOpenError, so the explanation has to be
        // stored before the call.
        m_lastOpenError = explained(m_lastOpenError);
        return fail(why);
    }
    QSqlDatabase::removeDatabase(name);
    // The file passed: it becomes the program's connection, under the name this object keeps.
    Close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            why = db.lastError().text();
            m_lastOpenError = SqlErrInfo(db.lastError());
        } else if (!PrepareConnection(db, why)) {
            m_lastOpenError = SqlErrInfo(db.lastError());
            db.close();
        }
    }
    // A passed trial leaves why empty, so text in it here comes from the second open or from
    // PrepareConnection.
    if (!why.isEmpty()) {
        Close();
        m_lastOpenError = explained(m_lastOpenError);
        return fail(why);
    }
    return {};
}

void Database::Close()
{
    // Makes a second call harmless, as when the destructor runs after an explicit Close.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The false keeps Qt from opening the connection just to close it. The block drops this
        // copy before the name is removed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::isOpen() const
{
    // The name is looked up first because it is registered just while a file is open or being
    // opened.
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

// Returns a handle that shares the connection. Callers must let go of it and of their queries
// before Close or another OpenConnectionString removes the name.
QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString Database::version() const
{
    QSqlQuery q(connection());
    if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
        return QStringLiteral("SQLite ") + q.value(0).toString();
    return {};
}

// Builds both lists anew at each call. A missing set list is reported and the cards are still
// read; a missing card list is reported and leaves that list empty.
void Database::LoadCardIdLists()
{
    const platform::DataFolder& folder = m_context.dataFolder;
    m_referenceSets.clear();
    const QString setsPath = folder.resolve(QStringLiteral("db\\DbSets.txt"));
    const auto sets = platform::TextFile::read(setsPath, platform::TextFile::Encoding::Cp1252);
    if (!sets) {
        report(m_context.texts.text(TextId(8078), {setsPath}));
    } else {
        for (const QString& line : CrLfLines(*sets)) {
            const QStringList fields = line.split(u'\t');
            qint32 id = 0;
            // The field count is tested before the fields are used, which also drops empty lines.
            // Of lines with the same id, the first counts.
            if (fields.size() < 2 || !ToId(fields.at(0), id) || m_referenceSets.contains(id))
                continue;
            m_referenceSets.insert(id, fields.at(1));
        }
    }

    m_referenceCards.clear();
    const QString cardsPath = folder.resolve(QStringLiteral("db\\DbCards.txt"));
    const auto cards = platform::TextFile::read(cardsPath, platform::TextFile::Encoding::Cp1252);
    if (!cards) {
        report(m_context.texts.text(TextId(8078), {cardsPath}));
        return;
    }
    for (const QString& line : CrLfLines(*cards)) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        qint32 id = 0;
        if (fields.size() < 3 || !ToId(fields.at(0), id) || m_referenceCards.contains(id))
            continue;
        // The value is the second and third fields with the tab between them: "7", "A", "B", "C"
        // is stored under 7 as "A", tab, "B", and further fields are dropped.
        m_referenceCards.insert(id, fields.at(1) + u'\t' + fields.at(2));
    }
}

} // namespace tavik::foundation::db
