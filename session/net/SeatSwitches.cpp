// Switching between a player seat and a spectator seat: the host's handling of the switch
// requests and the requester's handling of the answers.
#include "session/net/SeatSwitches.h"

#include "session/apply/TableCore.h"
#include "session/links/MessageExecutor.h"
#include "session/net/HostServer.h"
#include "session/net/OwnSeat.h"
#include "session/net/SeatReplies.h"
#include "session/net/SeatRequests.h"
#include "session/net/VersionGate.h"

#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"

namespace tavik::session::net {

namespace {

qint32 number(const proto::MessageFields& f, const char* key)
{
    return f.number(QString::fromLatin1(key)).value_or(0);
}

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

void SeatSwitches::sendToOthers(const QString& message, int excluded)
{
    HostServer& host = ctx_.host;
    for (int i = 1; i <= host.highestConnectionIndex(); ++i) {
        if (i != excluded && host.isConnected(i) && host.isAuthenticated(i))
            host.serverSend(i, message, false);
    }
}

apply::ApplyResult SeatSwitches::request(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    // A seated peer asks the host; the host's own user (or a user without a host) asks itself.
    const bool local = call.origin == foundation::Origin::ThisMachine;
    HostServer& host = ctx_.host;
    if (!local && !(host.serving() && call.origin && *call.origin >= 1))
        return handledHere();
    const int origin = *call.origin;
    apply::TableCore& core = *ctx_.core;
    apply::SeatSpace& space = ctx_.space;
    model::TableState& t = core.table;

    const qint64 k = requests_.freeSeat(spectator);
    if (k < 0) {
        if (!local)
            host.serverSend(origin,
                             spectator ? QStringLiteral("=GOTSPECTATORINDEX;I=-1;REASON=Too many spectators")
                                       : QStringLiteral("=GOTPLAYERINDEX;I=-1;REASON=Too many players"),
                             false);
        return handledHere();
    }

    const apply::SeatLoad load = requests_.requestedSeat(f, k, origin, local);
    const QString ver = gate_.requestVersion(f);
    const QString male = ctx_.feature(1) ? QStringLiteral(";MALE=") + (load.male ? QStringLiteral("1") : QStringLiteral("0"))
                                    : QString();

    if (!requests_.loadGranted(load, spectator, spectator && ver.isEmpty() ? ctx_.ownVersion : ver, origin)) {
        if (!local)
            host.serverSend(origin,
                             (spectator ? QStringLiteral("=GOTSPECTATORINDEX;I=-1;REASON=")
                                        : QStringLiteral("=GOTPLAYERINDEX;I=-1;REASON="))
                                 + QStringLiteral("Seat could not be loaded"),
                             false);
        return handledHere();
    }
    // A peer's version counts for the table only now that its request is granted.
    if (ctx_.features && !local)
        ctx_.features->ApplyLowestVersion(ver, false, origin);
    QString reply;
    QString announcement;
    QString zoneCommand;
    if (spectator) {
        apply::UpdatePlayAreaSize(core, space);
        reply = QStringLiteral("=GOTSPECTATORINDEXSWITCH;I=");
        announcement = QStringLiteral("=LOADSPECTATOR;I=") + num(k) + QStringLiteral(";NAME=")
            + foundation::EscapeField(load.name) + QStringLiteral(";COLOR=") + foundation::EscapeField(num(load.color))
            + QStringLiteral(";WIDTH=") + num(load.width) + QStringLiteral(";HEIGHT=") + num(load.height) + male
            + QStringLiteral(";VER=") + t.Spectator(k)->CVersion;
    } else {
        t.Player(k)->CVersion = ver;
        core.observer.seatRenamed(static_cast<qint16>(k));
        apply::UpdatePlayAreaSize(core, space);
        // The area's width as loaded here (the own seat width for a request without one).
        const qint32 areaWidth = t.Player(k)->AreaWidth;
        zoneCommand = QStringLiteral("=") + core.ZoneCommandForWidth(areaWidth) + QStringLiteral(";I=") + num(k);
        reply = QStringLiteral("=GOTPLAYERINDEXSWITCH;I=");
        announcement = QStringLiteral("=LOADPLAYER;I=") + num(k) + QStringLiteral(";NAME=")
            + foundation::EscapeField(load.name) + QStringLiteral(";ID=;COLOR=")
            + foundation::EscapeField(num(load.color)) + QStringLiteral(";WIDTH=") + num(load.width)
            + QStringLiteral(";HEIGHT=") + num(load.height) + QStringLiteral(";PICW=") + num(areaWidth) + male;
    }
    reply += num(k) + QStringLiteral(";WIDTH=") + num(space.sharedWidth) + QStringLiteral(";HEIGHT=")
        + num(space.sharedHeight);

    // The requester gets its answer and the others the new seat before the seat's zone command,
    // so that every machine holds the seat when that command arrives.
    if (local)
        ctx_.dispatcher->execute(reply, foundation::Origin::ThisMachine);
    else
        host.serverSend(origin, reply, false);
    sendToOthers(announcement, local ? 0 : origin);
    if (!zoneCommand.isEmpty())
        ctx_.dispatcher->execute(zoneCommand, std::nullopt);

    apply::ApplyResult r;
    r.after = apply::After::N;
    return r;
}

apply::ApplyResult SeatSwitches::reply(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    const bool local = call.origin == foundation::Origin::ThisMachine;
    if (!local && call.origin != foundation::Origin::FromHost)
        return handledHere();
    apply::TableCore& core = *ctx_.core;
    apply::SeatSpace& space = ctx_.space;
    model::TableState& t = core.table;
    if (f.I < 0 || f.I > (spectator ? t.MaxSpectatorIndex() : t.MaxPlayerIndex()))
        return handledHere();
    const auto seat = static_cast<qint16>(f.I);

    const apply::SeatLoad load = OwnSeatLoad(ctx_.own, space, seat, number(f, "WIDTH"), number(f, "HEIGHT"));
    if (spectator) {
        t.LocalSpectatorSeat = seat;
        replies_.spectatorSeatReply = seat;
        if (!local) {
            const QString ver = f.value(QStringLiteral("VER"));
            apply::LoadSpectator(core, space, load, ver.isEmpty() ? ctx_.ownVersion : ver);
            apply::UpdatePlayAreaSize(core, space);
        }
    } else {
        t.LocalSeat = seat;
        replies_.playerSeatReply = seat;
        t.LocalSpectatorSeat = model::kNoLocalSpectatorSeat;
        if (!local) {
            if (apply::LoadPlayer(core, space, load)) {
                t.Player(seat)->CVersion = ctx_.ownVersion;
                replies_.sendOwnAvatar();
            }
            apply::UpdatePlayAreaSize(core, space);
        }
        if (t.Player(seat))
            core.observer.seatRenamed(seat);
    }
    return handledHere();
}

} // namespace tavik::session::net
