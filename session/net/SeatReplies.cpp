// The client's handling of its host's seat replies.
#include "session/net/SeatReplies.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/apply/handlers/HandlerState.h"
#include "session/exchange/ImageExchange.h"
#include "session/net/ClientLink.h"
#include "session/net/NetLinks.h"
#include "session/net/OwnSeat.h"
#include "session/net/VersionGate.h"
#include "session/proto/Numbers.h"

#include "foundation/Check.h"
#include "foundation/cards/Avatars.h"

namespace tavik::session::net {

namespace {

qint32 number(const proto::MessageFields& f, const char* key)
{
    return f.number(QString::fromLatin1(key)).value_or(0);
}

} // namespace

void SeatReplies::restart()
{
    alertedServer = false;
    joinBatch = false;
    playerSeatReply = -3;
    spectatorSeatReply = -3;
}

void SeatReplies::report(int seat, const QString& reason)
{
    TAVIK_CHECK(hooks.onSeatReply, return);
    hooks.onSeatReply(seat, reason);
}

void SeatReplies::sendOwnAvatar()
{
    exchange::ImageExchange* images = ctx_.links.imageExchange;
    if (ctx_.feature(6) && images && images->avatars && ctx_.core && ctx_.core->table.LocalSeat >= 0)
        images->avatars->SendAvatar(ctx_.core->table.LocalSeat);
}

void SeatReplies::reportBannedServer(const proto::MessageFields& f, bool spectator)
{
    const QString ver = f.value(QStringLiteral("VER"));
    const QString reason = ver + QStringLiteral(" is a Banned Server, Check ") + ctx_.hostSettings.downloadAddress
        + QStringLiteral(" for the most recient Version");
    ctx_.logLine(QStringLiteral("The host's version ") + ver + QStringLiteral(" is banned; giving up the seat"));
    if (spectator) {
        ctx_.client.send(QStringLiteral("CMD=GOTSPECTATORINDEX;I=-1;REASON=") + reason);
        alertedServer = true;
    } else {
        ctx_.client.send(QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=") + reason + QLatin1Char('"'));
    }
    // The unload is sent to the host and applied here once the reply itself has been handled, so
    // that the seat it loads does not outlive it.
    if (f.I >= 0)
        apply::postLocalAction(*ctx_.core,
                               (spectator ? QStringLiteral("=UNLOADSPECTATOR;I=") : QStringLiteral("=UNLOADPLAYER;I="))
                                   + QString::number(f.I));
}

void SeatReplies::giveUpSeatForBannedServer()
{
    if (!ctx_.core)
        return;
    const model::TableState& t = ctx_.core->table;
    QString unload;
    if (t.LocalSeat >= 0 && t.Player(t.LocalSeat))
        unload = QStringLiteral("=UNLOADPLAYER;I=") + QString::number(t.LocalSeat);
    else if (t.LocalSpectatorSeat >= 0 && t.Spectator(t.LocalSpectatorSeat))
        unload = QStringLiteral("=UNLOADSPECTATOR;I=") + QString::number(t.LocalSpectatorSeat);
    // A user without a seat has nothing left to give up.
    if (!unload.isEmpty())
        apply::postLocalAction(*ctx_.core, unload);
}

void SeatReplies::refused(const QString& reason, bool spectator)
{
    apply::TableCore& core = *ctx_.core;
    // A refusal is a table-log line, never a box.
    core.logText(reason, true);
    if (spectator || !reason.contains(kResolutionReason))
        return;
    const QString rest = reason.mid(reason.indexOf(kResolutionReason) + kResolutionReason.size());
    if (const auto width = proto::parseInt32(rest.trimmed()); width && *width > 0) {
        ctx_.virtualWidth = *width;
        ctx_.showVirtualWidth(ctx_.virtualWidth);
        core.logText(QStringLiteral("`Reconnecting at Res: ") + QString::number(ctx_.virtualWidth), false);
        reconnectPending = true;
    }
}

apply::ApplyResult SeatReplies::reply(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    if (call.origin != foundation::Origin::FromHost)
        return handledHere();
    if (gate_.banned(f.value(QStringLiteral("VER"))))
        reportBannedServer(f, spectator);
    apply::TableCore& core = *ctx_.core;
    apply::SeatSpace& space = ctx_.space;
    model::TableState& t = core.table;
    const QString reason = f.value(QStringLiteral("REASON"));
    // Only the answer this client waits for while it connects is followed by a join batch.
    const bool awaited = t.Connecting && (spectator ? spectatorSeatReply : playerSeatReply) == -3;
    if (f.I < 0) {
        refused(reason, spectator);
    } else {
        const apply::SeatLoad load = OwnSeatLoad(ctx_.own, space, f.I, number(f, "WIDTH"), number(f, "HEIGHT"));
        if (spectator) {
            const QString ver = f.value(QStringLiteral("VER"));
            if (apply::LoadSpectator(core, space, load, ver.isEmpty() ? ctx_.ownVersion : ver)) {
                t.LocalSpectatorSeat = static_cast<qint16>(f.I);
                t.LocalSeat = model::kNoLocalSeat;
            }
        } else {
            // The seat the table reset gave the local user is part of the host's table now: the
            // join batch loads it afresh (its occupant's id, connection and size) or unloads it.
            if (t.LocalSeat >= 0 && t.LocalSeat != f.I && t.Player(t.LocalSeat))
                apply::UnloadPlayer(core, space, t.LocalSeat);
            if (apply::LoadPlayer(core, space, load)) {
                t.LocalSeat = static_cast<qint16>(f.I);
                t.Player(f.I)->CVersion = ctx_.ownVersion;
                sendOwnAvatar();
            }
        }
        apply::UpdatePlayAreaSize(core, space);
        // The batch that follows restores the table; its turn commands start nothing.
        t.replaying = true;
        joinBatch = awaited;
    }
    if (spectator)
        spectatorSeatReply = f.I;
    else
        playerSeatReply = f.I;
    report(f.I, reason);
    return handledHere();
}

} // namespace tavik::session::net
