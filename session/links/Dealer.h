#pragma once

#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include <QString>

namespace tavik::session::links {

// The dealer's services that the table core calls. The dealer library implements it;
// NullDealer stands in while no dealer is loaded, tests record.
class Dealer {
public:
    virtual ~Dealer() = default;
    // The fields of a message the dispatcher applied (with its origin), or none for a tick.
    virtual void DealerExecute(const proto::MessageFields* fields, proto::Origin origin) = 0;
    // The loaded game's state for cards entering play; 0 without a game.
    virtual qint16 InitialCardState() const = 0;
    // A value of the loaded game ("DEALERRETURNDECK", "DRAWTARGET"); empty when none.
    virtual QString GameInfo(const QString& key) const = 0;
    virtual void DealerReset() = 0;
};

// No game loaded: observes nothing, initial card state 0.
class NullDealer final : public Dealer {
public:
    void DealerExecute(const proto::MessageFields*, proto::Origin) override {}
    qint16 InitialCardState() const override { return 0; }
    QString GameInfo(const QString&) const override { return QString(); }
    void DealerReset() override {}
};

} // namespace tavik::session::links
