/*
 * Answers the parser's questions by passing each call on, and keeps no state of its own: seat
 * sizes go to the table, hosting and banned-host matters to the links, versions to the feature
 * table. The seat exchange and the feature table may be null; the methods that need them then do
 * nothing or answer false or an empty name.
 */
#include "session/dispatch/SessionParseContext.h"

#include "session/apply/SeatExchange.h"
#include "session/links/SessionLinks.h"
#include "session/model/TableState.h"

#include "foundation/features/Features.h"

namespace tavik::session::dispatch {

bool SessionParseContext::isHosting() const
{
    return links_.serving();
}

void SessionParseContext::setMaxPlayerIndex(qint32 index)
{
    table_.SetMaxPlayerIndex(index);
}

void SessionParseContext::setMaxSpectatorIndex(qint32 index)
{
    table_.SetMaxSpectatorIndex(index);
}

void SessionParseContext::applyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection)
{
    if (features_)
        features_->ApplyLowestVersion(version, sendNow, connection);
}

bool SessionParseContext::isBannedVersion(const QString& version)
{
    // A ban in the seat exchange's list settles the answer; the feature table is asked only
    // otherwise.
    if (const auto* seats = links_.seatExchange(); seats && seats->versionListBans(version))
        return true;
    return features_ && features_->IsBannedVersion(version);
}

bool SessionParseContext::alertedServer() const
{
    const auto* seats = links_.seatExchange();
    return seats && seats->hostAlerted();
}

void SessionParseContext::giveUpSeatForBannedServer()
{
    if (auto* seats = links_.seatExchange())
        seats->giveUpSeatForBannedServer();
}

QString SessionParseContext::activeVersionName() const
{
    if (!features_ || !features_->ActiveVersion())
        return QString();
    return features_->ActiveVersion()->Name;
}

} // namespace tavik::session::dispatch
