#include "session/apply/Reconnect.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/net/SessionNet.h"
#include "session/proto/Numbers.h"

#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"

#include <QStringList>

namespace tavik::session::apply {

namespace {

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

void ReconnectPlayer(TableCore& core, SeatSpace& space, qint64 seat, qint16 connection, qint32 areaWidth)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    // The host gives the width its own area has, so every machine ends with the same one; a width
    // that is no width, or wider than the play area, changes nothing.
    if (areaWidth > 0 && areaWidth <= core.metrics.playAreaWidth())
        p->AreaWidth = areaWidth;
    p->tcpClient = connection;
    p->KickCounter = 0;
    core.observer.seatAreaChanged(static_cast<qint16>(seat));
    core.observer.seatRenamed(static_cast<qint16>(seat));
    UpdatePlayAreaSize(core, space);
    core.log(foundation::TextId(9025), {p->Name}, true);
    core.table.ClientReconnected = true;
}

void ToggleSpectatorSeat(TableCore& core, qint64 seat)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    const QString name = p->Name;
    if (p->AreaVisible) {
        core.ExecutePlayReset(seat);
        core.log(foundation::TextId(9017), {name}, true);
    } else {
        core.log(foundation::TextId(9014), {name}, true);
    }
    if (model::PlayerSeat* still = core.table.Player(seat)) {
        still->AreaVisible = !still->AreaVisible;
        core.observer.seatAreaChanged(static_cast<qint16>(seat));
    }
}

qint64 SeatToTakeBack(const model::TableState& table, const QString& id, const QString& name)
{
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = table.Player(i);
        if (!p)
            continue;
        const bool matches = p->ID == id || (p->Name == name && i != table.LocalSeat);
        if (matches && p->tcpClient == model::kConnectionLost)
            return i;
    }
    return -1;
}

ApplyResult applyReconnected(ApplyCall& call)
{
    const qint32 width = proto::parseInt32(call.f.value(QStringLiteral("WIDTH"))).value_or(0);
    return withSeatSpace(call, [&](SeatSpace& space) { ReconnectPlayer(call.core, space, call.f.I, 0, width); });
}

ApplyResult applySpectator(ApplyCall& call)
{
    ToggleSpectatorSeat(call.core, call.f.I);
    return {};
}

TakeBackExchange::TakeBackExchange(net::SessionNet& net, TableCore& core, foundation::Features* features)
    : net_(net)
    , core_(core)
    , features_(features)
{
}

void TakeBackExchange::install()
{
    net_.links().exchange = this;
}

SeatSpace& TakeBackExchange::seatSpace()
{
    return net_.seatSpace();
}

ApplyResult TakeBackExchange::authenticate(ApplyCall& call)
{
    return net_.authenticate(call);
}

ApplyResult TakeBackExchange::seatReply(ApplyCall& call, bool spectator)
{
    return net_.seatReply(call, spectator);
}

ApplyResult TakeBackExchange::switchRequest(ApplyCall& call, bool spectator)
{
    return net_.switchRequest(call, spectator);
}

ApplyResult TakeBackExchange::switchReply(ApplyCall& call, bool spectator)
{
    return net_.switchReply(call, spectator);
}

ApplyResult TakeBackExchange::seatRequest(ApplyCall& call, bool spectator)
{
    // Spectator seats are never taken back; refusals are the connection code's.
    if (spectator || !net_.host().serving() || !call.origin || *call.origin < 1)
        return net_.seatRequest(call, spectator);
    const int c = *call.origin;
    if (!net_.versionGate(call.f, false).isEmpty() || !net_.checkSeatRequest(call.f, c).isEmpty())
        return net_.seatRequest(call, spectator);
    const qint64 seat =
        SeatToTakeBack(core_.table, call.f.value(QStringLiteral("ID")), call.f.value(QStringLiteral("NAME")));
    if (seat < 0)
        return net_.seatRequest(call, spectator);
    return takeBack(call, c, seat);
}

ApplyResult TakeBackExchange::takeBack(ApplyCall& call, int connection, qint64 seat)
{
    model::TableState& t = core_.table;
    SeatSpace& space = net_.seatSpace();
    const QString ver = net_.requestVersion(call.f);
    if (features_)
        features_->ApplyLowestVersion(ver, false, connection);

    model::PlayerSeat* p = t.Player(seat);
    ReconnectPlayer(core_, space, seat, static_cast<qint16>(connection), p->AreaWidth);
    p->ID = call.f.value(QStringLiteral("ID"));
    QString reply = QStringLiteral("=GOTPLAYERINDEX;I=") + num(seat) + QStringLiteral(";WIDTH=") + num(space.sharedWidth)
        + QStringLiteral(";HEIGHT=") + num(space.sharedHeight);
    if (core_.features.FeatureEnabled(2))
        reply += QStringLiteral(";VER=") + foundation::EscapeField(net_.ownVersion);
    net_.host().serverSend(connection, reply, false);
    if (core_.execute)
        core_.execute(QStringLiteral("=SETPLAYERNAME;I=") + num(seat) + QStringLiteral(";TEXT=")
                          + foundation::EscapeField(p->Name),
                      std::nullopt);

    // The whole table, the returning seat included (no seat is left out).
    // The host's send path writes one message per call (it ends a message at its NUL), so the
    // batch goes message by message, back to back, and is flushed once at its end.
    const QStringList batch = net_.joinBatch(-1, false).split(QChar(0));
    for (qsizetype i = 0; i < batch.size(); ++i)
        net_.host().serverSend(connection, batch[i], i + 1 == batch.size());
    net_.host().serverSend(connection, QString(), true);
    if (ver != net_.ownVersion) {
        if (model::PlayerSeat* again = t.Player(seat))
            again->CVersion = ver;
        const QString name = t.Player(seat) ? t.Player(seat)->Name : QString();
        const QString hostName = t.Player(0) ? t.Player(0)->Name : net_.own.name;
        if (core_.features.FeatureEnabled(4))
            core_.log(foundation::TextId(9119), {name, ver, hostName, net_.ownVersion}, false);
        else if (core_.execute)
            core_.execute(QStringLiteral("=H;T=!") + foundation::EscapeField(name) + QStringLiteral(" Version ") + ver
                              + QStringLiteral(", server (") + foundation::EscapeField(hostName) + QStringLiteral(") ")
                              + net_.ownVersion,
                          std::nullopt);
    }
    const model::PlayerSeat* back = t.Player(seat);
    const QString reconnected =
        QStringLiteral("=RECONNECTED;I=") + num(seat) + QStringLiteral(";WIDTH=") + num(back ? back->AreaWidth : 0);
    net_.host().serverSend(connection, reconnected, true);

    ApplyResult r;
    r.after = After::F;
    r.forward = reconnected;
    return r;
}

} // namespace tavik::session::apply
