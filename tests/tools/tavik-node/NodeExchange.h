#pragma once

// The card and picture exchange of a headless machine: its card database (db/Cards.mdb of the data
// folder), the card-record cache behind the table's card records, the picture folder
// (Images\Cards of the data folder), the picture download from the other players, and avatars.

#include "session/dispatch/SessionTableServices.h"
#include "session/exchange/SessionExchange.h"

#include "foundation/RegKeys.h"
#include "foundation/TableServices.h"
#include "foundation/cards/Avatars.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/PictureDownload.h"
#include "foundation/cards/Pictures.h"
#include "foundation/db/QueryTemplates.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>

#include <memory>

namespace tavik::tools {

struct Machine;
struct Options;

// The table services of the session, reached through a pointer: the card cache needs them before
// the session's own services exist.
class LateServices final : public foundation::TableServices {
public:
    foundation::TableServices* target = nullptr;
    // Missing pictures are asked from the other players.
    bool downloadMissing = false;

    void execute(const QString& message, std::optional<int> origin = std::nullopt) override;
    void serverSend(int connection, const QString& message) override;
    void clientSend(const QString& message) override;
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override;
    SeatInfo playerSeat(int seat) const override;
    int localSeat() const override;
    int maxPlayerIndex() const override;
    void send(int seat, const QString& message) override;
    void executeImage2(qint32 cardId, bool large, const QByteArray& bytes) override;
    bool optionsDownloadMissing() const override { return downloadMissing; }
    bool isHosting() const override;
    bool isConnectedClient() const override;
    bool isLiveConnection(int index) const override;
    QStringList seatVersions() const override;
    bool adminConnectPending() const override { return false; }
    void loadCardInfo(const QString& idText, int seat) override;
    void showCardsDecks() override;
};

// Bound only when the data folder holds a card database. Options read: --data (the folder; a
// temporary one without it), --exchange-wait-ms (the limit of
// the waits for card records and card numbers, 10000 by default), --download-missing.
class NodeExchange {
public:
    NodeExchange(Machine& m, const Options& o);
    ~NodeExchange();
    NodeExchange(const NodeExchange&) = delete;
    NodeExchange& operator=(const NodeExchange&) = delete;

    // Looks up a card's picture as a view drawing the card would, registering a missing one, and
    // asks the other players for it; waits at most ms for the file. Returns the line for the log.
    QString picture(qint32 cardId, bool large, int ms);

private:
    Machine& m_;
    QTemporaryDir temp_;
    std::unique_ptr<platform::DataFolder> folder_;
    QString connectionName_;
    foundation::db::QueryTemplates templates_ = foundation::db::QueryTemplates::Raw();
    foundation::MissingPictures missing_;
    std::unique_ptr<foundation::Pictures> pictures_;
    std::unique_ptr<platform::SettingsStore> store_;
    std::unique_ptr<platform::Protect> protect_;
    std::unique_ptr<foundation::RegKeys> regKeys_;
    platform::HttpGet http_;
    std::unique_ptr<foundation::PictureDownloader> downloader_;
    std::unique_ptr<foundation::Avatars> avatars_;

public:
    // None without a card database.
    std::unique_ptr<session::exchange::SessionExchange> exchange;
};

} // namespace tavik::tools
