/*
 * Binds a kept seat to a connection again, shows or hides a seat's area, and finds the lost seat a
 * returning player may take. The two appliers at the end run the first two jobs from messages,
 * with the seat number in I.
 */
#include "session/apply/Reconnect.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"

#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/text/Escape.h"

#include <QStringList>

namespace tavik::session::apply {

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
    // Runs after the width is stored, so the shared area is counted with the seat's new width.
    UpdatePlayAreaSize(core, space);
    core.log(foundation::TextId(9025), {p->Name}, true);
    core.table.ClientReconnected = true;
}

void ToggleSpectatorSeat(TableCore& core, qint64 seat)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    // Copied because the reset below runs before the name is logged.
    const QString name = p->Name;
    if (p->AreaVisible) {
        core.ExecutePlayReset(seat);
        core.log(foundation::TextId(9017), {name}, true);
    } else {
        core.log(foundation::TextId(9014), {name}, true);
    }
    // The seat is looked up again since the old pointer is not relied on after the reset; if the
    // seat is gone, nothing is toggled.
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
        // An id match counts for the local seat too; only the match by name leaves it out.
        const bool matches = p->ID == id || (p->Name == name && i != table.LocalSeat);
        if (matches && p->tcpClient == model::kConnectionLost)
            return i;
    }
    return -1;
}

ApplyResult applyReconnected(ApplyCall& call)
{
    // A missing WIDTH becomes 0, which ReconnectPlayer ignores, so the seat keeps its present
    // width.
    const qint32 width = call.f.number(u"WIDTH").value_or(0);
    return withSeatSpace(call, [&](SeatSpace& space) { ReconnectPlayer(call.core, space, call.f.I, 0, width); });
}

ApplyResult applySpectator(ApplyCall& call)
{
    ToggleSpectatorSeat(call.core, call.f.I);
    return {};
}

} // namespace tavik::session::apply
