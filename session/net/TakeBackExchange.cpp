/*
 * Gives a returning player the seat they lost and passes everything else on to seats_.
 * seatRequest() decides which way a request goes: a remote player request that clears both checks
 * and matches a kept seat enters takeBack(), any other takes the ordinary path. takeBack() binds
 * the seat to the new connection first, then sends that connection its seat index, the whole table
 * and RECONNECTED, in that order. Both paths work on the same seat space and table, and install()
 * must have run before the links call in here.
 */
#include "session/net/TakeBackExchange.h"

#include "session/apply/Reconnect.h"
#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/net/SessionNet.h"

#include "foundation/Check.h"
#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"

#include <QStringList>

namespace tavik::session::net {

namespace {

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

TakeBackExchange::TakeBackExchange(SessionNet& net, apply::TableCore& core, foundation::Features* features)
    : net_(net)
    , seats_(net.seats())
    , core_(core)
    , features_(features)
{
}

void TakeBackExchange::install()
{
    // The links keep this object's address, so it must outlive their use of it.
    net_.links().exchange = this;
}

apply::SeatSpace& TakeBackExchange::seatSpace()
{
    return seats_.seatSpace();
}

apply::ApplyResult TakeBackExchange::authenticate(apply::ApplyCall& call)
{
    return seats_.authenticate(call);
}

apply::ApplyResult TakeBackExchange::seatReply(apply::ApplyCall& call, bool spectator)
{
    return seats_.seatReply(call, spectator);
}

apply::ApplyResult TakeBackExchange::switchRequest(apply::ApplyCall& call, bool spectator)
{
    return seats_.switchRequest(call, spectator);
}

apply::ApplyResult TakeBackExchange::switchReply(apply::ApplyCall& call, bool spectator)
{
    return seats_.switchReply(call, spectator);
}

bool TakeBackExchange::adminConnectPending() const
{
    return seats_.adminConnectPending();
}

bool TakeBackExchange::hostAlerted() const
{
    return seats_.hostAlerted();
}

void TakeBackExchange::giveUpSeatForBannedServer()
{
    seats_.giveUpSeatForBannedServer();
}

bool TakeBackExchange::versionListBans(const QString& version) const
{
    return seats_.versionListBans(version);
}

apply::ApplyResult TakeBackExchange::seatRequest(apply::ApplyCall& call, bool spectator)
{
    // Spectator seats are never taken back; refusals are the connection code's.
    if (spectator || !net_.host().serving() || !call.origin || *call.origin < 1)
        return seats_.seatRequest(call, spectator);
    const int c = *call.origin;
    // A failed check is not answered here: its error is dropped and the ordinary path handles the
    // same request from the start.
    if (!seats_.gate.check(call.f, false) || !seats_.requests.check(call.f, c))
        return seats_.seatRequest(call, spectator);
    const qint64 seat =
        apply::SeatToTakeBack(core_.table, call.f.value(QStringLiteral("ID")), call.f.value(QStringLiteral("NAME")));
    // Negative means no kept seat matches, so the request is treated as one for a new seat.
    if (seat < 0)
        return seats_.seatRequest(call, spectator);
    return takeBack(call, c, seat);
}

void TakeBackExchange::execute(const QString& message)
{
    TAVIK_CHECK(core_.execute, return);
    core_.execute(message, std::nullopt);
}

apply::ApplyResult TakeBackExchange::takeBack(apply::ApplyCall& call, int connection, qint64 seat)
{
    model::TableState& t = core_.table;
    apply::SeatSpace& space = seats_.seatSpace();
    const QString ver = seats_.gate.requestVersion(call.f);
    if (features_)
        features_->ApplyLowestVersion(ver, false, connection);

    model::PlayerSeat* p = t.Player(seat);
    // The seat's own AreaWidth is passed back in, not a width from the request.
    apply::ReconnectPlayer(core_, space, seat, static_cast<qint16>(connection), p->AreaWidth);
    p->ID = call.f.value(QStringLiteral("ID"));
    // For seat 2 on an 800 by 600 area this gives "=GOTPLAYERINDEX;I=2;WIDTH=800;HEIGHT=600", with
    // VER added when feature 2 is on.
    QString reply = QStringLiteral("=GOTPLAYERINDEX;I=") + num(seat) + QStringLiteral(";WIDTH=") + num(space.sharedWidth)
        + QStringLiteral(";HEIGHT=") + num(space.sharedHeight);
    if (core_.features.FeatureEnabled(2))
        reply += QStringLiteral(";VER=") + foundation::EscapeField(net_.ownVersion);
    net_.host().serverSend(connection, reply, false);
    // The name is escaped because a ';' or '=' in it would otherwise split the command into
    // further fields.
    execute(QStringLiteral("=SETPLAYERNAME;I=") + num(seat) + QStringLiteral(";TEXT=")
            + foundation::EscapeField(p->Name));

    // The whole table, the returning seat included (no seat is left out).
    // The host's send path writes one message per call (it ends a message at its NUL), so the
    // batch goes message by message, back to back, and is flushed once at its end.
    const QStringList batch = seats_.joinState.batch(-1, false).split(QChar(0));
    // The last argument is true for the final piece alone: a batch "A", NUL, "B" is sent as A with
    // false and B with true.
    for (qsizetype i = 0; i < batch.size(); ++i)
        net_.host().serverSend(connection, batch[i], i + 1 == batch.size());
    net_.host().serverSend(connection, QString(), true);
    if (ver != net_.ownVersion) {
        // The seat is looked up again instead of using p, because commands have run on the table
        // since p was fetched.
        if (model::PlayerSeat* again = t.Player(seat))
            again->CVersion = ver;
        const QString name = t.Player(seat) ? t.Player(seat)->Name : QString();
        // Seat 0 supplies the host's name; if that seat is empty, the name from the net's own data
        // stands in.
        const QString hostName = t.Player(0) ? t.Player(0)->Name : net_.own.name;
        // With feature 4 the notice is a numbered text with its values passed separately; without
        // it the finished English sentence is sent as a chat command.
        if (core_.features.FeatureEnabled(4))
            core_.log(foundation::TextId(9119), {name, ver, hostName, net_.ownVersion}, false);
        else
            execute(QStringLiteral("=H;T=!") + foundation::EscapeField(name) + QStringLiteral(" Version ") + ver
                    + QStringLiteral(", server (") + foundation::EscapeField(hostName) + QStringLiteral(") ")
                    + net_.ownVersion);
    }
    const model::PlayerSeat* back = t.Player(seat);
    // Built after the notices from a fresh lookup; a seat that is gone by then reports width 0.
    const QString reconnected =
        QStringLiteral("=RECONNECTED;I=") + num(seat) + QStringLiteral(";WIDTH=") + num(back ? back->AreaWidth : 0);
    net_.host().serverSend(connection, reconnected, true);

    apply::ApplyResult r;
    r.after = apply::After::F;
    // The same text just sent to the returning player is handed back to the caller for forwarding.
    r.forward = reconnected;
    return r;
}

} // namespace tavik::session::net
