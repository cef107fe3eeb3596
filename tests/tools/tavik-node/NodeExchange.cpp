/*
 * Joins a headless machine to the session's card exchange when its data folder holds a card
 * database that opens, and fetches single pictures on request. The constructor sets up the folder,
 * connection and settings before attaching; the destructor detaches before the connection goes.
 * Without a database both public pointers stay null and picture() only returns a text saying so.
 */
#include "NodeExchange.h"

#include "Node.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>

namespace tavik::tools {

// NodeExchange --------------------------------------------------------------------------------

namespace {

// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection. Counting keeps them apart: the second node gets "tavik-node-cards-2".
int nodeCount = 0;

} // namespace

NodeExchange::NodeExchange(Machine& m, const Options& o)
    : m_(m)
{
    const QString data = o.value("data");
    folder_ = std::make_unique<platform::DataFolder>(data.isEmpty() ? temp_.path() : QFileInfo(data).absoluteFilePath());
    const QString root = folder_->root();

    // The card database of the data folder, when it has one.
    connectionName_ = QStringLiteral("tavik-node-cards-") + QString::number(++nodeCount);
    const QString dbFile = folder_->resolve(QStringLiteral("db\\Cards.mdb"));
    bool haveCards = false;
    // The file is tested first because SQLite creates a missing one on open, which would pass for
    // a card database.
    if (!dbFile.isEmpty() && QFileInfo(dbFile).isFile()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(dbFile);
        haveCards = db.open();
        if (!haveCards)
            m_.logLine(QStringLiteral("tavik-node: the card database does not open: ") + dbFile);
    }

    // Without a card database the machine takes no part in the exchange (as a table of
    // invented card numbers needs none).
    if (!haveCards)
        return;
    store_ = std::make_unique<platform::SettingsStore>(root + QStringLiteral("/node-registry.ini"), QString());
    protect_ = std::make_unique<platform::Protect>(root + QStringLiteral("/node-protect.key"));
    // Built from the two objects above and declared after them, so it is destroyed before them.
    regKeys_ = std::make_unique<foundation::RegKeys>(*store_, *protect_);
    // The exchange gets a function that looks the connection up by name on each call; false means
    // it is handed over without being opened again.
    parts = &m_.session.attachExchange({*folder_, QStringLiteral("db"), QString(), *regKeys_, http_,
                                        [name = connectionName_] { return QSqlDatabase::database(name, false); },
                                        &templates_, o.number("exchange-wait-ms", 10000)});
    exchange = &parts->exchange;
    // The hand-back of an entry is logged, so a run shows an empty answer moving on.
    exchange->images.downloadPicture = [this](const foundation::MissingPicturePtr& entry, bool large) {
        if (!entry)
            return;
        m_.logLine(QStringLiteral("tavik-node: picture ") + entry->CardID()
                   + (large ? QStringLiteral(" large") : QStringLiteral(" small"))
                   + QStringLiteral(" goes to its next source"));
        // The log line alone would leave the entry where it is; this call moves it on.
        parts->downloader.DownloadPicture(entry, large);
    };
    m_.session.tableServices.downloadMissing = o.flag("download-missing");
}

NodeExchange::~NodeExchange()
{
    // Detaching comes first, while the connection, settings and keys that the exchange was given
    // still exist.
    if (parts)
        m_.session.detachExchange();
    if (QSqlDatabase::contains(connectionName_)) {
        // The handle is a temporary that ends with this statement, since Qt wants no copy of a
        // connection left when its name is removed.
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

QString NodeExchange::picture(qint32 cardId, bool large, int ms)
{
    if (!exchange)
        return QStringLiteral("picture ") + QString::number(cardId) + QStringLiteral(": no card database");
    // A card without a record is looked up through a bare one holding just its number and the Peer
    // origin.
    const foundation::CardInfoPtr record = m_.records.GetCardInfo(cardId);
    foundation::CardInfo fallback;
    fallback.CardID = cardId;
    fallback.origin = foundation::CardOrigin::Peer;
    const QString path = parts->pictures.GetPicturePath(record ? *record : fallback, large);
    const QString size = large ? QStringLiteral(" large") : QStringLiteral(" small");
    const QString head = QStringLiteral("picture ") + QString::number(cardId) + size + QStringLiteral(": ");
    if (path.isEmpty())
        return head + QStringLiteral("no picture folder");
    if (QFileInfo(path).isFile())
        return head + QStringLiteral("present ") + QDir(folder_->root()).relativeFilePath(path);
    // Missing: listed for fetching as a drawing view lists it (the view draws the large picture),
    // then fetched.
    if (large)
        parts->pictures.ShowCardPicture(cardId, false, [](const QString&) { return true; });
    else if (m_.session.tableServices.downloadMissingEnabled() && !parts->missing.FindMissingPicture(cardId, false))
        parts->missing.add(cardId, false);
    parts->downloader.DownloadMissingPictures();
    QElapsedTimer t;
    t.start();
    // Waits until the file exists, the entry leaves the list, the time is up or a stop is
    // requested. Events run in slices of 10 ms, so the download can progress meanwhile. A small
    // picture that was not listed ends the loop at once.
    while (t.elapsed() < ms && !QFileInfo(path).isFile() && parts->missing.FindMissingPicture(cardId, large)
           && !stopRequested())
        runEventsFor(10);
    if (QFileInfo(path).isFile())
        return head + QStringLiteral("fetched ") + QDir(folder_->root()).relativeFilePath(path);
    // "still listed" means the wait ended with the entry open; plain "missing" means it was
    // dropped or never listed.
    return head + (parts->missing.FindMissingPicture(cardId, large) ? QStringLiteral("missing, still listed")
                                                               : QStringLiteral("missing"));
}

} // namespace tavik::tools
