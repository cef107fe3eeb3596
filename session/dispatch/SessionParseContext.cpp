#include "session/dispatch/SessionParseContext.h"

#include "session/links/SessionLinks.h"

#include "foundation/features/Features.h"

namespace tavik::session::dispatch {

bool SessionParseContext::isHosting() const
{
    return links_.serving();
}

void SessionParseContext::applyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection)
{
    if (features_)
        features_->ApplyLowestVersion(version, sendNow, connection);
}

bool SessionParseContext::isBannedVersion(const QString& version)
{
    if (bannedVersion && bannedVersion(version))
        return true;
    return features_ && features_->IsBannedVersion(version);
}

QString SessionParseContext::activeVersionName() const
{
    if (!features_ || !features_->ActiveVersion())
        return QString();
    return features_->ActiveVersion()->Name;
}

} // namespace tavik::session::dispatch
