/*
 * Decides whether a client's version may take a seat. check() gets the version from
 * requestVersion(), then tests the ban, the dealer and the table size in that order, and the first
 * failure supplies the refusal text. Nothing is stored between calls; the answers follow the
 * current hook, feature table and table state.
 */
#include "session/net/VersionGate.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"

#include "foundation/features/Features.h"

namespace tavik::session::net {

bool VersionGate::banned(const QString& version) const
{
    if (version.isEmpty())
        return false;
    // A set hook replaces the feature table's verdict and is not combined with it.
    if (hooks.isBannedVersion)
        return hooks.isBannedVersion(version);
    return ctx_.features && ctx_.features->IsBannedVersion(version);
}

QString VersionGate::requestVersion(const proto::MessageFields& f) const
{
    // An empty version stands for the one in force, as for every other peer message.
    QString ver = f.value(QStringLiteral("VER"));
    // Without a feature table or an active version the result stays empty, which banned() lets
    // through.
    if (ver.isEmpty() && ctx_.features && ctx_.features->ActiveVersion())
        ver = ctx_.features->ActiveVersion()->Name;
    return ver;
}

foundation::Expected<void> VersionGate::check(const proto::MessageFields& f, bool spectator) const
{
    const QString ver = requestVersion(f);
    const QString check = QStringLiteral(" Check ") + ctx_.hostSettings.downloadAddress
        + QStringLiteral(" for the most recient Version");
    if (banned(ver))
        return foundation::fail(ver + QStringLiteral(" is a Banned Client,") + check);
    foundation::Features* features = ctx_.features;
    if (features && ctx_.core->dealer.RunsGame() && !features->SupportsDealer(ver))
        return foundation::fail(ver + QStringLiteral(" Doesn't Support the DEALER")
                                + (spectator ? QStringLiteral(",") : QStringLiteral(".")) + check);
    const model::TableState& t = ctx_.core->table;
    // Indexes start at 0, so above 5 means at least seven seats; index 6 is reported as "7
    // Players". Spectators are held to the same player count, and only their text differs.
    if (features && t.MaxPlayerIndex() > 5 && !features->SupportsMorePlayers(ver)) {
        if (spectator)
            return foundation::fail(ver + QStringLiteral(" Doesn't Support ")
                                    + QString::number(t.MaxSpectatorIndex() + 1) + QStringLiteral(" Spectors.") + check);
        return foundation::fail(ver + QStringLiteral(" Doesn't Support ") + QString::number(t.MaxPlayerIndex() + 1)
                                + QStringLiteral(" Players.") + check);
    }
    return {};
}

} // namespace tavik::session::net
