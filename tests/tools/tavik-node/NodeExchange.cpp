#include "NodeExchange.h"

#include "Node.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>

namespace tavik::tools {

// LateServices --------------------------------------------------------------------------------

void LateServices::execute(const QString& message, std::optional<int> origin)
{
    if (target)
        target->execute(message, origin);
}

void LateServices::serverSend(int connection, const QString& message)
{
    if (target)
        target->serverSend(connection, message);
}

void LateServices::clientSend(const QString& message)
{
    if (target)
        target->clientSend(message);
}

void LateServices::addText(const QString& text, bool playSound, std::optional<int> sender)
{
    if (target)
        target->addText(text, playSound, sender);
}

foundation::TableServices::SeatInfo LateServices::playerSeat(int seat) const
{
    return target ? target->playerSeat(seat) : SeatInfo{};
}

int LateServices::localSeat() const
{
    return target ? target->localSeat() : 0;
}

int LateServices::maxPlayerIndex() const
{
    return target ? target->maxPlayerIndex() : -1;
}

void LateServices::send(int seat, const QString& message)
{
    if (target)
        target->send(seat, message);
}

void LateServices::executeImage2(qint32 cardId, bool large, const QByteArray& bytes)
{
    if (target)
        target->executeImage2(cardId, large, bytes);
}

bool LateServices::isHosting() const
{
    return target && target->isHosting();
}

bool LateServices::isConnectedClient() const
{
    return target && target->isConnectedClient();
}

bool LateServices::isLiveConnection(int index) const
{
    return target && target->isLiveConnection(index);
}

QStringList LateServices::seatVersions() const
{
    return target ? target->seatVersions() : QStringList();
}

void LateServices::loadCardInfo(const QString& idText, int seat)
{
    if (target)
        target->loadCardInfo(idText, seat);
}

void LateServices::showCardsDecks()
{
    if (target)
        target->showCardsDecks();
}

// NodeExchange --------------------------------------------------------------------------------

namespace {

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
    pictures_ = std::make_unique<foundation::Pictures>(*folder_, m_.records, m_.lateServices, missing_);
    pictures_->setFolders(QStringLiteral("db"), QString());
    store_ = std::make_unique<platform::SettingsStore>(root + QStringLiteral("/node-registry.ini"), QString());
    protect_ = std::make_unique<platform::Protect>(root + QStringLiteral("/node-protect.key"));
    regKeys_ = std::make_unique<foundation::RegKeys>(*store_, *protect_);
    downloader_ = std::make_unique<foundation::PictureDownloader>(*regKeys_, http_, m_.plain, m_.lateServices, m_.records,
                                                                  missing_);
    avatars_ = std::make_unique<foundation::Avatars>(*folder_, m_.lateServices);

    const auto log = [this](const QString& l) { m_.logLine(l); };
    exchange = std::make_unique<session::exchange::SessionExchange>(session::exchange::SessionExchange::Parts{
        m_.table, m_.net.links(), m_.view, m_.records, *pictures_, missing_, *folder_, log});
    exchange->cards.setDatabase(
        [name = connectionName_] { return QSqlDatabase::database(name, false); }, &templates_);
    exchange->cards.waitLimitMs = o.number("exchange-wait-ms", 10000);
    m_.net.bindExchange(exchange->cards);
    exchange->bindCore(m_.stack.core);
    exchange->bindDownloader(*downloader_);
    // The hand-back of an entry is logged, so a run shows an empty answer moving on.
    exchange->images.downloadPicture = [this](const foundation::MissingPicturePtr& entry, bool large) {
        if (!entry)
            return;
        m_.logLine(QStringLiteral("tavik-node: picture ") + entry->CardID()
                   + (large ? QStringLiteral(" large") : QStringLiteral(" small"))
                   + QStringLiteral(" goes to its next source"));
        downloader_->DownloadPicture(entry, large);
    };
    exchange->images.avatars = avatars_.get();
    m_.lateServices.downloadMissing = o.flag("download-missing");
}

NodeExchange::~NodeExchange()
{
    exchange.reset();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

QString NodeExchange::picture(qint32 cardId, bool large, int ms)
{
    if (!exchange)
        return QStringLiteral("picture ") + QString::number(cardId) + QStringLiteral(": no card database");
    const foundation::CardInfoPtr record = m_.records.GetCardInfo(cardId);
    foundation::CardInfo fallback;
    fallback.CardID = cardId;
    fallback.origin = foundation::CardOrigin::Peer;
    const QString path = pictures_->GetPicturePath(record ? *record : fallback, large);
    const QString size = large ? QStringLiteral(" large") : QStringLiteral(" small");
    const QString head = QStringLiteral("picture ") + QString::number(cardId) + size + QStringLiteral(": ");
    if (path.isEmpty())
        return head + QStringLiteral("no picture folder");
    if (QFileInfo(path).isFile())
        return head + QStringLiteral("present ") + QDir(folder_->root()).relativeFilePath(path);
    // Missing: listed for fetching as a drawing view lists it (the view draws the large picture),
    // then fetched.
    if (large)
        pictures_->ShowCardPicture(cardId, false, [](const QString&) { return true; });
    else if (m_.lateServices.downloadMissingEnabled() && !missing_.FindMissingPicture(cardId, false))
        missing_.add(cardId, false);
    downloader_->DownloadMissingPictures();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !QFileInfo(path).isFile() && missing_.FindMissingPicture(cardId, large)
           && !stopRequested())
        runEventsFor(10);
    if (QFileInfo(path).isFile())
        return head + QStringLiteral("fetched ") + QDir(folder_->root()).relativeFilePath(path);
    return head + (missing_.FindMissingPicture(cardId, large) ? QStringLiteral("missing, still listed")
                                                               : QStringLiteral("missing"));
}

} // namespace tavik::tools
