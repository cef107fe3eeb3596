/*
 * Gives the seat duties a shared result and a few context helpers, which cope with a missing log
 * or flags.
 */
#include "session/net/SeatContext.h"

#include "foundation/Check.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/SecretMask.h"

namespace tavik::session::net {

apply::ApplyResult handledHere(bool stop)
{
    apply::ApplyResult r;
    r.after = apply::After::E;
    r.returnValue = stop;
    return r;
}

bool SeatContext::feature(int id) const
{
    // Before bind, flags is null and each feature reads as off.
    return flags && flags->FeatureEnabled(id);
}

void SeatContext::logLine(const QString& line) const
{
    if (log)
        log(mask.apply(line));
}

void SeatContext::showVirtualWidth(qint32 width) const
{
    TAVIK_CHECK(onVirtualWidth, return);
    onVirtualWidth(width);
}

} // namespace tavik::session::net
