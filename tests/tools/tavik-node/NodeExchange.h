#pragma once

// The card and picture exchange of a headless machine: its card database (db/Cards.mdb of the data
// folder), the card-record cache behind the table's card records, the picture folder
// (Images\Cards of the data folder), the picture download from the other players, and avatars.

#include "session/assembly/SessionAssembly.h"

#include "foundation/RegKeys.h"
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
    std::unique_ptr<platform::SettingsStore> store_;
    std::unique_ptr<platform::Protect> protect_;
    std::unique_ptr<foundation::RegKeys> regKeys_;
    platform::HttpGet http_;

public:
    // The session's exchange; none without a card database.
    session::assembly::ExchangeParts* parts = nullptr;
    session::exchange::SessionExchange* exchange = nullptr;
};

} // namespace tavik::tools
