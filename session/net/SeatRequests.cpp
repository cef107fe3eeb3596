// Seat requests on the host and their replies on the client.
#include "session/net/SessionNet.h"

#include "session/apply/TableCore.h"
#include "session/apply/handlers/HandlerState.h"
#include "session/links/Dealer.h"
#include "session/links/MessageExecutor.h"
#include "session/net/OwnSeat.h"
#include "session/proto/Numbers.h"

#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"
#include "foundation/text/TextHelpers.h"

namespace tavik::session::net {

namespace {

const QString kResolutionReason = QStringLiteral("Must have resize resolution set to ");

qint32 number(const proto::MessageFields& f, const char* key)
{
    return f.number(QString::fromLatin1(key)).value_or(0);
}

apply::ApplyResult ended(bool value)
{
    apply::ApplyResult r;
    r.after = apply::After::E;
    r.returnValue = value;
    return r;
}

template <typename Seat>
QString uniqueAmong(qint64 seat, const QString& name, qint16 highest, const std::function<const Seat*(qint16)>& at)
{
    const auto taken = [&](const QString& candidate) {
        for (qint16 i = 0; i <= highest; ++i) {
            const Seat* s = at(i);
            if (i != seat && s && s->Name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString candidate = name;
    for (int n = 2; taken(candidate) && n < 10000; ++n)
        candidate = name + QString::number(n);
    return candidate;
}

} // namespace

QString SessionNet::uniquePlayerName(qint64 seat, const QString& name) const
{
    const model::TableState& t = core_->table;
    return uniqueAmong<model::PlayerSeat>(seat, name, t.MaxPlayerIndex(),
                                          [&](qint16 i) { return t.Player(i); });
}

QString SessionNet::uniqueSpectatorName(qint64 seat, const QString& name) const
{
    const model::TableState& t = core_->table;
    return uniqueAmong<model::SpectatorSeat>(seat, name, t.MaxSpectatorIndex(),
                                             [&](qint16 i) { return t.Spectator(i); });
}

QString SessionNet::requestVersion(const proto::MessageFields& f) const
{
    // An empty version stands for the one in force, as for every other peer message.
    QString ver = f.value(QStringLiteral("VER"));
    if (ver.isEmpty() && features_ && features_->ActiveVersion())
        ver = features_->ActiveVersion()->Name;
    return ver;
}

QString SessionNet::versionGate(const proto::MessageFields& f, bool spectator) const
{
    const QString ver = requestVersion(f);
    const QString check = QStringLiteral(" Check ") + hostSettings.downloadAddress + QStringLiteral(" for the most recient Version");
    if (bannedVersion(ver))
        return ver + QStringLiteral(" is a Banned Client,") + check;
    if (features_ && core_->dealer.RunsGame() && !features_->SupportsDealer(ver))
        return ver + QStringLiteral(" Doesn't Support the DEALER") + (spectator ? QStringLiteral(",") : QStringLiteral("."))
            + check;
    const model::TableState& t = core_->table;
    if (features_ && t.MaxPlayerIndex() > 5 && !features_->SupportsMorePlayers(ver)) {
        if (spectator)
            return ver + QStringLiteral(" Doesn't Support ") + QString::number(t.MaxSpectatorIndex() + 1)
                + QStringLiteral(" Spectors.") + check;
        return ver + QStringLiteral(" Doesn't Support ") + QString::number(t.MaxPlayerIndex() + 1)
            + QStringLiteral(" Players.") + check;
    }
    return QString();
}

QString SessionNet::checkSeatRequest(const proto::MessageFields& f, int connection) const
{
    if (!host_.isAuthenticated(connection))
        return QStringLiteral("Not authenticated");
    const QString ver = requestVersion(f);
    if (foundation::CompareVersions(ver, QStringLiteral("1.2")) < 0)
        return QStringLiteral("Incompatible version ") + ver + QStringLiteral(" (server has ") + ownVersion
            + QStringLiteral("), visit ") + hostSettings.downloadAddress;
    if (f.value(QStringLiteral("PASSWORD")) != hostSettings.password)
        return QStringLiteral("Wrong password");
    if (number(f, "RESWIDTH") != virtualWidth)
        return kResolutionReason + QString::number(virtualWidth);
    return QString();
}

qint64 SessionNet::freeSeat(bool spectator) const
{
    const model::TableState& t = core_->table;
    const qint16 highest = spectator ? t.MaxSpectatorIndex() : t.MaxPlayerIndex();
    for (qint16 i = 0; i <= highest; ++i) {
        if (spectator ? t.Spectator(i) == nullptr : t.Player(i) == nullptr)
            return i;
    }
    return -1;
}

apply::SeatLoad SessionNet::requestedSeat(const proto::MessageFields& f, qint64 seat, int connection, bool local) const
{
    apply::SeatLoad load;
    load.seat = seat;
    load.name = f.value(QStringLiteral("NAME"));
    load.color = number(f, "COLOR");
    load.connection = static_cast<qint16>(connection);
    if (!local) {
        const QString address = host_.peerAddress(connection);
        load.ipAddress = address == hostSettings.localIp ? QString() : address;
    }
    load.width = number(f, "WIDTH");
    load.height = number(f, "HEIGHT");
    load.picw = number(f, "PICW");
    load.male = f.MALE;
    return load;
}

bool SessionNet::loadGranted(const apply::SeatLoad& load, bool spectator, const QString& version, int connection)
{
    const bool loaded = loadGrantedSeat ? loadGrantedSeat(load, spectator, version)
                        : spectator     ? apply::LoadSpectator(*core_, space_, load, version)
                                        : apply::LoadPlayer(*core_, space_, load);
    const model::TableState& t = core_->table;
    if (loaded && (spectator ? t.Spectator(load.seat) != nullptr : t.Player(load.seat) != nullptr))
        return true;
    logLine((spectator ? QStringLiteral("Spectator seat ") : QStringLiteral("Player seat ")) + QString::number(load.seat)
            + QStringLiteral(" could not be loaded for connection ") + QString::number(connection)
            + QStringLiteral("; the request is refused"));
    return false;
}

apply::ApplyResult SessionNet::refuse(int connection, bool spectator, const QString& reason)
{
    host_.serverSend(connection,
                     (spectator ? QStringLiteral("CMD=GOTSPECTATORINDEX;I=-1;REASON=")
                                : QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON="))
                         + reason,
                     true);
    host_.disconnectClient(connection, reason);
    return ended(true);
}

apply::ApplyResult SessionNet::seatRequest(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    if (!host_.serving() || !call.origin || *call.origin < 1)
        return ended(false);
    const int c = *call.origin;
    model::TableState& t = core_->table;

    QString reason = versionGate(f, spectator);
    if (reason.isEmpty())
        reason = checkSeatRequest(f, c);
    if (!reason.isEmpty())
        return refuse(c, spectator, reason);

    const QString ver = requestVersion(f);
    const qint64 k = freeSeat(spectator);
    if (k < 0)
        return refuse(c, spectator, spectator ? QStringLiteral("Too many spectators") : QStringLiteral("Too many players"));

    apply::SeatLoad load = requestedSeat(f, k, c, false);
    load.id = f.value(QStringLiteral("ID"));
    if (!loadGranted(load, spectator, spectator ? ver : QString(), c))
        return refuse(c, spectator, QStringLiteral("Seat could not be loaded"));
    if (!spectator)
        t.Player(k)->CVersion = ver;
    // The request's version counts for the table only now that the request is accepted.
    if (features_)
        features_->ApplyLowestVersion(ver, false, c);
    QString reply;
    if (spectator) {
        apply::UpdatePlayAreaSize(*core_, space_);
        reply = QStringLiteral("=GOTSPECTATORINDEX;I=") + QString::number(k) + QStringLiteral(";WIDTH=")
            + QString::number(space_.sharedWidth) + QStringLiteral(";HEIGHT=") + QString::number(space_.sharedHeight);
        if (feature(2))
            reply += QStringLiteral(";VER=") + foundation::EscapeField(ownVersion);
    } else {
        apply::UpdatePlayAreaSize(*core_, space_);
        // The area goes where a seat of its new width goes: the others place it by the width the
        // announcement gives, the newcomer moves its own there from the batch.
        core_->HideRemovedZone(k);
        apply::PlaceSeatArea(*core_, space_, k);
        reply = QStringLiteral("=GOTPLAYERINDEX;I=") + QString::number(k) + QStringLiteral(";WIDTH=")
            + QString::number(space_.sharedWidth) + QStringLiteral(";HEIGHT=") + QString::number(space_.sharedHeight);
    }
    host_.serverSend(c, reply, false);

    const QString unique = spectator ? uniqueSpectatorName(k, load.name) : uniquePlayerName(k, load.name);
    if (unique != load.name) {
        if (spectator)
            t.Spectator(k)->Name = unique;
        else
            t.Player(k)->Name = unique;
        dispatcher_->execute((spectator ? QStringLiteral("=SETSPECTATORNAME;I=") : QStringLiteral("=SETPLAYERNAME;I="))
                             + QString::number(k) + QStringLiteral(";TEXT=") + foundation::EscapeField(unique));
    }

    apply::ApplyResult r;
    r.after = apply::After::F;
    r.forward = sendJoinState(k, c, spectator, f);
    return r;
}

bool SessionNet::bannedVersion(const QString& version) const
{
    if (version.isEmpty())
        return false;
    if (isBannedVersion)
        return isBannedVersion(version);
    return features_ && features_->IsBannedVersion(version);
}

void SessionNet::reportBannedServer(const proto::MessageFields& f, bool spectator)
{
    const QString ver = f.value(QStringLiteral("VER"));
    const QString reason = ver + QStringLiteral(" is a Banned Server, Check ") + hostSettings.downloadAddress
        + QStringLiteral(" for the most recient Version");
    logLine(QStringLiteral("The host's version ") + ver + QStringLiteral(" is banned; giving up the seat"));
    if (spectator) {
        client_.send(QStringLiteral("CMD=GOTSPECTATORINDEX;I=-1;REASON=") + reason);
        alertedServer = true;
    } else {
        client_.send(QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON=") + reason + QLatin1Char('"'));
    }
    // The unload is sent to the host and applied here once the reply itself has been handled, so
    // that the seat it loads does not outlive it.
    if (f.I >= 0)
        apply::postLocalAction(*core_, (spectator ? QStringLiteral("=UNLOADSPECTATOR;I=") : QStringLiteral("=UNLOADPLAYER;I="))
                                           + QString::number(f.I));
}

void SessionNet::giveUpSeatForBannedServer()
{
    if (!core_)
        return;
    const model::TableState& t = core_->table;
    QString unload;
    if (t.LocalSeat >= 0 && t.Player(t.LocalSeat))
        unload = QStringLiteral("=UNLOADPLAYER;I=") + QString::number(t.LocalSeat);
    else if (t.LocalSpectatorSeat >= 0 && t.Spectator(t.LocalSpectatorSeat))
        unload = QStringLiteral("=UNLOADSPECTATOR;I=") + QString::number(t.LocalSpectatorSeat);
    // A user without a seat has nothing left to give up.
    if (!unload.isEmpty())
        apply::postLocalAction(*core_, unload);
}

apply::ApplyResult SessionNet::seatReply(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    if (call.origin != foundation::Origin::FromHost)
        return ended(false);
    if (bannedVersion(f.value(QStringLiteral("VER"))))
        reportBannedServer(f, spectator);
    model::TableState& t = core_->table;
    const QString reason = f.value(QStringLiteral("REASON"));
    if (f.I < 0) {
        // A refusal is a table-log line, never a box.
        core_->logText(reason, true);
        if (!spectator && reason.contains(kResolutionReason)) {
            const QString rest = reason.mid(reason.indexOf(kResolutionReason) + kResolutionReason.size());
            if (const auto width = proto::parseInt32(rest.trimmed()); width && *width > 0) {
                virtualWidth = *width;
                if (onVirtualWidth)
                    onVirtualWidth(virtualWidth);
                core_->logText(QStringLiteral("`Reconnecting at Res: ") + QString::number(virtualWidth), false);
                reconnectPending = true;
            }
        }
    } else {
        const apply::SeatLoad load = OwnSeatLoad(own, space_, f.I, number(f, "WIDTH"), number(f, "HEIGHT"));
        if (spectator) {
            const QString ver = f.value(QStringLiteral("VER"));
            if (apply::LoadSpectator(*core_, space_, load, ver.isEmpty() ? ownVersion : ver)) {
                t.LocalSpectatorSeat = static_cast<qint16>(f.I);
                t.LocalSeat = model::kNoLocalSeat;
            }
        } else {
            // The seat the table reset gave the local user is part of the host's table now: the
            // join batch loads it afresh (its occupant's id, connection and size) or unloads it.
            if (t.LocalSeat >= 0 && t.LocalSeat != f.I && t.Player(t.LocalSeat))
                apply::UnloadPlayer(*core_, space_, t.LocalSeat);
            if (apply::LoadPlayer(*core_, space_, load)) {
                t.LocalSeat = static_cast<qint16>(f.I);
                t.Player(f.I)->CVersion = ownVersion;
                sendOwnAvatar();
            }
        }
        apply::UpdatePlayAreaSize(*core_, space_);
        // The batch that follows restores the table; its turn commands start nothing.
        t.replaying = true;
    }
    if (spectator)
        spectatorSeatReply = f.I;
    else
        playerSeatReply = f.I;
    if (onSeatReply)
        onSeatReply(f.I, reason);
    return ended(false);
}

} // namespace tavik::session::net
