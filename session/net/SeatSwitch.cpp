// Switching between a player seat and a spectator seat: the host's handling of the switch
// requests and the requester's handling of the answers.
#include "session/net/SessionNet.h"

#include "session/apply/TableCore.h"
#include "session/links/MessageExecutor.h"
#include "session/net/OwnSeat.h"

#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"

namespace tavik::session::net {

namespace {

qint32 number(const proto::MessageFields& f, const char* key)
{
    return f.number(QString::fromLatin1(key)).value_or(0);
}

apply::ApplyResult ended()
{
    apply::ApplyResult r;
    r.after = apply::After::E;
    return r;
}

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

void SessionNet::sendToOthers(const QString& message, int excluded)
{
    for (int i = 1; i <= host_.highestConnectionIndex(); ++i) {
        if (i != excluded && host_.isConnected(i) && host_.isAuthenticated(i))
            host_.serverSend(i, message, false);
    }
}

apply::ApplyResult SessionNet::switchRequest(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    // A seated peer asks the host; the host's own user (or a user without a host) asks itself.
    const bool local = call.origin == foundation::Origin::ThisMachine;
    if (!local && !(host_.serving() && call.origin && *call.origin >= 1))
        return ended();
    const int origin = *call.origin;
    model::TableState& t = core_->table;

    const qint64 k = freeSeat(spectator);
    if (k < 0) {
        if (!local)
            host_.serverSend(origin,
                             spectator ? QStringLiteral("=GOTSPECTATORINDEX;I=-1;REASON=Too many spectators")
                                       : QStringLiteral("=GOTPLAYERINDEX;I=-1;REASON=Too many players"),
                             false);
        return ended();
    }

    const apply::SeatLoad load = requestedSeat(f, k, origin, local);
    const QString ver = requestVersion(f);
    const QString male = feature(1) ? QStringLiteral(";MALE=") + (load.male ? QStringLiteral("1") : QStringLiteral("0"))
                                    : QString();

    if (!loadGranted(load, spectator, spectator && ver.isEmpty() ? ownVersion : ver, origin)) {
        if (!local)
            host_.serverSend(origin,
                             (spectator ? QStringLiteral("=GOTSPECTATORINDEX;I=-1;REASON=")
                                        : QStringLiteral("=GOTPLAYERINDEX;I=-1;REASON="))
                                 + QStringLiteral("Seat could not be loaded"),
                             false);
        return ended();
    }
    // A peer's version counts for the table only now that its request is granted.
    if (features_ && !local)
        features_->ApplyLowestVersion(ver, false, origin);
    QString reply;
    QString announcement;
    QString zoneCommand;
    if (spectator) {
        apply::UpdatePlayAreaSize(*core_, space_);
        reply = QStringLiteral("=GOTSPECTATORINDEXSWITCH;I=");
        announcement = QStringLiteral("=LOADSPECTATOR;I=") + num(k) + QStringLiteral(";NAME=")
            + foundation::EscapeField(load.name) + QStringLiteral(";COLOR=") + foundation::EscapeField(num(load.color))
            + QStringLiteral(";WIDTH=") + num(load.width) + QStringLiteral(";HEIGHT=") + num(load.height) + male
            + QStringLiteral(";VER=") + t.Spectator(k)->CVersion;
    } else {
        t.Player(k)->CVersion = ver;
        core_->observer.seatRenamed(static_cast<qint16>(k));
        apply::UpdatePlayAreaSize(*core_, space_);
        // The area's width as loaded here (the own seat width for a request without one).
        const qint32 areaWidth = t.Player(k)->AreaWidth;
        zoneCommand = QStringLiteral("=") + core_->ZoneCommandForWidth(areaWidth) + QStringLiteral(";I=") + num(k);
        reply = QStringLiteral("=GOTPLAYERINDEXSWITCH;I=");
        announcement = QStringLiteral("=LOADPLAYER;I=") + num(k) + QStringLiteral(";NAME=")
            + foundation::EscapeField(load.name) + QStringLiteral(";ID=;COLOR=")
            + foundation::EscapeField(num(load.color)) + QStringLiteral(";WIDTH=") + num(load.width)
            + QStringLiteral(";HEIGHT=") + num(load.height) + QStringLiteral(";PICW=") + num(areaWidth) + male;
    }
    reply += num(k) + QStringLiteral(";WIDTH=") + num(space_.sharedWidth) + QStringLiteral(";HEIGHT=")
        + num(space_.sharedHeight);

    // The requester gets its answer and the others the new seat before the seat's zone command,
    // so that every machine holds the seat when that command arrives.
    if (local)
        dispatcher_->execute(reply, foundation::Origin::ThisMachine);
    else
        host_.serverSend(origin, reply, false);
    sendToOthers(announcement, local ? 0 : origin);
    if (!zoneCommand.isEmpty())
        dispatcher_->execute(zoneCommand, std::nullopt);

    apply::ApplyResult r;
    r.after = apply::After::N;
    return r;
}

apply::ApplyResult SessionNet::switchReply(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    const bool local = call.origin == foundation::Origin::ThisMachine;
    if (!local && call.origin != foundation::Origin::FromHost)
        return ended();
    model::TableState& t = core_->table;
    if (f.I < 0 || f.I > (spectator ? t.MaxSpectatorIndex() : t.MaxPlayerIndex()))
        return ended();
    const auto seat = static_cast<qint16>(f.I);

    const apply::SeatLoad load = OwnSeatLoad(own, space_, seat, number(f, "WIDTH"), number(f, "HEIGHT"));
    if (spectator) {
        t.LocalSpectatorSeat = seat;
        spectatorSeatReply = seat;
        if (!local) {
            const QString ver = f.value(QStringLiteral("VER"));
            apply::LoadSpectator(*core_, space_, load, ver.isEmpty() ? ownVersion : ver);
            apply::UpdatePlayAreaSize(*core_, space_);
        }
    } else {
        t.LocalSeat = seat;
        playerSeatReply = seat;
        t.LocalSpectatorSeat = model::kNoLocalSpectatorSeat;
        if (!local) {
            if (apply::LoadPlayer(*core_, space_, load)) {
                t.Player(seat)->CVersion = ownVersion;
                sendOwnAvatar();
            }
            apply::UpdatePlayAreaSize(*core_, space_);
        }
        if (t.Player(seat))
            core_->observer.seatRenamed(seat);
    }
    return ended();
}

} // namespace tavik::session::net
