/*
 * Applies messages that change one seat: its name, colour, deck name, saving permission, life,
 * target mark and position, and the slap that calls for a player's attention. The usual path is to
 * look up the seat, leave quietly when it is empty, store the new value, then tell the observer
 * and the log. Most log calls compare the seat with the local one and pass the result as a flag,
 * so the local user's own changes are logged differently from those of others.
 */
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"
#include "session/apply/SeatLoading.h"
#include "session/links/SessionLinks.h"

#include <cmath>

namespace tavik::session::apply {

using namespace util;

namespace {

// The leading number of a text (blanks, a sign, digits, a fraction), 0 when there is none.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    const qsizetype digitsFrom = end;
    // QChar::isDigit also accepts digits of other scripts, so the second test keeps the scan to 0
    // to 9.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    if (end < t.size() && t[end] == u'.') {
        ++end;
        while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
            ++end;
    }
    // Nothing follows the sign, as in "+abc", where end and digitsFrom are both 1. A text such as
    // "-12.5abc" stops at the "a" and gives -12.5.
    if (end == digitsFrom)
        return 0;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    // A lone "." gets past the test above but does not convert, and a very long row of digits can
    // overflow a double. Both give 0 here.
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

void ExecuteSetPlayerName(TableCore& core, qint64 seat, const QString& name, proto::Origin origin)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    // An unchanged name writes no log line, but the observer below is told in either case.
    if (p->Name != name) {
        // The old name is copied before it is overwritten, because the log line shows both.
        const QString old = p->Name;
        p->Name = name;
        core.log(foundation::TextId(9020), {old, name}, seat != core.table.LocalSeat, origin);
    }
    core.observer.seatRenamed(static_cast<qint16>(seat));
}

ApplyResult applySetPlayerName(ApplyCall& call)
{
    ExecuteSetPlayerName(call.core, call.f.I, text(call.f, "TEXT"), call.origin);
    return {};
}

ApplyResult applySetSpectatorName(ApplyCall& call)
{
    TableCore& core = call.core;
    model::SpectatorSeat* s = core.table.Spectator(call.f.I);
    const QString name = text(call.f, "TEXT");
    // Unlike a player's name, an unchanged spectator name ends the handler here, and no observer
    // call follows a change.
    if (!s || s->Name == name)
        return {};
    const QString old = s->Name;
    s->Name = name;
    core.log(foundation::TextId(9020), {old, name}, call.f.I != core.table.LocalSpectatorSeat, call.origin);
    return {};
}

ApplyResult applySetPlayerColor(ApplyCall& call)
{
    TableCore& core = call.core;
    if (model::PlayerSeat* p = core.table.Player(call.f.I)) {
        const qint32 colour = number(call.f, "VALUE");
        if (p->Color != colour) {
            p->Color = colour;
            core.observer.seatBarChanged(static_cast<qint16>(call.f.I));
        }
    }
    // This stands outside the seat test, so everything is marked even when the seat is empty or
    // the colour is the same.
    core.observer.markAll();
    return {};
}

ApplyResult applySetSpectatorColor(ApplyCall& call)
{
    if (model::SpectatorSeat* s = call.core.table.Spectator(call.f.I))
        s->Color = number(call.f, "VALUE");
    return {};
}

ApplyResult applySetDeckName(ApplyCall& call)
{
    if (model::PlayerSeat* p = call.core.table.Player(call.f.I))
        p->Deckname = text(call.f, "NAME");
    return {};
}

ApplyResult applyAllowSaving(ApplyCall& call)
{
    TableCore& core = call.core;
    model::PlayerSeat* p = core.table.Player(call.f.I);
    if (!p)
        return {};
    p->AllowSaving = call.f.C != 0;
    core.log(p->AllowSaving ? foundation::TextId(9033) : foundation::TextId(9032), {p->Name},
             call.f.I != core.table.LocalSeat, call.origin);
    return {};
}

// Stores the life total as the text that was sent and works out the difference for the log from
// the leading numbers of the old and new texts. Going from "20" to "17" gives -3 and the suffix "
// (-3)"; from "17" to "22" it gives " (+5)". The difference has to be taken before p->Life is
// overwritten.
ApplyResult applySetLife(ApplyCall& call)
{
    TableCore& core = call.core;
    model::PlayerSeat* p = core.table.Player(call.f.I);
    if (!p)
        return {};
    const QString value = text(call.f, "VALUE");
    // Life totals of this size never occur; the bound keeps the rounding defined.
    const double diff = std::clamp(leadingNumber(value) - leadingNumber(p->Life), -1e15, 1e15);
    const qint64 d = static_cast<qint64>(std::nearbyint(diff));
    p->Life = value;
    core.observer.lifeShown(static_cast<qint16>(call.f.I), value);
    // A change that rounds to zero is stored and shown but not logged. With the default rounding
    // mode, "20" to "20.5" gives 0.5, which rounds to the even 0.
    if (d == 0)
        return {};
    // QString::number writes the minus sign itself, so a plus has to be added for gains.
    const QString diffText = d < 0 ? QStringLiteral(" (") + QString::number(d) + QLatin1Char(')')
                                   : QStringLiteral(" (+") + QString::number(d) + QLatin1Char(')');
    core.log(foundation::TextId(9022), {p->Name, value, diffText}, call.f.I != core.table.LocalSeat, call.origin);
    return {};
}

// Each message flips the mark, so a second one takes it off again. The seat bar is refreshed both
// times, but the log line appears just when the mark is set.
ApplyResult applyTargetPlayer(ApplyCall& call)
{
    TableCore& core = call.core;
    model::PlayerSeat* p = core.table.Player(call.f.I);
    if (!p)
        return {};
    p->Targeted = !p->Targeted;
    core.observer.seatBarChanged(static_cast<qint16>(call.f.I));
    if (p->Targeted)
        core.log(foundation::TextId(9107), {p->Name}, true, call.origin);
    return {};
}

ApplyResult applySlapPlayer(ApplyCall& call)
{
    TableCore& core = call.core;
    // The sound comes before the seat is looked up, so it plays even when the seat has no name to
    // log.
    core.observer.sound(view::Sound::Active);
    const auto name = playerName(core.table, call.f.I);
    if (!name)
        return {};
    core.logText(QStringLiteral("\u00A7"), false, call.origin);
    core.log(foundation::TextId(9021), {*name}, false, call.origin);
    return {};
}

ApplyResult applyMovePlayer(ApplyCall& call)
{
    TableCore& core = call.core;
    // The seat comes from SOURCE here, not from I; without that field, -1 is looked up.
    const qint64 seat = number(call.f, "SOURCE", -1);
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return {};
    p->Left = number(call.f, "X");
    p->Top = number(call.f, "Y");
    // The seat area's own size, not the seat record's play-area size (Width/Height).
    core.KeepInPlayArea(p->Left, p->Top, p->AreaWidth, p->AreaHeight);
    core.observer.seatAreaChanged(static_cast<qint16>(seat));
    return {};
}

} // namespace tavik::session::apply
