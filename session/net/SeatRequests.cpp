// The host's handling of seat requests.
#include "session/net/SeatRequests.h"

#include "session/apply/TableCore.h"
#include "session/links/MessageExecutor.h"
#include "session/net/HostServer.h"
#include "session/net/JoinState.h"
#include "session/net/VersionGate.h"

#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"
#include "foundation/text/TextHelpers.h"

namespace tavik::session::net {

namespace {

// A field that yields no number counts as 0, so in check a request without RESWIDTH is refused
// unless virtualWidth is 0.
qint32 number(const proto::MessageFields& f, const char* key)
{
    return f.number(QString::fromLatin1(key)).value_or(0);
}

// Tries the name itself, then name2, name3 and so on, ignoring case, until no other seat has it.
// With "ann" in seat 0 and "Ann2" in seat 1, "Ann" for seat 2 becomes "Ann3". at may return null
// for an empty seat, and the limit on n bounds the search.
template <typename Seat>
QString uniqueAmong(qint64 seat, const QString& name, qint16 highest, const std::function<const Seat*(qint16)>& at)
{
    const auto taken = [&](const QString& candidate) {
        for (qint16 i = 0; i <= highest; ++i) {
            const Seat* s = at(i);
            // The seat being named is skipped: it is already loaded under this name and would
            // clash with itself.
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

QString SeatRequests::uniquePlayerName(qint64 seat, const QString& name) const
{
    const model::TableState& t = ctx_.core->table;
    return uniqueAmong<model::PlayerSeat>(seat, name, t.MaxPlayerIndex(),
                                          [&](qint16 i) { return t.Player(i); });
}

QString SeatRequests::uniqueSpectatorName(qint64 seat, const QString& name) const
{
    const model::TableState& t = ctx_.core->table;
    return uniqueAmong<model::SpectatorSeat>(seat, name, t.MaxSpectatorIndex(),
                                             [&](qint16 i) { return t.Spectator(i); });
}

// Returns the first failed condition as the refusal text. Authentication is tested first, so this
// method tells an unauthenticated connection nothing about version, password or resolution.
foundation::Expected<void> SeatRequests::check(const proto::MessageFields& f, int connection) const
{
    if (!ctx_.host.isAuthenticated(connection))
        return foundation::fail(QStringLiteral("Not authenticated"));
    const QString ver = gate_.requestVersion(f);
    const HostSettings& settings = ctx_.hostSettings;
    if (foundation::CompareVersions(ver, QStringLiteral("1.2")) < 0)
        return foundation::fail(QStringLiteral("Incompatible version ") + ver + QStringLiteral(" (server has ")
                                + ctx_.ownVersion + QStringLiteral("), visit ") + settings.downloadAddress);
    if (f.value(QStringLiteral("PASSWORD")) != settings.password)
        return foundation::fail(QStringLiteral("Wrong password"));
    // The client parses this text: SeatReplies::refused reads the number after kResolutionReason
    // and marks a reconnection at that width, so nothing may follow the number.
    if (number(f, "RESWIDTH") != ctx_.virtualWidth)
        return foundation::fail(kResolutionReason + QString::number(ctx_.virtualWidth));
    return {};
}

// Takes the lowest empty seat, 0 included; -1 means that every seat up to the highest index is
// occupied.
qint64 SeatRequests::freeSeat(bool spectator) const
{
    const model::TableState& t = ctx_.core->table;
    const qint16 highest = spectator ? t.MaxSpectatorIndex() : t.MaxPlayerIndex();
    for (qint16 i = 0; i <= highest; ++i) {
        if (spectator ? t.Spectator(i) == nullptr : t.Player(i) == nullptr)
            return i;
    }
    return -1;
}

// Collects what the request says of the seat without touching the table. The id is not filled, so
// the caller sets it; with local set, the address is left out too.
apply::SeatLoad SeatRequests::requestedSeat(const proto::MessageFields& f, qint64 seat, int connection, bool local) const
{
    apply::SeatLoad load;
    load.seat = seat;
    load.name = f.value(QStringLiteral("NAME"));
    load.color = number(f, "COLOR");
    load.connection = static_cast<qint16>(connection);
    if (!local) {
        const QString address = ctx_.host.peerAddress(connection);
        // A peer at the host's own listen address gets an empty ipAddress.
        load.ipAddress = address == ctx_.hostSettings.localIp ? QString() : address;
    }
    load.width = number(f, "WIDTH");
    load.height = number(f, "HEIGHT");
    load.picw = number(f, "PICW");
    load.male = f.MALE;
    return load;
}

// Loads through the hook if one is set, else directly. The table is then asked as well, because
// request and makeNameUnique dereference the seat afterwards without a check.
bool SeatRequests::loadGranted(const apply::SeatLoad& load, bool spectator, const QString& version, int connection)
{
    apply::TableCore& core = *ctx_.core;
    const bool loaded = hooks.loadGrantedSeat ? hooks.loadGrantedSeat(load, spectator, version)
                        : spectator           ? apply::LoadSpectator(core, ctx_.space, load, version)
                                              : apply::LoadPlayer(core, ctx_.space, load);
    const model::TableState& t = core.table;
    if (loaded && (spectator ? t.Spectator(load.seat) != nullptr : t.Player(load.seat) != nullptr))
        return true;
    ctx_.logLine((spectator ? QStringLiteral("Spectator seat ") : QStringLiteral("Player seat "))
                 + QString::number(load.seat) + QStringLiteral(" could not be loaded for connection ") + QString::number(connection)
                 + QStringLiteral("; the request is refused"));
    return false;
}

// The reason goes out before the connection is dropped, since afterwards there is none to send it
// on; handledHere(true) also ends the connection's block.
apply::ApplyResult SeatRequests::refuse(int connection, bool spectator, const QString& reason)
{
    ctx_.host.serverSend(connection,
                         (spectator ? QStringLiteral("CMD=GOTSPECTATORINDEX;I=-1;REASON=")
                                    : QStringLiteral("CMD=GOTPLAYERINDEX;I=-1;REASON="))
                             + reason,
                         true);
    ctx_.host.disconnectClient(connection, reason);
    return handledHere(true);
}

// Needs the seat loaded. The play area is updated first so that WIDTH and HEIGHT carry the current
// shared size, which the client uses to load its own seat.
QString SeatRequests::grantReply(qint64 seat, bool spectator)
{
    apply::TableCore& core = *ctx_.core;
    apply::SeatSpace& space = ctx_.space;
    apply::UpdatePlayAreaSize(core, space);
    if (spectator) {
        QString reply = QStringLiteral("=GOTSPECTATORINDEX;I=") + QString::number(seat) + QStringLiteral(";WIDTH=")
            + QString::number(space.sharedWidth) + QStringLiteral(";HEIGHT=") + QString::number(space.sharedHeight);
        // Without VER the client loads the spectator seat with its own version.
        if (ctx_.feature(2))
            reply += QStringLiteral(";VER=") + foundation::EscapeField(ctx_.ownVersion);
        return reply;
    }
    // The area goes where a seat of its new width goes: the others place it by the width the
    // announcement gives, the newcomer moves its own there from the batch.
    core.HideRemovedZone(seat);
    apply::PlaceSeatArea(core, space, seat);
    return QStringLiteral("=GOTPLAYERINDEX;I=") + QString::number(seat) + QStringLiteral(";WIDTH=")
        + QString::number(space.sharedWidth) + QStringLiteral(";HEIGHT=") + QString::number(space.sharedHeight);
}

// Renames an already loaded seat if its name clashes. The rename also runs as a command, such as
// =SETPLAYERNAME;I=2;TEXT=Ann3, with the name escaped because it stands in a field.
void SeatRequests::makeNameUnique(qint64 seat, bool spectator, const QString& name)
{
    model::TableState& t = ctx_.core->table;
    const QString unique = spectator ? uniqueSpectatorName(seat, name) : uniquePlayerName(seat, name);
    if (unique == name)
        return;
    if (spectator)
        t.Spectator(seat)->Name = unique;
    else
        t.Player(seat)->Name = unique;
    ctx_.dispatcher->execute((spectator ? QStringLiteral("=SETSPECTATORNAME;I=") : QStringLiteral("=SETPLAYERNAME;I="))
                             + QString::number(seat) + QStringLiteral(";TEXT=") + foundation::EscapeField(unique));
}

// Each step can refuse until loadGranted succeeds; from then on the seat exists and the request is
// carried through.
apply::ApplyResult SeatRequests::request(apply::ApplyCall& call, bool spectator)
{
    const proto::MessageFields& f = call.f;
    // Connection indexes start at 1, so a smaller or absent origin is no peer to answer and the
    // word ends without a reply.
    if (!ctx_.host.serving() || !call.origin || *call.origin < 1)
        return handledHere();
    const int c = *call.origin;

    if (auto passed = gate_.check(f, spectator); !passed)
        return refuse(c, spectator, passed.error().text);
    if (auto passed = check(f, c); !passed)
        return refuse(c, spectator, passed.error().text);

    const QString ver = gate_.requestVersion(f);
    const qint64 k = freeSeat(spectator);
    if (k < 0)
        return refuse(c, spectator, spectator ? QStringLiteral("Too many spectators") : QStringLiteral("Too many players"));

    apply::SeatLoad load = requestedSeat(f, k, c, false);
    load.id = f.value(QStringLiteral("ID"));
    if (!loadGranted(load, spectator, spectator ? ver : QString(), c))
        return refuse(c, spectator, QStringLiteral("Seat could not be loaded"));
    // A spectator's version went in with the load; a player's is set here.
    if (!spectator)
        ctx_.core->table.Player(k)->CVersion = ver;
    // The request's version counts for the table only now that the request is accepted.
    if (ctx_.features)
        ctx_.features->ApplyLowestVersion(ver, false, c);
    ctx_.host.serverSend(c, grantReply(k, spectator), false);
    makeNameUnique(k, spectator, load.name);

    apply::ApplyResult r;
    r.after = apply::After::F;
    // Comes last so that it runs with the seat's name, version and area settled.
    r.forward = joinState_.send(k, c, spectator, f);
    return r;
}

} // namespace tavik::session::net
