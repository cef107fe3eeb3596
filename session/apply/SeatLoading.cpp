/*
 * Seats players and spectators, unseats them or marks them disconnected, and works out the play
 * area that fits the connected machines. The appliers read a message's fields and run the matching
 * function inside withSeatSpace, which supplies the SeatSpace. UnloadPlayer, UnloadSpectator and
 * MarkDisconnected refresh the shared area themselves, whereas LoadPlayer and LoadSpectator leave
 * UpdatePlayAreaSize to their caller.
 */
#include "session/apply/SeatLoading.h"

#include "session/apply/SeatExchange.h"
#include "session/apply/TableCore.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/links/SessionLinks.h"

#include "foundation/TextId.h"

#include <algorithm>

namespace tavik::session::apply {

using util::number;

namespace {

// connection stays 0 and ipAddress empty here. A seat loaded this way still counts as connected in
// UpdatePlayAreaSize, which accepts tcpClient 0 and above.
SeatLoad loadFrom(const proto::MessageFields& f)
{
    SeatLoad l;
    l.seat = f.I;
    l.name = f.value(QStringLiteral("NAME"));
    l.id = f.value(QStringLiteral("ID"));
    l.color = number(f, "COLOR");
    l.width = number(f, "WIDTH");
    l.height = number(f, "HEIGHT");
    l.picw = number(f, "PICW");
    l.male = f.MALE;
    return l;
}

// std::lround rounds halves away from zero, so half(5) is 3 where integer division would give 2.
qint32 half(qint32 v)
{
    return static_cast<qint32>(std::lround(v / 2.0));
}

} // namespace

ApplyResult withSeatSpace(ApplyCall& call, const std::function<void(SeatSpace&)>& body)
{
    if (SeatExchange* x = call.links.seatExchange()) {
        body(x->seatSpace());
    } else {
        // This space ends with the call: the shared size worked out by the body is lost, and
        // renegotiate is empty, which is why the unload functions test it before calling.
        SeatSpace space;
        body(space);
    }
    return {};
}

// Nothing is bounded here, so the callers pass the result through KeepInPlayArea. With L 0, W
// 17280 and w 10000, seat 6 gets left 8640 - 10000 = -1360, which that call raises to 0.
void SeatPlace(const TableCore& core, const SeatSpace& space, qint64 seat, qint32 w, qint32& left, qint32& top)
{
    const qint32 L = core.metrics.playAreaLeft();
    const qint32 W = core.metrics.playAreaWidth();
    const qint32 H = core.metrics.playAreaHeight();
    const qint32 h = space.seatHeight;
    const qint32 middle = half(H) - half(h);
    switch (seat) {
    case 0: left = L; top = 0; break;
    case 1: left = L; top = H - h; break;
    case 2: left = W - w; top = 0; break;
    case 3: left = W - w; top = H - h; break;
    case 4: left = L; top = middle; break;
    case 5: left = W - w; top = middle; break;
    case 6: left = L + half(W) - w; top = 0; break;
    case 7: left = L + half(W) - w; top = H - h; break;
    case 8: left = L + half(W) - half(w); top = middle; break;
    // Seats 9 and up share one place, a seat width to the left of seat 8: 1.5 widths before the
    // centre instead of half a width.
    default: left = L + half(W) - static_cast<qint32>(std::lround(1.5 * w)); top = middle; break;
    }
}

void PlaceSeatArea(TableCore& core, const SeatSpace& space, qint64 seat)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    SeatPlace(core, space, seat, p->AreaWidth, p->Left, p->Top);
    core.KeepInPlayArea(p->Left, p->Top, p->AreaWidth, p->AreaHeight);
    core.observer.seatAreaChanged(static_cast<qint16>(seat));
}

bool LoadPlayer(TableCore& core, SeatSpace& space, const SeatLoad& load)
{
    model::TableState& t = core.table;
    // The upper bound is inclusive. The check comes first because the casts to qint16 below could
    // otherwise wrap a large index onto another seat.
    if (load.seat < 0 || load.seat > t.MaxPlayerIndex())
        return false;
    model::PlayerSeat* p = t.Player(load.seat);
    const bool fresh = p == nullptr;
    if (fresh) {
        p = t.LoadPlayer(load.seat, load.width, load.height);
        p->tcpClient = load.connection;
        if (load.connection != foundation::Origin::ThisMachine)
            p->IpAddress = load.ipAddress;
        p->Name = load.name;
        p->ID = load.id;
        p->KickCounter = 0;
        p->Color = load.color;
        qint32 left = 0;
        qint32 top = 0;
        // A seat width from a peer: none, or one wider than the play area, stands for what fits.
        qint32 w = load.picw > 0 ? load.picw : space.seatWidth;
        w = std::min(w, core.metrics.playAreaWidth());
        SeatPlace(core, space, load.seat, w, left, top);
        core.KeepInPlayArea(left, top, w, space.seatHeight);
        p->Left = left;
        p->Top = top;
        p->AreaWidth = w;
        p->AreaHeight = space.seatHeight;
        p->AreaVisible = true;
        p->Life = QStringLiteral("20");
        core.observer.seatLoaded(static_cast<qint16>(load.seat));
        core.observer.seatAreaChanged(static_cast<qint16>(load.seat));
    } else {
        // This branch leaves ID, connection, address and area as they were.
        p->Name = load.name;
        p->Color = load.color;
        core.observer.seatRenamed(static_cast<qint16>(load.seat));
    }
    p->Male = load.male;
    // PlayClear empties the zones only of a seat that has a record, so it runs after a new one has
    // been made.
    core.PlayClear(load.seat);
    core.log(foundation::TextId(9014), {p->Name}, false);
    return true;
}

bool LoadSpectator(TableCore& core, SeatSpace& space, const SeatLoad& load, const QString& version)
{
    model::TableState& t = core.table;
    if (load.seat < 0 || load.seat > t.MaxSpectatorIndex())
        return false;
    model::SpectatorSeat* s = t.Spectator(load.seat);
    // Unlike in LoadPlayer, an occupied seat also takes the new connection and version; its
    // address and play area size stay from the earlier load.
    if (!s) {
        s = t.LoadSpectator(load.seat, load.width, load.height);
        s->IpAddress = load.connection == foundation::Origin::ThisMachine ? QString() : load.ipAddress;
    }
    s->Name = load.name;
    s->Color = load.color;
    s->tcpClient = load.connection;
    s->CVersion = version.isEmpty() ? space.ownVersion : version;
    s->Male = load.male;
    core.log(foundation::TextId(9017), {s->Name}, false);
    return true;
}

void UnloadPlayer(TableCore& core, SeatSpace& space, qint64 seat)
{
    model::TableState& t = core.table;
    if (model::PlayerSeat* p = t.Player(seat)) {
        // The name and the cards are dealt with while the record exists: the log reads the name,
        // and PlayClear clears zones only for an occupied seat.
        core.log(foundation::TextId(9015), {p->Name}, true);
        core.PlayClear(seat);
        core.forgetHandList(seat);
        t.UnloadPlayer(seat);
        core.observer.seatUnloaded(static_cast<qint16>(seat));
    }
    if (t.LocalSeat == seat)
        t.LocalSeat = model::kNoLocalSeat;
    // Called once the record is gone, so the callback finds the table without the departed seat.
    if (space.renegotiate)
        space.renegotiate();
    UpdatePlayAreaSize(core, space);
}

void UnloadSpectator(TableCore& core, SeatSpace& space, qint64 seat)
{
    model::TableState& t = core.table;
    if (const model::SpectatorSeat* s = t.Spectator(seat)) {
        core.log(foundation::TextId(9016), {s->Name}, true);
        t.UnloadSpectator(seat);
    }
    if (t.LocalSpectatorSeat == seat)
        t.LocalSpectatorSeat = model::kNoLocalSpectatorSeat;
    if (space.renegotiate)
        space.renegotiate();
    UpdatePlayAreaSize(core, space);
}

void MarkDisconnected(TableCore& core, SeatSpace& space, qint64 seat)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    // The record and its cards stay at the table. The negative value must be set before
    // UpdatePlayAreaSize, which then leaves this seat's size out of the minimum.
    p->tcpClient = model::kConnectionLost;
    core.observer.seatRenamed(static_cast<qint16>(seat));
    UpdatePlayAreaSize(core, space);
    core.log(foundation::TextId(9043), {p->Name}, true);
}

void UpdatePlayAreaSize(TableCore& core, SeatSpace& space)
{
    qint32 w = space.myWidth;
    qint32 h = space.myHeight;
    // The height is scaled with the width to keep the proportions: 23040 x 12960 capped at a
    // virtual width of 17280 gives 17280 * 12960 / 23040 = 9720.
    if (space.hosting && space.resLimit && space.myWidth > space.virtualWidth && space.myWidth > 0) {
        h = static_cast<qint32>(std::lround(static_cast<double>(space.virtualWidth) * space.myHeight / space.myWidth));
        w = space.virtualWidth;
    }
    const model::TableState& t = core.table;
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        if (const model::PlayerSeat* p = t.Player(i); p && p->tcpClient >= 0) {
            // A size of 0 is ignored, as it would shrink the shared area to nothing. Width and
            // height are lowered separately, so they may come from different machines.
            if (p->Width > 0)
                w = std::min(w, p->Width);
            if (p->Height > 0)
                h = std::min(h, p->Height);
        }
    }
    for (qint16 i = 0; i <= t.MaxSpectatorIndex(); ++i) {
        if (const model::SpectatorSeat* s = t.Spectator(i); s && s->tcpClient >= 0) {
            if (s->Width > 0)
                w = std::min(w, s->Width);
            if (s->Height > 0)
                h = std::min(h, s->Height);
        }
    }
    space.sharedWidth = w;
    space.sharedHeight = h;
    // The table is fitted into the shared area: every shown seat area is kept inside it (the
    // metrics answer the shared area on a machine with a window).
    model::TableState& table = core.table;
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        // Disconnected seats are included when their area is visible. Working on copies of Left
        // and Top lets the observer hear only of areas that moved.
        model::PlayerSeat* p = table.Player(i);
        if (!p || !p->AreaVisible)
            continue;
        qint32 left = p->Left;
        qint32 top = p->Top;
        core.KeepInPlayArea(left, top, p->AreaWidth, p->AreaHeight);
        if (left != p->Left || top != p->Top) {
            p->Left = left;
            p->Top = top;
            core.observer.seatAreaChanged(i);
        }
    }
}

ApplyResult applyLoadPlayer(ApplyCall& call)
{
    // A saved game's seat (origin -5) keeps connection 0 like any seat loaded from a message, and
    // goes on to the clients, so that every table holds the seats the host loaded.
    const bool fromSavedGame = call.origin == foundation::Origin::ThisMachine;
    withSeatSpace(call, [&](SeatSpace& space) {
        const SeatLoad load = loadFrom(call.f);
        if (!LoadPlayer(call.core, space, load))
            return;
        const QString ver = call.f.value(QStringLiteral("VER"));
        // A true result from LoadPlayer means the seat is occupied, so the record is used without
        // a null check.
        if (!ver.isEmpty())
            call.core.table.Player(load.seat)->CVersion = ver;
        UpdatePlayAreaSize(call.core, space);
    });
    ApplyResult result;
    // Set even when the index was refused; a load from elsewhere keeps the default.
    if (fromSavedGame)
        result.after = After::F;
    return result;
}

ApplyResult applyLoadSpectator(ApplyCall& call)
{
    return withSeatSpace(call, [&](SeatSpace& space) {
        if (LoadSpectator(call.core, space, loadFrom(call.f), call.f.value(QStringLiteral("VER"))))
            UpdatePlayAreaSize(call.core, space);
    });
}

ApplyResult applyUnloadPlayer(ApplyCall& call)
{
    // An index without a seat still runs the renegotiation and the play area update.
    return withSeatSpace(call, [&](SeatSpace& space) { UnloadPlayer(call.core, space, call.f.I); });
}

ApplyResult applyUnloadSpectator(ApplyCall& call)
{
    return withSeatSpace(call, [&](SeatSpace& space) { UnloadSpectator(call.core, space, call.f.I); });
}

ApplyResult applyDisconnected(ApplyCall& call)
{
    return withSeatSpace(call, [&](SeatSpace& space) { MarkDisconnected(call.core, space, call.f.I); });
}

} // namespace tavik::session::apply
